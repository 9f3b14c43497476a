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
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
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

// A path made absolute against the current directory (as it is when unknown).
static std::string persist_absolute(const std::string &path) {
    if (path.empty() || path[0] == '/') return path;
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) return path;
    std::string dir = here;
    return (dir == "/" ? "" : dir) + "/" + path;
}

// The state file's place.
std::string persist_path() {
    const char *named = getenv("VORNEK_STATE");
    if (named && *named) return persist_absolute(named);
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

// Check what a resolved path leads to: a missing file (not at the end of a
// link), or anything of this user's, and through a link only a regular file of
// this user's. 0, persist_err_link or persist_err_theirs.
static int persist_check_target(const SafeTarget &at) {
    struct stat st;
    if (at.magic) return persist_err_link;
    // Root keeps nothing where another user could move things under it.
    if (geteuid() == 0 && at.foreign) return persist_err_their_dir;
    if (fstatat(at.dir_fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return at.links ? persist_err_link : 0;
    if (at.links && (!S_ISREG(st.st_mode) || st.st_uid != geteuid())) return persist_err_link;
    if (st.st_uid != geteuid()) return persist_err_theirs;
    return 0;
}

// Resolve the state's path once: the target's directory open in *at, missing
// directories made with mode 0700. 0, an errno, persist_err_link or
// persist_err_theirs; on a fault *at holds no directory.
static int persist_resolve(const std::string &path, SafeTarget *at) {
    int err = safe_resolve(path, persist_dir_mode, at);
    if (err == safe_refused || err == ELOOP) return persist_err_link;
    if (err == safe_theirs) return persist_err_their_dir;
    if (!err) err = persist_check_target(*at);
    if (err) {
        safe_close(at);
        *at = SafeTarget{};
    }
    return err;
}

// The file a write replaces: path itself, or the file a link at path leads to
// when that is a regular file of this user. 0, an errno, persist_err_link or
// persist_err_theirs.
int persist_target(const std::string &path, std::string *target) {
    SafeTarget at;
    int err = persist_resolve(path, &at);
    if (err) return err;
    *target = (at.dir == "/" ? "" : at.dir) + "/" + at.name;
    safe_close(&at);
    return 0;
}

// The words for a fault of the memory: the system's, or those of a refused file.
static const char *persist_why(int err) {
    if (err == persist_err_link) return "a link to what is not your own file";
    if (err == persist_err_theirs) return "another user's file";
    if (err == persist_err_their_dir) return "in another user's directory";
    return strerror(err);
}

// Characters of the random part of a temporary name, and how many it has.
static const char persist_temp_chars[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int persist_temp_random = 12;
constexpr int persist_temp_tries = 100;
constexpr char persist_temp_mark[] = ".tmp.";
constexpr size_t persist_pid_digits_max = 10; // a process id has no more

// The start of a temporary name of the file name, for a writer whose process id
// has digits characters: the name itself, cut short where the whole temporary
// name would pass the file-name limit.
static std::string persist_temp_stem(const std::string &name, size_t digits) {
    size_t tail = sizeof persist_temp_mark - 1 + digits + 1 + persist_temp_random;
    if (name.size() + tail <= NAME_MAX) return name;
    return name.substr(0, NAME_MAX > tail ? NAME_MAX - tail : 1);
}

// The process id of the writer when a name is exactly a temporary name of the
// file name, "<name>.tmp.<id>.<12 letters and digits>"; 0 otherwise.
static long persist_temp_writer(const std::string &entry, const std::string &name) {
    size_t n = entry.size();
    if (n < size_t(persist_temp_random) + 2) return 0;
    size_t dot = n - persist_temp_random - 1;
    if (entry[dot] != '.') return 0;
    for (size_t k = dot + 1; k < n; k++)
        if (!isalnum(static_cast<unsigned char>(entry[k]))) return 0;
    size_t first = dot;
    while (first > 0 && isdigit(static_cast<unsigned char>(entry[first - 1]))) first--;
    size_t digits = dot - first;
    if (digits == 0 || digits > persist_pid_digits_max || entry[first] == '0') return 0;
    size_t mark = sizeof persist_temp_mark - 1;
    if (first < mark || entry.compare(first - mark, mark, persist_temp_mark) != 0) return 0;
    if (entry.compare(0, first - mark, persist_temp_stem(name, digits)) != 0) return 0;
    if (first - mark != persist_temp_stem(name, digits).size()) return 0;
    return strtol(entry.c_str() + first, nullptr, 10);
}

// Create a new temporary file in the target's directory, under a name nobody
// could have chosen before: the writer's process id and random characters, never
// an existing file (O_EXCL) nor through a link. The descriptor, or -errno.
static int persist_open_temp(const SafeTarget &at, std::string *temp) {
    std::string pid = std::to_string(getpid());
    std::string start = persist_temp_stem(at.name, pid.size()) + persist_temp_mark + pid + ".";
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
        int fd = openat(at.dir_fd, temp->c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, persist_file_mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -errno;
    }
    return -EEXIST;
}

// Write the whole text to a descriptor, the file size limit's signal held off.
static int persist_write_all(int fd, const std::string &text) {
    int err = 0;
    safe_fsize_hold();
    for (size_t done = 0; !err && done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) err = n < 0 ? errno : ENOSPC;
        if (n > 0) done += size_t(n);
    }
    safe_fsize_release();
    return err;
}

// Write the text at a resolved target: a temporary file beside it, written,
// flushed, renamed over the target in the same directory and the directory
// flushed. A directory removed since it was resolved is made again at the same
// place, where no link may stand now.
static int persist_write_at(SafeTarget *at, const std::string &text) {
    std::string temp;
    int fd = at->dir_fd >= 0 ? persist_open_temp(*at, &temp) : -ENOENT;
    if (fd == -ENOENT) {
        SafeTarget again;
        int err = safe_resolve((at->dir == "/" ? "" : at->dir) + "/" + at->name, persist_dir_mode,
                               &again);
        if (!err && again.links) err = persist_err_link;
        if (!err && geteuid() == 0 && again.foreign) err = persist_err_their_dir;
        if (err == safe_theirs) err = persist_err_their_dir;
        if (err) {
            safe_close(&again);
            return err == safe_refused || err == ELOOP ? persist_err_link : err;
        }
        safe_close(at);
        *at = again;
        fd = persist_open_temp(*at, &temp);
    }
    if (fd < 0) return -fd;
    int err = fchmod(fd, persist_file_mode) != 0 ? errno : 0;
    if (!err) err = persist_write_all(fd, text);
    if (!err && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    // What stands at the name now is replaced only when it is this user's: a
    // link put there is replaced, never followed.
    struct stat st;
    if (!err && fstatat(at->dir_fd, at->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISLNK(st.st_mode) && st.st_uid != geteuid())
        err = persist_err_theirs;
    if (!err && renameat(at->dir_fd, temp.c_str(), at->dir_fd, at->name.c_str()) != 0) err = errno;
    if (err) {
        unlinkat(at->dir_fd, temp.c_str(), 0);
        return err;
    }
    fsync(at->dir_fd); // a file system that cannot has nothing more to flush
    return 0;
}

// Write the text to path, resolved now, through a new temporary file beside the
// file it replaces.
int persist_write(const std::string &path, const std::string &text) {
    SafeTarget at;
    int err = persist_resolve(path, &at);
    if (!err) err = persist_write_at(&at, text);
    safe_close(&at);
    return err;
}

// Write the text at the target resolved at start (resolved now when it could
// not be then).
int persist_write_kept(const std::string &text) {
    if (persist.at.dir_fd < 0 && persist.at.name.empty()) {
        int err = persist_resolve(persist.path, &persist.at);
        if (err) return err;
    }
    return persist_write_at(&persist.at, text);
}

// Rename a name in a directory aside under the first free name, in the same
// directory; never another user's file.
static int persist_move_aside_at(const SafeTarget &at, const char *suffix, std::string *aside) {
    struct stat st;
    if (fstatat(at.dir_fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) return -1;
    if (st.st_uid != geteuid()) return persist_err_theirs;
    const char *from = at.name.c_str();
    std::string dir = at.dir == "/" ? "" : at.dir;
    for (int k = 0; k < persist_aside_max; k++) {
        char number[16] = "";
        if (k) snprintf(number, sizeof number, ".%d", k);
        std::string name = at.name + suffix + number;
        if (renameat2(at.dir_fd, from, at.dir_fd, name.c_str(), RENAME_NOREPLACE) == 0) {
            *aside = dir + "/" + name;
            return 0;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return errno;
        // A file system without a rename that refuses to replace: look first.
        if (fstatat(at.dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (renameat(at.dir_fd, from, at.dir_fd, name.c_str()) != 0) return errno;
        *aside = dir + "/" + name;
        return 0;
    }
    return EEXIST;
}

// Rename path aside under the first free name; a link there goes aside itself.
int persist_move_aside(const std::string &path, const char *suffix, std::string *aside) {
    SafeTarget at;
    at.dir = persist_dir_of(persist_absolute(path));
    at.name = persist_base_of(path);
    at.dir_fd = open(at.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at.dir_fd < 0) return errno;
    int err = persist_move_aside_at(at, suffix, aside);
    safe_close(&at);
    return err;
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
// only regular files of this user, named exactly as this program names them.
static void persist_clean_temps(const SafeTarget &at) {
    int fd = openat(at.dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!d) {
        if (fd >= 0) close(fd);
        return;
    }
    while (const dirent *e = readdir(d)) {
        long pid = persist_temp_writer(e->d_name, at.name);
        if (pid <= 0) continue;
        struct stat st;
        if (fstatat(at.dir_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != geteuid())
            continue;
        if (persist_writer_gone(pid, st)) unlinkat(at.dir_fd, e->d_name, 0);
    }
    closedir(d);
}

// Read the state file: 1 with its text, 0 when there is none, -1 when it cannot
// be read, with why.
static int persist_read_file(const SafeTarget &at, std::string *text, std::string *why) {
    // Not blocking: a pipe put in the file's place must not hang the start.
    int fd = openat(at.dir_fd, at.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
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

// 0 when the state file's directory may be written.
static int persist_dir_ready(const SafeTarget &at) {
    return faccessat(at.dir_fd, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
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
    std::string dir = persist.at.dir.empty() ? persist_dir_of(persist.path) : persist.at.dir;
    persist_box_add(box, dir, persist_box_room(box));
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

// The words of a box for a state path refused at start.
static const char *persist_refused_words(int err) {
    if (err == persist_err_link) return "The state file is a link to what is not your own file:";
    if (err == persist_err_their_dir) return "The state file is in another user's directory:";
    return "The state file is another user's file:";
}

// Read the state file at start.
void persist_load() {
    // A write of an earlier load ends first, its outcome no concern of this one.
    int earlier = 0;
    saver_wait();
    saver_take(&earlier);
    safe_close(&persist.at);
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
    // Where the state is read and written, resolved once: a link is followed only
    // to this user's own file, and only under the rule of safe_path.h.
    int err = persist_resolve(persist.path, &persist.at);
    if (err == persist_err_link || err == persist_err_theirs || err == persist_err_their_dir) {
        persist.off = 1;
        persist_box_refused(persist_refused_words(err));
        return;
    }
    persist.last = persist_format();
    persist_stack_before = calc_stack;
    if (err) {
        persist_box_unwritable(err);
        return;
    }
    persist_clean_temps(persist.at);

    std::string text, why;
    int got = persist_read_file(persist.at, &text, &why);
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
        err = persist_move_aside_at(persist.at, ".bad", &aside);
        // Left where it is, it must never be written over.
        if (err) persist.off = 1;
        persist_box_unusable(why, !err, err, persist_kept_as_file, aside);
        // Through a link, the new state goes at once where the old one was, so
        // the link leads to a file again.
        if (!err && persist.at.links) {
            persist_defaults();
            persist.last = persist_format();
            persist_saved(persist_write_kept(persist.last));
        }
    }
    persist.last = persist_format();
    persist_stack_before = calc_stack;
    if (persist.off) return;
    err = persist_dir_ready(persist.at);
    if (err) persist_box_unwritable(err);
}

// Take the outcome of a write of the kept text: the box of the first failure,
// and a write again at the next save.
void persist_saved(int err) {
    persist.unsaved = err != 0;
    if (err) persist_box_unwritable(err);
}

// Hand the state to the writer when it changed since the text last handed over,
// or when the last write failed and no retry is under way.
void persist_hand() {
    if (persist.off || persist.path.empty()) return;
    // Fields unchanged since the text was last made make the same text.
    int retry = persist.unsaved && !saver_busy();
    std::string raw = persist_raw_kept();
    if (raw == persist.raw && !retry) return;
    persist.raw = raw;
    std::string text = persist_format_kept();
    if (text == persist.last && !retry) return;
    persist.last = text;
    // Written at the place resolved at start (an empty path says so).
    saver_hand(std::string(), text);
}

// Take the outcome of the writes that ended: the first failure waits as a box.
static void persist_take() {
    int err = 0;
    if (!saver_take(&err)) return;
    persist_saved(err);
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
    SafeTarget at;
    std::string aside;
    int err = safe_resolve(path, 0, &at);
    if (err == safe_refused || err == ELOOP) err = persist_err_link;
    if (err == safe_theirs) err = persist_err_their_dir;
    if (!err) {
        err = persist_check_target(at);
        if (err == persist_err_link) {
            struct stat st;
            if (fstatat(at.dir_fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) err = ENOENT;
        }
    }
    if (!err) err = persist_move_aside_at(at, ".old", &aside);
    safe_close(&at);
    if (err == ENOENT || err == ENOTDIR) {
        printf("vornek: no state kept in %s; starting from the defaults\n", path.c_str());
    } else if (err) {
        fprintf(stderr, "vornek: cannot move %s aside: %s\n", path.c_str(),
                err == -1 ? "it is not a file" : persist_why(err));
        return 1;
    } else
        printf("vornek: the old state is now in %s; starting from the defaults\n", aside.c_str());
    // The line that says where the old state went must not be lost unsaid.
    if (fflush(stdout) != 0 || ferror(stdout)) {
        int why = errno;
        if (err)
            fprintf(stderr, "vornek: no state kept in %s; standard output: %s\n", path.c_str(),
                    strerror(why));
        else
            fprintf(stderr, "vornek: the old state is now in %s; standard output: %s\n",
                    aside.c_str(), strerror(why));
        return 1;
    }
    return 0;
}
