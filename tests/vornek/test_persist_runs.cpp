// The calculator's memory in whole runs of the real program (headless): a loan
// and the displays kept from one run to the next, each unusable file moved aside
// with its error box, a directory that cannot be written or a full device that
// only says so, values out of range named, no change left unwritten while a key
// is awaited, --reset, and the tutorial, which never reads or writes the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "calc_runs.h"
#include "persist_files.h"
#include "tutorial/lesson_runs.h"

using namespace calc_runs;
using calc_runs::operator+;
using namespace persist_files;

namespace {

// Run the calculator on a script with its state at this path.
RunResult run_at(const std::string &state, const Keys &keys,
                 const std::vector<std::string> &args = {}) {
    RunOptions o;
    o.program = "vornek";
    o.keys = keys;
    o.args = args;
    o.env["VORNEK_STATE"] = state;
    return run_program(o);
}

// The lines of the error box on a screen; empty when no box is shown.
std::vector<std::string> box_lines(const HlScreen &s) {
    std::vector<std::string> lines;
    if (screen_span(s, 6, 3, 28).find("ERROR") == std::string::npos) return lines;
    for (int row = 7; row < screen_rows - 1; row++) {
        std::string line = screen_span(s, row, 5, 26);
        if (line.find("<Press any key>") != std::string::npos) break;
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// The lines of a box from the first one that begins with this text, joined.
std::string joined_from(const std::vector<std::string> &lines, size_t first) {
    std::string text;
    for (size_t k = first; k < lines.size(); k++) text += lines[k];
    return text;
}

// Typing a loan's terms and computing its payment: 10,000 at 12 % over 5 periods.
const Keys loan = Keys{'f', '5', kc_f1, '1', '2', kc_f2} + type("10000") + Keys{'s', kc_f3, kc_f4};

// A loan typed and a display taken down are there at the next start; the file
// holds the registers as numbers that read back exactly.
TEST(PersistRun, LoanAndDisplaysKeptToTheNextRun) {
    TempDir tmp;
    std::string state = tmp.at("state");
    RunResult first = run_at(state, loan + Keys{kc_alt_f3, 'A', kc_esc, 'y'});
    ASSERT_EQ(first.status, 0);
    std::string text = read_bytes(state);
    EXPECT_EQ(value_in(text, "n"), "5");
    EXPECT_EQ(value_in(text, "pv"), "-10000");
    EXPECT_EQ(value_in(text, "stack_shown"), "0");
    EXPECT_EQ(mode_of(state), 0600);

    RunResult second = run_at(state, {hl_snap, kc_esc, 'y'});
    ASSERT_EQ(second.snaps.size(), 1u);
    const HlScreen &s = second.snaps[0];
    EXPECT_TRUE(box_lines(s).empty());
    const char *fin[4] = {"F1  n=5.00", "F2  i=12.00", "F3 pv=-10000.00", "F4pmt=2774.10"};
    for (int k = 0; k < 4; k++) EXPECT_EQ(fin_line(s, k), lesson_runs::padded(fin[k], 22));
    EXPECT_EQ(status_line(s, 5), lesson_runs::padded("A AMORT MODE:SL", 22));
    EXPECT_EQ(shown_value(s), "2774.10");
    // The stack display stays down: its frame is not drawn.
    EXPECT_EQ(screen_span(s, 0, 27, 28), " ");
    EXPECT_EQ(stack_line(s, 3).find("X="), std::string::npos);
    EXPECT_EQ(screen_span(s, 0, 0, 18), "┌Financial Display");
    EXPECT_EQ(screen_span(s, 0, 52, 67), "┌Status Display");
    // Nothing changed: the file is as the first run left it.
    EXPECT_EQ(read_bytes(state), text);
}

// Files that cannot be used: each gives the box, goes aside whole under a free
// name, and the run starts from the defaults and keeps what it does next.
TEST(PersistRun, UnusableFileGoesAside) {
    struct Case {
        const char *what;
        std::function<void(const std::string &path)> make;
        std::vector<std::string> why;
        const char *aside;
    };
    const std::string whole = state_file("n = 5\npv = -1000\nmemo[0] = \"a note\"\n");
    std::string binary;
    for (int k = 0; k < 256; k++) binary += char(k);
    const Case cases[] = {
        {"cut short",
         [&](const std::string &p) { write_bytes(p, whole.substr(0, whole.size() / 2)); },
         {"it is cut short"},
         "state.bad"},
        {"binary",
         [&](const std::string &p) { write_bytes(p, binary); },
         {"it is not text"},
         "state.bad"},
        {"a line too long",
         [&](const std::string &p) {
             write_bytes(p, state_file("memo[0] = \"" + std::string(5000, 'x') + "\"\n"));
         },
         {"line 2 is too long"},
         "state.bad"},
        {"unknown version",
         [&](const std::string &p) { write_bytes(p, "vornek-state 9\nn = 5\nend\n"); },
         {"unknown version 9"},
         "state.bad"},
        {"empty", [&](const std::string &p) { write_bytes(p, ""); }, {"it is empty"}, "state.bad"},
        {"a directory",
         [&](const std::string &p) {
             mkdir(p.c_str(), 0700);
             write_bytes(p + "/inside", "kept");
         },
         {"it is a directory"},
         "state.bad"},
        {"a second bad file",
         [&](const std::string &p) {
             write_bytes(p + ".bad", "the first");
             write_bytes(p, binary);
         },
         {"it is not text"},
         "state.bad.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // At the default place, under XDG_STATE_HOME: a directory named by
        // VORNEK_STATE is refused rather than moved (see NamedDirectoryRefused).
        TempDir home;
        ASSERT_EQ(mkdir(home.at("vornek").c_str(), 0700), 0);
        struct {
            std::string path;
            std::string at(const std::string &name) const { return path + "/" + name; }
        } tmp{home.at("vornek")};
        std::string state = tmp.at("state");
        c.make(state);
        std::string before = read_bytes(state);
        RunOptions o;
        o.program = "vornek";
        o.keys = {hl_snap, ' ', '7', kc_f1, hl_snap, kc_esc, 'y'};
        o.env["VORNEK_STATE"] = "";
        o.env["XDG_STATE_HOME"] = home.path;
        RunResult r = run_program(o);
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(r.snaps.size(), 2u);
        std::vector<std::string> want = {"Saved state unusable:"};
        want.insert(want.end(), c.why.begin(), c.why.end());
        for (const char *line : {"Started from the", "defaults; the old", "file is now"})
            want.push_back(line);
        std::vector<std::string> box = box_lines(r.snaps[0]);
        ASSERT_GE(box.size(), want.size());
        EXPECT_EQ(std::vector<std::string>(box.begin(), box.begin() + long(want.size())), want);
        EXPECT_EQ(joined_from(box, want.size()), tmp.at(c.aside));
        EXPECT_EQ(fin_line(r.snaps[0], 0), lesson_runs::padded("F1  n=0.00", 22));
        EXPECT_TRUE(box_lines(r.snaps[1]).empty());
        EXPECT_EQ(fin_line(r.snaps[1], 0), lesson_runs::padded("F1  n=7.00", 22));

        // The old file whole, under its new name; the new state beside it.
        if (std::string(c.what) == "a directory") {
            EXPECT_EQ(read_bytes(tmp.at("state.bad/inside")), "kept");
        } else {
            EXPECT_EQ(read_bytes(tmp.at(c.aside)), before);
        }
        if (std::string(c.aside) == "state.bad.1") {
            EXPECT_EQ(read_bytes(tmp.at("state.bad")), "the first");
        }
        EXPECT_EQ(value_in(read_bytes(state), "n"), "7");
    }
}

// A state that cannot be written says so once, at the start, and the calculator
// works on; the file that is there stays as it was. Root writes in any directory,
// so the read-only directory runs only for other users; a state path under a
// file is a directory that cannot be made, for anyone.
TEST(PersistRun, DirectoryThatCannotBeWritten) {
    struct Case {
        const char *what;
        int root_too;
        const char *error;
    };
    const Case cases[] = {
        {"path under a file", 1, "Not a directory"},
        {"read-only directory", 0, "Permission denied"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.root_too && geteuid() == 0) continue;
        TempDir tmp;
        const std::string old_text = state_file("n = 5\n");
        std::string state, dir;
        if (c.root_too) {
            write_bytes(tmp.at("file"), old_text);
            dir = tmp.at("file/vornek");
            state = dir + "/state";
        } else {
            write_bytes(tmp.at("state"), old_text);
            ASSERT_EQ(chmod(tmp.path.c_str(), 0500), 0);
            dir = tmp.path;
            state = tmp.at("state");
        }
        RunResult r =
            run_at(state, {hl_snap, ' ', '7', kc_f2, hl_snap, '8', kc_f3, hl_snap, kc_esc, 'y'});
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(r.snaps.size(), 3u);
        std::vector<std::string> box = box_lines(r.snaps[0]);
        ASSERT_GE(box.size(), 3u);
        EXPECT_EQ(box[0], "Memory cannot be kept");
        EXPECT_EQ(box[1], c.error);
        EXPECT_EQ(joined_from(box, 2), dir);
        // The state there was read, the keys work, and no second box comes.
        EXPECT_EQ(fin_line(r.snaps[0], 0),
                  lesson_runs::padded(c.root_too ? "F1  n=0.00" : "F1  n=5.00", 22));
        EXPECT_EQ(fin_line(r.snaps[1], 1), lesson_runs::padded("F2  i=7.00", 22));
        EXPECT_EQ(fin_line(r.snaps[2], 2), lesson_runs::padded("F3 pv=8.00", 22));
        EXPECT_TRUE(box_lines(r.snaps[1]).empty());
        EXPECT_TRUE(box_lines(r.snaps[2]).empty());
        EXPECT_EQ(read_bytes(c.root_too ? tmp.at("file") : state), old_text);
        EXPECT_EQ(names_in(tmp.path), std::set<std::string>{c.root_too ? "file" : "state"});
    }
}

// A full device (a file size limit the write runs into, as a full disk would stop
// it): the first change that cannot be written says so, once; the calculator works
// on and the file on disk stays whole.
TEST(PersistRun, FullDevice) {
    // The limit's signal ignored by the caller, and left at its default, which
    // would end the program were it not held off around the write.
    for (void (*disposition)(int) : {SIG_IGN, SIG_DFL}) {
        SCOPED_TRACE(disposition == SIG_IGN ? "ignored" : "default");
        TempDir tmp;
        std::string state = tmp.at("state");
        const std::string old_text = state_file("n = 5\npv = -1000\n");
        write_bytes(state, old_text);
        RunResult r;
        {
            rlimit old, low;
            getrlimit(RLIMIT_FSIZE, &old);
            low = old;
            low.rlim_cur = 64; // the state written is several times longer
            void (*old_handler)(int) = signal(SIGXFSZ, disposition);
            setrlimit(RLIMIT_FSIZE, &low);
            r = run_at(state, {hl_snap, '7', kc_enter, hl_snap, ' ', kc_f1, '2', kc_f2, hl_snap,
                               kc_esc, 'y'});
            setrlimit(RLIMIT_FSIZE, &old);
            signal(SIGXFSZ, old_handler);
        }
        EXPECT_EQ(r.crashed, 0);
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(r.snaps.size(), 3u);
        EXPECT_TRUE(box_lines(r.snaps[0]).empty());
        EXPECT_EQ(fin_line(r.snaps[0], 2), lesson_runs::padded("F3 pv=-1000.00", 22));
        std::vector<std::string> box = box_lines(r.snaps[1]);
        ASSERT_GE(box.size(), 3u);
        EXPECT_EQ(box[0], "Memory cannot be kept");
        EXPECT_EQ(box[1], "File too large");
        EXPECT_EQ(joined_from(box, 2), tmp.path);
        EXPECT_TRUE(box_lines(r.snaps[2]).empty());
        EXPECT_EQ(fin_line(r.snaps[2], 0), lesson_runs::padded("F1  n=7.00", 22));
        EXPECT_EQ(fin_line(r.snaps[2], 1), lesson_runs::padded("F2  i=2.00", 22));
        EXPECT_EQ(read_bytes(state), old_text);
        EXPECT_EQ(names_in(tmp.path), std::set<std::string>{"state"});
    }
}

// Values out of range are named in a box and take their defaults; the rest of
// the file is read, and a long list ends with how many more there are.
TEST(PersistRun, ValuesOutOfRangeNamed) {
    struct Case {
        std::string lines;
        std::vector<std::string> box;
    };
    std::string many;
    for (int k = 0; k < 20; k++) many += "cf[" + std::to_string(500 + k) + "] = 1\n";
    const Case cases[] = {
        {"n = 5\ncf_last = 481\ndisp_dec = 10\nfac[500] = 2\n",
         {"Saved values out of", "range, now defaults:", "cf_last", "disp_dec", "fac[500]"}},
        {"n = 5\n" + many,
         {"Saved values out of", "range, now defaults:", "cf[500]", "cf[501]", "cf[502]", "cf[503]",
          "cf[504]", "cf[505]", "cf[506]", "cf[507]", "cf[508]", "cf[509]", "cf[510]",
          "and 9 more"}},
    };
    for (const Case &c : cases) {
        TempDir tmp;
        write_bytes(tmp.at("state"), state_file(c.lines));
        RunResult r = run_at(tmp.at("state"), {hl_snap, ' ', hl_snap, kc_esc, 'y'});
        ASSERT_EQ(r.snaps.size(), 2u);
        EXPECT_EQ(box_lines(r.snaps[0]), c.box);
        EXPECT_EQ(fin_line(r.snaps[1], 0), lesson_runs::padded("F1  n=5.00", 22));
        EXPECT_EQ(status_line(r.snaps[1], 1), lesson_runs::padded("d DISPLAY...:2", 22));
    }
}

// A change is written before the calculator waits again, wherever it waits: the
// run that ends there (as a signal or a hang-up would end it) leaves it kept.
TEST(PersistRun, NoChangeWaitsUnwritten) {
    struct Case {
        const char *what;
        Keys keys;
        const char *name;
        const char *value;
    };
    const Case cases[] = {
        {"a factor stored in the editor", Keys{kc_f9} + type("0.5") + Keys{kc_enter}, "fac[1]",
         "0.5"},
        {"a cash flow stored in the editor",
         Keys{kc_shift_f1, kc_down} + type("250") + Keys{kc_enter}, "cf[1]", "250"},
        {"a memo line typed", Keys{'m'} + type("call"), "memo[0]", "\"call\""},
        {"a heading typed", Keys{'H', kc_down} + type("Ann"), "prnt_str[1]", "\"Ann\""},
        {"a rate stored", Keys{'I'} + type("6.5") + Keys{kc_enter}, "rr", "6.5"},
        // 7 Enter 5 Enter 0: X 0, Y 5, Z 7; the division is refused, the stack stays.
        {"a division by zero, its box waiting", Keys{'7', kc_enter, '5', kc_enter, '0', '/'},
         "stack[1]", "5"},
        // The number being typed is not kept: X as it was before it began.
        {"a number typed after Enter", Keys{'4', '2', kc_enter, '7'}, "stack[0]", "42"},
        {"a number typed after Enter, Y", Keys{'4', '2', kc_enter, '7'}, "stack[1]", "42"},
        {"a display taken down", Keys{kc_alt_f1}, "fin_shown", "0"},
    };
    for (const Case &c : cases) {
        TempDir tmp;
        RunResult r = run_at(tmp.at("state"), c.keys);
        EXPECT_EQ(r.out_of_keys, 1) << c.what;
        EXPECT_EQ(value_in(read_bytes(tmp.at("state")), c.name), c.value) << c.what;
    }
}

// --reset moves the state aside under a free name, and the run starts from the
// defaults.
TEST(PersistRun, ResetStartsFromTheDefaults) {
    TempDir tmp;
    std::string state = tmp.at("state");
    const char *names[] = {"state.old", "state.old.1"};
    for (int k = 0; k < 2; k++) {
        const std::string old_text = state_file("n = " + std::to_string(5 + k) + "\n");
        write_bytes(state, old_text);
        RunResult r = run_at(state, {hl_snap, kc_esc, 'y'}, {"--reset"});
        ASSERT_EQ(r.snaps.size(), 1u);
        EXPECT_TRUE(box_lines(r.snaps[0]).empty());
        EXPECT_EQ(fin_line(r.snaps[0], 0), lesson_runs::padded("F1  n=0.00", 22));
        EXPECT_EQ(read_bytes(tmp.at(names[k])), old_text);
    }
    // Nothing changed in the runs, so nothing was written in the old file's place.
    EXPECT_EQ(names_in(tmp.path), (std::set<std::string>{"state.old", "state.old.1"}));
}

// What the real program says and does for --reset, before it would take the
// terminal (here there is none, so it only moves the state aside and ends with 0).
TEST(PersistRun, ResetSaysWhereTheOldFileWent) {
    struct Case {
        std::vector<std::string> args;
        std::function<void(const std::string &dir)> make;
        const char *state;    // below the directory
        std::string out, err; // with DIR for the directory
        int status;
        int moved; // 1: the file went to state.old
    };
    const Case cases[] = {
        {{"--reset"},
         [](const std::string &d) { write_bytes(d + "/state", "old"); },
         "state",
         "vornek: the old state is now in DIR/state.old; starting from the defaults\n",
         "",
         0,
         1},
        {{"--reset"},
         [](const std::string &) {},
         "state",
         "vornek: no state kept in DIR/state; starting from the defaults\n",
         "",
         0,
         0},
        {{"--reset"},
         [](const std::string &d) { write_bytes(d + "/file", "x"); },
         "file/state",
         "vornek: no state kept in DIR/file/state; starting from the defaults\n",
         "",
         0,
         0},
        {{"--reset"},
         [](const std::string &d) { mkfifo((d + "/state").c_str(), 0600); },
         "state",
         "",
         "vornek: cannot move DIR/state aside: it is not a file\n",
         1,
         0},
        {{"--", "--reset"},
         [](const std::string &d) { write_bytes(d + "/state", "old"); },
         "state",
         "",
         "vornek: unknown command '--reset'; 'vornek --help' lists the commands\n",
         2,
         0},
    };
    for (const Case &c : cases) {
        TempDir tmp;
        c.make(tmp.path);
        std::string state = tmp.at(c.state);
        int out[2], err[2];
        ASSERT_EQ(pipe(out), 0);
        ASSERT_EQ(pipe(err), 0);
        pid_t pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_RDONLY);
            dup2(null, 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            setenv("VORNEK_STATE", state.c_str(), 1);
            std::vector<char *> argv = {const_cast<char *>(VK_VORNEK_BIN)};
            for (const std::string &a : c.args) argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(VK_VORNEK_BIN, argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        int ws = 0;
        waitpid(pid, &ws, 0);
        char buf[4096];
        std::string got_out, got_err;
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) got_out.append(buf, size_t(n));
        for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) got_err.append(buf, size_t(n));
        close(out[0]);
        close(err[0]);
        auto with_dir = [&](std::string text) {
            for (size_t at; (at = text.find("DIR")) != std::string::npos;)
                text.replace(at, 3, tmp.path);
            return text;
        };
        std::string args = c.args.back();
        EXPECT_EQ(got_out, with_dir(c.out)) << args;
        EXPECT_EQ(got_err, with_dir(c.err)) << args;
        EXPECT_TRUE(WIFEXITED(ws));
        EXPECT_EQ(WEXITSTATUS(ws), c.status) << args;
        EXPECT_EQ(read_bytes(tmp.at("state.old")), c.moved ? "old" : "<none>");
    }
}

// --help with --reset only answers: nothing is moved.
TEST(PersistRun, HelpWithResetMovesNothing) {
    TempDir tmp;
    write_bytes(tmp.at("state"), "old");
    std::string command =
        "VORNEK_STATE='" + tmp.at("state") + "' '" VK_VORNEK_BIN "' --reset --help </dev/null";
    FILE *p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(out.find("--reset    move the kept state aside"), std::string::npos);
    EXPECT_NE(out.find("VORNEK_STATE"), std::string::npos);
    EXPECT_EQ(names_in(tmp.path), std::set<std::string>{"state"});
    EXPECT_EQ(read_bytes(tmp.at("state")), "old");
}

// The tutorial never reads or writes the calculator's state: a file the
// calculator would move aside stays as it is.
TEST(PersistRun, TutorialLeavesTheStateAlone) {
    TempDir tmp;
    write_bytes(tmp.at("state"), "not a state file");
    RunOptions o;
    o.env["VORNEK_STATE"] = tmp.at("state");
    o.keys = lesson_runs::opening + Keys{kc_end, kc_enter};
    RunResult r = run_program(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(names_in(tmp.path), std::set<std::string>{"state"});
    EXPECT_EQ(read_bytes(tmp.at("state")), "not a state file");
}

} // namespace
