// The calculator program's manners at its command line, run as a real process:
// the words it refuses and how it names them, -h, --reset without a terminal, the
// message for an unset TERM and for a help text it cannot find (both in a
// pseudo-terminal), and the bash completion of its words.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli_runs.h"

using namespace cli_runs;

namespace {

struct RefusalCase {
    std::vector<std::string> args;
    const char *message; // standard error, exactly; the status is always 2
};

// Every word but solve, schedule and the options is refused before anything is
// done; one edit away from a command (a letter changed, added, dropped, or two
// neighbours swapped), the command is named.
const std::vector<RefusalCase> refusal_cases = {
    {{"slove", "pmt", "n=5", "i=12", "pv=-10000"},
     "vornek: unknown command 'slove'; did you mean solve?\n"},
    {{"sovle"}, "vornek: unknown command 'sovle'; did you mean solve?\n"},
    {{"solv"}, "vornek: unknown command 'solv'; did you mean solve?\n"},
    {{"sollve"}, "vornek: unknown command 'sollve'; did you mean solve?\n"},
    {{"xolve"}, "vornek: unknown command 'xolve'; did you mean solve?\n"},
    {{"shcedule", "payment"}, "vornek: unknown command 'shcedule'; did you mean schedule?\n"},
    {{"schedul"}, "vornek: unknown command 'schedul'; did you mean schedule?\n"},
    {{"Solve"}, "vornek: unknown command 'Solve'; did you mean solve?\n"},
    // Two edits away, or nothing like a command.
    {{"slvoe"}, "vornek: unknown command 'slvoe'; 'vornek --help' lists the commands\n"},
    {{"foo"}, "vornek: unknown command 'foo'; 'vornek --help' lists the commands\n"},
    {{""}, "vornek: unknown command ''; 'vornek --help' lists the commands\n"},
    {{"-x"}, "vornek: unknown option '-x'; 'vornek --help' lists the options\n"},
    {{"--frobnicate"},
     "vornek: unknown option '--frobnicate'; 'vornek --help' lists the options\n"},
    {{"--", "solve"}, "vornek: the command solve comes first, before any option\n"},
    {{"--reset", "foo"}, "vornek: unknown command 'foo'; 'vornek --help' lists the commands\n"},
    {{"solve", "pmt", "-h", "n=5"}, ""}, // not a refusal: see ShortHelp
};

TEST(CliManners, RefusesWordsItDoesNotTakeNamingThem) {
    for (const RefusalCase &c : refusal_cases) {
        if (!*c.message) continue;
        std::string what;
        for (const std::string &a : c.args) what += "'" + a + "' ";
        CliOutcome r = run_vornek(c.args);
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_EQ(r.err, c.message) << what;
    }
}

// A refused word moves nothing aside, even after --reset.
TEST(CliManners, ARefusedWordLeavesTheStateAlone) {
    char dir[] = "/tmp/vk-manners-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string state = std::string(dir) + "/state";
    FILE *f = fopen(state.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("kept\n", f);
    fclose(f);
    setenv("VORNEK_STATE", state.c_str(), 1);
    CliOutcome r = run_vornek({"--reset", "sovle"});
    unsetenv("VORNEK_STATE");
    EXPECT_EQ(r.status, 2);
    struct stat st;
    EXPECT_EQ(stat(state.c_str(), &st), 0);
    EXPECT_NE(stat((state + ".old").c_str(), &st), 0);
    unlink(state.c_str());
    rmdir(dir);
}

// -h is --help, for the program and for its commands.
TEST(CliManners, ShortHelp) {
    CliOutcome longer = run_vornek({"--help"});
    CliOutcome shorter = run_vornek({"-h"});
    EXPECT_EQ(shorter.status, 0);
    EXPECT_EQ(shorter.err, "");
    EXPECT_EQ(shorter.out, longer.out);
    EXPECT_EQ(shorter.out.rfind("Usage: vornek", 0), 0u);

    CliOutcome command_long = run_vornek({"solve", "--help"});
    CliOutcome command_short = run_vornek({"solve", "pmt", "-h", "n=5"});
    EXPECT_EQ(command_short.status, 0);
    EXPECT_EQ(command_short.out, command_long.out);
    EXPECT_EQ(command_short.out.rfind("Usage: vornek solve", 0), 0u);
}

// "--" ends solve's options as everywhere else: the words after it are taken
// as they are, so an option's name there is a word that is not NAME=VALUE.
TEST(CliManners, DoubleDashEndsSolvesOptions) {
    // 200,000 over 360 months at 0.5 %: 200000 * 0.005 / (1 - 1.005^-360).
    const double payment = 200000 * 0.005 / (1 - std::pow(1.005, -360.0));
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *refused; // the word a refusal names, else null
    };
    const Case cases[] = {
        {{"solve", "pmt", "--", "n=360", "i=0.5", "pv=-200000"}, 0, nullptr},
        {{"solve", "--", "pmt", "n=360", "i=0.5", "pv=-200000"}, 0, nullptr},
        {{"solve", "pmt", "n=360", "--", "i=0.5", "--", "pv=-200000"}, 2, "--"},
        {{"solve", "pmt", "n=360", "--", "--help"}, 2, "--help"},
        {{"solve", "irr", "cf=-100,110", "--", "--all"}, 2, "--all"},
        {{"solve", "--", "-h"}, 2, "-h"},
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const std::string &a : c.args) shown += " " + a;
        SCOPED_TRACE("vornek" + shown);
        CliOutcome r = run_vornek(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.refused) {
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.find("Usage"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.refused), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
            EXPECT_NEAR(std::stod(r.out), payment, 1e-9) << r.out;
        }
    }
}

