// The writer of the kept state in the real calculator, in a pseudo-terminal:
// what the screen shows is in the file within a tenth of a second, and a kill -9
// after that keeps it; every way the program ends (quitting, the signals it
// handles, the terminal closed) waits for the write under way, even on a disk
// whose every flush takes 300 ms (a preloaded fsync); a write that fails still
// gives its error box, without a further key. The states the files must hold
// come from the same keys run headless.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "calc_runs.h"
#include "persist_files.h"

using namespace calc_runs;
using namespace persist_files;
using Clock = std::chrono::steady_clock;

namespace {

// The state the runs start from.
const std::string seed = state_file("n = 7\nstack[0] = 7\n");

// Longest wait for the program to start, answer or end.
constexpr auto patience = std::chrono::seconds(10);

// The promise: on an ordinary disk, the screen's state is in the file this soon.
constexpr auto on_disk_within = std::chrono::milliseconds(100);

// The state file after these keys, run headless from the seed.
std::string state_after(const Keys &keys) {
    TempDir tmp;
    write_bytes(tmp.at("state"), seed);
    RunOptions o;
    o.program = "vornek";
    o.keys = keys;
    o.env["VORNEK_STATE"] = tmp.at("state");
    run_program(o);
    return read_bytes(tmp.at("state"));
}

// The calculator in a pseudo-terminal of 80 x 25.
struct Running {
    pid_t pid = -1;
    int fd = -1;
    std::string seen; // what it wrote to the terminal
};

// Start the calculator on the state file; with slow, every fsync takes 300 ms.
Running start(const std::string &state, int slow = 0) {
    Running r;
    winsize size = {25, 80, 0, 0};
    r.pid = forkpty(&r.fd, nullptr, nullptr, &size);
    if (r.pid == 0) {
        if (chdir(VK_SOURCE_DIR) != 0) _exit(126);
        setenv("VORNEK_STATE", state.c_str(), 1);
        setenv("TERM", "xterm", 1);
        setenv("VKTUTOR_PRINTER", "/dev/null", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        if (slow) {
            setenv("LD_PRELOAD", VK_SLOW_FSYNC, 1);
            // A sanitizer's runtime need not come first for this library.
            const char *old = getenv("ASAN_OPTIONS");
            std::string options = std::string(old ? old : "") + ":verify_asan_link_order=0";
            setenv("ASAN_OPTIONS", options.c_str(), 1);
        }
        execl(VK_VORNEK_BIN, "vornek", static_cast<char *>(nullptr));
        _exit(127);
    }
    return r;
}

// Read what the program wrote, up to ms for the first bytes.
void drain(Running &r, int ms) {
    pollfd p = {r.fd, POLLIN, 0};
    while (poll(&p, 1, ms) > 0) {
        char buf[4096];
        ssize_t n = read(r.fd, buf, sizeof buf);
        if (n <= 0) return;
        r.seen.append(buf, size_t(n));
        ms = 0;
    }
}

// Read until the terminal has shown this text since the last call; 0 when it
// never did.
int wait_for_text(Running &r, const std::string &text) {
    auto until = Clock::now() + patience;
    while (r.seen.find(text) == std::string::npos) {
        if (Clock::now() > until) return 0;
        drain(r, 10);
    }
    r.seen.erase(0, r.seen.find(text) + text.size());
    return 1;
}

// Read until the terminal has been quiet for a while: the screen has answered.
void wait_quiet(Running &r) {
    size_t had = r.seen.size();
    drain(r, 2000);
    while (r.seen.size() != had) {
        had = r.seen.size();
        drain(r, 50);
    }
}

// Send bytes as typed.
void send(const Running &r, const std::string &bytes) {
    ASSERT_EQ(write(r.fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
}

// Wait for the program's end, reading its terminal meanwhile; its wait status.
int wait_end(Running &r) {
    int status = -1;
    auto until = Clock::now() + patience;
    while (waitpid(r.pid, &status, WNOHANG) == 0) {
        if (Clock::now() > until) {
            kill(r.pid, SIGKILL);
            waitpid(r.pid, &status, 0);
            break;
        }
        drain(r, 5);
    }
    if (r.fd >= 0) close(r.fd);
    r.fd = -1;
    return status;
}

// 1 when this machine gives out pseudo-terminals.
int have_pty() {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 0;
    close(master);
    close(slave);
    return 1;
}

// Keys that each change the kept state, typed one after the other: each one's
// state is in the file within the promised time of its sending.
TEST(SaverTime, ScreenIsOnDiskWithinATenthOfASecond) {
    if (!have_pty()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    struct Step {
        const char *bytes;
        KeyCode code;
    };
    // Enter lifts the stack, + adds, s changes the sign, F1 stores n, then a
    // display is taken down: each one is a change to the file.
    const Step steps[] = {
        {"\r", kc_enter}, {"+", '+'}, {"s", 's'}, {"\x1bOP", kc_f1}, {"\x1b[1;3R", kc_alt_f3},
    };
    TempDir tmp;
    const std::string path = tmp.at("state");
    write_bytes(path, seed);
    Running r = start(path);
    ASSERT_TRUE(wait_for_text(r, "Status Display"));
    Keys keys;
    std::string before = seed;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.bytes);
        keys.push_back(s.code);
        const std::string want = state_after(keys);
        ASSERT_NE(want, before);
        auto sent = Clock::now();
        send(r, s.bytes);
        auto until = sent + patience;
        while (read_bytes(path) != want && Clock::now() < until) drain(r, 1);
        auto took = Clock::now() - sent;
        ASSERT_EQ(read_bytes(path), want);
        EXPECT_LE(took, on_disk_within)
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        before = want;
    }
    kill(r.pid, SIGKILL);
    wait_end(r);
}

// Killed with SIGKILL once the promised time has passed after the screen's
// answer: the file holds the state after the last key.
TEST(SaverTime, KillAfterTheTenthOfASecondKeepsTheState) {
    if (!have_pty()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    struct Case {
        const char *bytes; // typed, then the kill
        Keys keys;         // the same keys
    };
    const Case cases[] = {
        {"5\r", {'5', kc_enter}},
        {"5\r9+", {'5', kc_enter, '9', '+'}},
        {"3\x1bOQ", {'3', kc_f2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        TempDir tmp;
        const std::string path = tmp.at("state");
        write_bytes(path, seed);
        const std::string want = state_after(c.keys);
        ASSERT_NE(want, seed);
        Running r = start(path);
        ASSERT_TRUE(wait_for_text(r, "Status Display"));
        send(r, c.bytes);
        wait_quiet(r);
        std::this_thread::sleep_for(on_disk_within);
        kill(r.pid, SIGKILL);
        wait_end(r);
        EXPECT_EQ(read_bytes(path), want);
    }
}

// Every end the program handles, right after a key that changed the state, on
// a disk whose flushes take 300 ms: the process ends only once the write is
// done, and as it should (by the signal, or with its status).
TEST(SaverEnd, EveryEndFinishesTheLastWrite) {
    if (!have_pty()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    struct Case {
        const char *what;
        int sig;       // the signal sent, 0 for none
        int close_pty; // 1: the terminal is closed
        int quit;      // 1: ESC then y
        int signalled; // the signal the process dies of, 0 for an exit
        int status;    // else its exit status
    };
    const Case cases[] = {
        {"ESC y", 0, 0, 1, 0, 0},
        {"SIGTERM", SIGTERM, 0, 0, SIGTERM, 0},
        {"SIGINT", SIGINT, 0, 0, SIGINT, 0},
        {"SIGHUP", SIGHUP, 0, 0, SIGHUP, 0},
        {"the terminal closed", 0, 1, 0, SIGHUP, 0},
    };
    const std::string want = state_after({'4', kc_enter});
    ASSERT_NE(want, seed);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const std::string path = tmp.at("state");
        write_bytes(path, seed);
        Running r = start(path, 1);
        ASSERT_TRUE(wait_for_text(r, "Status Display"));
        send(r, "4\r");
        wait_quiet(r);
        // The write has begun or is about to: it takes 300 ms at least.
        EXPECT_EQ(read_bytes(path), seed);
        if (c.quit) {
            send(r, "\x1b");
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            send(r, "y");
        }
        if (c.sig) kill(r.pid, c.sig);
        if (c.close_pty) {
            close(r.fd);
            r.fd = -1;
        }
        int status = wait_end(r);
        if (c.signalled) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), c.signalled);
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), c.status);
        }
        EXPECT_EQ(read_bytes(path), want);
        // No temporary file left behind.
        EXPECT_EQ(names_in(tmp.path), std::set<std::string>{"state"});
    }
}

// A write that fails in the writer (the state's directory replaced by a file
// after the start): the key loop shows the error box at once, without waiting
// for a further key.
TEST(SaverEnd, FailedWriteStillGivesTheBox) {
    if (!have_pty()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    TempDir tmp;
    ASSERT_EQ(mkdir(tmp.at("dir").c_str(), 0700), 0);
    const std::string path = tmp.at("dir/state");
    write_bytes(path, seed);
    Running r = start(path);
    ASSERT_TRUE(wait_for_text(r, "Status Display"));
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(rmdir(tmp.at("dir").c_str()), 0);
    write_bytes(tmp.at("dir"), "in the way");
    send(r, "4\r");
    EXPECT_TRUE(wait_for_text(r, "Memory cannot be kept"));
    EXPECT_TRUE(wait_for_text(r, "Not a directory"));
    kill(r.pid, SIGKILL);
    wait_end(r);
}

} // namespace
