// The real calculator in a pseudo-terminal. Killed with SIGKILL at random moments
// while a script types into it, 200 times in all: afterwards the state file always
// reads, and holds the state from before the last key sent or from after it, never
// anything torn or older; a number half typed is never in it. Two of them on one file: each write
// leaves the whole state of its writer. The states after each key come from the same keys run
// headless, and are checked against hand-worked values where those are easy.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "calc_runs.h"
#include "persist_files.h"
#include "vornek/persist.h"

using namespace calc_runs;
using namespace persist_files;

namespace {

// One key of the script: the bytes an xterm sends for it, and its code.
struct ScriptKey {
    const char *bytes;
    KeyCode code;
};

// A loan typed and its payment computed, then a setting, a display and a mode
// changed: every key but those inside a number changes the kept state.
const ScriptKey script[] = {
    {"f", 'f'},        {"1", '1'},        {"2", '2'}, {"\x1bOP", kc_f1},
    {"1", '1'},        {"\x1bOQ", kc_f2}, {"1", '1'}, {"0", '0'},
    {"0", '0'},        {"0", '0'},        {"0", '0'}, {"s", 's'},
    {"\x1bOR", kc_f3}, {"\x1bOS", kc_f4}, {"t", 't'}, {"\x1b[1;3R", kc_alt_f3},
    {"A", 'A'},        {"8", '8'},        {"+", '+'},
};
constexpr int script_keys = int(sizeof script / sizeof script[0]);

// The keys of the script (counted from 1) that type a digit of a number or change
// its sign while it is typed: the file keeps X as it was before the number began.
const std::set<int> typing_keys = {2, 3, 5, 7, 8, 9, 10, 11, 12, 18};

// The state the runs start from, as a script would write it.
const std::string seed = state_file("n = 7\nstack[0] = 7\n");

// Kills in all, and the seed of their random moments (fixed: a failure repeats).
constexpr int kills = 200;
constexpr unsigned kill_seed = 7919;

// Longest wait for the program to start or to act on a key.
constexpr auto patience = std::chrono::seconds(10);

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

// The state file after each number of keys of the script.
std::vector<std::string> states_after_keys() {
    std::vector<std::string> states = {seed};
    for (int k = 1; k <= script_keys; k++) {
        Keys keys;
        for (int j = 0; j < k; j++) keys.push_back(script[j].code);
        states.push_back(state_after(keys));
    }
    return states;
}

// Read and drop what the program wrote to the terminal, waiting up to ms for it;
// the bytes are added to seen when it is given.
void drain(int fd, int ms, std::string *seen = nullptr) {
    pollfd p = {fd, POLLIN, 0};
    while (poll(&p, 1, ms) > 0) {
        char buf[4096];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return;
        if (seen) seen->append(buf, size_t(n));
        ms = 0;
    }
}

// The calculator started in a pseudo-terminal of 80 x 25 on the state file.
struct Running {
    pid_t pid = -1;
    int fd = -1;
};

Running start(const std::string &state) {
    Running r;
    winsize size = {25, 80, 0, 0};
    r.pid = forkpty(&r.fd, nullptr, nullptr, &size);
    if (r.pid == 0) {
        if (chdir(VK_SOURCE_DIR) != 0) _exit(126);
        setenv("VORNEK_STATE", state.c_str(), 1);
        setenv("TERM", "xterm", 1);
        setenv("VKTUTOR_PRINTER", "/dev/null", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(VK_VORNEK_BIN, "vornek", static_cast<char *>(nullptr));
        _exit(127);
    }
    return r;
}

// Wait until the first screen is drawn; 0 when it never came.
int wait_for_screen(const Running &r) {
    std::string seen;
    auto until = std::chrono::steady_clock::now() + patience;
    while (seen.find("Status Display") == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return 0;
        drain(r.fd, 10, &seen);
    }
    return 1;
}

// Wait until the state file holds this text, reading the terminal meanwhile.
int wait_for_file(const Running &r, const std::string &path, const std::string &text) {
    auto until = std::chrono::steady_clock::now() + patience;
    while (read_bytes(path) != text) {
        if (std::chrono::steady_clock::now() > until) return 0;
        drain(r.fd, 1);
    }
    return 1;
}

// 1 when this machine gives out pseudo-terminals.
int have_pty() {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 0;
    close(master);
    close(slave);
    return 1;
}

// Temporary files beside the state file.
int temp_files(const std::string &dir) {
    int count = 0;
    for (const std::string &name : names_in(dir)) count += name.rfind("state.tmp.", 0) == 0;
    return count;
}

TEST(PersistKill, FileIsAlwaysTheStateBeforeOrAfterTheLastKey) {
    if (!have_pty()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    // The script's states, checked by hand at the keys whose effect is easy to work.
    const std::vector<std::string> states = states_after_keys();
    ASSERT_EQ(int(states.size()), script_keys + 1);
    for (int k = 1; k <= script_keys; k++) {
        if (typing_keys.count(k))
            ASSERT_EQ(states[k], states[k - 1]) << "key " << k;
        else
            ASSERT_NE(states[k], states[k - 1]) << "key " << k;
    }
    EXPECT_EQ(value_in(states[1], "n"), "0");
    EXPECT_EQ(value_in(states[3], "stack[0]"), "0"); // "f" cleared X; "12" is not kept
    EXPECT_EQ(value_in(states[4], "stack[0]"), "12");
    EXPECT_EQ(value_in(states[4], "n"), "12");
    EXPECT_EQ(value_in(states[6], "i"), "1");
    EXPECT_EQ(value_in(states[13], "pv"), "-10000");
    double pmt = std::stod(value_in(states[14], "pmt"));
    EXPECT_NEAR(pmt, 10000 * 0.01 / (1 - std::pow(1.01, -12)), 1e-8);
    EXPECT_EQ(value_in(states[15], "tape"), "1");
    EXPECT_EQ(value_in(states[16], "stack_shown"), "0");
    EXPECT_EQ(value_in(states[17], "amort_mode"), "1");
    EXPECT_NEAR(std::stod(value_in(states[19], "stack[0]")), pmt + 8, 1e-8);

    TempDir tmp;
    std::string path = tmp.at("state");
    std::mt19937 random(kill_seed);
    int before = 0, after = 0, mid_write = 0;
    for (int kill_no = 0; kill_no < kills; kill_no++) {
        SCOPED_TRACE("kill " + std::to_string(kill_no));
        write_bytes(tmp.at("seed"), seed);
        ASSERT_EQ(rename(tmp.at("seed").c_str(), path.c_str()), 0);
        // The last key sent (0: killed while starting), and how long after it.
        int last = int(random() % unsigned(script_keys + 1));
        int delay_us = int(random() % 4000u);

        Running r = start(path);
        ASSERT_GT(r.pid, 0);
        if (last == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(delay_us * 10));
        } else {
            ASSERT_TRUE(wait_for_screen(r));
            for (int k = 1; k <= last; k++) {
                std::string bytes = script[k - 1].bytes;
                ASSERT_EQ(write(r.fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
                if (k < last) {
                    ASSERT_TRUE(wait_for_file(r, path, states[k])) << "key " << k;
                }
            }
            drain(r.fd, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
        }
        kill(r.pid, SIGKILL);
        waitpid(r.pid, nullptr, 0);
        close(r.fd);
        std::string own_temp = "state.tmp." + std::to_string(r.pid) + ".";
        for (const std::string &name : names_in(tmp.path))
            mid_write += name.rfind(own_temp, 0) == 0;

        std::string text = read_bytes(path);
        PersistRead read = persist_parse(text);
        EXPECT_TRUE(read.ok) << read.why;
        EXPECT_TRUE(read.defaulted.empty());
        int was_before = text == states[last > 0 ? last - 1 : 0];
        int was_after = text == states[last];
        EXPECT_TRUE(was_before || was_after) << "after key " << last << ":\n" << text;
        before += was_before && !was_after;
        after += was_after;
        // Nothing moved aside; at most the killed writer's temporary file, which the
        // next start removes.
        EXPECT_LE(temp_files(tmp.path), 1);
        for (const std::string &name : names_in(tmp.path))
            EXPECT_EQ(name.find(".bad"), std::string::npos) << name;
        if (::testing::Test::HasFailure()) break;
    }
    printf("kills: %d left the state before the last key, %d after it; %d came in the "
           "middle of a write\n",
           before, after, mid_write);
}

// Killed while a number is half typed and shown: the file holds X as it was
// before the number began (5, after "5 Enter"), never the digits typed since.
TEST(PersistKill, NumberHalfTypedIsNotKept) {
    if (!have_pty()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    TempDir tmp;
    std::string path = tmp.at("state");
    write_bytes(path, seed);
    const std::string entered = state_after({'5', kc_enter});
    EXPECT_EQ(value_in(entered, "stack[0]"), "5");
    EXPECT_EQ(value_in(entered, "stack[1]"), "5");
    Running r = start(path);
    ASSERT_TRUE(wait_for_screen(r));
    ASSERT_EQ(write(r.fd, "5\r", 2), 2);
    ASSERT_TRUE(wait_for_file(r, path, entered));
    ASSERT_EQ(write(r.fd, "1234", 4), 4);
    // The display line shows the digits: the screen answered every key.
    std::string seen;
    auto until = std::chrono::steady_clock::now() + patience;
    while (seen.find("1234") == std::string::npos && std::chrono::steady_clock::now() < until)
        drain(r.fd, 10, &seen);
    EXPECT_NE(seen.find("1234"), std::string::npos);
    kill(r.pid, SIGKILL);
    waitpid(r.pid, nullptr, 0);
    close(r.fd);
    EXPECT_EQ(read_bytes(path), entered);
}

// Two calculators on one file, typing in turn: after each key the file is the
// whole state of the one that typed it, never a mix of the two.
TEST(PersistTwo, LastWriterWinsWhole) {
    if (!have_pty()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    TempDir tmp;
    std::string path = tmp.at("state");
    write_bytes(path, seed);
    Running one = start(path), two = start(path);
    ASSERT_TRUE(wait_for_screen(one));
    ASSERT_TRUE(wait_for_screen(two));
    struct Turn {
        int second; // 1: the second calculator types
        const char *bytes;
        Keys keys; // every key this calculator has typed so far
    };
    // A number and the key that stores it go together: a number being typed is
    // not written.
    const Turn turns[] = {
        {0, "1\x1bOP", {'1', kc_f1}},
        {1, "2\x1bOQ", {'2', kc_f2}},
        {0, "3\r", {'1', kc_f1, '3', kc_enter}},
        {1, "\x1b[1;3R", {'2', kc_f2, kc_alt_f3}},
    };
    for (const Turn &t : turns) {
        const Running &r = t.second ? two : one;
        std::string want = state_after(t.keys);
        ASSERT_EQ(write(r.fd, t.bytes, strlen(t.bytes)), ssize_t(strlen(t.bytes)));
        EXPECT_TRUE(wait_for_file(r, path, want)) << t.bytes << "\n" << read_bytes(path);
        drain(one.fd, 0);
        drain(two.fd, 0);
    }
    // The last writer's state: i from the second, and n as the seed had it.
    EXPECT_EQ(value_in(read_bytes(path), "i"), "2");
    EXPECT_EQ(value_in(read_bytes(path), "n"), "7");
    for (const Running &r : {one, two}) {
        kill(r.pid, SIGKILL);
        waitpid(r.pid, nullptr, 0);
        close(r.fd);
    }
}

} // namespace
