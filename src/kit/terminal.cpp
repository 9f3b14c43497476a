// The terminal backend of the shipped program. It owns the terminal for the run:
// its modes (saved at the start and given back on every way out: the normal end,
// a fatal message, a hang-up, and every signal whose default would end the
// process), the keyboard (raw bytes read from standard input and turned into
// KeyCodes by key_decode), the signals (caught into flags and a self-pipe that
// wakes the key wait), the size (a notice while it is below 80 x 25) and the
// record of what the terminal shows, so that bringing it up to date costs nothing
// when nothing changed. ncursesw draws, in terminal_curses.cpp.
//
// A signal that ends the program ends it by that signal: the terminal is given
// back first, then the signal's default action is restored and the signal raised
// again, so the caller sees the death it asked for (a shell script stops at
// Ctrl-C, a core is dumped where the user allows one). Signals of a crash give the
// terminal back in the handler itself, with async-signal-safe calls only: the
// saved modes and a byte string prepared at the start.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>

#include <linux/keyboard.h>
#include <linux/tiocl.h>

#include "kit/backend.h"
#include "kit/keydecode.h"
#include "kit/terminal.h"
#include "kit/terminal_seams.h"

namespace {

// How long the rest of a key's string may take after its ESC.
constexpr int esc_wait_ms = 50;

// Exit status of a hang-up or end of input, as if SIGHUP had ended the program.
constexpr int status_hang_up = 128 + SIGHUP;

// xterm's metaSendsEscape: the user's setting saved, then set (Alt sends ESC
// first); at the end the saved setting restored.
const char meta_escape_save[] = "\x1b[?1036s";
const char meta_escape_on[] = "\x1b[?1036h";
const char meta_escape_off[] = "\x1b[?1036r";

int started = 0;      // ncursesw runs and the modes are the program's
int hung_up = 0;      // the terminal has gone: nothing more is drawn
int exiting = 0;      // bk_exit has begun
int meta_escape = 0;  // an xterm-like terminal was asked for metaSendsEscape
int console_mods = 0; // the Linux console: read Shift, Ctrl and Alt from it

termios saved_modes; // of the terminal the keys come from
int have_saved_modes = 0;
termios saved_out_modes; // of the terminal drawn on, which ncursesw sets
int have_saved_out_modes = 0;

// Signals: the handler sets a flag and writes a byte to the pipe, which wakes the
// key wait; the flags are acted on there and whenever the screen is brought up to
// date. A second ending signal while the first waits, or a crash, gives the
// terminal back in the handler itself (the bytes are prepared beforehand).
int sig_pipe[2] = {-1, -1};
volatile sig_atomic_t sig_end = 0; // the ending signal that came, 0 while none
volatile sig_atomic_t sig_resize = 0;
volatile sig_atomic_t sig_stop = 0;
volatile sig_atomic_t sig_cont = 0;
volatile sig_atomic_t taken = 0; // the terminal shows the program: a handler restores it
char emergency[256];
int emergency_len = 0;

// What the backend does with a signal.
enum SignalKind {
    sig_ends,    // the flag; the ordinary restore at the next wait, then death by it
    sig_crashes, // the restore in the handler, then death by it (with a core)
    sig_stops,   // Ctrl-Z: the terminal given back while stopped
    sig_resumes, // going on after a stop: the terminal taken again and redrawn
    sig_resizes, // the terminal's size changed
};

struct SignalUse {
    int sig;
    int kind;         // SignalKind
    int keep_ignored; // 1: left ignored when the program was started with it ignored
};

// Every signal whose default ends the process, and the ones the backend follows.
// An ending signal the program was started with ignored would not have ended it,
// so it stays ignored (a hang-up is then still seen as the end of input), except
// SIGTERM. A fault ends the process even when ignored, so its restore is always
// set up; the limits of CPU time and file size may be ignored on purpose.
const SignalUse signal_uses[] = {
    {SIGINT, sig_ends, 1},      // Ctrl-C
    {SIGHUP, sig_ends, 1},      // the terminal hung up
    {SIGQUIT, sig_ends, 1},     // Ctrl-backslash
    {SIGTERM, sig_ends, 0},     // kill's default
    {SIGUSR1, sig_ends, 1},     // the user's own
    {SIGUSR2, sig_ends, 1},     // the user's own
    {SIGALRM, sig_ends, 1},     // timers
    {SIGVTALRM, sig_ends, 1},   // timers
    {SIGPROF, sig_ends, 1},     // timers
    {SIGPOLL, sig_ends, 1},     // input or output possible
    {SIGPIPE, sig_ends, 1},     // a pipe nobody reads (the printer ignores it)
    {SIGPWR, sig_ends, 1},      // power failing
    {SIGSTKFLT, sig_ends, 1},   // coprocessor stack fault
    {SIGSEGV, sig_crashes, 0},  // a bad memory access
    {SIGBUS, sig_crashes, 0},   // a bad memory access
    {SIGFPE, sig_crashes, 0},   // an arithmetic fault
    {SIGILL, sig_crashes, 0},   // an illegal instruction
    {SIGABRT, sig_crashes, 0},  // abort()
    {SIGTRAP, sig_crashes, 0},  // a breakpoint
    {SIGSYS, sig_crashes, 0},   // a bad system call
    {SIGXCPU, sig_crashes, 1},  // the limit of CPU time
    {SIGXFSZ, sig_crashes, 1},  // the limit of file size
    {SIGTSTP, sig_stops, 1},    // Ctrl-Z
    {SIGCONT, sig_resumes, 0},  // fg or bg
    {SIGWINCH, sig_resizes, 0}, // a new size
};

// What the terminal shows now.
Cell shown[screen_rows][screen_cols];
HwCursor shown_cursor;
int shown_valid = 0;
int too_small = 0;

// Bytes read and not yet decoded, when the last came, and a decoded key not taken.
unsigned char input[512];
int input_len = 0;
long long input_time = 0;
KeyCode waiting = 0;

// Milliseconds of a clock that only goes forward.
long long now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Write all the bytes, giving up on an error (a terminal gone away).
void write_all(int fd, const char *bytes, size_t len) {
    while (len > 0) {
        ssize_t n = write(fd, bytes, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        len -= size_t(n);
    }
}

// Give the terminal back from a signal handler: the prepared bytes leave the
// alternate screen and show the cursor, and the saved modes come back.
void emergency_restore() {
    if (!taken) return;
    taken = 0;
    if (emergency_len) write_all(STDOUT_FILENO, emergency, size_t(emergency_len));
    if (have_saved_out_modes) tcsetattr(STDOUT_FILENO, TCSANOW, &saved_out_modes);
    if (have_saved_modes) tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
}

// From a handler: let the signal take its default action once the handler returns
// (it is blocked until then), which ends the process.
void die_after_handler(int sig) {
    struct sigaction act;
    memset(&act, 0, sizeof act);
    act.sa_handler = SIG_DFL;
    sigemptyset(&act.sa_mask);
    sigaction(sig, &act, nullptr);
    raise(sig);
}

// End the process by this signal, outside a handler; the terminal is given back.
[[noreturn]] void die_of(int sig) {
    fflush(nullptr);
    signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    exit(128 + sig); // not reached: the default action of every ending signal ends
}

// Wake the key wait.
void wake() {
    if (sig_pipe[1] >= 0) {
        char byte = 0;
        if (write(sig_pipe[1], &byte, 1) < 0) {
            // a full pipe already wakes the wait
        }
    }
}

// Note an ending signal for the next wait; a second one while the first waits
// gives the terminal back and ends the program at once.
void on_end(int sig) {
    int saved_errno = errno;
    if (sig_end) {
        emergency_restore();
        die_after_handler(sig);
    } else {
        sig_end = sig;
    }
    wake();
    errno = saved_errno;
}

// Give the terminal back after a crash and let the crash go on to its end.
void on_crash(int sig) {
    emergency_restore();
    die_after_handler(sig);
}

// Note a stop, a resumption or a new size for the next wait.
void on_change(int sig) {
    int saved_errno = errno;
    if (sig == SIGWINCH)
        sig_resize = 1;
    else if (sig == SIGTSTP)
        sig_stop = 1;
    else
        sig_cont = 1;
    wake();
    errno = saved_errno;
}

// Catch a signal as its kind asks; with keep_ignored a signal the program was
// started with ignored stays ignored.
void catch_signal(int sig, int kind, int keep_ignored) {
    struct sigaction act, old;
    sigaction(sig, nullptr, &old);
    if (keep_ignored && old.sa_handler == SIG_IGN) return;
    memset(&act, 0, sizeof act);
    act.sa_handler = kind == sig_ends ? on_end : kind == sig_crashes ? on_crash : on_change;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    sigaction(sig, &act, nullptr);
}

// Catch every signal of the table and the real-time signals, which end the
// process by default too.
void catch_signals() {
    for (const SignalUse &u : signal_uses) catch_signal(u.sig, u.kind, u.keep_ignored);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++) catch_signal(sig, sig_ends, 1);
}

// Append a terminfo string to the emergency bytes.
void add_emergency(const char *bytes) {
    if (!bytes) return;
    size_t len = strlen(bytes);
    if (emergency_len + len > sizeof emergency) return;
    memcpy(emergency + emergency_len, bytes, len);
    emergency_len += int(len);
}

// Set the program's terminal modes: bytes as they come, no echo, no flow control
// (Ctrl-S and Ctrl-Q are keys), Enter as CR; Ctrl-C, Ctrl-\ and Ctrl-Z keep
// their signals. With save, the terminal has its own settings now: keep them.
void program_modes(int save) {
    termios t;
    if (tcgetattr(STDIN_FILENO, &t) != 0) return;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
    t.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
    t.c_lflag |= ISIG;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
    if (meta_escape && save)
        write_all(STDOUT_FILENO, meta_escape_save, sizeof meta_escape_save - 1);
    if (meta_escape) write_all(STDOUT_FILENO, meta_escape_on, sizeof meta_escape_on - 1);
}

// Give the terminal's modes back.
void own_modes() {
    if (meta_escape) write_all(STDOUT_FILENO, meta_escape_off, sizeof meta_escape_off - 1);
    if (have_saved_modes) tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
}

// Make the terminal show the screen model: only the cells that changed.
void draw() {
    if (too_small) return;
    if (shown_valid && !memcmp(shown, screen, sizeof shown) && shown_cursor.row == hw_cursor.row &&
        shown_cursor.col == hw_cursor.col && shown_cursor.visible == hw_cursor.visible)
        return;
    for (int r = 0; r < screen_rows; r++)
        for (int c = 0; c < screen_cols; c++) {
            const Cell &now = screen[r][c];
            if (shown_valid && shown[r][c].ch == now.ch && shown[r][c].attr == now.attr) continue;
            tout_cell(r, c, now.ch, now.attr, screen_mono);
        }
    int row = hw_cursor.row, col = hw_cursor.col;
    int in_screen = row >= 0 && row < screen_rows && col >= 0 && col < screen_cols;
    tout_cursor(in_screen ? row : 0, in_screen ? col : 0, hw_cursor.visible && in_screen);
    tout_flush();
    memcpy(shown, screen, sizeof shown);
    shown_cursor = hw_cursor;
    shown_valid = 1;
}

// Check the terminal's size: below 80 x 25 a notice stands in for the screen;
// once it is large enough the screen comes back whole (drawn when redraw is set).
void check_size(int redraw) {
    int rows, cols;
    tout_size(&rows, &cols);
    too_small = rows < screen_rows || cols < screen_cols;
    shown_valid = 0;
    if (too_small) {
        char notice[96];
        snprintf(notice, sizeof notice, "%s needs a terminal of %d x %d; this one is %d x %d",
                 kit_program, screen_cols, screen_rows, cols, rows);
        tout_notice(notice);
    } else if (redraw) {
        draw();
    }
}

// Follow a change of the terminal's size.
void resize() {
    winsize ws;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        tout_resize(ws.ws_row, ws.ws_col);
    check_size(1);
}

// Stop as Ctrl-Z asks, with the terminal given back meanwhile.
void suspend() {
    taken = 0;
    tout_suspend();
    own_modes();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    catch_signal(SIGTSTP, sig_stops, 1);
    tout_resume();
    program_modes(1);
    taken = 1;
    resize();
}

// Act on the signals that came: end, stop, take the terminal again, resize.
void handle_signals() {
    if (sig_end) bk_exit(128 + sig_end, nullptr);
    if (sig_stop) {
        sig_stop = 0;
        suspend();
        sig_cont = 0;
    }
    if (sig_cont) {
        sig_cont = 0;
        tout_resume();
        program_modes(0);
        resize();
    }
    if (sig_resize) {
        sig_resize = 0;
        resize();
    }
}

// End the program after end of input or a hang-up.
[[noreturn]] void hang_up() {
    hung_up = 1;
    bk_exit(status_hang_up, nullptr);
}

// Read the bytes poll found on the terminal (revents: its answer for it); 1 when
// bytes came. End of input or a hang-up ends the program.
int take_input(short revents) {
    if (revents & POLLNVAL) hang_up();
    if (!(revents & (POLLIN | POLLHUP | POLLERR))) return 0;
    ssize_t n = read(STDIN_FILENO, input + input_len, sizeof input - size_t(input_len));
    if (n > 0) {
        input_len += int(n);
        input_time = now_ms();
        return 1;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) hang_up();
    return 0;
}

// Wait up to timeout_ms (-1: as long as it takes) for bytes from the terminal,
// acting on signals meanwhile; 1 when bytes came. End of input or a hang-up
// ends the program.
int read_input(int timeout_ms) {
    long long deadline = timeout_ms < 0 ? -1 : now_ms() + timeout_ms;
    for (;;) {
        handle_signals();
        int wait = -1;
        if (deadline >= 0) {
            long long left = deadline - now_ms();
            wait = left > 0 ? int(left) : 0;
        }
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {sig_pipe[0], POLLIN, 0}};
        int r = poll(fds, sig_pipe[0] >= 0 ? 2 : 1, wait);
        if (r < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            hang_up();
        }
        if (r == 0) return 0;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (read(sig_pipe[0], drain, sizeof drain) > 0) {
            }
        }
        if (take_input(fds[0].revents)) return 1;
    }
}

