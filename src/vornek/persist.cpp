// The calculator's memory between runs (see persist.h). The file is plain text:
//
//   vornek-state 1
//   n = 360
//   stack[0] = -0
//   cf[12] = 1500.5
//   memo[0] = "Loan for the \"new\" roof"
//   end
//
// one "name = value" line per field after the format line; table entries only
// where they differ from an unused entry; numbers as "%.17g", which reads back to
// the same double; texts in double quotes with \\, \" and \xHH for any byte that
// is not printable ASCII. Blank lines and lines that begin with "#" are skipped,
// unknown names ignored, and a missing field keeps its default, so a script may
// write only the fields it sets. The last line, "end", tells a whole file from
// one cut short.
//
// The text itself is the core's (calc/persist_text.h). Sections: [files] the
// file and its directory, [boxes] the error boxes, [run] the routines the
// calculator calls.
#include "vornek/persist.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "calc/calc.h"
#include "calc/state.h"
#include "face/face.h"
#include "vornek/saver.h"
#include "vornek/vornek.h"

Persist persist;

// ---- [files] ----------------------------------------------------------------------------

// Modes of the directories made for the file and of the file itself; names tried
// when a file goes aside; bytes read at a time.
constexpr mode_t persist_dir_mode = 0700;
constexpr mode_t persist_file_mode = 0600;
constexpr int persist_aside_max = 1000;
constexpr size_t persist_read_block = 4096;

