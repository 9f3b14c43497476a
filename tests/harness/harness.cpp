// The test harness (see harness.h). Every run of the program is a fresh runner
// process (tests/runner), so each starts from the state the program has when it
// is loaded, whatever the test did before; the options go to it and the results
// come back through two pipes.
#include "harness.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "wire.h"
#include "kit/cp437.h"

// Run the program on a script in a fresh runner process.
RunResult run_program(const RunOptions &o) {
    RunResult r;
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0) return r;
    if (pipe(from_child) != 0) {
        close(to_child[0]);
        close(to_child[1]);
        return r;
    }
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        dup2(to_child[0], 3);
        dup2(from_child[1], 4);
        for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]})
            if (fd > 4) close(fd);
        execl(VK_RUNNER, "vkrun", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    signal(SIGPIPE, SIG_IGN);
    wire_send_options(to_child[1], o);
    close(to_child[1]);
    if (!wire_read_result(from_child[0], &r)) r.status = -1;
    close(from_child[0]);
    int ws = 0;
    waitpid(pid, &ws, 0);
    if (WIFSIGNALED(ws))
        r.crashed = WTERMSIG(ws);
    else if (WIFEXITED(ws) && WEXITSTATUS(ws) != 0)
        r.crashed = 1000 + WEXITSTATUS(ws);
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