// The Shift, Ctrl and Alt keys the Linux console holds down now.
int held_mods() {
    char arg = TIOCL_GETSHIFTSTATE;
    if (ioctl(STDIN_FILENO, TIOCLINUX, &arg) != 0) {
        console_mods = 0;
        return 0;
    }
    return term_console_mods((unsigned char)arg);
}

// Decode the next key into `waiting`, reading bytes as needed; without block,
// only bytes already sent are read. 0 when no key is there.
KeyCode next_key(int block) {
    while (!waiting) {
        if (input_len > 0) {
            KeyCode k = 0;
            int n = key_decode(input, input_len, input_len == int(sizeof input), &k);
            if (n == 0) {
                // The start of a longer key: give the rest a moment to come.
                long long left = esc_wait_ms - (now_ms() - input_time);
                if (read_input(left > 0 ? int(left) : 0)) continue;
                n = key_decode(input, input_len, 1, &k);
            }
            memmove(input, input + n, size_t(input_len - n));
            input_len -= n;
            if (k && !too_small) waiting = console_mods ? key_with_mods(k, held_mods()) : k;
            continue;
        }
        if (!read_input(block ? -1 : 0)) return 0;
    }
    return waiting;
}

// Give the terminal back as the program found it; nothing more is drawn after.
void give_back() {
    if (!started) return;
    if (!hung_up) draw();
    tout_end();
    own_modes();
    taken = 0;
    started = 0;
}