// The directory of a path ("." for a bare name).
static std::string persist_dir_of(const std::string &path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The last part of a path.
static std::string persist_base_of(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The home directory: HOME when it is absolute, else the password database's.
static std::string persist_home() {
    const char *home = getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd *pw = getpwuid(getuid());
    if (pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return "";
}

// The state file's place.
std::string persist_path() {
    const char *named = getenv("VORNEK_STATE");
    if (named && *named) return named;
    // Only an absolute XDG_STATE_HOME counts; a relative one is to be ignored.
    const char *xdg = getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/vornek/state";
    std::string home = persist_home();
    if (home.empty()) return "";
    return home + "/.local/state/vornek/state";
}

// 1 when VORNEK_STATE names a directory (or ends in "/"), not a file.
int persist_named_directory() {
    const char *named = getenv("VORNEK_STATE");
    if (!named || !*named) return 0;
    struct stat st;
    return named[strlen(named) - 1] == '/' || (stat(named, &st) == 0 && S_ISDIR(st.st_mode));
}

// The file a write replaces: path itself, or the file a link at path leads to
// when that is a regular file of this user. 0, an errno, or persist_err_link.
int persist_target(const std::string &path, std::string *target) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return errno;
        *target = path;
        return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
        *target = path;
        return 0;
    }
    char *real = realpath(path.c_str(), nullptr);
    if (!real) return persist_err_link; // leads nowhere, or round in a loop
    std::string resolved = real;
    free(real);
    if (lstat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
        return persist_err_link;
    *target = resolved;
    return 0;
}

// The words for a fault of the memory: the system's, or those of a refused link.
static const char *persist_why(int err) {
    if (err == persist_err_link) return "a link to what is not your own file";
    return strerror(err);
}

// Make a directory and those above it, each new one with mode 0700; 0 or an errno.
static int persist_make_dirs(const std::string &dir) {
    for (size_t at = 1; at <= dir.size(); at++) {
        if (at < dir.size() && dir[at] != '/') continue;
        std::string part = dir.substr(0, at);
        if (mkdir(part.c_str(), persist_dir_mode) == 0) {
            chmod(part.c_str(), persist_dir_mode); // whatever the umask took away
            continue;
        }
        if (errno != EEXIST) return errno;
        struct stat st;
        if (stat(part.c_str(), &st) != 0) return errno;
        if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    }
    return 0;
}

// The start of the names of the temporary files beside a file.
static std::string persist_temp_prefix(const std::string &path) {
    return persist_base_of(path) + ".tmp.";
}

// Characters of the random part of a temporary name, and how many it has.
static const char persist_temp_chars[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int persist_temp_random = 12;
constexpr int persist_temp_tries = 100;

// Create a new temporary file beside path, under a name nobody could have chosen
// before: the writer's process id and random characters, never an existing file
// (O_EXCL). The descriptor, or -errno.
static int persist_open_temp(const std::string &path, std::string *temp) {
    std::string start =
        persist_dir_of(path) + "/" + persist_temp_prefix(path) + std::to_string(getpid()) + ".";
    for (int tries = 0; tries < persist_temp_tries; tries++) {
        unsigned char bytes[persist_temp_random];
        if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
            // No random source: the clock's nanoseconds make the name unlikely to meet.
            timespec now;
            clock_gettime(CLOCK_REALTIME, &now);
            for (int k = 0; k < persist_temp_random; k++)
                bytes[k] = static_cast<unsigned char>(now.tv_nsec >> (k % 4 * 8) ^ (k + tries));
        }
        *temp = start;
        for (unsigned char b : bytes)
            *temp += persist_temp_chars[b % (sizeof persist_temp_chars - 1)];
        int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      persist_file_mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -errno;
    }
    return -EEXIST;
}

// Flush a directory's entries to the disk, so that a rename in it lasts.
static void persist_sync_dir(const std::string &dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd); // a file system that cannot has nothing more to flush
    close(fd);
}

// Write the text to path through a new temporary file beside the file it
// replaces; the directories are made only when the temporary file cannot be
// created for want of them.
int persist_write(const std::string &path, const std::string &text) {
    std::string target, temp;
    int err = persist_target(path, &target);
    if (err) return err;
    std::string dir = persist_dir_of(target);
    int fd = persist_open_temp(target, &temp);
    if (fd == -ENOENT) {
        err = persist_make_dirs(dir);
        if (err) return err;
        fd = persist_open_temp(target, &temp);
    }
    if (fd < 0) return -fd;
    if (fchmod(fd, persist_file_mode) != 0) err = errno;
    for (size_t done = 0; !err && done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) err = n < 0 ? errno : ENOSPC;
        if (n > 0) done += size_t(n);
    }
    if (!err && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (!err && rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        unlink(temp.c_str());
        return err;
    }
    persist_sync_dir(dir);
    return 0;
}

// Rename path aside under the first free name.
int persist_move_aside(const std::string &path, const char *suffix, std::string *aside) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) return -1;
    for (int k = 0; k < persist_aside_max; k++) {
        char number[16] = "";
        if (k) snprintf(number, sizeof number, ".%d", k);
        std::string name = path + suffix + number;
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
            *aside = name;
            return 0;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return errno;
        // A file system without a rename that refuses to replace: look first.
        if (lstat(name.c_str(), &st) == 0) continue;
        if (rename(path.c_str(), name.c_str()) != 0) return errno;
        *aside = name;
        return 0;
    }
    return EEXIST;
}

// The second (since the epoch) a process started, from /proc; -1 when unknown.
static long long persist_process_start(long pid) {
    std::string text;
    if (FILE *f = fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
        char block[1024];
        size_t n = fread(block, 1, sizeof block, f);
        text.assign(block, n);
        fclose(f);
    }
    // The fields after the command's name, which ends at the last ")": the third
    // field first, the start (in clock ticks after the boot) the 22nd.
    size_t at = text.rfind(')');
    if (at == std::string::npos) return -1;
    unsigned long long ticks = 0;
    int field = 2, found = 0;
    for (size_t k = at + 1; k < text.size() && !found;) {
        while (k < text.size() && text[k] == ' ') k++;
        field++;
        if (field == 22) found = sscanf(text.c_str() + k, "%llu", &ticks) == 1;
        while (k < text.size() && text[k] != ' ') k++;
    }
    long long boot = -1;
    if (FILE *f = fopen("/proc/stat", "r")) {
        char line[256];
        while (boot < 0 && fgets(line, sizeof line, f))
            if (sscanf(line, "btime %lld", &boot) != 1) boot = -1;
        fclose(f);
    }
    long hz = sysconf(_SC_CLK_TCK);
    if (!found || boot < 0 || hz <= 0) return -1;
    return boot + (long long)(ticks / (unsigned long long)hz);
}

