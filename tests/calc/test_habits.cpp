// The habits RPN users bring, in both calculation modes: a refused operation
// changes nothing, a setting letter takes its number off the stack and leaves the
// chain of F1 to F5 going, f starts a new problem with no old flows, = totals in
// 10 KEY mode, e alone starts 1 x 10^n, and the decimals reach 9 with small and
// large values in scientific form. Each case is a string of keys and the X, Y,
// Z, T, last X and display line it must leave, worked by hand in the comments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "calc/state.h"
#include "press_keys.h"

namespace {

// Keys of a case: 'E' is Enter (see press_keys.h).
std::vector<KeyCode> keys_of(const std::string &text) {
    return press_keys_of(text, 'E', '\0');
}

// Apply keys as the calculator's loop does; count error boxes and bells.
void press(const std::vector<KeyCode> &keys, int *failed, int *refused) {
    press_keys(keys, failed, refused);
}

// The display line's text of a value: a blank, then right-aligned in 16.
std::string shown(const char *text) {
    char line[64];
    snprintf(line, sizeof line, " %16s", text);
    return line;
}

struct HabitCase {
    const char *keys;
    double x, y, z, t, last_x;
    const char *display; // as typed or shown, before the padding
    int failed;          // keys that ended in an error box
    int refused;         // keys that sounded the bell
    const char *why;     // the error box's first line, when one is shown
};

void run_cases(int rpn, const std::vector<HabitCase> &cases) {
    for (const HabitCase &c : cases) {
        calc_defaults();
        settings.calc_mode = short(rpn);
        entry_reset();
        int failed = 0, refused = 0;
        entry_why[0] = entry_why[1] = nullptr;
        press(keys_of(c.keys), &failed, &refused);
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
        if (c.why) {
            ASSERT_NE(entry_why[0], nullptr) << c.keys;
            EXPECT_STREQ(entry_why[0], c.why) << c.keys;
            EXPECT_STREQ(entry_why[1], "nothing was changed") << c.keys;
        }
    }
}

TEST(Habits, Rpn) {
    run_cases(1, {
                     // Errors change nothing: 5 and 0 stay, last X is the 2 of 8 / 2.
                     {"c5E0/", 0, 5, 0, 0, 0, "0.00", 1, 0, "Division by Zero"},
                     {"8E2/5E0/", 0, 5, 4, 0, 2, "0.00", 1, 0, "Division by Zero"},
                     {"8E2/5E0/x3/", 5.0 / 3, 4, 0, 0, 3, "1.67", 1, 0, nullptr},
                     {"0E1s^", -1, 0, 0, 0, 0, "-1.00", 1, 0, "0 to a negative power"},
                     {"2sE.5^", 0.5, -2, 0, 0, 0, "0.50", 1, 0, "No real result"},
                     {"1e300E1e300*", 1e300, 1e300, 0, 0, 0, "1e+300", 1, 0, "Result out of range"},
                     {"9E3+0\\", 0, 12, 0, 0, 3, "0.00", 1, 0, "Division by Zero"},
                     {"4s q", -4, 0, 0, 0, 0, "-4.00", 1, 1, "No real result"},
                     // A setting takes its number: 3 / 2 = 1.5, 6 d, 12 * is 18 at six decimals.
                     {"3E2/6d12*", 18, 0, 0, 0, 12, "18.000000", 0, 0, nullptr},
                     // After Enter the number replaced a copy: 5 Enter 7 d leaves 5 and 5.
                     {"5E7d", 5, 5, 0, 0, 0, "5.0000000", 0, 0, nullptr},
                     {"1E2E3E4 2a", 4, 3, 2, 1, 0, "4.00", 0, 1, nullptr},
                     {"1E2E3E4E2a", 4, 4, 3, 2, 0, "4.00", 0, 0, nullptr},
                     {"4E9d", 4, 4, 0, 0, 0, "4.000000000", 0, 0, nullptr},
                     // A computed X drops: 5 Enter 3 Enter 8, 8 / 2 = 4 taken, 3 and 5 left.
                     {"5E3E8E2/d", 3, 5, 0, 0, 2, "3.0000", 0, 0, nullptr},
                     // Out of range: refused, nothing changed, the decimals stay 2.
                     {"5E12d", 12, 5, 0, 0, 0, "12.00", 1, 0, nullptr},
                     {"5E2.5g", 2.5, 5, 0, 0, 0, "2.50", 1, 0, nullptr},
                     {"7E3h2g", 7, 7, 0, 0, 0, "7.00", 0, 0, nullptr},
                     // "=" is no RPN key: the bell, nothing changed.
                     {"5E3=", 3, 5, 0, 0, 0, "3.00", 0, 1, nullptr},
                     // e with no digit typed: 1 x 10^n.
                     {"e3", 1000, 0, 0, 0, 0, "1e3", 0, 0, nullptr},
                     {"e3E", 1000, 1000, 0, 0, 0, "1000.00", 0, 0, nullptr},
                     {"5Ee3s*", 0.005, 0, 0, 0, 0.001, "0.01", 0, 0, nullptr},
                     {"se2", 100, 0, 0, 0, 0, "1e2", 0, 0, nullptr},
                     {"e3s", 0.001, 0, 0, 0, 0, "1e-3", 0, 0, nullptr},
                     {"2E.e2+", 102, 0, 0, 0, 100, "102.00", 0, 0, nullptr},
                     // Nine decimals, and scientific form where the decimals would show 0.
                     {"1E3/9d", 1.0 / 3, 0, 0, 0, 3, "0.333333333", 0, 0, nullptr},
                     {"0d2E3/", 2.0 / 3, 0, 0, 0, 3, "1", 0, 0, nullptr},
                     {"0d1E3/", 1.0 / 3, 0, 0, 0, 3, "3.333333333333e-01", 0, 0, nullptr},
                     {"1.234e7sE", 1.234e-7, 1.234e-7, 0, 0, 0, "1.234e-07", 0, 0, nullptr},
                     {"1e15E1000*", 1e18, 0, 0, 0, 1000, "1e+18", 0, 0, nullptr},
                     {"1e15E100*", 1e17, 0, 0, 0, 100, "100000000000000000.00", 0, 0, nullptr},
                 });
}

TEST(Habits, TenKey) {
    run_cases(0, {
                     // = gives the total, as Enter does.
                     {"2+2=", 4, 0, 0, 0, 2, "4.00", 0, 0, nullptr},
                     {"2+3*4=", 20, 0, 0, 0, 4, "20.00", 0, 0, nullptr},
                     {"2+3==", 5, 0, 0, 0, 3, "5.00", 0, 0, nullptr},
                     // Errors change nothing: the division still waits for its number.
                     {"5/0+", 0, 0, 0, 0, 0, "0.00", 1, 0, "Division by Zero"},
                     {"5/0+2=", 2.5, 0, 0, 0, 2, "2.50", 1, 0, nullptr},
                     {"5/0=", 0, 0, 0, 0, 0, "0.00", 1, 0, "Division by Zero"},
                     {"5/0=2=", 2.5, 0, 0, 0, 2, "2.50", 1, 0, nullptr},
                     {"8-6=5/0=", 0, 0, 0, 0, 6, "0.00", 1, 0, "Division by Zero"},
                     {"0^1s=", -1, 0, 0, 0, 0, "-1.00", 1, 0, "0 to a negative power"},
                     {"2s^.5=", 0.5, 0, 0, 0, 0, "0.50", 1, 0, "No real result"},
                     // A setting takes its number: 2 + 3 = 5, 6 d, * 12 = 60 at six decimals.
                     {"2+3=6d*12=", 60, 0, 0, 0, 12, "60.000000", 0, 0, nullptr},
                     // A number typed for the operation waiting, taken: the 2 comes back.
                     {"2+3d=", 2, 0, 0, 0, 0, "2.000", 0, 0, nullptr},
                     {"e3+1=", 1001, 0, 0, 0, 1, "1001.00", 0, 0, nullptr},
                 });
}

// The error boxes' lines fit the box: at most 21 characters each.
TEST(Habits, RefusalLinesFit) {
    for (const char *keys : {"5E0/", "0E1s^", "2sE.5^", "1e300E1e300*", "0\\", "12d"}) {
        calc_defaults();
        entry_reset();
        int failed = 0, refused = 0;
        press(keys_of(keys), &failed, &refused);
        ASSERT_EQ(failed, 1) << keys;
        EXPECT_LE(strlen(entry_why[0]), 21u) << keys;
        EXPECT_LE(strlen(entry_why[1]), 21u) << keys;
    }
}

// A setting letter does not end the chain in which F1 to F5 compute: in a lease
// of 36 months at 1 % on 50,000 with a residual of 15,000 and two payments in
// advance, 15000 F5 2 a F4 computes the payment. The model: the balance
// B0 = pv + 2 pmt grows 36 periods with payments in periods 1 to 34, then fv;
// zero when pmt = -(pv g^36 + fv) / (2 g^36 + sum of g^(36-k), k = 1..34).
TEST(Habits, SettingKeepsTheChain) {
    calc_defaults();
    entry_reset();
    int failed = 0, refused = 0;
    press(keys_of("f36{1}1{2}50000s{3}15000{5}2a{4}"), &failed, &refused);
    EXPECT_EQ(failed + refused, 0) << entry_why[0];
    EXPECT_EQ(settings.adv_pmts, 2);
    long double g = 1.01L, gn = powl(g, 36), sum = 0;
    for (int k = 1; k <= 34; k++) sum += powl(g, 36 - k);
    double want = double(-(-50000.0L * gn + 15000.0L) / (2 * gn + sum));
    EXPECT_NEAR(regs.pmt, want, 1e-9 * std::fabs(want));
    EXPECT_EQ(calc_stack.level[0], regs.pmt);
    EXPECT_EQ(calc_stack.level[1], 15000);
    EXPECT_EQ(calc_stack.level[2], -50000);
    EXPECT_EQ(regs.fv, 15000);
}

// f clears the five registers and the cash flows; the factors and the other
// three rates stay.
TEST(Habits, FStartsANewListOfFlows) {
    for (int rpn : {1, 0}) {
        calc_defaults();
        settings.calc_mode = short(rpn);
        entry_reset();
        regs = {12, 1, -1000, 50, 3, 5, 6, 8}; // sfr 5, rr 6
        for (int k = 0; k <= 7; k++) cash_flows.cf[k] = 100.0 * (k + 1);
        cash_flows.cf_last = 7;
        factors.fac[3] = 0.5;
        int failed = 0, refused = 0;
        press(keys_of("f"), &failed, &refused);
        EXPECT_EQ(regs.n + regs.i + regs.pv + regs.pmt + regs.fv, 0);
        EXPECT_EQ(regs.rr, 6);
        EXPECT_EQ(regs.sfr, 5);
        EXPECT_EQ(regs.lbr, 8);
        EXPECT_EQ(cash_flows.cf_last, 0);
        for (double cf : cash_flows.cf) ASSERT_EQ(cf, 0);
        EXPECT_EQ(factors.fac[3], 0.5);
        EXPECT_EQ(factors.fac[1], 1);
    }
}

} // namespace