// solve's help says what n and i count, with a yearly rate made monthly.
TEST(CliManners, SolveHelpSaysWhatNAndICount) {
    CliOutcome r = run_vornek({"solve", "--help"});
    EXPECT_EQ(r.status, 0);
    for (const char *words : {"n is a number of periods", "i a percent per period", "i=0.5"})
        EXPECT_NE(r.out.find(words), std::string::npos) << words;
}

// Without a terminal --reset moves the state aside, says where, and ends with 0.
TEST(CliManners, ResetWithoutATerminal) {
    char dir[] = "/tmp/vk-manners-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string state = std::string(dir) + "/state";
    FILE *f = fopen(state.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("kept\n", f);
    fclose(f);
    setenv("VORNEK_STATE", state.c_str(), 1);
    CliOutcome r = run_vornek({"--reset"});
    unsetenv("VORNEK_STATE");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(state + ".old"), std::string::npos) << r.out;
    struct stat st;
    EXPECT_NE(stat(state.c_str(), &st), 0);
    ASSERT_EQ(stat((state + ".old").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 5);
    unlink((state + ".old").c_str());
    rmdir(dir);
}

// --reset whose answer cannot be written (standard output a full device) ends
// with 1 and says on standard error what it did: where the old state went, or
// that there was none.
TEST(CliManners, ResetWhoseAnswerCannotBeWritten) {
    for (int kept : {1, 0}) {
        SCOPED_TRACE(kept);
        char dir[] = "/tmp/vk-manners-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        const std::string state = std::string(dir) + "/state", err = std::string(dir) + "/err";
        if (kept) {
            FILE *f = fopen(state.c_str(), "w");
            ASSERT_NE(f, nullptr);
            fputs("kept\n", f);
            fclose(f);
        }
        const std::string command = "VORNEK_STATE='" + state +
                                    "' '" VK_VORNEK_BIN "' --reset </dev/null >/dev/full 2>'" +
                                    err + "'";
        int status = system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::string said;
        if (FILE *f = fopen(err.c_str(), "r")) {
            char line[1024];
            while (fgets(line, sizeof line, f)) said += line;
            fclose(f);
        }
        const std::string want =
            kept ? "vornek: the old state is now in " + state + ".old; standard output: "
                 : "vornek: no state kept in " + state + "; standard output: ";
        EXPECT_EQ(said, want + "No space left on device\n");
        struct stat st;
        EXPECT_EQ(stat((state + ".old").c_str(), &st) == 0, kept == 1);
        unlink((state + ".old").c_str());
        unlink(err.c_str());
        rmdir(dir);
    }
}

// What a program in a pseudo-terminal wrote there, and how it ended.
struct PtyOutcome {
    int status = -1; // the exit status; -1 when it was still running and was killed
    std::string seen;
};

// Run the real calculator in a pseudo-terminal of 80 x 25 in dir, with TERM as
// given (unset when null), until it ends or ten seconds pass.
PtyOutcome run_in_pty(const char *term, const std::string &dir, const std::string &state) {
    PtyOutcome r;
    winsize size = {25, 80, 0, 0};
    int fd = -1;
    pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (term)
            setenv("TERM", term, 1);
        else
            unsetenv("TERM");
        setenv("VORNEK_STATE", state.c_str(), 1);
        setenv("VKTUTOR_PRINTER", "/dev/null", 1);
        execl(VK_VORNEK_BIN, "vornek", static_cast<char *>(nullptr));
        _exit(127);
    }
    if (pid < 0) return r;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char buffer[4096];
            ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0) break; // the program and its terminal are gone
            r.seen.append(buffer, size_t(got));
        }
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            break;
        }
    }
    int ws = 0;
    waitpid(pid, &ws, 0);
    close(fd);
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    return r;
}

// In a terminal but without TERM, the message says so.
TEST(CliManners, UnsetTermIsNamed) {
    PtyOutcome r = run_in_pty(nullptr, VK_SOURCE_DIR, "/tmp/vk-manners-no-state");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.seen.find("vornek: TERM is not set"), std::string::npos) << r.seen;
    EXPECT_EQ(r.seen.find("terminal of type"), std::string::npos) << r.seen;
}

