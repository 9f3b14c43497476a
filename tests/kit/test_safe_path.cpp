// The walk of a path under the link rule: where each kind of path ends (the
// directory's whole path without links, the name there), the parts "." and "..",
// a trailing "/", directories made with their mode whatever the umask, and the
// faults: a part that is a file, a missing part, a loop, a link in a directory
// others may write, a descriptor named through /proc.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/safe_path.h"

namespace {

TEST(SafePath, WhereEachPathEnds) {
    char made[] = "/tmp/vk_safe_XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    const std::string tmp = made;
    ASSERT_EQ(mkdir((tmp + "/d").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((tmp + "/shared").c_str(), 0700), 0);
    ASSERT_EQ(chmod((tmp + "/shared").c_str(), 01777), 0);
    FILE *f = fopen((tmp + "/file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    ASSERT_EQ(symlink("d", (tmp + "/l").c_str()), 0);
    ASSERT_EQ(symlink((tmp + "/l/f").c_str(), (tmp + "/d/to_f").c_str()), 0);
    ASSERT_EQ(symlink((tmp + "/d").c_str(), (tmp + "/shared/l").c_str()), 0);
    ASSERT_EQ(symlink("loop", (tmp + "/loop").c_str()), 0);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir(tmp.c_str()), 0);
    struct Case {
        std::string path;
        int err;
        std::string dir, name; // where it ends, when err is 0
        int links, magic;
    };
    // /dev/fd and /proc/self are the system's own links, root's.
    const Case cases[] = {
        {"d/f", 0, tmp + "/d", "f", 0, 0},
        {tmp + "/d/f", 0, tmp + "/d", "f", 0, 0},
        {"d/../d/./f", 0, tmp + "/d", "f", 0, 0},
        {"l/f", 0, tmp + "/d", "f", 1, 0},
        {"d/to_f", 0, tmp + "/d", "f", 2, 0},
        {"d/", EISDIR, "", "", 0, 0},
        {"d/..", EISDIR, "", "", 0, 0},
        {"file/f", ENOTDIR, "", "", 0, 0},
        {"missing/f", ENOENT, "", "", 0, 0},
        {"loop", ELOOP, "", "", 0, 0},
        {"shared/l/f", safe_refused, "", "", 0, 0},
        {"/dev/fd/" + std::to_string(pipe_fds[1]), 0, "", std::to_string(pipe_fds[1]), 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        SafeTarget t;
        EXPECT_EQ(safe_resolve(c.path, 0, &t), c.err);
        if (c.err) {
            EXPECT_EQ(t.dir_fd, -1);
            continue;
        }
        if (!c.magic) {
            EXPECT_EQ(t.dir, c.dir);
        }
        EXPECT_EQ(t.name, c.name);
        EXPECT_EQ(t.links, c.links);
        EXPECT_EQ(t.magic, c.magic);
        struct stat by_fd, by_path;
        ASSERT_EQ(fstat(t.dir_fd, &by_fd), 0);
        if (!c.magic) {
            ASSERT_EQ(stat(c.dir.c_str(), &by_path), 0);
            EXPECT_EQ(by_fd.st_ino, by_path.st_ino) << "the directory kept open is the one named";
        }
        safe_close(&t);
        EXPECT_EQ(t.dir_fd, -1);
    }
    // Directories made on the way get the mode asked for, whatever the umask.
    mode_t old_mask = umask(0277);
    SafeTarget t;
    EXPECT_EQ(safe_resolve("new/deeper/f", 0750, &t), 0);
    umask(old_mask);
    EXPECT_EQ(t.dir, tmp + "/new/deeper");
    safe_close(&t);
    struct stat st;
    ASSERT_EQ(stat((tmp + "/new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
    ASSERT_EQ(chdir(before), 0);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::string clean = "rm -rf '" + tmp + "'";
    EXPECT_EQ(system(clean.c_str()), 0);
}

} // namespace
