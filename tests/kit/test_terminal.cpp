// The terminal backend on real pseudo-terminals: each run is a child process
// whose standard input and output are the slave side of a pty, and the test plays
// the terminal on the master side. The test reads what the program sends, the
// modes the pty has, the signals the child catches or ignores (/proc) and how the
// child ended, so every way out is seen from outside: the modes it set itself,
// the alternate screen and the cursor given back, death by the signal that came.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/keyboard.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kit/keydecode.h"
#include "kit/kit.h"
#include "kit/terminal_seams.h"

namespace {

// xterm's strings for the alternate screen, the cursor and metaSendsEscape, as its
// terminfo entry and its control sequence documentation give them.
const std::string smcup = "\x1b[?1049h", rmcup = "\x1b[?1049l";
const std::string civis = "\x1b[?25l", cnorm = "\x1b[?25h";
const std::string meta_on = "\x1b[?1036h", meta_back = "\x1b[?1036r";

// How long a run may take before the test gives up on it.
constexpr int run_limit_ms = 10000;

// One pseudo-terminal: the master side the test plays the terminal on, the slave
// side the program gets, and the modes it had before the program ran.
struct Pty {
    int master = -1;
    int slave = -1;
    termios before{};
};

// A run of the backend in a child process.
struct PtyRun {
    Pty term; // the terminal the program draws on (and reads from)
    Pty keys; // with separate_input: the terminal it reads its keys from
    int separate_input = 0;
    pid_t pid = -1;
    int report_fd = -1;   // what the child reports
    int err_fd = -1;      // the child's standard error
    std::string out;      // bytes the program sent to the terminal it draws on
    std::string reports;  // lines the child reported
    std::string errors;   // the child's standard error
    int status = 0;       // wait status once it ended
    termios after{};      // the modes of the terminal it reads from, once it ended
    termios after_term{}; // the modes of the terminal it draws on, once it ended
};

int report_to = -1; // in the child: the pipe report() writes to

// In the child: tell the test something, one line at a time.
__attribute__((format(printf, 1, 2))) void report(const char *format, ...) {
    char line[128];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0 && write(report_to, line, size_t(n)) < 0) _exit(98);
}

// Milliseconds of a clock that only goes forward.
long long now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Every signal whose default action ends the process (signal(7): Term and Core),
// but SIGKILL, which cannot be caught.
std::vector<int> ending_signals() {
    std::vector<int> sigs = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                             SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                             SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                             SIGPROF, SIGPOLL, SIGPWR,    SIGSYS};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++) sigs.push_back(sig);
    return sigs;
}

// Open a pty of 25 x 80 in the modes a shell leaves: lines edited, echoed,
// signals, extended input, CR read as a new line, flow control.
Pty open_pty() {
    Pty p;
    p.master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(p.master, 0);
    grantpt(p.master);
    unlockpt(p.master);
    p.slave = open(ptsname(p.master), O_RDWR | O_NOCTTY);
    EXPECT_GE(p.slave, 0);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(p.master, TIOCSWINSZ, &ws);
    termios t;
    tcgetattr(p.slave, &t);
    t.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    t.c_iflag |= ICRNL | IXON;
    tcsetattr(p.slave, TCSANOW, &t);
    tcgetattr(p.slave, &p.before);
    return p;
}

// 1 when two sets of modes are the same in every flag and control character.
bool same_modes(const termios &a, const termios &b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && !memcmp(a.c_cc, b.c_cc, sizeof a.c_cc);
}

