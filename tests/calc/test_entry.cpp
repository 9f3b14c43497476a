// Number entry and the stack in RPN mode, driven through the same routines the
// full-screen calculator calls: each case is a string of keys and the stack and
// display line it must leave.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "calc/shell.h"
#include "calc/solver.h"
#include "calc/solve_state.h"
#include "calc/state.h"

namespace {

constexpr KeyCode bs = 8;

struct EntryCase {
    const char *name;
    std::vector<KeyCode> keys;
    double x, y, z, t;
    const char *display; // the display line's text for X
    int failed;          // keys that ended in an error box
    int refused;         // keys that sounded the bell
};

// Apply keys; count the outcomes.
void press(const std::vector<KeyCode> &keys, int *failed, int *refused) {
    for (KeyCode k : keys) {
        EntryResult r = entry_key(k);
        *failed += r == entry_failed;
        *refused += r == entry_refused;
    }
}

std::vector<KeyCode> keys_of(const std::string &text) {
    std::vector<KeyCode> keys;
    for (char ch : text) keys.push_back(ch == 'E' ? kc_enter : KeyCode(ch));
    return keys;
}

std::vector<EntryCase> entry_cases() {
    return {
        {"digits build X", keys_of("12"), 12, 0, 0, 0, "            12.00", 0, 0},
        {"5 Enter 6 +", keys_of("5E6+"), 11, 0, 0, 0, "            11.00", 0, 0},
        {"12 Enter 3 /", keys_of("12E3/"), 4, 0, 0, 0, "             4.00", 0, 0},
        {"10 Enter 4 -", keys_of("10E4-"), 6, 0, 0, 0, "             6.00", 0, 0},
        {"3 Enter 4 *", keys_of("3E4*"), 12, 0, 0, 0, "            12.00", 0, 0},
        {"Enter: the next number replaces X", keys_of("5E6"), 6, 5, 0, 0, "             6.00", 0,
         0},
        {"a result: the next number lifts", keys_of("5E6+7"), 7, 11, 0, 0, "             7.00", 0,
         0},
        {"chain 3 Enter 4 * 2 +", keys_of("3E4*2+"), 14, 0, 0, 0, "            14.00", 0, 0},
        {"four levels", keys_of("1E2E3E4"), 4, 3, 2, 1, "             4.00", 0, 0},
        {"Enter copies X", keys_of("7E"), 7, 7, 0, 0, "             7.00", 0, 0},
        {"typed decimals beyond the format", keys_of("1.555"), 1.555, 0, 0, 0, "            1.555",
         0, 0},
        {"fewer typed decimals", keys_of("1.5"), 1.5, 0, 0, 0, "             1.50", 0, 0},
        {"a second point is refused", keys_of("1.2.3"), 1.23, 0, 0, 0, "             1.23", 0, 1},
        {"point first", keys_of(".5"), 0.5, 0, 0, 0, "             0.50", 0, 0},
        {"sign while typing", keys_of("12s"), -12, 0, 0, 0, "           -12.00", 0, 0},
        {"sign twice", keys_of("12ss"), 12, 0, 0, 0, "            12.00", 0, 0},
        {"sign of a result", keys_of("5E6+s"), -11, 0, 0, 0, "           -11.00", 0, 0},
        {"sign then more digits", keys_of("1s0"), -10, 0, 0, 0, "           -10.00", 0, 0},
        {"backspace", {'1', '2', '3', bs}, 12, 0, 0, 0, "            12.00", 0, 0},
        {"backspace to nothing",
         {'5', kc_enter, '1', bs, '7'},
         7,
         5,
         0,
         0,
         "             7.00",
         0,
         0},
        {"backspace with nothing typed", {'5', '+', bs}, 5, 0, 0, 0, "             5.00", 0, 1},
        {"x clears X only", keys_of("5E6x"), 0, 5, 0, 0, "             0.00", 0, 0},
        {"after x a number replaces X", keys_of("5E6x7"), 7, 5, 0, 0, "             7.00", 0, 0},
        {"c clears the stack", keys_of("1E2E3c"), 0, 0, 0, 0, "             0.00", 0, 0},
        {"division by zero changes nothing", keys_of("8E5E0/"), 0, 5, 8, 0, "             0.00", 1,
         0},
        {"a digit too many: the bell", keys_of("1234567890123456"), 123456789012345.0, 0, 0, 0,
         " 123456789012345.00", 0, 1},
        {"unknown key", {'z'}, 0, 0, 0, 0, "             0.00", 0, 1},
    };
}

class Entry : public ::testing::Test {
  protected:
    void SetUp() override {
        calc_defaults();
        entry_reset();
    }
};

TEST_F(Entry, KeysToStackAndDisplay) {
    for (const EntryCase &c : entry_cases()) {
        calc_defaults();
        entry_reset();
        int failed = 0, refused = 0;
        press(c.keys, &failed, &refused);
        EXPECT_DOUBLE_EQ(calc_stack.level[0], c.x) << c.name;
        EXPECT_DOUBLE_EQ(calc_stack.level[1], c.y) << c.name;
        EXPECT_DOUBLE_EQ(calc_stack.level[2], c.z) << c.name;
        EXPECT_DOUBLE_EQ(calc_stack.level[3], c.t) << c.name;
        char text[64];
        entry_display(text, sizeof text);
        EXPECT_EQ(std::string(text), c.display) << c.name;
        EXPECT_EQ(failed, c.failed) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
    }
}

// Division by zero shows the calculator's own message.
TEST_F(Entry, DivisionByZeroMessage) {
    int failed = 0, refused = 0;
    press(keys_of("5E0/"), &failed, &refused);
    ASSERT_EQ(failed, 1);
    EXPECT_STREQ(entry_why[0], "Division by Zero");
    EXPECT_STREQ(entry_why[1], "nothing was changed");
}

// A result too large for a double is refused and leaves the stack as it was.
TEST_F(Entry, OverflowChangesNothing) {
    int failed = 0, refused = 0;
    press(keys_of("999999999999999E*E*E*E*E*"), &failed, &refused);
    double big = 999999999999999.0;
    big = big * big;
    big = big * big;
    big = big * big;
    big = big * big;
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(std::isfinite(calc_stack.level[0]));
    EXPECT_DOUBLE_EQ(calc_stack.level[0], big);
    EXPECT_DOUBLE_EQ(calc_stack.level[1], big);
    char text[64];
    entry_display(text, sizeof text);
    EXPECT_EQ(std::string(text).find("inf"), std::string::npos);
}

// Ten levels: the value pushed off the top is lost, the rest come back down.
TEST_F(Entry, TenLevels) {
    int failed = 0, refused = 0;
    press(keys_of("1E2E3E4E5E6E7E8E9E10E11"), &failed, &refused);
    EXPECT_DOUBLE_EQ(calc_stack.level[9], 2);
    for (int k = 0; k < 9; k++) press(keys_of("+"), &failed, &refused);
    // 11 + 10 + ... + 3, then the 2 that level 9 keeps as it is copied down.
    EXPECT_DOUBLE_EQ(calc_stack.level[0], 65);
}

// "f" clears the five time-value registers and X, not the rates or the stack above.
TEST_F(Entry, FClearsTheRegisters) {
    regs = {1, 2, 3, 4, 5, 6, 7, 8};
    int failed = 0, refused = 0;
    press(keys_of("9E4f"), &failed, &refused);
    EXPECT_EQ(regs.n, 0);
    EXPECT_EQ(regs.i, 0);
    EXPECT_EQ(regs.pv, 0);
    EXPECT_EQ(regs.pmt, 0);
    EXPECT_EQ(regs.fv, 0);
    EXPECT_EQ(regs.sfr, 6);
    EXPECT_EQ(regs.rr, 7);
    EXPECT_EQ(regs.lbr, 8);
    EXPECT_EQ(calc_stack.level[0], 0);
    EXPECT_EQ(calc_stack.level[1], 9);
}

// The register keys store X, and compute after another register key or "f".
TEST_F(Entry, LessonThreeKeys) {
    int failed = 0, refused = 0;
    press(keys_of("f5"), &failed, &refused);
    EXPECT_EQ(entry_fin_key(reg_n), entry_done);
    press(keys_of("12"), &failed, &refused);
    EXPECT_EQ(entry_fin_key(reg_i), entry_done);
    press(keys_of("10000s"), &failed, &refused);
    EXPECT_EQ(entry_fin_key(reg_pv), entry_done);
    EXPECT_EQ(entry_fin_key(reg_pmt), entry_done);
    EXPECT_EQ(regs.n, 5);
    EXPECT_EQ(regs.i, 12);
    EXPECT_EQ(regs.pv, -10000);
    EXPECT_NEAR(regs.pmt, 2774.097319, 5e-7);
    EXPECT_EQ(calc_stack.level[0], regs.pmt);
    char text[64];
    entry_display(text, sizeof text);
    EXPECT_STREQ(text, "          2774.10");
    // Pressed again right away, a register key computes that register from the others.
    EXPECT_EQ(entry_fin_key(reg_n), entry_done);
    EXPECT_EQ(regs.n, 5);
    // After a new number, it stores again.
    press(keys_of("6"), &failed, &refused);
    EXPECT_EQ(entry_fin_key(reg_n), entry_done);
    EXPECT_EQ(regs.n, 6);
    EXPECT_EQ(failed + refused, 0);
}

// The rate keys F6 to F8 only ever store.
TEST_F(Entry, RatesAreStoredNeverComputed) {
    int failed = 0, refused = 0;
    press(keys_of("f3"), &failed, &refused);
    EXPECT_EQ(entry_fin_key(reg_rr), entry_done);
    EXPECT_EQ(entry_fin_key(reg_sfr), entry_done);
    EXPECT_EQ(regs.rr, 3);
    EXPECT_EQ(regs.sfr, 3);
    EXPECT_EQ(entry_fin_key(reg_lbr), entry_done);
    EXPECT_EQ(regs.lbr, 3);
}

// A register that cannot be computed is an error and changes nothing.
TEST_F(Entry, NoSolutionChangesNothing) {
    int failed = 0, refused = 0;
    press(keys_of("7Ef"), &failed, &refused);
    CalcStack before_stack = calc_stack;
    FinancialRegisters before = regs;
    EXPECT_EQ(entry_fin_key(reg_pmt), entry_failed); // all zero: no payment pays nothing off
    ASSERT_NE(entry_why[0], nullptr);
    EXPECT_NE(std::string(entry_why[0]).find("pmt"), std::string::npos);
    EXPECT_EQ(memcmp(&regs, &before, sizeof regs), 0);
    EXPECT_EQ(memcmp(&calc_stack, &before_stack, sizeof calc_stack), 0);
}

// The yield of lesson 5's flows goes to i and X.
TEST_F(Entry, YieldOfTheCashFlows) {
    const double flows[] = {-10000, 1000, 2000, 2000, 2000, 5000};
    for (int k = 0; k < 6; k++) cash_flows.cf[k] = flows[k];
    cash_flows.cf_last = 5;
    EXPECT_EQ(entry_irr(), entry_done);
    EXPECT_NEAR(regs.i, 5.167683, 5e-7);
    EXPECT_EQ(calc_stack.level[0], regs.i);
    EXPECT_EQ(entry.more_yields, 0);
}

// ---- Keys whose faults slipped past the tests before ----------------------------

// Type a number into X and press a register key.
void key_in(const char *digits, int reg) {
    for (const char *p = digits; *p; p++) entry_key(*p == 's' ? KeyCode('s') : KeyCode(*p));
    entry_fin_key(reg);
}

// F5 right after another register key computes fv: 100 at 10 % for one period is 110.
TEST_F(Entry, FutureValueComputedFromTheKeys) {
    entry_key('f');
    key_in("1", reg_n);
    key_in("10", reg_i);
    key_in("100s", reg_pv);
    key_in("0", reg_pmt);
    ASSERT_EQ(entry_fin_key(reg_fv), entry_done);
    EXPECT_NEAR(regs.fv, 110, 1e-9);
    EXPECT_EQ(calc_stack.level[0], regs.fv);
}

// s on a computed register ends the chain: the next register key stores -X.
TEST_F(Entry, SignBreaksTheRegisterChain) {
    entry_key('f');
    key_in("5", reg_n);
    key_in("12", reg_i);
    key_in("10000s", reg_pv);
    ASSERT_EQ(entry_fin_key(reg_pmt), entry_done);
    double pmt = regs.pmt;
    entry_key('s');
    ASSERT_EQ(entry_fin_key(reg_pmt), entry_done);
    EXPECT_EQ(regs.pmt, -pmt);
}

// The yield after Enter, x or c takes X's place as a number typed would: Enter's
// copy, x's zero and c's cleared stack are replaced, not lifted.
TEST_F(Entry, YieldAfterEnterXAndC) {
    // -100 + 110 v: 10 %.
    struct Case {
        const char *keys;
        double y, z;
    } cases[] = {{"7E", 7, 0}, {"5E6x", 5, 0}, {"1E2c", 0, 0}};
    for (const Case &c : cases) {
        calc_defaults();
        entry_reset();
        cash_flows.cf[0] = -100;
        cash_flows.cf[1] = 110;
        cash_flows.cf_last = 1;
        int failed = 0, refused = 0;
        press(keys_of(c.keys), &failed, &refused);
        ASSERT_EQ(entry_irr(), entry_done) << c.keys;
        EXPECT_NEAR(calc_stack.level[0], 10, 1e-9) << c.keys;
        EXPECT_EQ(calc_stack.level[1], c.y) << c.keys;
        EXPECT_EQ(calc_stack.level[2], c.z) << c.keys;
    }
}

// Enter, x and c end the register chain: the register key after them stores X.
TEST_F(Entry, ClearingEndsTheRegisterChain) {
    for (const char *keys : {"E", "x", "c"}) {
        calc_defaults();
        entry_reset();
        entry_key('f');
        key_in("5", reg_n);
        key_in("12", reg_i);
        key_in("10000s", reg_pv);
        ASSERT_EQ(entry_fin_key(reg_pmt), entry_done);
        int failed = 0, refused = 0;
        press(keys_of(keys), &failed, &refused);
        double x = calc_stack.level[0];
        ASSERT_EQ(entry_fin_key(reg_n), entry_done) << keys;
        EXPECT_EQ(regs.n, x) << keys;
    }
}

// x and c forget that the yield shown is one of several.
TEST_F(Entry, ClearingForgetsMoreYields) {
    // -1 + 2.3 v - 1.32 v^2: 10 % and 20 %.
    for (char key : {'x', 'c'}) {
        calc_defaults();
        entry_reset();
        cash_flows.cf[0] = -1;
        cash_flows.cf[1] = 2.3;
        cash_flows.cf[2] = -1.32;
        cash_flows.cf_last = 2;
        ASSERT_EQ(entry_irr(), entry_done);
        EXPECT_EQ(entry.more_yields, 1);
        entry_key(key);
        EXPECT_EQ(entry.more_yields, 0) << key;
    }
}

// i computed where two rates fit is the one nearer zero, with more_yields set:
// -100 g^2 + 230 g + 230 - 362 at n = 2 is zero at g = 1.1 and 1.2.
TEST_F(Entry, RateOfSeveralIsTold) {
    regs = {2, 0, -100, 230, -362, 0, 0, 0};
    entry.fin_chain = 1;
    ASSERT_EQ(entry_fin_key(reg_i), entry_done);
    EXPECT_NEAR(regs.i, 10, 1e-9);
    EXPECT_EQ(entry.more_yields, 1);
}

// A setting letter takes the number typed off the stack: a number typed after it
// lifts the value that was there before.
TEST_F(Entry, SettingLetterTakesItsNumber) {
    int failed = 0, refused = 0, item = 0;
    press(keys_of("7E8+2"), &failed, &refused);
    ASSERT_EQ(setting_key('d', &item), entry_done);
    press(keys_of("5"), &failed, &refused);
    EXPECT_EQ(calc_stack.level[0], 5);
    EXPECT_EQ(calc_stack.level[1], 15);
    EXPECT_EQ(calc_stack.level[2], 0);
}

// k forgets the 10 KEY operation waiting for its number: 5 * k k 3 Enter is 3.
TEST_F(Entry, ModeKeyDropsTheWaitingOperation) {
    settings.calc_mode = 0;
    int failed = 0, refused = 0, item = 0;
    press(keys_of("5*"), &failed, &refused);
    ASSERT_EQ(setting_key('k', &item), entry_done);
    ASSERT_EQ(setting_key('k', &item), entry_done);
    EXPECT_EQ(settings.calc_mode, 0);
    press(keys_of("3E"), &failed, &refused);
    EXPECT_EQ(calc_stack.level[0], 3);
}

// At 0 % with two payments in advance, five payments of 200 repay 1000 (two at
// period 0, three in periods 1 to 3), and the rate that fits is 0.
TEST_F(Entry, NoInterestWithAdvancePayments) {
    settings.adv_pmts = 2;
    EXPECT_EQ(state_balance(5, 0, -1000, 200, 0), 0);
    regs = {5, 3, -1000, 200, 0, 0, 0, 0};
    entry.fin_chain = 1;
    ASSERT_EQ(entry_fin_key(reg_i), entry_done);
    EXPECT_NEAR(regs.i, 0, 1e-9);
    regs = {5, 0, -1000, 0, 0, 0, 0, 0};
    entry.fin_chain = 1;
    ASSERT_EQ(entry_fin_key(reg_pmt), entry_done);
    EXPECT_NEAR(regs.pmt, 200, 1e-9);
}

// A register that comes out zero is +0, and the display line shows 0.00.
TEST_F(Entry, ZeroResultIsPositive) {
    // -100 + 100 paid back in one period at 0 %: nothing is left for fv.
    regs = {1, 0, -100, 100, 0, 0, 0, 0};
    entry.fin_chain = 1;
    ASSERT_EQ(entry_fin_key(reg_fv), entry_done);
    EXPECT_EQ(regs.fv, 0);
    EXPECT_FALSE(std::signbit(regs.fv));
    char text[64];
    entry_display(text, sizeof text);
    EXPECT_STREQ(text, "             0.00");
}

// The tape's lines as the shell receives them.
std::vector<std::string> tape_seen;
void tape_capture(const char *line) {
    tape_seen.push_back(line);
}

// With the tape on, each key's line reaches the shell as the key is pressed, and
// a zero prints as 0.00, never -0.00.
TEST_F(Entry, TapeLinesReachTheShellAtOnce) {
    CalcShell kept = calc_shell;
    calc_shell.printer_line = tape_capture;
    tape_seen.clear();
    settings.tape = 1;
    int failed = 0, refused = 0;
    press(keys_of("5E"), &failed, &refused);
    ASSERT_EQ(tape_seen.size(), 1u);
    EXPECT_EQ(tape_seen[0], "      5.00 ENTER");
    press(keys_of("5-"), &failed, &refused);
    ASSERT_EQ(tape_seen.size(), 3u);
    EXPECT_EQ(tape_seen[1], "      5.00 -");
    EXPECT_EQ(tape_seen[2], "      0.00 ***");
    tape_line(-0.0, 2, "X");
    ASSERT_EQ(tape_seen.size(), 4u);
    EXPECT_EQ(tape_seen[3], "      0.00 X");
    settings.tape = 0;
    tape_line(1, 2, "X");
    EXPECT_EQ(tape_seen.size(), 4u);
    calc_shell = kept;
}

} // namespace