// A help text found nowhere: the program ends with 1 and names the places it tried,
// the current directory first.
TEST(CliManners, MissingHelpTextNamesThePlacesTried) {
    char dir[] = "/tmp/vk-manners-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    PtyOutcome r = run_in_pty("xterm", dir, std::string(dir) + "/state");
    if (r.status == -1) {
        rmdir(dir);
        GTEST_SKIP() << "a help text is installed where the program looks last";
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.seen.find("vornek: error in reading file vornek_help.gen"), std::string::npos)
        << r.seen;
    std::string places = "vornek: vornek_help.gen was looked for in " + std::string(dir) +
                         " (the current directory), ";
    size_t at = r.seen.find(places);
    ASSERT_NE(at, std::string::npos) << r.seen;
    std::string rest = r.seen.substr(at + places.size());
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    EXPECT_NE(rest.find("/share/vktutor"), std::string::npos) << rest;
    rmdir(dir);
}

// ---- Completion -------------------------------------------------------------------

// The words bash's completion offers for a command line with the cursor at its end,
// from the completion script sourced into a plain bash (no bash-completion); each
// word in brackets. "no bash" when bash cannot be run here.
std::string completions(const std::string &line) {
    if (access("/bin/bash", X_OK) != 0) return "no bash";
    char name[] = "/tmp/vk-complete-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return "no file";
    close(fd);
    setenv("VK_COMPLETION_LINE", line.c_str(), 1);
    std::string command =
        "/bin/bash --norc --noprofile -c '"
        "source \"$0\" && COMP_WORDBREAKS=$\" \\t\\n\\\"><=;|&(:\" && "
        "COMP_LINE=$VK_COMPLETION_LINE && COMP_POINT=${#COMP_LINE} && _vornek && "
        "for w in \"${COMPREPLY[@]}\"; do printf \"[%s]\" \"$w\"; done' " VK_SOURCE_DIR
        "/completion/vornek.bash >" +
        std::string(name);
    int status = system(command.c_str());
    unsetenv("VK_COMPLETION_LINE");
    int in = open(name, O_RDONLY);
    std::string text = in >= 0 ? read_fd(in) : "";
    if (in >= 0) close(in);
    unlink(name);
    return status == 0 ? text : "bash failed: " + text;
}

struct CompletionCase {
    const char *line;
    const char *words; // what COMPREPLY holds, each in brackets
};

// The commands and options, solve's registers and yield tools, irr's --all, the
// schedules' kinds and flags, the names of NAME=VALUE (the yield tools' rates
// among them) and the words of pmt-mode and amort, as vornek --help and vornek
// solve --help list them.
const std::vector<CompletionCase> completion_cases = {
    {"vornek s", "[solve][schedule][stats]"},
    {"vornek --r", "[--reset]"},
    {"vornek solve p", "[pv][pmt][pb][price]"},
    {"vornek solve m", "[mpb][misf]"},
    {"vornek solve s", "[sf][sfr][sl][soyd]"},
    {"vornek solve n", "[n][npv][nfv][nominal]"},
    {"vornek solve o", "[orlb]"},
    {"vornek solve r", "[re]"},
    {"vornek solve irr --", "[--all]"},
    {"vornek solve npv --", ""},
    {"vornek solve orlb r", "[ref=][rr=]"},
    {"vornek solve orlb l", "[lbr=]"},
    {"vornek solve misf s", "[subtotals=][sfr=]"},
    {"vornek solve i", "[i][irr]"},
    {"vornek schedule p", "[payment][partial]"},
    {"vornek schedule irr --", "[--printed][--csv]"},
    {"vornek solve pmt f", "[fv=][fac=][for=]"},
    {"vornek solve pmt n=5 n", ""}, // n is given
    {"vornek schedule partial s", "[subtotals=]"},
    {"vornek schedule payment pmt-mode=", "[even][part-skip][with-cfs]"},
    {"vornek schedule payment amort=s", "[straight-line]"},
    {"vornek solve pmt c", "[cf=][codes=]"},
    {"vornek solve date ", "[from=][days=]"},
    {"vornek solve days from=2027-01-01 b", "[basis=]"},
    {"vornek solve days from=2027-01-01 basis=", "[actual][30/360]"},
    {"vornek solve effective periods=c", "[continuous]"},
    {"vornek solve db cost=1 f", "[factor=]"},
    {"vornek frobnicate ", ""},
};

TEST(CliManners, CompletionOffersTheProgramsWords) {
    if (completions("vornek ") == "no bash") GTEST_SKIP() << "no bash here";
    for (const CompletionCase &c : completion_cases)
        EXPECT_EQ(completions(c.line), c.words) << c.line;
}

} // namespace