// Start a child with the pty as its terminal and TERM set to term (null: unset),
// running script, which must end the program itself.
void start(PtyRun &r, const char *term, void (*script)()) {
    r.term = open_pty();
    if (r.separate_input) r.keys = open_pty();
    int report_pipe[2], err_pipe[2];
    ASSERT_EQ(pipe(report_pipe), 0);
    ASSERT_EQ(pipe(err_pipe), 0);
    fflush(nullptr);
    r.pid = fork();
    ASSERT_GE(r.pid, 0);
    if (r.pid == 0) {
        int in = r.separate_input ? r.keys.slave : r.term.slave;
        dup2(in, STDIN_FILENO);
        dup2(r.term.slave, STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        for (int fd : {r.term.master, r.term.slave, r.keys.master, r.keys.slave, report_pipe[0],
                       err_pipe[0], err_pipe[1]})
            if (fd > STDERR_FILENO) close(fd);
        report_to = report_pipe[1];
        if (term)
            setenv("TERM", term, 1);
        else
            unsetenv("TERM");
        setenv("LC_ALL", "C.UTF-8", 1);
        rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        // The dispositions and the mask a program gets from a plain shell.
        for (int sig : ending_signals()) signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        script();
        _exit(97); // the script did not end the program
    }
    close(report_pipe[1]);
    close(err_pipe[1]);
    r.report_fd = report_pipe[0];
    r.err_fd = err_pipe[0];
}

// Read whatever the child sent, waiting up to wait_ms for the first of it.
void pump(PtyRun &r, int wait_ms) {
    pollfd fds[4] = {{r.term.master, POLLIN, 0},
                     {r.report_fd, POLLIN, 0},
                     {r.err_fd, POLLIN, 0},
                     {r.keys.master, POLLIN, 0}};
    std::string *into[4] = {&r.out, &r.reports, &r.errors, nullptr};
    if (poll(fds, r.separate_input ? 4 : 3, wait_ms) <= 0) return;
    for (int k = 0; k < 4; k++) {
        if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
        char buf[4096];
        ssize_t n = read(fds[k].fd, buf, sizeof buf);
        if (n > 0 && into[k]) into[k]->append(buf, size_t(n));
        if (n <= 0 && (k == 1 || k == 2)) {
            close(fds[k].fd);
            (k == 1 ? r.report_fd : r.err_fd) = -1;
        }
    }
}

// Wait until the terminal has been sent text from offset from on; 0 on time out.
int wait_out(PtyRun &r, const std::string &text, size_t from = 0) {
    long long deadline = now_ms() + run_limit_ms;
    while (r.out.find(text, from) == std::string::npos) {
        if (now_ms() > deadline) return 0;
        pump(r, 20);
    }
    return 1;
}

// Wait until the child has reported this text; 0 on time out.
int wait_report(PtyRun &r, const std::string &text) {
    long long deadline = now_ms() + run_limit_ms;
    while (r.reports.find(text) == std::string::npos) {
        if (now_ms() > deadline) return 0;
        pump(r, 20);
    }
    return 1;
}

// Type bytes on the terminal the program reads from.
void type(PtyRun &r, const std::string &bytes) {
    int fd = r.separate_input ? r.keys.master : r.term.master;
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
}

// Wait for the child to end (killing it after the limit), keep the modes it
// left, and take the last bytes it sent.
void finish(PtyRun &r) {
    long long deadline = now_ms() + run_limit_ms;
    for (;;) {
        pid_t got = waitpid(r.pid, &r.status, WNOHANG);
        if (got == r.pid) break;
        if (now_ms() > deadline) {
            ADD_FAILURE() << "the child did not end";
            kill(r.pid, SIGKILL);
            waitpid(r.pid, &r.status, 0);
            break;
        }
        pump(r, 20);
    }
    tcgetattr(r.term.slave, &r.after_term);
    tcgetattr(r.separate_input ? r.keys.slave : r.term.slave, &r.after);
    close(r.term.slave);
    if (r.separate_input) close(r.keys.slave);
    // With every slave side closed, a master reads what is left, then fails.
    for (int *fd : {&r.term.master, &r.keys.master}) {
        if (*fd < 0) continue;
        char buf[4096];
        ssize_t n;
        while ((n = read(*fd, buf, sizeof buf)) > 0)
            if (fd == &r.term.master) r.out.append(buf, size_t(n));
        close(*fd);
        *fd = -1;
    }
    while (r.report_fd >= 0 || r.err_fd >= 0) pump(r, 100);
}

// What the terminal was sent after the last time the program took the screen.
std::string after_last(const std::string &out, const std::string &mark) {
    size_t at = out.rfind(mark);
    return at == std::string::npos ? std::string() : out.substr(at);
}

// The terminal is given back: the normal screen after the last alternate one, the
// cursor shown after the last hiding, metaSendsEscape put back after the last
// setting, and the modes of both terminals as they were.
void expect_given_back(const PtyRun &r, const char *what) {
    SCOPED_TRACE(what);
    EXPECT_NE(r.out.find(smcup), std::string::npos) << "the screen was never taken";
    EXPECT_NE(after_last(r.out, smcup).find(rmcup), std::string::npos) << "no normal screen";
    if (r.out.find(civis) != std::string::npos) {
        EXPECT_NE(after_last(r.out, civis).find(cnorm), std::string::npos) << "cursor hidden";
    }
    EXPECT_NE(after_last(r.out, meta_on).find(meta_back), std::string::npos)
        << "metaSendsEscape left set";
    EXPECT_TRUE(same_modes(r.after, r.separate_input ? r.keys.before : r.term.before))
        << "the modes of the terminal read from";
    EXPECT_TRUE(same_modes(r.after_term, r.term.before)) << "the modes of the terminal drawn on";
}

// ---- Child scripts ------------------------------------------------------------------

// Start the kit, show READY, then take keys until q, reporting each; q ends the
// program normally, f with a fatal message.
void keys_until_q() {
    wn_init();
    wn_puts_at(0, 0, "READY", &screen_window);
    report("ready\n");
    for (;;) {
        KeyCode k = key_get();
        report("key %d\n", k);
        if (k == 'q') kit_exit(0);
        if (k == 'f') wn_fatal("error in reading file ", "vk_help.gen");
    }
}

// Signals set to be ignored before the kit starts.
std::vector<int> ignored_at_start;

// Ignore those signals, then run as keys_until_q.
void ignore_then_keys() {
    for (int sig : ignored_at_start) signal(sig, SIG_IGN);
    keys_until_q();
}

// Start the kit, draw, then take a first ending signal while no wait looks at it,
// and a second one: the second ends the program at once.
void two_signals() {
    wn_init();
    wn_puts_at(0, 0, "READY", &screen_window);
    wn_flush();
    raise(SIGUSR1);
    report("first\n");
    raise(SIGTERM);
    report("still here\n");
    _exit(96);
}

// As two_signals without the second: the first ends the program at the next wait.
void one_signal_then_wait() {
    wn_init();
    wn_puts_at(0, 0, "READY", &screen_window);
    wn_flush();
    raise(SIGUSR1);
    report("first\n");
    key_get();
    report("still here\n");
    _exit(96);
}

// Start the kit, draw, then touch a page that is not there.
void fault() {
    wn_init();
    wn_puts_at(0, 0, "READY", &screen_window);
    wn_flush();
    void *page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char *>(page) = 1;
    _exit(96);
}

// The cursor the program asks for before its first key wait.
HwCursor wanted_cursor;

// Start the kit, set the cursor as asked, then wait for q.
void cursor_then_keys() {
    wn_init();
    wn_puts_at(0, 0, "READY", &screen_window);
    hw_cursor = wanted_cursor;
    for (;;)
        if (key_get() == 'q') kit_exit(0);
}

// The signals a process gets from /proc: the caught and the ignored ones.
struct SignalSets {
    unsigned long long caught = 0, ignored = 0;
};

// The signal masks of a running process.
SignalSets signal_sets(pid_t pid) {
    SignalSets s;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) s.caught = std::stoull(line.substr(7), nullptr, 16);
        if (line.rfind("SigIgn:", 0) == 0) s.ignored = std::stoull(line.substr(7), nullptr, 16);
    }
    return s;
}

