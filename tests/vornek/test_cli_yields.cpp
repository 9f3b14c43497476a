// The yield tools on the command line: each tool solved against figures worked
// by hand, every rate of return one a line, the refusals as one line on
// standard error with status 1, bad arguments with status 2, and the real
// program run without a terminal.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli_runs.h"

using namespace cli_runs;

namespace {

const std::string lesson = "cf=-10000,1000,2000,2000,2000,5000";

struct YieldSolve {
    std::vector<std::string> args;
    double expected;
    double tolerance;
};

// The lesson's IRR is the root of -10000 + 1000 v + 2000 (v^2 + v^3 + v^4) + 5000 v^5;
// at rr = 6 % its returns grow to 13011.70896, (1.301170896)^(1/5) - 1 = 5.40637 %.
// -100, 230, -132: -132 covered at 5 % from period 1 leaves 230 - 132 / 1.05.
const std::vector<YieldSolve> yield_solves = {
    {{"misf", lesson, "sfr=3"}, 5.1676826465873, 1e-9},
    {{"sf", lesson, "sfr=3"}, 5.1676826465873, 1e-9},
    {{"sfr", lesson, "sfr=3", "rr=6"}, 5.4063726286896, 1e-9},
    {{"re", lesson, "rr=6"}, 5.4063726286896, 1e-9},
    {{"orlb", lesson, "rr=6", "lbr=12"}, 5.4063726286896, 1e-9},
    {{"npv", lesson, "i=10"}, -2359 / 1.61051, 1e-9},
    {{"nfv", lesson, "i=10"}, -2359, 1e-9},
    {{"pb", lesson}, 4.6, 1e-12},
    // At 100 %: -100, 50, 100; half of period 2's 100 is needed.
    {{"mpb", "cf=-100,100,400", "i=100"}, 1.5, 1e-12},
    {{"misf", "cf=-100,230,-132", "sfr=5"}, 130 - 132 / 1.05, 1e-9},
    {{"sf", "cf=-100,230,-132", "sfr=5"}, 130 - 132 / 1.05, 1e-9},
    // 230 at 10 % is 253 in period 2, less 132: 121 = 100 * 1.1^2.
    {{"re", "cf=-100,230,-132", "rr=10"}, 10, 1e-9},
    {{"orlb", "cf=-100,230,-132", "rr=10", "lbr=30"}, 10, 1e-9},
};

TEST(CliYields, SolvesEachTool) {
    for (const YieldSolve &c : yield_solves) {
        std::vector<std::string> args = std::vector<std::string>{"solve"} + c.args;
        SCOPED_TRACE(args[1] + " " + args[2]);
        CliOutcome r = cli_call(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        ASSERT_EQ(lines_of(r.out).size(), 1u);
        EXPECT_NEAR(strtod(r.out.c_str(), nullptr), c.expected, c.tolerance);
    }
}

// -100 (1+r)^2 + 230 (1+r) - 132 = 0 at 10 % and 20 %, printed ascending.
TEST(CliYields, EveryIrr) {
    CliOutcome r = cli_call({"solve", "irr", "--all", "cf=-100,230,-132"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(strtod(lines[0].c_str(), nullptr), 10, 1e-9);
    EXPECT_NEAR(strtod(lines[1].c_str(), nullptr), 20, 1e-9);
    // One rate: one line.
    r = cli_call({"solve", "irr", "cf=-100,110", "--all"});
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(lines_of(r.out).size(), 1u);
    EXPECT_NEAR(strtod(r.out.c_str(), nullptr), 10, 1e-9);
}

struct YieldFailure {
    std::vector<std::string> args;
    int status;
    const char *err;
};

const std::vector<YieldFailure> yield_failures = {
    {{"pb", "cf=100,50"}, 1, "vornek: pb: Cannot compute PB: cf[0] must be < 0\n"},
    {{"mpb", lesson, "i=10"}, 1, "vornek: mpb: Cannot compute MPB: never paid back\n"},
    {{"orlb", "cf=-100,10,-50"}, 1, "vornek: orlb: Cannot compute ORLB: final balance <= 0\n"},
    {{"re", "cf=100,-300,250", "rr=5"}, 1, "vornek: re: Cannot compute RE: not one sign change\n"},
    {{"npv", lesson, "i=-100"}, 1, "vornek: npv: Cannot compute NPV: i must exceed -100\n"},
    {{"irr", "--all", "cf=100,50"}, 1, "vornek: irr: No IRR exists: flows all one sign\n"},
    {{"npv", "--all", lesson}, 2, "vornek: --all: only 'solve irr' takes --all\n"},
    {{"sfr", lesson, "rr=six"}, 2, "vornek: rr: 'six' is not a number\n"},
    {{"misf", lesson, "sfr=1", "sfr=2"}, 2, "vornek: sfr: given twice\n"},
};

TEST(CliYields, Failures) {
    for (const YieldFailure &c : yield_failures) {
        std::vector<std::string> args = std::vector<std::string>{"solve"} + c.args;
        SCOPED_TRACE(args[1] + " " + args[2]);
        CliOutcome r = cli_call(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(CliYields, HelpListsTheTools) {
    CliOutcome r = cli_call({"solve", "--help"});
    EXPECT_EQ(r.status, 0);
    for (const char *word : {"npv", "nfv", " pb ", "mpb", "misf", " sf ", "sfr", " re ", "orlb",
                             "--all", "rr= sfr= lbr="})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    for (const std::string &line : lines_of(r.out)) EXPECT_LE(line.size(), 80u) << line;
}

// The real program, with no terminal: the answer on standard output, or the
// refusal on standard error and status 1.
TEST(CliYields, RealProgram) {
    CliOutcome r = run_vornek({"solve", "orlb", lesson, "rr=6"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NEAR(strtod(r.out.c_str(), nullptr), 5.4063726286896, 1e-9);
    r = run_vornek({"solve", "misf", "cf=100,-50"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vornek: misf: Cannot compute MISF: cf[0] must be < 0\n");
}

} // namespace
