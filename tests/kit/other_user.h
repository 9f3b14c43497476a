// Another user, for the tests of files and links someone else planted: found, or
// made with useradd, when the tests run as root; a test without one skips and
// says why. What that user does runs in a child process that has become them.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace other_user {

// The name of the user the tests make.
constexpr const char *other_name = "vornek-other";

// Another user's ids: 1 with them, or 0 with why there is none.
inline int find(uid_t *uid, gid_t *gid, std::string *why) {
    if (geteuid() != 0) {
        *why = "not root: only root can act as another user";
        return 0;
    }
    const passwd *pw = getpwnam(other_name);
    if (!pw) {
        // Two test programs at once may both try; the second finds the first's.
        int made = system("useradd --system --no-create-home --shell /usr/sbin/nologin "
                          "vornek-other >/dev/null 2>&1");
        (void)made;
        pw = getpwnam(other_name);
    }
    if (!pw) {
        *why = "useradd could not make the user vornek-other";
        return 0;
    }
    *uid = pw->pw_uid;
    *gid = pw->pw_gid;
    return 1;
}

// Run what as that user in a child process; true when it returned true.
inline bool as_user(uid_t uid, gid_t gid, const std::function<bool()> &what) {
    pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(2);
        _exit(what() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace other_user