// 1 when a /proc signal mask holds the signal.
bool has(unsigned long long set, int sig) {
    return (set >> (sig - 1)) & 1;
}

// 1 when this machine gives out pseudo-terminals.
int have_pty() {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return 0;
    close(master);
    return 1;
}

// The tests that run the backend on ptys, skipped where none can be opened.
class PtyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!have_pty()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    }
};
class TerminalModes : public PtyTest {};
class TerminalSignals : public PtyTest {};
class TerminalCursor : public PtyTest {};
class TerminalKeys : public PtyTest {};
class TerminalType : public PtyTest {};

} // namespace

// ---- Modes ----------------------------------------------------------------------------

// While the program runs, its input comes byte by byte, unechoed, with Ctrl-S,
// Ctrl-Q, Ctrl-V and Ctrl-O as keys and Enter as CR; Ctrl-C, Ctrl-\ and Ctrl-Z
// keep their signals.
TEST_F(TerminalModes, TheProgramsModesWhileItRuns) {
    PtyRun r;
    start(r, "xterm", keys_until_q);
    ASSERT_TRUE(wait_report(r, "ready"));
    ASSERT_TRUE(wait_out(r, "READY"));
    termios t;
    tcgetattr(r.term.slave, &t);
    struct Flag {
        const char *name;
        tcflag_t set, bit;
        int on;
    } flags[] = {
        {"ICANON", t.c_lflag, ICANON, 0}, {"ECHO", t.c_lflag, ECHO, 0},
        {"IEXTEN", t.c_lflag, IEXTEN, 0}, {"ISIG", t.c_lflag, ISIG, 1},
        {"IXON", t.c_iflag, IXON, 0},     {"IXOFF", t.c_iflag, IXOFF, 0},
        {"ICRNL", t.c_iflag, ICRNL, 0},   {"INLCR", t.c_iflag, INLCR, 0},
        {"IGNCR", t.c_iflag, IGNCR, 0},   {"ISTRIP", t.c_iflag, ISTRIP, 0},
    };
    for (const Flag &f : flags) EXPECT_EQ((f.set & f.bit) != 0, f.on != 0) << f.name;
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_NE(r.out.find("\x1b[?1036s"), std::string::npos) << "metaSendsEscape not saved";
    EXPECT_NE(r.out.find(meta_on), std::string::npos) << "metaSendsEscape not set";
    type(r, "\x16\x0f\x13\x11\rq");
    finish(r);
    EXPECT_NE(r.reports.find("key 22\nkey 15\nkey 19\nkey 17\nkey 13\nkey 113\n"),
              std::string::npos)
        << r.reports;
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0);
}