// End the program: by the ending signal that came, when one did, else with this
// status.
[[noreturn]] void finish(int status) {
    if (sig_end) die_of(sig_end);
    exit(status);
}

} // namespace

// The modifier bits of the Linux console's shift state (the bits KG_SHIFT,
// KG_CTRL and KG_ALT of TIOCLINUX's answer); AltGr is a key of its own.
int term_console_mods(int shift_state) {
    int mods = 0;
    if (shift_state & (1 << KG_SHIFT)) mods |= key_mod_shift;
    if (shift_state & (1 << KG_CTRL)) mods |= key_mod_ctrl;
    if (shift_state & (1 << KG_ALT)) mods |= key_mod_alt;
    return mods;
}

// Take the terminal: check it is one, save its modes, catch the signals, start
// ncursesw, learn the terminal's key strings.
void bk_init() {
    if (started) return;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        fprintf(stderr, "%s: standard input and output must be a terminal\n", kit_program);
        exit(2);
    }
    setlocale(LC_CTYPE, "");
    have_saved_modes = tcgetattr(STDIN_FILENO, &saved_modes) == 0;
    have_saved_out_modes = tcgetattr(STDOUT_FILENO, &saved_out_modes) == 0;
    if (pipe(sig_pipe) == 0) {
        for (int fd : sig_pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    } else {
        sig_pipe[0] = sig_pipe[1] = -1;
    }
    catch_signals();

    const char *term = getenv("TERM");
    if (!tout_start()) {
        if (!term || !*term)
            fprintf(stderr, "%s: TERM is not set\n", kit_program);
        else
            fprintf(stderr, "%s: cannot use a terminal of type \"%s\"\n", kit_program, term);
        finish(2);
    }
    started = 1;
    meta_escape = term && !strncmp(term, "xterm", 5);

    int family = key_family_of(term);
    key_decode_reset(family);
    const char *codeset = nl_langinfo(CODESET);
    key_decode_utf8(codeset && !strcmp(codeset, "UTF-8"));
    for (int k = 0; k < key_caps_count; k++)
        key_decode_add(tout_string(key_caps[k].name), key_caps[k].code);
    if (family == key_family_linux) {
        console_mods = 1;
        held_mods();
    }

    add_emergency(tout_string("rmcup"));
    add_emergency(tout_string("cnorm"));
    add_emergency(tout_string("sgr0"));
    if (meta_escape) add_emergency(meta_escape_off);
    program_modes(1);
    taken = 1;

    check_size(0);
}

