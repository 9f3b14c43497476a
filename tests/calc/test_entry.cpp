// Number entry and the stack in RPN mode, driven through the same routines the
// full-screen calculator calls: each case is a string of keys and the stack and
// display line it must leave.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calc/state.h"
#include "calc/calc.h"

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
        {"division by zero gives zero", keys_of("8E5E0/"), 0, 8, 0, 0, "             0.00", 1, 0},
        {"a digit too many", keys_of("1234567890123456"), 123456789012345.0, 0, 0, 0,
         " 123456789012345.00", 1, 0},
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
    EXPECT_STREQ(entry_why[1], "result set to zero");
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

} // namespace
