// The command line in this process: solved registers against closed formulas
// and hand-worked figures, bad arguments and unsolvable inputs to their message
// and exit status, CSV read back by an independent reader and added up, the
// printer codes around the printed pages, and schedules that touch neither the
// keyboard, the bell nor the screen.
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "calc/state.h"
#include "cli_runs.h"
#include "kit/headless.h"
#include "reports/reports.h"

using namespace cli_runs;

namespace {

// The sum over k = from..to of g^(n - k).
double powers(double g, int n, int from, int to) {
    double sum = 0;
    for (int k = from; k <= to; k++) sum += std::pow(g, n - k);
    return sum;
}

struct SolveCase {
    std::vector<std::string> args;
    double expected;
    double tolerance; // absolute
};

// Expected values from the annuity formulas, hand-worked balances and the figures
// of the lessons and worked examples (rates of return shown to six decimals).
const std::vector<SolveCase> solve_cases = {
    // Lesson 3: the payment of 10000 over 5 years at 12 %.
    {{"pmt", "n=5", "i=12", "pv=-10000"}, 10000 * 0.12 / (1 - std::pow(1.12, -5)), 1e-9},
    // The loan that payment pays off, read the other way round.
    {{"pv", "n=5", "i=12", "pmt=2774.097319"},
     -2774.097319 * (1 - std::pow(1.12, -5)) / 0.12,
     1e-9},
    {{"i", "n=5", "pv=-10000", "pmt=2774.0973194104886"}, 12, 1e-9},
    // 84 months at 1 % on 50000: the payment rounded to five decimals still takes 84.
    {{"n", "i=1", "pv=-50000", "pmt=882.63664"}, 84, 0},
    // What is left of 1000 at 5 % after ten payments of 100.
    {{"fv", "n=10", "i=5", "pv=-1000", "pmt=100"},
     1000 * std::pow(1.05, 10) - 100 * (std::pow(1.05, 10) - 1) / 0.05,
     1e-9},
    // Two payments in advance, none in the last two periods.
    {{"pmt", "n=12", "i=1", "pv=-1000", "adv=2"},
     1000 * std::pow(1.01, 12) / (2 * std::pow(1.01, 12) + powers(1.01, 12, 1, 10)),
     1e-9},
    // Lesson 4: skipped, half and 3000 payments, the rest full.
    {{"pmt", "n=10", "i=12", "pv=-10000", "pmt-mode=part-skip", "fac=0,0,0.5,3000,1*7"},
     (10000 * std::pow(1.12, 10) - 3000 * std::pow(1.12, 7)) /
         (0.5 * std::pow(1.12, 8) + powers(1.12, 10, 4, 10)),
     1e-9},
    // With cash flows added: -300 + 3 (pmt + 50) = 0 at no interest.
    {{"pmt", "n=3", "i=0", "pv=-300", "pmt-mode=with-cfs", "fac=0,1*3", "cf=0,50*3"}, 50, 1e-9},
    // The worked example of the yield schedule, and lesson 5's investment.
    {{"irr", "cf=-1000,250,350,450,150"}, 7.955304, 5e-7},
    {{"irr", "cf=-10000,1000,2000*3,5000"}, 5.167683, 5e-7},
};

TEST(CliSolve, MatchesIndependentFigures) {
    for (const SolveCase &c : solve_cases) {
        std::string what = c.args[0] + " " + c.args[1];
        CliOutcome r = cli_call(std::vector<std::string>{"solve"} + c.args);
        EXPECT_EQ(r.status, cli_status_ok) << what << ": " << r.err;
        EXPECT_EQ(r.err, "") << what;
        ASSERT_EQ(r.out.back(), '\n') << what;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << what << ": one line";
        char *end = nullptr;
        double value = strtod(r.out.c_str(), &end);
        EXPECT_EQ(*end, '\n') << what << ": " << r.out;
        EXPECT_NEAR(value, c.expected, c.tolerance) << what << ": " << r.out;
    }
}

// Full precision: the payment of lesson 3 as printed carries its 17 digits, so it
// gives the same payment back when fed to the other registers.
TEST(CliSolve, PrintsEveryDigit) {
    CliOutcome pmt = cli_call({"solve", "pmt", "n=5", "i=12", "pv=-10000"});
    EXPECT_TRUE(std::regex_match(pmt.out, std::regex(R"(2774\.0973194\d{3,}\n)"))) << pmt.out;
    std::string value = pmt.out.substr(0, pmt.out.size() - 1);
    CliOutcome pv = cli_call({"solve", "pv", "n=5", "i=12", "pmt=" + value});
    EXPECT_NEAR(strtod(pv.out.c_str(), nullptr), -10000, 1e-9) << pv.out;
}

struct RefusalCase {
    std::vector<std::string> args;
    int status;
    const char *message;
};

// Each bad argument or input without a solution, and the one line it gives.
const std::vector<RefusalCase> refusal_cases = {
    {{"solve"}, 2, "vornek: solve: missing REGISTER: n, i, pv, pmt, fv or irr"},
    {{"solve", "rr"}, 2, "vornek: rr: not a register solve computes: n, i, pv, pmt, fv or irr"},
    {{"schedule"}, 2, "vornek: schedule: missing the schedule: payment, partial or irr"},
    {{"schedule", "loan"}, 2, "vornek: loan: not a schedule: payment, partial or irr"},
    {{"solve", "pmt", "rate=5"},
     2,
     "vornek: rate: unknown name; 'vornek solve --help' lists the names"},
    {{"solve", "pmt", "n"}, 2, "vornek: n: expected NAME=VALUE"},
    {{"solve", "pmt", "n=abc"}, 2, "vornek: n: 'abc' is not a number"},
    {{"solve", "pmt", "n=5x"}, 2, "vornek: n: '5x' is not a number"},
    {{"solve", "pmt", "n="}, 2, "vornek: n: '' is not a number"},
    {{"solve", "pmt", "n=1,000"}, 2, "vornek: n: '1,000' is not a number"},
    {{"solve", "pmt", "i=inf"}, 2, "vornek: i: 'inf' is not finite"},
    {{"solve", "pmt", "i=nan"}, 2, "vornek: i: 'nan' is not finite"},
    {{"solve", "pmt", "pv=1e999"}, 2, "vornek: pv: '1e999' is beyond the range of numbers"},
    {{"solve", "pmt", "n=5", "n=6"}, 2, "vornek: n: given twice"},
    {{"solve", "irr", "cf=1*482"}, 2, "vornek: cf: '1*482' needs a count of copies from 1 to 481"},
    {{"solve", "irr", "cf=1*0"}, 2, "vornek: cf: '1*0' needs a count of copies from 1 to 481"},
    {{"solve", "irr", "cf=-1,0*480,1"}, 2, "vornek: cf: more than 481 entries"},
    {{"solve", "pmt", "fac=1*481,2"}, 2, "vornek: fac: more than 481 entries"},
    {{"solve", "irr", "cf=-1,,2"}, 2, "vornek: cf: '' is not a number"},
    {{"solve", "pmt", "adv=6"}, 2, "vornek: adv: Advance payments must be whole 0 to 5"},
    {{"solve", "pmt", "adv=1.5"}, 2, "vornek: adv: Advance payments must be whole 0 to 5"},
    {{"solve", "pmt", "pmt-mode=odd"},
     2,
     "vornek: pmt-mode: 'odd' is not one of even, part-skip, with-cfs"},
    {{"schedule", "payment", "amort=linear"},
     2,
     "vornek: amort: 'linear' is not one of actuarial, straight-line, rule-of-78, accrued"},
    {{"schedule", "payment", "subtotals=3"}, 2, "vornek: subtotals: '3' is not BEG,FREQ"},
    {{"schedule", "payment", "subtotals=0,-1"},
     2,
     "vornek: subtotals: Subtotal frequency must be 0 to 32767"},
    {{"schedule", "payment", "subtotals=40000,1"},
     2,
     "vornek: subtotals: Subtotal start must be 0 to 32767"},
    {{"schedule", "payment", "for=Twenty-five characters..."},
     2,
     "vornek: for: longer than 24 characters"},
    {{"schedule", "payment", "by=tab\there"}, 2, "vornek: by: holds a control character"},
    // The editor and the state file refuse bytes past ASCII: so does the command line.
    {{"schedule", "payment", "for=Caf\xc3\xa9"},
     2,
     "vornek: for: holds a byte that is not printable ASCII"},
    {{"schedule", "payment", "ref=\xff"},
     2,
     "vornek: ref: holds a byte that is not printable ASCII"},
    {{"schedule", "payment", "codes=27"}, 2, "vornek: codes: '27' is not CONDENSED,NORMAL"},
    {{"schedule", "payment", "codes=256,18"},
     2,
     "vornek: codes: '256' is not a byte value 0 to 255"},
    {{"schedule", "payment", "codes=27:x,18"},
     2,
     "vornek: codes: 'x' is not a byte value 0 to 255"},
    {{"schedule", "payment", "codes=100:100:100:100:100:100:100,18"},
     2,
     "vornek: codes: a code longer than 24 characters"},
    {{"schedule", "payment", "--csv", "--printed"},
     2,
     "vornek: --printed: --printed and --csv exclude each other"},
    {{"solve", "pmt", "--csv"},
     2,
     "vornek: --csv: unknown option; 'vornek solve --help' lists the options"},
    {{"schedule", "payment", "pmt-mode=part-skip"},
     2,
     "vornek: pmt-mode: the payment schedule is of even payments; 'schedule partial' takes "
     "part-skip and with-cfs"},
    {{"schedule", "partial", "pmt-mode=even"},
     2,
     "vornek: pmt-mode: the partial schedule takes part-skip or with-cfs"},
    // No solution, and schedules the generators refuse.
    {{"solve", "pmt", "n=0", "i=12", "pv=-10000"},
     1,
     "vornek: pmt: Cannot compute pmt: n must be positive"},
    {{"solve", "irr", "cf=100,200"}, 1, "vornek: irr: No IRR exists: flows all one sign"},
    {{"schedule", "irr", "cf=-100"}, 1, "vornek: i: No IRR exists: only one cash flow"},
    {{"schedule", "payment", "i=12", "pv=-10000"},
     1,
     "vornek: pmt: Cannot compute pmt: n must be positive"},
    {{"schedule", "partial", "n=481", "pmt=1"},
     1,
     "vornek: n: Partial/skip needs n of 480 or less"},
    // 32748 periods and 20 more lines pass the 32767 a report holds.
    {{"schedule", "payment", "n=32748", "i=1", "pv=-1", "pmt=0"},
     1,
     "vornek: n: Schedule too long: over 32767 lines"},
    {{"schedule", "payment", "--printed", "n=32748", "i=1", "pv=-1", "pmt=0"},
     1,
     "vornek: n: Schedule too long: over 32767 lines"},
};

TEST(CliRefusals, OneLineAndTheStatus) {
    for (const RefusalCase &c : refusal_cases) {
        std::string what;
        for (const std::string &a : c.args) what += a + " ";
        CliOutcome r = cli_call(c.args);
        EXPECT_EQ(r.status, c.status) << what;
        EXPECT_EQ(r.err, std::string(c.message) + "\n") << what;
        EXPECT_EQ(r.out, "") << what;
    }
}

// A schedule in batch: a waiting ESC stays unread and the schedule is whole, no
// bell, no screen brought up to date, no window drawn; a refusal opens no error
// box; the reports are back on the full-screen face afterwards.
TEST(CliBatch, TouchesNoTerminal) {
    hl_reset({kc_esc});
    HlScreen before = hl_capture();
    CliOutcome r = cli_call({"schedule", "payment", "n=24", "i=1", "pv=-1000"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(r.out).size(), 13u + 25 + 3)
        << r.out; // header, periods 0..24, rules, totals
    CliOutcome refused = cli_call({"schedule", "partial", "n=500", "pmt=1"});
    EXPECT_EQ(refused.status, 1);
    CliOutcome printed = cli_call({"schedule", "irr", "--printed", "cf=-10,11"});
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(hl_next, 0u);
    EXPECT_EQ(hl_beeps, 0);
    EXPECT_EQ(hl_presents, 0);
    EXPECT_TRUE(hl_flushes.empty());
    HlScreen after = hl_capture();
    for (int row = 0; row < screen_rows; row++) EXPECT_EQ(hl_row(after, row), hl_row(before, row));
    EXPECT_EQ(rpt_batch, batch_off);
    EXPECT_EQ(report_buffer.lines, nullptr);
}

// The printer codes go around the pages: condensed first, normal last, as bytes.
TEST(CliPrinted, CodesAroundThePages) {
    const std::vector<std::string> loan = {"schedule", "payment", "--printed",
                                           "n=5",      "i=12",    "pv=-10000"};
    CliOutcome plain = cli_call(loan);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(lines_of(plain.out).size(), 66u);
    std::vector<std::string> with_codes = loan;
    with_codes.push_back("codes=27:15,18");
    CliOutcome coded = cli_call(with_codes);
    ASSERT_EQ(coded.status, 0) << coded.err;
    EXPECT_EQ(coded.out, "\x1b\x0f" + plain.out + "\x12");
    with_codes.back() = "codes=,0:255";
    coded = cli_call(with_codes);
    EXPECT_EQ(coded.out, plain.out + std::string("\0\xff", 2));
}

// Amounts in cents from a field of two decimals, or a failure.
::testing::AssertionResult cents_of(const std::string &field, long long *cents) {
    static const std::regex amount(R"(-?\d+\.\d\d)");
    if (!std::regex_match(field, amount))
        return ::testing::AssertionFailure() << "'" << field << "' is not an amount of cents";
    long long whole = std::stoll(field.substr(0, field.size() - 3));
    long long part = std::stoll(field.substr(field.size() - 2));
    *cents = field[0] == '-' ? whole * 100 - part : whole * 100 + part;
    return ::testing::AssertionSuccess();
}

struct CsvCase {
    std::vector<std::string> args;
    std::vector<std::string> header;
    size_t rows;      // period rows, the opening and balloon rows among them
    size_t subtotals; // subtotal blocks
};

const std::vector<std::string> loan_header = {"period",    "payment", "interest",
                                              "principal", "balance", "kind"};

// Counts by hand from the placement rules: blocks of 6 from period 5 with a
// balloon (after 5, 11, 17, 23 and 29, and the balloon's own); the accrued
// schedule's blocks of 4 after the loan row and periods 4, 8, 12; lesson 4's blocks
// after the loan row and periods 4, 8 and the final one; lesson 5's after rows 0,
// 2, 4 and a final one with row 5. Period numbers of five digits widen a row
// past the width the report view gives it.
const std::vector<CsvCase> csv_cases = {
    {{"payment", "n=30", "i=1.5", "pv=-20000", "fv=5000", "subtotals=5,6"}, loan_header, 32, 6},
    {{"payment", "n=12", "i=2", "pv=-10000", "pmt=150", "amort=accrued", "subtotals=0,4"},
     {"period", "payment", "interest", "principal", "balance", "accrued_interest", "kind"},
     13,
     4},
    {{"partial", "n=10", "i=12", "pv=-10000", "fac=0,0,0.5,3000,1*7", "subtotals=0,4"},
     {"period", "factor", "payment", "interest", "principal", "balance", "kind"},
     11,
     4},
    {{"irr", "cf=-10000,1000,2000*3,5000", "subtotals=0,2"},
     {"period", "cash_flow", "interest", "principal", "balance", "kind"},
     6,
     4},
    {{"payment", "n=10000", "i=0.1", "pv=-100000", "amort=rule-of-78"}, loan_header, 10001, 0},
};

// Every subtotal block adds up the rows since the one before, the totals add up
// every row, and both carry the last row's balance (and accrued interest).
TEST(CliCsv, ColumnsAddUpToTheTotals) {
    for (const CsvCase &c : csv_cases) {
        std::string what = c.args[0] + " " + c.args[1];
        CliOutcome r = cli_call(std::vector<std::string>{"schedule", "--csv"} + c.args);
        ASSERT_EQ(r.status, 0) << what << ": " << r.err;
        bool ran = false;
        std::vector<std::vector<std::string>> records = read_csv(r.out, &ran);
        if (!ran) GTEST_SKIP() << "no /usr/bin/python3 to read the CSV";
        ASSERT_GE(records.size(), 2u) << what;
        EXPECT_EQ(records[0], c.header) << what;
        size_t width = c.header.size(), first = c.header[1] == "factor" ? 2 : 1;
        size_t kind = width - 1, summed = first + 3; // payment, interest, principal
        std::vector<long long> total(width, 0), block(width, 0), last(width, 0);
        size_t rows = 0, subtotals = 0, totals = 0;
        for (size_t k = 1; k < records.size(); k++) {
            const std::vector<std::string> &rec = records[k];
            ASSERT_EQ(rec.size(), width) << what << " record " << k;
            std::vector<long long> cents(width, 0);
            for (size_t f = first; f < kind; f++) ASSERT_TRUE(cents_of(rec[f], &cents[f])) << what;
            if (rec[kind] == "row") {
                EXPECT_TRUE(!rec[0].empty() &&
                            rec[0].find_first_not_of("0123456789") == std::string::npos)
                    << what << rec[0];
                rows++;
                for (size_t f = first; f < summed; f++) total[f] += cents[f], block[f] += cents[f];
                last = cents;
                continue;
            }
            EXPECT_EQ(rec[0], "") << what;
            if (first == 2) {
                EXPECT_EQ(rec[1], "") << what;
            }
            for (size_t f = summed; f < kind; f++) EXPECT_EQ(cents[f], last[f]) << what << k;
            if (rec[kind] == "subtotal") {
                subtotals++;
                for (size_t f = first; f < summed; f++) EXPECT_EQ(cents[f], block[f]) << what << k;
                block.assign(width, 0);
            } else {
                ASSERT_EQ(rec[kind], "total") << what;
                EXPECT_EQ(k, records.size() - 1) << what << ": the totals come last";
                totals++;
                for (size_t f = first; f < summed; f++) EXPECT_EQ(cents[f], total[f]) << what;
            }
        }
        EXPECT_EQ(rows, c.rows) << what;
        EXPECT_EQ(subtotals, c.subtotals) << what;
        EXPECT_EQ(totals, 1u) << what;
    }
}

// A field is quoted only when it holds a comma, a quote or a line break, and a
// quote inside is doubled.
TEST(CliCsv, FieldsQuotedAsTheRfcSays) {
    const std::pair<const char *, const char *> fields[] = {
        {"-10000.00", "-10000.00"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"so\"", "\"say \"\"so\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
    };
    for (const auto &[text, quoted] : fields) {
        char *data = nullptr;
        size_t size = 0;
        FILE *out = open_memstream(&data, &size);
        cli_csv_field(out, text);
        fclose(out);
        EXPECT_EQ(std::string(data, size), quoted) << text;
        free(data);
    }
}

} // namespace