// Whether the terminal shows colours.
int bk_has_colour() {
    return started && tout_has_colour();
}

// Bring the terminal up to date; nearly free when nothing changed.
void bk_present() {
    if (!started || exiting) return;
    handle_signals();
    draw();
}

// Wait for a key and take it.
KeyCode bk_key_get() {
    bk_present();
    KeyCode k;
    while (!(k = next_key(1))) {
    }
    waiting = 0;
    return k;
}

// The next key, left waiting; 0 at once when none has been typed.
KeyCode bk_key_peek() {
    bk_present();
    return next_key(0);
}

// Bytes typed and not yet read, or a key decoded: a key waits. An ending signal
// that came says no, so that what must be done before the end is done first.
int bk_key_waiting() {
    if (started && !sig_end) {
        int queued = 0;
        if (waiting || input_len > 0) return 1;
        if (ioctl(STDIN_FILENO, FIONREAD, &queued) == 0 && queued > 0) return 1;
    }
    bk_present();
    return 0;
}

// Wait for a key or for fd, the screen shown and signals acted on meanwhile.
// Bytes from the terminal, or its end, count as a key: the key wait takes them.
// Bytes the poll finds are read here and then, so the key wait that follows
// has them without a poll of its own.
int bk_key_wait_or(int fd) {
    for (;;) {
        if (!started || (!sig_end && (waiting || input_len > 0))) return 1;
        int queued = 0;
        if (!sig_end && ioctl(STDIN_FILENO, FIONREAD, &queued) == 0 && queued > 0) {
            take_input(POLLIN);
            return 1;
        }
        bk_present();
        pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0}, {fd, POLLIN, 0}, {sig_pipe[0], POLLIN, 0}};
        int r = poll(fds, sig_pipe[0] >= 0 ? 3 : 2, -1);
        if (r < 0 && errno != EINTR && errno != EAGAIN) return 1;
        if (r <= 0) continue;
        if (fds[1].revents) return 0;
        if (fds[0].revents) {
            if (!sig_end) take_input(fds[0].revents);
            return 1;
        }
        if (fds[2].revents & POLLIN) {
            char drain[64];
            while (read(sig_pipe[0], drain, sizeof drain) > 0) {
            }
        }
    }
}

// Ring the bell; before the terminal is taken, write BEL to it directly.
void bk_beep() {
    if (!started) {
        int fd = isatty(STDOUT_FILENO) ? STDOUT_FILENO : isatty(STDERR_FILENO) ? STDERR_FILENO : -1;
        if (fd >= 0) write_all(fd, "\a", 1);
        return;
    }
    bk_present();
    tout_bell();
}

// Show the last screen, give the terminal back, then leave the fatal message
// on the normal screen and end; an ending signal that came meanwhile ends it by
// that signal.
void bk_exit(int status, const char *fatal_message) {
    if (!exiting) {
        exiting = 1;
        give_back();
    }
    if (fatal_message) fprintf(stderr, "%s: %s\n", kit_program, fatal_message);
    kit_run_at_end();
    finish(status);
}
