// The command line's payment schedules as a lender's statement gives them: the
// rows against a schedule in whole cents written here (interest rounded to the
// cent on the balance, the last payment what remains with its interest), the
// advance row as the shown payment times the count, and the refusal of amounts
// the report cannot hold, in the real program's lines, pages and CSV.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli_runs.h"

using namespace cli_runs;

namespace {

// One row of the model: payment, interest, principal and balance in cents.
struct CentRow {
    long long p, i, r, b;
};

// The level payment in cents: the closed form in long double, rounded to the
// cent; adv payments at period 0 and the rest at the ends of periods 1 .. n - adv.
long long level_cents(int n, long double r, long long pv, long long fv, int adv) {
    long double annuity = (1 - powl(1 + r, -(n - adv))) / r;
    return llroundl((-pv - fv * powl(1 + r, -n)) / (adv + annuity));
}

// The interest on b cents at rate_ppm millionths a period, exactly, rounded to
// the cent; an exact half cent either way, as *either says (the program rounds
// its double, which may lie on either side of the half).
long long interest_cents(long long b, long long rate_ppm, int *either) {
    long long whole = -b * rate_ppm; // in millionths of a cent
    long long q = whole / 1000000, rest = whole % 1000000;
    *either = rest == 500000 || rest == -500000;
    if (2 * rest >= 1000000) q++;
    if (2 * rest <= -1000000) q--;
    return q;
}

// The schedule a lender gives, in whole cents, beside the program's rows
// (payment, interest, principal, balance in cents): the level payment; adv of
// them at period 0 and none in the last adv periods; interest on the balance;
// the last payment (the balloon's when there is one) leaves nothing owing. At an
// exact half cent the model takes the program's rounding when it is one of the
// two.
std::vector<CentRow> cent_schedule(int n, long long rate_ppm, long long pv, long long fv, int adv,
                                   const std::vector<CentRow> &program) {
    long long level = level_cents(n, rate_ppm / 1e6L, pv, fv, adv);
    std::vector<CentRow> rows = {{0, 0, 0, pv}};
    long long b = pv;
    if (adv > 0) {
        long long p = level * adv;
        if (fv == 0 && n - adv < 1) p = -b;
        b += p;
        rows.push_back({p, 0, p, b});
    }
    for (int k = 1; k <= n; k++) {
        int either = 0;
        long long interest = interest_cents(b, rate_ppm, &either);
        size_t at = rows.size();
        if (either && at < program.size() && std::llabs(program[at].i - interest) == 1 &&
            program[at].i == interest - (interest > 0 ? 1 : -1))
            interest = program[at].i;
        long long p = k > n - adv ? 0 : level;
        if (fv == 0 && k == n - adv) p = -b + interest;
        b += p - interest;
        rows.push_back({p, interest, p - interest, b});
    }
    if (fv != 0) {
        rows.push_back({-b, 0, -b, 0});
        b = 0;
    }
    return rows;
}

// An amount of two decimals in cents.
long long cents_of(const std::string &field) {
    size_t point = field.find('.');
    long long whole = std::stoll(field.substr(0, point));
    long long part = std::stoll(field.substr(point + 1));
    return field[0] == '-' ? whole * 100 - part : whole * 100 + part;
}

// The CSV's rows (not its header or totals) in cents.
std::vector<CentRow> csv_rows(const std::vector<std::string> &lines) {
    std::vector<CentRow> rows;
    for (size_t k = 1; k + 1 < lines.size(); k++) {
        std::vector<std::string> f;
        size_t start = 0;
        for (size_t comma; (comma = lines[k].find(',', start)) != std::string::npos;
             start = comma + 1)
            f.push_back(lines[k].substr(start, comma - start));
        if (f.size() < 5) return rows;
        rows.push_back({cents_of(f[1]), cents_of(f[2]), cents_of(f[3]), cents_of(f[4])});
    }
    return rows;
}

// Cents as the schedule writes them.
std::string cents_text(long long c) {
    char text[40];
    snprintf(text, sizeof text, "%s%lld.%02lld", c < 0 ? "-" : "", std::llabs(c) / 100,
             std::llabs(c) % 100);
    return text;
}

// Fields joined by commas.
std::string record(const std::vector<std::string> &fields) {
    std::string line;
    for (const std::string &f : fields) {
        if (!line.empty() || &f != &fields.front()) line += ',';
        line += f;
    }
    return line;
}

struct SettledCase {
    std::vector<std::string> args;
    int n;
    long long rate_ppm; // the rate a period in millionths: 0.5 % is 5000
    long long pv, fv;   // in cents
    int adv;
};

const std::vector<SettledCase> settled_cases = {
    {{"n=360", "i=0.5", "pv=-300000"}, 360, 5000, -30000000, 0, 0},
    {{"n=360", "i=0.5", "pv=-30025.58", "adv=5"}, 360, 5000, -3002558, 0, 5},
    {{"n=60", "i=1.25", "pv=-25000"}, 60, 12500, -2500000, 0, 0},
    {{"n=12", "i=2", "pv=-10000", "adv=2"}, 12, 20000, -1000000, 0, 2},
    {{"n=30", "i=1.5", "pv=-20000", "fv=5000"}, 30, 15000, -2000000, 500000, 0},
    {{"n=3", "i=1", "pv=-1000", "adv=3"}, 3, 10000, -100000, 0, 3},
};

// Every row of the CSV is the model's, the last balance is 0.00 and the
// principal paid adds up to the loan.
TEST(CliSettled, RowsAreTheCentSchedule) {
    for (const SettledCase &c : settled_cases) {
        std::string what = c.args[0] + " " + c.args[2];
        CliOutcome r =
            run_vornek(std::vector<std::string>{"schedule", "payment", "--csv"} + c.args);
        ASSERT_EQ(r.status, 0) << what << r.err;
        std::vector<std::string> lines = lines_of(r.out);
        std::vector<CentRow> model =
            cent_schedule(c.n, c.rate_ppm, c.pv, c.fv, c.adv, csv_rows(lines));
        ASSERT_EQ(lines.size(), model.size() + 2) << what;
        long long paid = 0, interest = 0, principal = 0;
        for (size_t k = 0; k < model.size(); k++) {
            const CentRow &m = model[k];
            int period = k == 0 || (c.adv > 0 && k == 1) ? 0
                         : k > size_t(c.n) + (c.adv > 0) ? c.n
                                                         : int(k) - (c.adv > 0);
            EXPECT_EQ(lines[k + 1],
                      record({std::to_string(period), cents_text(m.p), cents_text(m.i),
                              cents_text(m.r), cents_text(m.b), "row"}))
                << what << " row " << k;
            paid += m.p, interest += m.i, principal += m.r;
        }
        EXPECT_EQ(model.back().b, 0) << what;
        EXPECT_EQ(principal, -c.pv) << what;
        EXPECT_EQ(lines.back(), record({"", cents_text(paid), cents_text(interest),
                                        cents_text(principal), "0.00", "total"}))
            << what;
    }
}

// Worked by hand: 5 advance payments of 175.64 are 878.20; the 30-year loan of
// 300,000 repays 300,000.00 of principal and ends at 0.00, in all three forms.
TEST(CliSettled, AdvanceRowAndTheEndByHand) {
    CliOutcome adv =
        run_vornek({"schedule", "payment", "--csv", "n=360", "i=0.5", "pv=-30025.58", "adv=5"});
    ASSERT_EQ(adv.status, 0) << adv.err;
    EXPECT_EQ(lines_of(adv.out)[2], "0,878.20,0.00,878.20,-29147.38,row");
    EXPECT_EQ(lines_of(adv.out)[3].substr(0, 9), "1,175.64,");
    const std::vector<std::string> loan = {"schedule", "payment", "n=360", "i=0.5", "pv=-300000"};
    CliOutcome lines = run_vornek(loan);
    ASSERT_EQ(lines.status, 0) << lines.err;
    std::vector<std::string> shown = lines_of(lines.out);
    ASSERT_GE(shown.size(), 5u);
    // Period 359 leaves 1,791.13; with 8.96 of interest the last payment is
    // 1,800.09; 359 x 1,798.65 + 1,800.09 = 647,515.44 paid in all.
    EXPECT_EQ(shown[shown.size() - 4],
              "360       1800.09          8.96       1791.13          0.00");
    EXPECT_EQ(shown[shown.size() - 2],
              "        647515.44     347515.44     300000.00          0.00");
    CliOutcome printed = run_vornek(loan + std::vector<std::string>{"--printed"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("\n" + shown[shown.size() - 4] + "\n"), std::string::npos);
    EXPECT_NE(printed.out.find("\n" + shown[shown.size() - 2] + "\n"), std::string::npos);
}

// Amounts the report cannot hold are refused in words, with nothing written;
// the largest amount it holds is written to the cent.
TEST(CliSettled, AmountsTooLargeAreRefused) {
    const char *refused =
        "vornek: schedule: amounts too large for the report (10000000000000 or more)\n";
    for (const char *form : {"--csv", "--printed", ""}) {
        for (const char *pv : {"pv=-1e308", "pv=-1e13", "pv=-9e12"}) {
            std::vector<std::string> args = {"schedule", "payment", "n=360", "i=0.5", pv};
            if (*form) args.push_back(form);
            CliOutcome r = run_vornek(args);
            std::string what = std::string(form) + " " + pv;
            // The totals of the 9e12 loan pass 1e13.
            EXPECT_EQ(r.status, 1) << what;
            EXPECT_EQ(r.out, "") << what;
            EXPECT_EQ(r.err, refused) << what;
        }
    }
    CliOutcome held =
        run_vornek({"schedule", "payment", "--csv", "n=1", "i=0", "pv=-9999999999999.99"});
    EXPECT_EQ(held.status, 0) << held.err;
    EXPECT_EQ(lines_of(held.out)[2], "1,9999999999999.99,0.00,9999999999999.99,0.00,row");
}

// A 1e12 loan: the screen's lines mark what their columns cannot show and say
// so; the printed pages and the CSV give every digit.
TEST(CliSettled, WideAmountsMarkedOnTheScreenOnly) {
    const std::vector<std::string> loan = {"schedule", "payment", "n=3", "i=0.5", "pv=-1e12"};
    CliOutcome lines = run_vornek(loan);
    ASSERT_EQ(lines.status, 0) << lines.err;
    std::vector<std::string> shown = lines_of(lines.out);
    ASSERT_EQ(shown.size(), 21u) << lines.out;
    const std::vector<std::string> tail = {
        "  0          0.00          0.00          0.00  ************",
        "  1  ************  ************  ************  ************",
        "  2  ************  ************  ************  ************",
        "  3  ************  ************  ************          0.00",
        "---  ------------  ------------  ------------  ------------",
        "     ************  ************  ************          0.00",
        "===  ============  ============  ============  ============",
        "Amounts shown as **** are too wide: print it or use CSV.",
    };
    EXPECT_EQ(std::vector<std::string>(shown.end() - 8, shown.end()), tail);
    // 1e12 at 0.5 %: 5e9 of interest, then on 668,327,791,643.52 3,341,638,958.22.
    CliOutcome csv = run_vornek(loan + std::vector<std::string>{"--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(lines_of(csv.out)[2],
              "1,336672208356.48,5000000000.00,331672208356.48,-668327791643.52,row");
    CliOutcome printed = run_vornek(loan + std::vector<std::string>{"--printed"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("  0          0.00          0.00          0.00  -1000000000000.00"),
              std::string::npos);
    EXPECT_EQ(printed.out.find('*', printed.out.find("---")), printed.out.find("* * END"));
}

// A row whose period number has five digits keeps every digit of its amounts
// in the screen report's lines (worked by hand: 0.01 % of 3.93 is no cent, so
// the last payment is the 3.93 left after 10,000 payments of 15.82 less a cent).
TEST(CliSettled, FiveDigitPeriodsKeepTheirDigits) {
    CliOutcome r = run_vornek({"schedule", "payment", "n=10001", "i=0.01", "pv=-100000"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 10016u);
    EXPECT_EQ(lines[10013], "10000         15.82          0.00         15.82         -3.93");
    EXPECT_EQ(lines[10014], "10001          3.93          0.00          3.93          0.00");
}

} // namespace