// 1 when the process that wrote a temporary file is gone: no process has its id,
// or the one that has it started after the file was last written (the id was
// given again), so the file is older than it.
static int persist_writer_gone(long pid, const struct stat &file) {
    if (pid == getpid()) return 0;
    if (kill(pid_t(pid), 0) != 0 && errno == ESRCH) return 1;
    long long started = persist_process_start(pid);
    // A second of slack: the two clocks count in different steps.
    return started >= 0 && started > (long long)file.st_mtim.tv_sec + 1;
}

// Remove the temporary files that writers which died left beside the state file:
// only regular files of this user, named as this program names them.
static void persist_clean_temps(const std::string &path) {
    std::string dir = persist_dir_of(path);
    std::string prefix = persist_temp_prefix(path);
    DIR *d = opendir(dir.c_str());
    if (!d) return;
    while (const dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // The writer's id, then (from this version on) a dot and random characters.
        std::string rest = name.substr(prefix.size());
        long pid = 0;
        if (!persist_read_whole(rest.substr(0, rest.find('.')), &pid) || pid <= 0) continue;
        std::string file = dir + "/" + name;
        struct stat st;
        if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        if (persist_writer_gone(pid, st)) unlink(file.c_str());
    }
    closedir(d);
}

// Read the state file: 1 with its text, 0 when there is none, -1 when it cannot
// be read, with why.
static int persist_read_file(const std::string &path, std::string *text, std::string *why) {
    // Not blocking: a pipe put in the file's place must not hang the start.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return 0;
        *why = strerror(errno);
        return -1;
    }
    struct stat st;
    int got = -1;
    if (fstat(fd, &st) != 0)
        *why = strerror(errno);
    else if (S_ISDIR(st.st_mode))
        *why = "it is a directory";
    else if (!S_ISREG(st.st_mode))
        *why = "it is not a file";
    else if (size_t(st.st_size) > persist_file_max)
        *why = "it is too large";
    else
        got = 1;
    char block[persist_read_block];
    while (got == 1) {
        ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = strerror(errno);
            got = -1;
        }
        if (n <= 0) break;
        text->append(block, size_t(n));
        if (text->size() > persist_file_max) {
            *why = "it is too large";
            got = -1;
        }
    }
    close(fd);
    return got;
}