// Every way out gives the terminal back: the normal end, a fatal message, a
// signal while the program waits, a second signal while the first waits, a
// crash; each with the keys read from the terminal drawn on and from another one.
TEST_F(TerminalModes, GivenBackOnEveryWayOut) {
    struct Case {
        const char *name;
        void (*script)();
        const char *keys; // typed once the program waits, or null
        int signal;       // sent once the program waits, or 0
        int exit_status;  // -1: the child dies of died_of
        int died_of;
    } cases[] = {
        {"the normal end", keys_until_q, "q", 0, 0, 0},
        {"a fatal message", keys_until_q, "f", 0, 1, 0},
        {"SIGTERM in the key wait", keys_until_q, nullptr, SIGTERM, -1, SIGTERM},
        {"SIGINT in the key wait", keys_until_q, nullptr, SIGINT, -1, SIGINT},
        {"a second signal while the first waits", two_signals, nullptr, 0, -1, SIGTERM},
        {"one signal, then a wait", one_signal_then_wait, nullptr, 0, -1, SIGUSR1},
        {"a fault", fault, nullptr, 0, -1, SIGSEGV},
    };
    for (const Case &c : cases)
        for (int separate = 0; separate < 2; separate++) {
            std::string what = std::string(c.name) + (separate ? ", keys elsewhere" : "");
            SCOPED_TRACE(what);
            PtyRun r;
            r.separate_input = separate;
            start(r, "xterm", c.script);
            ASSERT_TRUE(wait_out(r, "READY"));
            if (c.keys) type(r, c.keys);
            if (c.signal) kill(r.pid, c.signal);
            finish(r);
            if (c.exit_status >= 0) {
                EXPECT_TRUE(WIFEXITED(r.status)) << r.status;
                EXPECT_EQ(WEXITSTATUS(r.status), c.exit_status);
            } else {
                EXPECT_TRUE(WIFSIGNALED(r.status)) << r.status;
                EXPECT_EQ(WTERMSIG(r.status), c.died_of);
            }
            EXPECT_EQ(r.reports.find("still here"), std::string::npos);
            expect_given_back(r, what.c_str());
        }
}

