// Paths the programs write through (see safe_path.h): the link rule, the walk
// that resolves a path part by part under it, and the hold on the file size
// limit's signal around a write. Every directory on the walk is opened with
// O_NOFOLLOW, so a link put in the way between a look and an open is refused,
// never followed.
#include "kit/safe_path.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <mutex>
#include <vector>

// Links followed in one walk before it counts as a loop, as the kernel counts.
constexpr int safe_links_max = 40;

// 1 when the directory is written by its owner alone, this user or root.
int safe_dir_private(const struct stat &dir) {
    uid_t me = geteuid();
    if (dir.st_uid != me && dir.st_uid != 0) return 0;
    return (dir.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// 1 when a directory is another user's: neither this user's nor root's.
static int safe_foreign(int dir_fd) {
    struct stat st;
    if (fstat(dir_fd, &st) != 0) return 1;
    return st.st_uid != geteuid() && st.st_uid != 0;
}

// 1 when the link is this user's or root's, in a private directory.
int safe_link_ok(const struct stat &link, const struct stat &dir) {
    if (link.st_uid != geteuid() && link.st_uid != 0) return 0;
    return safe_dir_private(dir);
}

// 1 when a directory is of the process file system, whose links to descriptors
// are no paths.
static int safe_in_proc(int dir_fd) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    constexpr long proc_magic = 0x9fa0;
    struct statfs fs;
    return fstatfs(dir_fd, &fs) == 0 && long(fs.f_type) == proc_magic;
#else
    (void)dir_fd;
    return 0;
#endif
}

// Put a path's parts on the stack of those still to walk, the first on top.
static void safe_push(const std::string &path, std::vector<std::string> *todo) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        if (slash > at) parts.push_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    for (size_t k = parts.size(); k-- > 0;) todo->push_back(parts[k]);
}

// The parts of an absolute path.
static std::vector<std::string> safe_parts(const std::string &path) {
    std::vector<std::string> todo;
    safe_push(path, &todo);
    return std::vector<std::string>(todo.rbegin(), todo.rend());
}

// Open the root directory.
static int safe_open_root() {
    return open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Walk the path part by part from the root or the current directory.
int safe_resolve(const std::string &path, mode_t make_dirs, SafeTarget *t) {
    safe_close(t);
    t->magic = 0;
    if (path.empty()) return ENOENT;
    std::vector<std::string> at; // the parts of the directory reached
    int cur = -1;
    if (path[0] == '/')
        cur = safe_open_root();
    else {
        char here[PATH_MAX];
        if (!getcwd(here, sizeof here)) return errno;
        at = safe_parts(here);
        cur = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (cur < 0) return errno;
    int foreign = safe_foreign(cur);
    std::vector<std::string> todo;
    safe_push(path, &todo);
    int ends_dir = path.back() == '/' || path == "." || path == "..";
    std::string name;
    int links = 0, err = 0;
    while (!todo.empty() && !err) {
        std::string part = todo.back();
        todo.pop_back();
        int last = todo.empty() && !ends_dir;
        if (part == "." || part == "..") {
            if (todo.empty()) ends_dir = 1;
            if (part == ".") continue;
            int up = openat(cur, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (up < 0) {
                err = errno;
                break;
            }
            close(cur);
            cur = up;
            foreign |= safe_foreign(cur);
            if (!at.empty()) at.pop_back();
            continue;
        }
        struct stat st;
        if (fstatat(cur, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !(last || make_dirs)) {
                err = errno;
                break;
            }
            if (last) {
                name = part;
                break;
            }
            if (geteuid() == 0 && safe_foreign(cur)) {
                err = safe_theirs;
                break;
            }
            // The mode whatever the umask took away; one made by another at the
            // same moment is taken as found.
            int made = mkdirat(cur, part.c_str(), make_dirs) == 0;
            if ((made && fchmodat(cur, part.c_str(), make_dirs, 0) != 0) ||
                (!made && errno != EEXIST)) {
                err = errno;
                break;
            }
            if (fstatat(cur, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                err = errno;
                break;
            }
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat dir;
            if (fstat(cur, &dir) != 0) {
                err = errno;
                break;
            }
            if (!safe_link_ok(st, dir)) {
                err = safe_refused;
                break;
            }
            if (todo.empty() && safe_in_proc(cur)) {
                name = part;
                t->magic = 1;
                break;
            }
            if (++links > safe_links_max) {
                err = ELOOP;
                break;
            }
            char text[PATH_MAX];
            ssize_t n = readlinkat(cur, part.c_str(), text, sizeof text);
            if (n <= 0 || size_t(n) >= sizeof text) {
                err = n < 0 ? errno : ENAMETOOLONG;
                break;
            }
            std::string to(text, size_t(n));
            if (to[0] == '/') {
                close(cur);
                cur = safe_open_root();
                at.clear();
                if (cur < 0) {
                    err = errno;
                    break;
                }
            }
            safe_push(to, &todo);
            continue;
        }
        if (last) {
            name = part;
            break;
        }
        if (!S_ISDIR(st.st_mode)) {
            err = ENOTDIR;
            break;
        }
        // A link put there since the look is refused, not followed.
        int next = openat(cur, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            err = errno == ELOOP ? safe_refused : errno;
            break;
        }
        close(cur);
        cur = next;
        foreign |= safe_foreign(cur);
        at.push_back(part);
    }
    if (!err && name.empty()) err = EISDIR;
    if (err) {
        close(cur);
        return err;
    }
    t->dir_fd = cur;
    std::string dir;
    for (const std::string &part : at) dir += "/" + part;
    t->dir = dir.empty() ? std::string(1, '/') : dir;
    t->name = name;
    t->links = links;
    t->foreign = foreign;
    return 0;
}

// Close the directory of a target.
void safe_close(SafeTarget *t) {
    if (t->dir_fd >= 0) close(t->dir_fd);
    t->dir_fd = -1;
}

// The holds on the file size limit's signal, and what it was before the first.
struct SafeFsize {
    std::mutex lock;
    int holds;
    struct sigaction before;
};
static SafeFsize safe_fsize;

// Ignore the file size limit's signal while a write is held.
void safe_fsize_hold() {
    std::lock_guard<std::mutex> guard(safe_fsize.lock);
    if (safe_fsize.holds++ > 0) return;
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &safe_fsize.before);
}

// Put the signal back after the last hold.
void safe_fsize_release() {
    std::lock_guard<std::mutex> guard(safe_fsize.lock);
    if (safe_fsize.holds == 0 || --safe_fsize.holds > 0) return;
    sigaction(SIGXFSZ, &safe_fsize.before, nullptr);
}