// 0 when the state file's directory exists (made if need be) and may be written.
static int persist_dir_ready(const std::string &path) {
    std::string dir = persist_dir_of(path);
    int err = persist_make_dirs(dir);
    if (err) return err;
    return access(dir.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

// ---- [boxes] ----------------------------------------------------------------------------

// Where the box says a file that could not be used went.
static const char *const persist_kept_as_file[] = {"file is now", nullptr};

// The box, given once in a run, that the state cannot be written: why, and where.
static void persist_box_unwritable(int err) {
    if (persist.told) return;
    persist.told = 1;
    std::vector<std::string> box = {"Memory cannot be kept"};
    persist_box_add(box, persist_why(err), 2);
    persist_box_add(box, persist_dir_of(persist.path), persist_box_room(box));
    persist.boxes.push_back(box);
}

// ---- [run] ------------------------------------------------------------------------------

// The box of a state path that is refused before anything is read: the words,
// then the path.
static void persist_box_refused(const std::string &why) {
    std::vector<std::string> box = {"Memory cannot be kept"};
    persist_box_add(box, why, 6);
    persist_box_add(box, persist.path, persist_box_room(box));
    persist.boxes.push_back(box);
}

// Read the state file at start.
void persist_load() {
    // A write of an earlier load ends first, its outcome no concern of this one.
    int earlier = 0;
    saver_wait();
    saver_take(&earlier);
    persist = Persist{};
    kit_at_end = persist_at_end;
    persist_defaults();
    persist.path = persist_path();
    if (persist.path.empty()) {
        persist.off = 1;
        persist.boxes.push_back({"Memory cannot be kept", "no home directory is", "known"});
        return;
    }
    if (persist_named_directory()) {
        persist.off = 1;
        persist_box_refused("VORNEK_STATE names a directory; it must name a file:");
        return;
    }
    // A link is read and written at the file it leads to, or not at all.
    std::string target = persist.path;
    if (persist_target(persist.path, &target) == persist_err_link) {
        persist.off = 1;
        persist_box_refused("The state file is a link to what is not your own file:");
        return;
    }
    persist_clean_temps(target);

    std::string text, why;
    int got = persist_read_file(target, &text, &why);
    if (got == 1) {
        PersistRead r = persist_parse(text);
        if (!r.ok) {
            got = -1;
            why = r.why;
        } else if (!r.defaulted.empty())
            persist_box_defaulted(r.defaulted);
    }
    if (got == -1) {
        std::string aside;
        int err = persist_move_aside(target, ".bad", &aside);
        // Left where it is, it must never be written over.
        if (err) persist.off = 1;
        persist_box_unusable(why, !err, err, persist_kept_as_file, aside);
    }
    persist.last = persist_format();
    persist_stack_before = calc_stack;
    if (persist.off) return;
    int err = persist_dir_ready(target);
    if (err) persist_box_unwritable(err);
}

// Hand the state to the writer when it changed since the text last handed over,
// or when the last write failed and no retry is under way.
void persist_hand() {
    if (persist.off || persist.path.empty()) return;
    std::string text = persist_format_kept();
    if (text == persist.last && (!persist.unsaved || saver_busy())) return;
    persist.last = text;
    saver_hand(persist.path, text);
}

// Take the outcome of the writes that ended: the first failure waits as a box.
static void persist_take() {
    int err = 0;
    if (!saver_take(&err)) return;
    persist.unsaved = err != 0;
    if (err) persist_box_unwritable(err);
}

// Write the state when it changed, and wait until it is written.
void persist_save() {
    persist_hand();
    saver_wait();
    persist_take();
}

// Hand the state over when changed and no key waits; then, while the write is
// under way and until a key comes, watch for its failure; show any error box
// that waits.
void persist_keep() {
    if (!key_waiting()) persist_hand();
    // Keys of a script come all at once: the write is theirs to wait for.
    if (key_from_script()) saver_wait();
    persist_take();
    while (saver_busy() && key_wait_or(saver_fd()) == 0) persist_take();
    persist_tell();
}

// At the end, however it comes: the state handed over when it changed and every
// write finished. The screen is gone, so a failure is said on standard error.
void persist_at_end() {
    persist_hand();
    saver_stop();
    int err = 0;
    if (saver_take(&err) && err)
        fprintf(stderr, "%s: the state could not be kept in %s: %s\n", kit_program,
                persist.path.c_str(), persist_why(err));
}

// Another calculator on the same file is not taken up: the last to write wins.
int persist_take_up() {
    return 0;
}

// Move the state file aside before the run.
int persist_reset() {
    std::string path = persist_path();
    if (path.empty()) {
        fprintf(stderr, "vornek: no home directory is known, so there is no state to reset\n");
        return 1;
    }
    if (persist_named_directory()) {
        fprintf(stderr, "vornek: VORNEK_STATE names a directory (%s); it must name a file\n",
                path.c_str());
        return 1;
    }
    std::string aside;
    int err = persist_move_aside(path, ".old", &aside);
    if (err == ENOENT || err == ENOTDIR) {
        printf("vornek: no state kept in %s; starting from the defaults\n", path.c_str());
    } else if (err) {
        fprintf(stderr, "vornek: cannot move %s aside: %s\n", path.c_str(),
                err > 0 ? strerror(err) : "it is not a file");
        return 1;
    } else
        printf("vornek: the old state is now in %s; starting from the defaults\n", aside.c_str());
    fflush(stdout);
    return 0;
}