// ---- Signals --------------------------------------------------------------------------

// Each signal whose default ends the process, sent while the program waits for
// a key, gives the terminal back and then ends the program by that signal.
TEST_F(TerminalSignals, EveryEndingSignalGivesTheTerminalBack) {
    for (int sig : ending_signals()) {
        std::string what =
            std::string("signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")";
        SCOPED_TRACE(what);
        PtyRun r;
        start(r, "xterm", keys_until_q);
        ASSERT_TRUE(wait_out(r, "READY"));
        kill(r.pid, sig);
        finish(r);
        ASSERT_TRUE(WIFSIGNALED(r.status)) << "status " << r.status;
        EXPECT_EQ(WTERMSIG(r.status), sig);
        expect_given_back(r, what.c_str());
    }
}

// Every ending signal is caught once the kit has started; one the program was
// started with ignored stays ignored (it would not have ended the program), and
// sent then, it leaves the program running.
TEST_F(TerminalSignals, IgnoredOnesStayIgnored) {
    struct Case {
        const char *name;
        std::vector<int> ignored;
    } cases[] = {
        {"none ignored", {}},
        {"as nohup and a shell's background job start it", {SIGHUP, SIGINT, SIGQUIT}},
        {"others", {SIGUSR1, SIGPIPE, SIGALRM, SIGXFSZ}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ignored_at_start = c.ignored;
        PtyRun r;
        start(r, "xterm", ignore_then_keys);
        ASSERT_TRUE(wait_out(r, "READY"));
        SignalSets s = signal_sets(r.pid);
        for (int sig : ending_signals()) {
            bool ignored = false;
            for (int i : c.ignored) ignored |= i == sig;
            EXPECT_EQ(has(s.ignored, sig), ignored) << strsignal(sig);
            EXPECT_EQ(has(s.caught, sig), !ignored) << strsignal(sig);
        }
        for (int sig : c.ignored) kill(r.pid, sig);
        type(r, "x");
        ASSERT_TRUE(wait_report(r, "key 120"));
        type(r, "q");
        finish(r);
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.status;
    }
}

// SIGCONT takes the terminal again after the shell had it: the program's modes
// come back on the terminal it reads from and on the one it draws on, and the
// whole screen is drawn afresh.
TEST_F(TerminalSignals, ContinueRetakesAndRedraws) {
    for (int separate = 0; separate < 2; separate++) {
        SCOPED_TRACE(separate ? "keys elsewhere" : "one terminal");
        PtyRun r;
        r.separate_input = separate;
        start(r, "xterm", keys_until_q);
        ASSERT_TRUE(wait_out(r, "READY"));
        // The shell sets its own modes while the program is stopped.
        tcsetattr(r.term.slave, TCSANOW, &r.term.before);
        if (separate) tcsetattr(r.keys.slave, TCSANOW, &r.keys.before);
        size_t seen = r.out.size();
        kill(r.pid, SIGCONT);
        EXPECT_TRUE(wait_out(r, "READY", seen)) << "the screen was not drawn again";
        int keys_fd = separate ? r.keys.slave : r.term.slave;
        termios keys, drawn;
        long long deadline = now_ms() + run_limit_ms;
        do {
            pump(r, 20);
            tcgetattr(keys_fd, &keys);
            tcgetattr(r.term.slave, &drawn);
        } while (((keys.c_lflag & (ICANON | ECHO | IEXTEN)) || (drawn.c_lflag & (ICANON | ECHO))) &&
                 now_ms() < deadline);
        EXPECT_EQ(keys.c_lflag & (ICANON | ECHO | IEXTEN), 0u) << "the keys' terminal";
        EXPECT_EQ(drawn.c_lflag & (ICANON | ECHO), 0u) << "the terminal drawn on";
        type(r, "q");
        finish(r);
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0);
    }
}

// ---- Cursor, keys and terminal types ---------------------------------------------------

