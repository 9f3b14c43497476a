// The storage registers (S, R with a digit), percent change and percent of a
// total (D, P), the natural logarithm and the exponential (L, E) and a range of
// periods amortized onto the stack (B), in both modes. Each case is a string of
// keys and the X, Y, Z, T, last X and display line it must leave, worked by hand
// or from a schedule written here, cent by cent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "calc/range.h"
#include "calc/shell.h"
#include "calc/state.h"
#include "calc/storage.h"
#include "press_keys.h"

namespace {

// Apply the keys of a text as the calculator's loop does; '#' is Enter, since
// 'E' is a key here (see press_keys.h).
void press(const std::string &text, int *failed, int *refused) {
    press_keys(press_keys_of(text, '#', ' '), failed, refused);
}

// The display line's text of a value: a blank, then right-aligned in 16.
std::string shown(const char *text) {
    char line[64];
    snprintf(line, sizeof line, " %16s", text);
    return line;
}

struct KeyCase {
    const char *keys;
    double x, y, z, t, last_x;
    const char *display;
    int failed, refused;
    int reg;          // a storage register to check, or -1
    double reg_value; // what it must hold
};

// Start every case from the same calculator: n = 12.5 in the registers, the
// stack, the storage registers and the last X zero.
void start(int rpn) {
    calc_defaults();
    sto_clear();
    regs.n = 12.5;
    settings.calc_mode = short(rpn);
    entry_reset();
}

void run_cases(int rpn, const std::vector<KeyCase> &cases) {
    for (const KeyCase &c : cases) {
        start(rpn);
        int failed = 0, refused = 0;
        press(c.keys, &failed, &refused);
        EXPECT_DOUBLE_EQ(calc_stack.level[0], c.x) << c.keys;
        EXPECT_DOUBLE_EQ(calc_stack.level[1], c.y) << c.keys;
        EXPECT_DOUBLE_EQ(calc_stack.level[2], c.z) << c.keys;
        EXPECT_DOUBLE_EQ(calc_stack.level[3], c.t) << c.keys;
        EXPECT_DOUBLE_EQ(entry.last_x, c.last_x) << c.keys;
        char text[64];
        entry_display(text, sizeof text);
        EXPECT_EQ(std::string(text), shown(c.display)) << c.keys;
        EXPECT_EQ(failed, c.failed) << c.keys;
        EXPECT_EQ(refused, c.refused) << c.keys;
        if (c.reg >= 0) {
            EXPECT_DOUBLE_EQ(storage.reg[c.reg], c.reg_value) << c.keys;
        }
        EXPECT_EQ(regs.n, 12.5) << c.keys;
    }
}

// ln 10, e and 1 / e^2 to the last digit a double holds.
constexpr double ln10 = 2.302585092994046;
constexpr double e1 = 2.718281828459045;
constexpr double e_minus2 = 0.1353352832366127;

TEST(MoreKeys, Rpn) {
    run_cases(1, {
                     // Store: X and the stack stay; the next number lifts.
                     {"5S3", 5, 0, 0, 0, 0, "5.00", 0, 0, 3, 5},
                     {"5S3 2+", 7, 0, 0, 0, 2, "7.00", 0, 0, 3, 5},
                     {"5S0 S9", 5, 0, 0, 0, 0, "5.00", 0, 0, 9, 5},
                     // Register arithmetic: the register with X.
                     {"5S3 2S+3", 2, 5, 0, 0, 0, "2.00", 0, 0, 3, 7},
                     {"10S1 4S-1", 4, 10, 0, 0, 0, "4.00", 0, 0, 1, 6},
                     {"3S2 4S*2", 4, 3, 0, 0, 0, "4.00", 0, 0, 2, 12},
                     {"12S4 4S/4", 4, 12, 0, 0, 0, "4.00", 0, 0, 4, 3},
                     // Refused: nothing changed, the register least of all.
                     {"12S4 0S/4", 0, 12, 0, 0, 0, "0.00", 1, 0, 4, 12},
                     // A key other than a digit or an operation cancels.
                     {"5Sq", 5, 0, 0, 0, 0, "5.00", 0, 0, 0, 0},
                     {"5Sq3", 3, 5, 0, 0, 0, "3.00", 0, 0, 0, 0},
                     {"5S+q", 5, 0, 0, 0, 0, "5.00", 0, 0, 0, 0},
                     // Recall: into X, lifting as a typed number does.
                     {"7S5 1R5", 7, 1, 7, 0, 0, "7.00", 0, 0, 5, 7},
                     {"7S5 #R5", 7, 7, 0, 0, 0, "7.00", 0, 0, 5, 7},
                     {"R8", 0, 0, 0, 0, 0, "0.00", 0, 0, 8, 0},
                     {"R{1}", 12.5, 0, 0, 0, 0, "12.50", 0, 0, -1, 0},
                     // Percent change and percent of a total: Y kept.
                     {"80#100D", 25, 80, 0, 0, 100, "25.00", 0, 0, -1, 0},
                     {"100#80D", -20, 100, 0, 0, 80, "-20.00", 0, 0, -1, 0},
                     {"80#100D+", 105, 0, 0, 0, 25, "105.00", 0, 0, -1, 0},
                     {"8s#2D", -125, -8, 0, 0, 2, "-125.00", 0, 0, -1, 0},
                     {"0#5D", 5, 0, 0, 0, 0, "5.00", 1, 0, -1, 0},
                     {"200#50P", 25, 200, 0, 0, 50, "25.00", 0, 0, -1, 0},
                     {"8#2sP", -25, 8, 0, 0, -2, "-25.00", 0, 0, -1, 0},
                     {"0#5P", 5, 0, 0, 0, 0, "5.00", 1, 0, -1, 0},
                     {"1es307#1000P", 1000, 1e-307, 0, 0, 0, "1000.00", 1, 0, -1, 0},
                     // ln and e^x on X alone.
                     {"10L", ln10, 0, 0, 0, 10, "2.30", 0, 0, -1, 0},
                     {"1L", 0, 0, 0, 0, 1, "0.00", 0, 0, -1, 0},
                     {"3#10L", ln10, 3, 0, 0, 10, "2.30", 0, 0, -1, 0},
                     {"0L", 0, 0, 0, 0, 0, "0.00", 1, 0, -1, 0},
                     {"5sL", -5, 0, 0, 0, 0, "-5.00", 1, 0, -1, 0},
                     {"1E", e1, 0, 0, 0, 1, "2.72", 0, 0, -1, 0},
                     {"2sE", e_minus2, 0, 0, 0, -2, "0.14", 0, 0, -1, 0},
                     {"0E", 1, 0, 0, 0, 0, "1.00", 0, 0, -1, 0},
                     {"710E", 710, 0, 0, 0, 0, "710.00", 1, 0, -1, 0},
                     {"10LE", 10, 0, 0, 0, ln10, "10.00", 0, 0, -1, 0},
                 });
}

TEST(MoreKeys, TenKey) {
    run_cases(0,
              {
                  // Store and recall go with the running total.
                  {"5S3", 5, 0, 0, 0, 0, "5.00", 0, 0, 3, 5},
                  {"10S1 4S-1", 4, 0, 0, 0, 0, "4.00", 0, 0, 1, 6},
                  {"5S3 2+R3#", 7, 0, 0, 0, 5, "7.00", 0, 0, 3, 5},
                  {"12S4 0S/4", 0, 0, 0, 0, 0, "0.00", 1, 0, 4, 12},
                  // D and P take the number before the waiting operation; the
                  // answer is a total, and the next operation goes on from it.
                  {"80+100D", 25, 0, 0, 0, 100, "25.00", 0, 0, -1, 0},
                  {"80+100D+5#", 30, 0, 0, 0, 5, "30.00", 0, 0, -1, 0},
                  {"200+50P", 25, 0, 0, 0, 50, "25.00", 0, 0, -1, 0},
                  {"100D", 100, 0, 0, 0, 0, "100.00", 0, 1, -1, 0},
                  {"0+5D", 5, 0, 0, 0, 0, "5.00", 1, 0, -1, 0},
                  {"0+5D3#", 3, 0, 0, 0, 3, "3.00", 1, 0, -1, 0}, // the + still waits
                                                                  // ln and e^x on the number shown.
                  {"10L", ln10, 0, 0, 0, 10, "2.30", 0, 0, -1, 0},
                  {"1E+1#", e1 + 1, 0, 0, 0, 1, "3.72", 0, 0, -1, 0},
                  {"0L", 0, 0, 0, 0, 0, "0.00", 1, 0, -1, 0},
              });
}

// The refusals' boxes: two lines of at most 21 characters, the second that
// nothing was changed.
TEST(MoreKeys, RefusalsSayNothingChanged) {
    const char *const keys[] = {"12S4 0S/4", "1e300S1 S*1", "0#5D", "0#5P", "0L", "710E", "0#1B"};
    for (const char *k : keys) {
        start(1);
        int failed = 0, refused = 0;
        press(k, &failed, &refused);
        ASSERT_EQ(failed, 1) << k;
        EXPECT_LE(strlen(entry_why[0]), 21u) << k;
        EXPECT_STREQ(entry_why[1], "nothing was changed") << k;
    }
}

// ---- The range of periods ------------------------------------------------------------

// A level-payment loan worked as its schedule shows it, from the borrower's
// side: each period's interest on the balance owed rounded to the cent as its
// "%.2f" column shows it, the principal the payment less the interest, and
// the last payment what leaves nothing owed. In doubles, as a schedule's rows
// are, so that a half cent falls the same way.
struct ModelLoan {
    std::vector<double> interest, principal, owed; // index k is period k
};

double to_cents(double x) {
    char text[64];
    snprintf(text, sizeof text, "%.2f", x);
    return strtod(text, nullptr);
}

ModelLoan model_loan(int n, double rate_percent, double owed, double payment) {
    ModelLoan m;
    m.interest.push_back(0);
    m.principal.push_back(0);
    m.owed.push_back(owed);
    for (int k = 1; k <= n; k++) {
        double interest = to_cents(owed * (rate_percent / 100));
        double paid = k == n ? to_cents(owed + interest) : payment;
        double principal = paid - interest;
        owed = owed - principal;
        m.interest.push_back(interest);
        m.principal.push_back(principal);
        m.owed.push_back(owed);
    }
    return m;
}

// B against the model: a loan taken as pv > 0 and paid with pmt < 0, so the
// schedule's interest and principal are the borrower's with their sign turned
// and its balance is what is owed.
TEST(MoreKeys, RangeEqualsTheCentRoundedSchedule) {
    struct Loan {
        int n;
        double i, pv, pmt;
    } loans[] = {
        {360, 0.5, 200000, -1199.10}, // 30 years at 6 % a year
        {5, 12, 10000, -2774.10},     // the tutorial's car loan
        {48, 0.75, 25000, -622.13},   // a payment a little off: the last one makes up
    };
    for (const Loan &loan : loans) {
        ModelLoan m = model_loan(loan.n, loan.i, loan.pv, -loan.pmt);
        int ranges[][2] = {{1, 1}, {1, 12}, {13, 24}, {loan.n, loan.n}, {1, loan.n}, {2, loan.n}};
        for (auto &range : ranges) {
            int first = range[0], last = range[1];
            if (last > loan.n || first > last) continue;
            for (int rpn = 1; rpn >= 0; rpn--) {
                start(rpn);
                regs.n = loan.n;
                regs.i = loan.i;
                regs.pv = loan.pv;
                regs.pmt = loan.pmt;
                char keys[64]; // in RPN, 77 in Z is lifted into T
                snprintf(keys, sizeof keys, rpn ? "77#%d#%dB" : "%d+%dB", first, last);
                int failed = 0, refused = 0;
                press(keys, &failed, &refused);
                ASSERT_EQ(failed + refused, 0) << keys;
                long double interest = 0, principal = 0;
                for (int k = first; k <= last; k++) {
                    interest += m.interest[k];
                    principal += m.principal[k];
                }
                SCOPED_TRACE(testing::Message() << "n=" << loan.n << " keys " << keys);
                EXPECT_NEAR(calc_stack.level[0], -double(interest), 1e-6);
                EXPECT_NEAR(calc_stack.level[1], -double(principal), 1e-6);
                EXPECT_NEAR(calc_stack.level[2], m.owed[last], 1e-6);
                if (rpn) {
                    EXPECT_EQ(calc_stack.level[3], 77);
                }
                EXPECT_EQ(entry.last_x, last);
                EXPECT_EQ(regs.n, loan.n);
                EXPECT_EQ(regs.pmt, loan.pmt);
            }
        }
    }
}

// The display line after B shows the interest of the range: lesson 3's loan,
// periods 2 and 3 worked by hand: interest 1011.11 and 799.55, principal
// 1762.99 and 1974.55, leaving 4688.36 owed.
TEST(MoreKeys, RangeOnTheDisplayLine) {
    start(1);
    regs.n = 5;
    regs.i = 12;
    regs.pv = -10000;
    regs.pmt = 2774.10;
    int failed = 0, refused = 0;
    press("2#3B", &failed, &refused);
    char text[64];
    entry_display(text, sizeof text);
    EXPECT_EQ(std::string(text), shown("1810.66"));
    EXPECT_NEAR(calc_stack.level[1], 3737.54, 1e-9);
    EXPECT_NEAR(calc_stack.level[2], -4688.36, 1e-9);
}

// Outside the schedule's periods, or not whole, B changes nothing.
TEST(MoreKeys, RangeRefusedOutsideThePeriods) {
    const char *const keys[] = {"0#1B", "1#361B", "24#13B", "1.5#12B", "1#12.5B", "1s#3B"};
    for (const char *k : keys) {
        start(1);
        regs.n = 360;
        regs.i = 0.5;
        regs.pv = 200000;
        regs.pmt = -1199.10;
        int failed = 0, refused = 0;
        std::string typed(k);
        press(typed.substr(0, typed.size() - 1), &failed, &refused);
        CalcStack before = calc_stack;
        press("B", &failed, &refused);
        EXPECT_EQ(failed, 1) << k;
        EXPECT_STREQ(entry_why[0], "No such periods") << k;
        EXPECT_EQ(memcmp(&before, &calc_stack, sizeof before), 0) << k;
        EXPECT_EQ(entry.last_x, 0) << k;
    }
    // A schedule of partial payments has no even periods to sum.
    start(1);
    regs.n = 12;
    settings.pmt_mode = 1;
    int failed = 0, refused = 0;
    press("1#2B", &failed, &refused);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(calc_stack.level[0], 2);
    EXPECT_EQ(calc_stack.level[1], 1);
    // In 10 KEY, with no operation waiting there is no first period.
    start(0);
    regs.n = 12;
    press("2B", &failed, &refused);
    EXPECT_EQ(refused, 1);
}

// ---- The tape ------------------------------------------------------------------------

std::vector<std::string> tape_seen;

void tape_capture(const char *line) {
    tape_seen.push_back(line);
}

// With the tape on, each key prints what it took and what it gave, marked; a
// refused key prints nothing after its operand.
TEST(MoreKeys, TapeLines) {
    struct {
        const char *keys;
        std::vector<std::string> lines;
    } cases[] = {
        {"4S+2", {"      4.00 STO+2"}},
        {"4S7", {"      4.00 STO7"}},
        {"80#100D", {"     80.00 ENTER", "    100.00 %CH", "     25.00 ***"}},
        {"10L", {"     10.00 LN", "      2.30 ***"}},
        {"0L", {}},
        {"2#3B",
         {"      2.00 ENTER", "      3.00 AMORT", "   1810.66 INT", "   3737.54 PRIN",
          "  -4688.36 BAL"}},
    };
    CalcShell kept = calc_shell;
    calc_shell.printer_line = tape_capture;
    for (const auto &c : cases) {
        start(1);
        regs = {5, 12, -10000, 2774.10, 0, 0, 0, 0};
        settings.tape = 1;
        tape_seen.clear();
        int failed = 0, refused = 0;
        press(c.keys, &failed, &refused);
        EXPECT_EQ(tape_seen, c.lines) << c.keys;
    }
    calc_shell = kept;
}

} // namespace
