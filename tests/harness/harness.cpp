// The test harness (see harness.h). The program runs in a forked child so that
// every run starts from the state the program has when it is loaded; the child
// sends its results back through a pipe as plain bytes.
#include "harness.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "frame/frame.h"
#include "kit/cp437.h"

// Write all of a block to a descriptor.
static void write_all(int fd, const void *data, size_t size) {
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n <= 0) _exit(120);
        p += n;
        size -= size_t(n);
    }
}

// Read all of a block from a descriptor; 0 when the stream ended first.
static int read_all(int fd, void *data, size_t size) {
    char *p = static_cast<char *>(data);
    while (size > 0) {
        ssize_t n = read(fd, p, size);
        if (n <= 0) return 0;
        p += n;
        size -= size_t(n);
    }
    return 1;
}

// Run the program in the child and send the results.
[[noreturn]] static void child_run(const RunOptions &o, int fd) {
    alarm(30);
    if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(121);
    if (o.cwd.empty() && chdir(VK_SOURCE_DIR) != 0) _exit(121);
    for (auto &[k, v] : o.env) setenv(k.c_str(), v.c_str(), 1);
    if (!o.env.count("VKTUTOR_PRINTER")) setenv("VKTUTOR_PRINTER", "/dev/null", 1);
    help_dir = strdup(o.help_dir.c_str());
    hl_reset(o.keys);
    hl_colour = o.colour;
    std::vector<std::string> args = {"vktutor"};
    args.insert(args.end(), o.args.begin(), o.args.end());
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int status = -1, out_of_keys = 0;
    try {
        vk_main(int(args.size()), argv.data());
    } catch (const HlExit &e) {
        status = e.status;
    } catch (const HlOutOfKeys &) {
        out_of_keys = 1;
    }
    HlScreen last = hl_capture();
    int header[4] = {status, out_of_keys, hl_beeps, int(hl_snaps.size())};
    write_all(fd, header, sizeof header);
    int flen = int(hl_fatal.size());
    write_all(fd, &flen, sizeof flen);
    write_all(fd, hl_fatal.data(), hl_fatal.size());
    for (auto &s : hl_snaps) write_all(fd, &s, sizeof s);
    write_all(fd, &last, sizeof last);
    close(fd);
    _exit(0);
}

// Run the program on a script.
RunResult run_program(const RunOptions &o) {
    RunResult r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        child_run(o, fds[1]);
    }
    close(fds[1]);
    int header[4] = {};
    if (read_all(fds[0], header, sizeof header)) {
        r.status = header[0];
        r.out_of_keys = header[1];
        r.beeps = header[2];
        int flen = 0;
        read_all(fds[0], &flen, sizeof flen);
        r.fatal.resize(size_t(flen));
        if (flen) read_all(fds[0], r.fatal.data(), size_t(flen));
        r.snaps.resize(size_t(header[3]));
        for (auto &s : r.snaps) read_all(fds[0], &s, sizeof s);
        read_all(fds[0], &r.last, sizeof r.last);
    }
    close(fds[0]);
    int ws = 0;
    waitpid(pid, &ws, 0);
    if (WIFSIGNALED(ws)) r.crashed = WTERMSIG(ws);
    else if (WIFEXITED(ws) && WEXITSTATUS(ws) != 0) r.crashed = 1000 + WEXITSTATUS(ws);
    return r;
}

// Row r of a screen, columns c0 to c1 - 1, as UTF-8 text.
std::string screen_span(const HlScreen &s, int r, int c0, int c1) {
    std::string out;
    for (int c = c0; c < c1 && c < screen_cols; c++)
        cp437_append_utf8(out, cp437_unicode[s.cells[r][c].ch]);
    return out;
}

// The 25 rows of a screen as UTF-8 text.
std::vector<std::string> screen_text(const HlScreen &s) {
    std::vector<std::string> rows;
    for (int r = 0; r < screen_rows; r++) rows.push_back(screen_span(s, r, 0, screen_cols));
    return rows;
}

// Join rows with newlines.
std::string join_rows(const std::vector<std::string> &rows) {
    std::string out;
    for (auto &r : rows) out += r + "\n";
    return out;
}

// Start the kit on the headless backend in this process.
void kit_start_headless(int colour) {
    hl_reset({});
    hl_colour = colour;
    show_markers = 1;
    wn_init();
}