// The cursor is hidden while the program hides it, wherever it was left, and
// shown where the program shows it.
TEST_F(TerminalCursor, ShownOnlyWhereTheProgramShowsIt) {
    struct Case {
        const char *name;
        HwCursor cursor;
        int shown;
    } cases[] = {
        {"hidden, off the screen", {screen_rows, 0, 0}, 0},
        {"hidden, on the screen", {5, 10, 0}, 0},
        {"shown on the screen", {5, 10, 1}, 1},
        {"shown but off the screen", {screen_rows, 0, 1}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        wanted_cursor = c.cursor;
        PtyRun r;
        start(r, "xterm", cursor_then_keys);
        ASSERT_TRUE(wait_out(r, "READY"));
        size_t hide = r.out.rfind(civis), show = r.out.rfind(cnorm);
        int shown = hide == std::string::npos || (show != std::string::npos && show > hide);
        EXPECT_EQ(shown, c.shown);
        type(r, "q");
        finish(r);
    }
}

// The rest of a key's string may come a moment after its ESC and still make one
// key; an ESC with nothing after it is ESC. The pause is well inside the time the
// rest may take, so the keys do not depend on the machine's speed.
TEST_F(TerminalKeys, TheRestOfAKeyMayComeLater) {
    struct Case {
        const char *name;
        std::vector<std::string> pieces; // typed a few milliseconds apart
        const char *keys;                // the keys reported, then q's
    } cases[] = {
        {"Up at once", {"\x1b[A"}, "key -72\n"},
        {"Up, its ESC first", {"\x1b", "[A"}, "key -72\n"},
        {"F1 in three pieces", {"\x1b", "O", "P"}, "key -59\n"},
        {"ESC alone", {"\x1b"}, "key 27\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PtyRun r;
        start(r, "xterm", keys_until_q);
        ASSERT_TRUE(wait_out(r, "READY"));
        for (size_t k = 0; k < c.pieces.size(); k++) {
            if (k) usleep(5000);
            type(r, c.pieces[k]);
        }
        ASSERT_TRUE(wait_report(r, "key")) << "no key";
        type(r, "q");
        finish(r);
        EXPECT_EQ(r.reports, std::string("ready\n") + c.keys + "key 113\n");
    }
}

// A terminal type that is unknown or cannot address the cursor is refused in one
// line on standard error with status 2, and nothing is sent to the terminal.
TEST_F(TerminalType, RefusedWithoutCursorAddressing) {
    struct Case {
        const char *term;
        const char *message;
    } cases[] = {
        {"dumb", "vktutor: cannot use a terminal of type \"dumb\"\n"},
        {"no-such-terminal", "vktutor: cannot use a terminal of type \"no-such-terminal\"\n"},
        {nullptr, "vktutor: TERM is not set\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.term ? c.term : "unset");
        PtyRun r;
        start(r, c.term, keys_until_q);
        finish(r);
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 2) << r.status;
        EXPECT_EQ(r.errors, c.message);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.reports, "");
        EXPECT_TRUE(same_modes(r.after, r.term.before));
    }
}

// The Linux console's shift state, as TIOCLINUX gives it (bits numbered by
// KG_SHIFT, KG_ALTGR, KG_CTRL and KG_ALT), read as the key modifiers.
TEST(TerminalConsole, ShiftStateAsModifiers) {
    struct Case {
        const char *name;
        int state, mods;
    } cases[] = {
        {"nothing held", 0, 0},
        {"Shift", 1 << KG_SHIFT, key_mod_shift},
        {"Ctrl", 1 << KG_CTRL, key_mod_ctrl},
        {"Alt", 1 << KG_ALT, key_mod_alt},
        {"AltGr is not Alt", 1 << KG_ALTGR, 0},
        {"Ctrl and Alt", (1 << KG_CTRL) | (1 << KG_ALT), key_mod_ctrl | key_mod_alt},
        {"all three and AltGr", 0x0F, key_mod_shift | key_mod_ctrl | key_mod_alt},
    };
    for (const Case &c : cases) EXPECT_EQ(term_console_mods(c.state), c.mods) << c.name;
}
