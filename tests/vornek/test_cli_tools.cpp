// The dates, bond, depreciation and conversion words of "vornek solve" and the
// "vornek stats" command: answers worked by hand (the dates from Python's
// calendar), their printing (day counts whole, a date with its weekday, two
// numbers for depreciation), the refusals with status 1, bad arguments with
// status 2, the same words through "solve -", and stats over standard input of
// the real program.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli_runs.h"

using namespace cli_runs;

namespace {

// Args are the words after "solve", and out is the complete standard output with its newline, so a
// stray blank or an extra digit fails the case.
struct Exact {
    std::vector<std::string> args;
    std::string out;
};

// These answers are compared as text because they come out in a fixed shortest form: 2250 has no
// decimals, while 409.09090909090907 carries the digits a double needs.
TEST(CliTools, ExactAnswers) {
    // The -74 days are 15 in March, 28 in February and 31 in January, landing on the last day of
    // 2026. On 30/360 the 31 December end counts as day 30, since the start is also a 30th: 11
    // months x 30 = 330. In the last soyd year the share is 1/55 of 22500, or 409.09, and the book
    // value ends on the salvage. Without factor= the db rate is 200 % over 10 years, so 2400 x 0.2
    // = 480.
    const Exact cases[] = {
        {{"date", "from=2027-03-15", "days=120"}, "2027-07-13 Tuesday\n"},
        {{"date", "from=2027-03-15", "days=-74"}, "2026-12-31 Thursday\n"},
        {{"days", "from=2027-03-15", "to=2027-07-13"}, "120\n"},
        {{"days", "from=2027-07-13", "to=2027-03-15"}, "-120\n"},
        {{"days", "from=2011-01-30", "to=2011-12-31", "basis=30/360"}, "330\n"},
        {{"days", "from=1583-01-01", "to=9999-12-31"}, "3074245\n"},
        // SLN(30000, 7500, 10); DDB(2400, 300, 10, 2, 1.5): 360, then 2040 x 0.15.
        {{"sl", "cost=30000", "salvage=7500", "life=10", "year=1"}, "2250 27750\n"},
        {{"db", "cost=2400", "salvage=300", "life=10", "year=2", "factor=150"}, "306 1734\n"},
        {{"db", "cost=2400", "salvage=300", "life=10", "year=1"}, "480 1920\n"},
        {{"soyd", "cost=30000", "salvage=7500", "life=10", "year=10"}, "409.09090909090907 7500\n"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after one fails; the first argument
    // names the failing word.
    for (const Exact &c : cases) {
        CliOutcome r = cli_call(std::vector<std::string>{"solve"} + c.args);
        EXPECT_EQ(r.status, 0) << c.args[0] << " " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, "");
    }
}

// Tolerance is absolute, in the unit of the answer, and matches how exactly the expected value is
// known: 5e-9 for a price given to eight decimals, 1e-12 where a formula gives it.
struct Near {
    std::vector<std::string> args;
    double value, tolerance;
};

TEST(CliTools, NumbersWorkedByHand) {
    // On 30/360 this date lies 90 of 180 days into the coupon period from 15 November to 15 May,
    // which is where the half period comes from.
    const std::string bond = "settle=2008-02-15";
    // In the annual case the holder gets 105 + 8 = 113, discounted with simple interest over the
    // 184 days left; the 181 days already accrued are then taken off, and 184 + 181 = 365. 5.25 %
    // over 4 periods is 1.3125 % each, hence 1.013125 to the fourth. The last case inverts 1.01 to
    // the twelfth, so 12 must come back.
    const Near cases[] = {
        // 20 coupons of 2.875 at 3.25 % a half-year, the first half a period away.
        {{"price", bond, "maturity=2017-11-15", "coupon=5.75", "yield=6.5", "basis=30/360"},
         94.63436162,
         5e-9},
        {{"ytm", bond, "maturity=2016-11-15", "coupon=5.75", "price=95.04287", "basis=30/360"},
         6.5,
         5e-5},
        // 60 of 180 days of a 5 % half-year coupon.
        {{"accrued", "settle=2008-05-01", "maturity=2010-09-01", "coupon=10", "basis=30/360"},
         5.0 / 3,
         1e-12},
        // Annual coupons, redemption 105: one coupon left, 184 of 365 days to it.
        {{"price", "settle=2027-05-15", "maturity=2027-11-15", "coupon=8", "yield=6", "freq=1",
          "redemption=105"},
         113 / (1 + 184.0 / 365 * 0.06) - 8.0 * 181 / 365,
         1e-10},
        {{"effective", "nominal=5.25", "periods=4"}, 100 * (std::pow(1.013125, 4) - 1), 1e-12},
        {{"effective", "nominal=5", "periods=continuous"}, 100 * std::expm1(0.05), 1e-12},
        {{"nominal", "effective=12.682503013196972", "periods=12"}, 12, 1e-12},
    };
    for (const Near &c : cases) {
        CliOutcome r = cli_call(std::vector<std::string>{"solve"} + c.args);
        // A failed run must stop here: strtod turns empty output into 0, and the comparison below
        // would then report a wrong number instead of the refusal.
        ASSERT_EQ(r.status, 0) << c.args[0] << " " << r.err;
        EXPECT_NEAR(std::strtod(r.out.c_str(), nullptr), c.value, c.tolerance) << c.args[0];
    }
}

// The message is compared whole, so a change of wording in the program has to be made here as
// well.
struct Refusal {
    std::vector<std::string> args;
    int status;
    std::string err;
};

TEST(CliTools, RefusalsSayWhy) {
    // Status 2 goes with an argument that is wrong by itself, missing or unknown; status 1 with
    // values that are each well formed but give no answer together, such as year 6 of a life of 5.
    // In the ytm case one half-year coupon is left, so 102.5 is still to come against a price of
    // 1000.
    const Refusal cases[] = {
        {{"date", "from=2027-02-29", "days=1"},
         2,
         "vornek: from: '2027-02-29': day past month's end\n"},
        {{"days", "from=2027-13-01", "to=2027-01-01"},
         2,
         "vornek: from: '2027-13-01': month not 1 to 12\n"},
        {{"days", "from=2027-01-01", "to=27-1-1"},
         2,
         "vornek: to: '27-1-1': not a date YYYY-MM-DD\n"},
        {{"days", "from=2027-01-01"}, 2, "vornek: days: missing to=\n"},
        {{"days", "from=2027-01-01", "to=2027-01-02", "basis=365"},
         2,
         "vornek: basis: '365' is not actual or 30/360\n"},
        {{"date", "from=2027-01-01", "days=1.5"}, 2, "vornek: days: '1.5' is not a whole number\n"},
        {{"date", "from=2027-01-01", "days=1", "coupon=3"},
         2,
         "vornek: date: 'coupon' is no name of date; 'vornek solve --help' lists them\n"},
        {{"date", "from=9999-12-31", "days=1"},
         1,
         "vornek: date: no answer: date past 1583 to 9999\n"},
        {{"price", "settle=2030-01-01", "maturity=2029-01-01", "coupon=5", "yield=5"},
         1,
         "vornek: price: no answer: settle not before mat.\n"},
        {{"price", "settle=2020-01-01", "maturity=2029-01-01", "coupon=5", "yield=5", "freq=3"},
         2,
         "vornek: freq: '3' is not 1, 2 or 4\n"},
        {{"ytm", "settle=2030-08-15", "maturity=2030-11-15", "coupon=5", "price=1000"},
         1,
         "vornek: ytm: no answer: no yield gives price\n"},
        {{"sl", "cost=100", "salvage=10", "life=5", "year=6"},
         1,
         "vornek: sl: no answer: year not 1 to life\n"},
        {{"effective", "nominal=5", "periods=0"},
         2,
         "vornek: periods: '0': periods are 1 or more, or continuous\n"},
    };
    for (const Refusal &c : cases) {
        CliOutcome r = cli_call(std::vector<std::string>{"solve"} + c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        // A refusal leaves standard output empty, so a script reading it cannot take a message for
        // an answer.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(CliTools, HelpListsTheTools) {
    CliOutcome r = cli_call({"solve", "--help"});
    EXPECT_EQ(r.status, 0);
    // The two leading blanks tie a word to its own indented help line, not to a mention in running
    // text. Just the start of each line is checked, so the options after it may change freely.
    for (const char *word : {"  days from=D to=D", "  date from=D days=N", "  price settle=D",
                             "  ytm settle=D", "  accrued settle=D", "  sl|soyd|db cost=C",
                             "  effective nominal=R", "  nominal effective=E", "'vornek stats'"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST(CliTools, BatchLinesTakeTheToolsToo) {
    // The bad line stands between two good ones to show that the batch goes on after a refusal.
    std::string input = "date from=2027-03-15 days=120\n"
                        "days from=2027-02-29 to=2027-03-01\n"
                        "sl cost=30000 salvage=7500 life=10 year=1\n";
    CliOutcome r = run_vornek({"solve", "-"}, "", &input);
    EXPECT_EQ(r.status, 2);
    // The refused second line leaves an empty line in the output, so answer k still belongs to
    // input line k. The run as a whole nevertheless ends with status 2.
    EXPECT_EQ(r.out, "2027-07-13 Tuesday\n\n2250 27750\n");
    EXPECT_EQ(r.err, "vornek: line 2: from: '2027-02-29': day past month's end\n");
}

TEST(CliTools, StatsOfStandardInput) {
    // x 1..5, y 2 4 5 4 5: Sxx = 10, Syy = 6, Sxy = 6, sum xy / sum y = 66 / 20.
    std::string pairs = "1,2\n2, 4\n 3 ,5\n4,4\n\n5,5\n";
    // The data mix blanks around the numbers and an empty line between pairs; n=5 below shows that
    // the blanks are accepted and the empty line is not counted.
    CliOutcome r = run_vornek({"stats"}, "", &pairs);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    // ASSERT guards the indexing below: n, mean_x and the seven named results make nine lines, the
    // last read as lines[8].
    ASSERT_EQ(lines.size(), 9u) << r.out;
    EXPECT_EQ(lines[0], "n=5");
    EXPECT_EQ(lines[1], "mean_x=3");
    const char *names[] = {
        "s_x=", "mean_y=", "s_y=", "r=", "slope=", "intercept=", "weighted_mean="};
    // The deviations divide by n - 1: 10 / 4 = 2.5 and 6 / 4 = 1.5. The slope is 6 / 10, the
    // intercept 4 - 0.6 x 3 = 2.2, and the weighted mean takes x weighted by y, 66 / 20 = 3.3.
    double values[] = {std::sqrt(2.5), 4, std::sqrt(1.5), 6 / std::sqrt(60.0), 0.6, 2.2, 3.3};
    for (int k = 0; k < 7; k++) {
        // rfind from position 0 is a prefix test. It has to hold before the next line skips the
        // name's length to reach the number.
        ASSERT_EQ(lines[2 + k].rfind(names[k], 0), 0u) << lines[2 + k];
        EXPECT_NEAR(std::strtod(lines[2 + k].c_str() + strlen(names[k]), nullptr), values[k],
                    1e-14);
    }
    // Single values: only the x results; one value has no deviation (status 1).
    std::string single = "1e9\n";
    r = run_vornek({"stats"}, "", &single);
    // Status 1 here does not mean empty output: the count and the mean are still written, and the
    // message names the first result that cannot be had.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "n=1\nmean_x=1e+09\n"); // the shortest text, as solve prints
    EXPECT_EQ(r.err, "vornek: stats: no s_x: needs two values\n");
    // One line without a y is enough to drop the y results for the whole input, although 6,1 has
    // one. The x values 4 and 6 still count: mean 5, deviation the square root of 2.
    std::string mixed = "4\n6,1\n";
    r = run_vornek({"stats"}, "", &mixed);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "n=2\nmean_x=5\ns_x=1.4142135623730951\n");
    r = run_vornek({"stats", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: vornek stats < DATA\n", 0), 0u);
    r = run_vornek({"stats", "data.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "vornek: data.txt: stats takes no arguments; the data come from standard input\n");
    // Two good lines come before the bad one, yet nothing is printed: a malformed line spoils the
    // whole input, unlike "solve -", where it costs just its own answer.
    std::string bad = "1\n2\n3,x\n";
    r = run_vornek({"stats"}, "", &bad);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vornek: stats: line 3: not x or x,y\n");
}

} // namespace
