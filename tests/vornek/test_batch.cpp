// "vornek solve -": many solves in one process, one a line of standard input. The
// answers are checked against the closed forms of the time-value equation written
// here, their order against the input's, and the failed lines' empty answers,
// messages and the status at the end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "cli_runs.h"

using namespace cli_runs;

namespace {

// The payment of a loan of pv over n periods at i percent, paid at the periods' ends.
double closed_pmt(double n, double i, double pv) {
    double r = i / 100;
    return -pv * r / (1 - std::pow(1 + r, -n));
}

// What pv grows to over n periods at i percent.
double closed_fv(double n, double i, double pv) {
    return -pv * std::pow(1 + i / 100, n);
}

// The loan that n payments of pmt at i percent repay.
double closed_pv(double n, double i, double pmt) {
    double r = i / 100;
    return -pmt * (1 - std::pow(1 + r, -n)) / r;
}

// Run the real program with input on its standard input, without a terminal.
CliOutcome run_with_input(const std::vector<std::string> &args, const std::string &input) {
    return run_vornek(args, "", &input);
}

// A number read back from an answer line; NaN when the line is no number.
double number_of(const std::string &line) {
    char *end = nullptr;
    double v = strtod(line.c_str(), &end);
    return !line.empty() && end && *end == 0 ? v : NAN;
}

TEST(Batch, AnswersInTheInputsOrder) {
    std::string input = "pmt n=5 i=12 pv=-10000\n"
                        "fv n=10 i=5 pv=-100\n"
                        "pv n=360 i=0.5 pmt=1199.10\n"
                        "pmt n=360 i=0.5 pv=-200000\n";
    CliOutcome r = run_with_input({"solve", "-"}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    double want[] = {closed_pmt(5, 12, -10000), closed_fv(10, 5, -100),
                     closed_pv(360, 0.5, 1199.10), closed_pmt(360, 0.5, -200000)};
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(number_of(lines[k]), want[k], std::fabs(want[k]) * 1e-9) << "line " << k + 1;
    // The hand calculation of the first: 10000 * 0.12 / (1 - 1.12^-5) = 2774.10.
    EXPECT_NEAR(number_of(lines[0]), 2774.10, 0.005);
}

// Each answer is the one the same solve gives as arguments, to the last digit.
TEST(Batch, SameAnswersAsTheArguments) {
    CliOutcome one = run_vornek({"solve", "i", "n=5", "pv=-10000", "pmt=2774.10"});
    CliOutcome batch = run_with_input({"solve", "-"}, "i n=5 pv=-10000 pmt=2774.10\n");
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(batch.status, 0);
    EXPECT_EQ(batch.out, one.out);
}

struct BatchCase {
    const char *input;
    int status;
    const char *out; // the answers with numbers as '#'
    const char *err; // the messages, exactly
};

// Failed lines keep their place with an empty answer; the status is the worst: a
// malformed line (2) over a line with no solution (1) over none failed (0).
const std::vector<BatchCase> batch_cases = {
    {"", 0, "", ""},
    {"pmt n=5 i=12 pv=-10000", 0, "#\n", ""}, // the last line without its line feed
    {"pmt n=5 i=12 pv=-10000\r\n", 0, "#\n", ""},
    {"  pmt\tn=5   i=12 pv=-10000  \n", 0, "#\n", ""},
    {"irr cf=1,2\npmt n=5 i=12 pv=-10000\n", 1, "\n#\n",
     "vornek: line 1: irr: No IRR exists: flows all one sign\n"},
    {"pmt n=5 i=12 pv=-10000\npmt n=five\nirr cf=1,2\n", 2, "#\n\n\n",
     "vornek: line 2: n: 'five' is not a number\n"
     "vornek: line 3: irr: No IRR exists: flows all one sign\n"},
    {"\npmt n=5 i=12 pv=-10000\n", 2, "\n#\n",
     "vornek: line 1: solve: missing REGISTER: n, i, pv, pmt, fv or irr\n"},
    {"pmt n=5 n=6\n", 2, "\n", "vornek: line 1: n: given twice\n"},
    {"--help\n", 2, "\n", "vornek: line 1: --help: no option is taken in a line of solves\n"},
    {"-\n", 2, "\n",
     "vornek: line 1: -: not a register solve computes: n, i, pv, pmt, fv or irr\n"},
    {"schedule payment n=5\n", 2, "\n",
     "vornek: line 1: schedule: not a register solve computes: n, i, pv, pmt, fv or irr\n"},
    // An option's word is a malformed line, not the usage; a negative number is a value.
    {"-h\npmt n=5 i=12 pv=-10000\n", 2, "\n#\n",
     "vornek: line 1: -h: no option is taken in a line of solves\n"},
    {"pmt -h n=5\n", 2, "\n", "vornek: line 1: -h: no option is taken in a line of solves\n"},
    {"pmt n=5 i=12 pv=-10000 --all\n", 2, "\n",
     "vornek: line 1: --all: no option is taken in a line of solves\n"},
    {"pmt n=5 i=12 pv=-10000 -5\n", 2, "\n", "vornek: line 1: -5: expected NAME=VALUE\n"},
    // A control byte anywhere is a malformed line; a tab and the CR of CRLF are not.
    {"pmt n=5 i=12 pv=-10000\x01\n", 2, "\n",
     "vornek: line 1: solve: a control character (byte 1) at column 23\n"},
    {"pmt n=5\x1b i=12 pv=-10000\n", 2, "\n",
     "vornek: line 1: solve: a control character (byte 27) at column 8\n"},
    {"pmt n=5 i=12\r pv=-10000\n", 2, "\n",
     "vornek: line 1: solve: a control character (byte 13) at column 13\n"},
    {"pmt n=5 i=12 pv=-10000\x7f\n", 2, "\n",
     "vornek: line 1: solve: a control character (byte 127) at column 23\n"},
    {"pmt\tn=5\ti=12\tpv=-10000\r\n", 0, "#\n", ""},
    // A quoted word is cut to 40 characters.
    {"pmt n=12345678901234567890123456789012345678901234567890x\n", 2, "\n",
     "vornek: line 1: n: '1234567890123456789012345678901234567890...' is not a number\n"},
    {"pmt n=123456789012345678901234567890123456789x\n", 2, "\n",
     "vornek: line 1: n: '123456789012345678901234567890123456789x' is not a number\n"},
};

// The answers with every number replaced by '#', to compare the shape of the output.
std::string shape(const std::string &out) {
    std::string s;
    for (const std::string &line : lines_of(out))
        s += (line.empty() ? "" : std::isnan(number_of(line)) ? line : "#") + std::string("\n");
    return s;
}

// A NUL inside a line makes the whole line malformed: the part before it is
// never answered (it would be 11.99).
TEST(Batch, NulMakesTheLineMalformed) {
    const std::string input("pmt n=360 i=0.5 pv=-2000\0 00\npmt n=5 i=12 pv=-10000\n", 48);
    CliOutcome r = run_with_input({"solve", "-"}, input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(shape(r.out), "\n#\n");
    EXPECT_EQ(r.err, "vornek: line 1: solve: a control character (byte 0) at column 25\n");
}

// A line past 64 KiB is refused whatever its length, the next is answered; a
// line of exactly 64 KiB is taken, and the last line may pass 64 KiB unended.
TEST(Batch, LinesPast64KiBAreRefused) {
    const std::string solve = "pmt n=5 i=12 pv=-10000";
    const std::string longest = solve + std::string(65536 - solve.size(), ' ');
    const std::string too_long = longest + " ";
    const std::string huge = solve + std::string(8 << 20, ' ');
    const char *refused = "vornek: line 1: solve: a line longer than 65536 bytes\n";
    const struct {
        std::string input;
        const char *out, *err;
        int status;
    } cases[] = {
        {longest + "\n" + solve + "\n", "#\n#\n", "", 0},
        {too_long + "\n" + solve + "\n", "\n#\n", refused, 2},
        {huge + "\n" + solve + "\n", "\n#\n", refused, 2},
        {huge, "\n", refused, 2},
    };
    for (const auto &c : cases) {
        CliOutcome r = run_with_input({"solve", "-"}, c.input);
        EXPECT_EQ(r.status, c.status) << c.input.size();
        EXPECT_EQ(shape(r.out), c.out) << c.input.size();
        EXPECT_EQ(r.err, c.err) << c.input.size();
    }
}

// A program that writes one line and waits for its answer before the next gets
// each answer at once, though the answers go through one buffer.
TEST(Batch, CoProcessGetsEachAnswerAtOnce) {
    int to_child[2], from_child[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(from_child), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(to_child[0], 0);
        dup2(from_child[1], 1);
        close(to_child[1]);
        close(from_child[0]);
        char program[] = "vornek", solve[] = "solve", dash[] = "-";
        char *argv[] = {program, solve, dash, nullptr};
        execv(VK_VORNEK_BIN, argv);
        _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    const struct {
        const char *line;
        double want;
    } solves[] = {{"pmt n=5 i=12 pv=-10000\n", closed_pmt(5, 12, -10000)},
                  {"fv n=10 i=5 pv=-100\n", closed_fv(10, 5, -100)},
                  {"pmt n=360 i=0.5 pv=-200000\n", closed_pmt(360, 0.5, -200000)}};
    bool answered = true;
    for (const auto &s : solves) {
        if (!answered) break;
        EXPECT_EQ(write(to_child[1], s.line, strlen(s.line)), ssize_t(strlen(s.line)));
        std::string answer;
        while (answered && (answer.empty() || answer.back() != '\n')) {
            struct pollfd ready = {from_child[0], POLLIN, 0};
            char ch = 0;
            answered = poll(&ready, 1, 10000) == 1 && read(from_child[0], &ch, 1) == 1;
            answer += ch;
        }
        EXPECT_TRUE(answered) << "no answer to " << s.line;
        if (answered) {
            EXPECT_NEAR(number_of(answer.substr(0, answer.size() - 1)), s.want,
                        std::fabs(s.want) * 1e-9);
        }
    }
    if (!answered) kill(pid, SIGKILL);
    close(to_child[1]);
    if (answered) {
        EXPECT_EQ(read_fd(from_child[0]), "");
    }
    close(from_child[0]);
    int ws = 0;
    waitpid(pid, &ws, 0);
    EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0);
}

TEST(Batch, FailedLinesAndStatuses) {
    for (const BatchCase &c : batch_cases) {
        CliOutcome r = run_with_input({"solve", "-"}, c.input);
        EXPECT_EQ(r.status, c.status) << c.input << r.err;
        EXPECT_EQ(shape(r.out), c.out) << c.input << r.out;
        EXPECT_EQ(r.err, c.err) << c.input;
    }
}

// Each line starts from the defaults: what one line set is gone in the next.
TEST(Batch, EachLineStartsAfresh) {
    CliOutcome r = run_with_input({"solve", "-"}, "pmt n=5 i=12 pv=-10000 fv=500\n"
                                                  "pmt n=5 i=12 pv=-10000\n");
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(number_of(lines[1]), closed_pmt(5, 12, -10000), 1e-6);
    EXPECT_GT(std::fabs(number_of(lines[0]) - number_of(lines[1])), 1.0);
}

// Nothing a line gives outlasts it: advance payments, flows, factors, modes.
TEST(Batch, NothingALineGivesOutlastsIt) {
    const struct {
        const char *first, *second, *out;
        int status;
    } cases[] = {
        {"pmt n=5 i=12 pv=-10000 adv=2\n", "pmt n=5 i=12 pv=-10000\n", "#\n#\n", 0},
        {"irr cf=-100,110\n", "irr\n", "#\n\n", 1},
        {"npv i=10 cf=-100,110\n", "npv i=10\n", "#\n#\n", 0},
        {"pmt n=5 i=12 pv=-10000 pmt-mode=part-skip fac=0,2*5\n", "pmt n=5 i=12 pv=-10000\n",
         "#\n#\n", 0},
    };
    for (const auto &c : cases) {
        CliOutcome r = run_with_input({"solve", "-"}, std::string(c.first) + c.second);
        CliOutcome alone = run_with_input({"solve", "-"}, c.second);
        EXPECT_EQ(shape(r.out), c.out) << c.first << r.err;
        EXPECT_EQ(lines_of(r.out).back(), lines_of(alone.out).back()) << c.first;
        EXPECT_EQ(r.status, c.status) << c.first << r.err;
    }
}

// Numbers of every form read as the C library's strtod reads them: plain
// decimals (read without allocating), exponents, subnormals, long digit
// strings, and the forms left to the core's reader.
TEST(Batch, NumbersReadAsStrtodReadsThem) {
    const char *texts[] = {"0.1",
                           "1e-310",
                           "123456789012345678901234567890",
                           "1e308",
                           "-0",
                           "4.9e-324",
                           "2.4703282292062328e-324",
                           ".5",
                           "5.",
                           "1E5",
                           "+7",
                           "-2.5e-3",
                           "0.30000000000000004",
                           "9007199254740993"};
    std::string input;
    for (const char *t : texts) input += std::string("fv n=1 i=0 pv=") + t + "\n";
    CliOutcome r = run_with_input({"solve", "-"}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), std::size(texts));
    for (size_t k = 0; k < lines.size(); k++)
        EXPECT_EQ(number_of(lines[k]), -strtod(texts[k], nullptr) + 0.0) << texts[k];
    CliOutcome out = run_with_input({"solve", "-"}, "fv n=1 i=0 pv=1e309\nfv n=1 i=0 pv=1e-400\n");
    EXPECT_EQ(out.err, "vornek: line 1: pv: '1e309' is beyond the range of numbers\n"
                       "vornek: line 2: pv: '1e-400' is beyond the range of numbers\n");
}

TEST(Batch, NothingMayFollowTheDash) {
    CliOutcome r = run_with_input({"solve", "-", "n=5"}, "pmt i=12 pv=-10000\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vornek: -: the solves come from standard input; nothing may follow it\n");
}

} // namespace
