// The calculator's stack and arithmetic keys beyond + - * / in both modes:
// recall, swap, roll, last X, percentage, power, square root, reciprocal and
// the exponent, and the rule that any other key ends a number being typed. Each
// case is a string of keys and the X, Y, Z, T and display line it must leave,
// worked by hand.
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

// The display line's text of a value: a blank, then right-aligned in 16.
std::string shown(const char *text) {
    char line[64];
    snprintf(line, sizeof line, " %16s", text);
    return line;
}

struct KeyCase {
    const char *keys;
    double x, y, z, t;
    const char *display; // as typed or shown, before the padding
    int failed;          // keys that ended in an error box
    int refused;         // keys that sounded the bell
};

// Apply keys as the calculator's loop does.
void press(const std::vector<KeyCode> &keys, int *failed, int *refused) {
    press_keys(keys, failed, refused);
}

// The registers every case starts from.
void set_registers() {
    regs = {};
    regs.n = 12.5;
    regs.i = 1;
    regs.pv = -10000;
    regs.rr = 7;
    regs.sfr = 6;
    regs.lbr = 8;
}

void run_cases(int rpn, const std::vector<KeyCase> &cases) {
    for (const KeyCase &c : cases) {
        calc_defaults();
        set_registers();
        settings.calc_mode = short(rpn);
        entry_reset();
        int failed = 0, refused = 0;
        press(keys_of(c.keys), &failed, &refused);
        EXPECT_DOUBLE_EQ(calc_stack.level[0], c.x) << c.keys;
        EXPECT_DOUBLE_EQ(calc_stack.level[1], c.y) << c.keys;
        EXPECT_DOUBLE_EQ(calc_stack.level[2], c.z) << c.keys;
        EXPECT_DOUBLE_EQ(calc_stack.level[3], c.t) << c.keys;
        char text[64];
        entry_display(text, sizeof text);
        EXPECT_EQ(std::string(text), shown(c.display)) << c.keys;
        EXPECT_EQ(failed, c.failed) << c.keys;
        EXPECT_EQ(refused, c.refused) << c.keys;
        // No register is ever computed by these keys.
        EXPECT_EQ(regs.n, 12.5) << c.keys;
        EXPECT_EQ(regs.pmt, 0) << c.keys;
    }
}

TEST(Keys, Rpn) {
    const double root2 = std::sqrt(2.0);
    run_cases(
        1,
        {
            // Recall: a register into X, lifting as a typed number does.
            {"R{1}", 12.5, 0, 0, 0, "12.50", 0, 0},
            {"5R{3}", -10000, 5, 0, 0, "-10000.00", 0, 0},
            {"5ER{1}", 12.5, 5, 0, 0, "12.50", 0, 0},
            {"R{6}R{7}R{8}", 8, 6, 7, 0, "8.00", 0, 0},
            {"R{4}", 0, 0, 0, 0, "0.00", 0, 0},
            {"5Rq", 5, 0, 0, 0, "5.00", 0, 0}, // another key only cancels
            {"5Rq3", 3, 5, 0, 0, "3.00", 0, 0},
            {"R{1}2+", 14.5, 0, 0, 0, "14.50", 0, 0},
            // Swap and roll.
            {"1E2w", 1, 2, 0, 0, "1.00", 0, 0},
            {"1E2w5", 5, 1, 2, 0, "5.00", 0, 0},
            {"1E2E3E4v", 3, 2, 1, 0, "3.00", 0, 0},
            {"1E2E3E4vvvvvvvvvv", 4, 3, 2, 1, "4.00", 0, 0},
            // Last X.
            {"5E3+l", 3, 8, 0, 0, "3.00", 0, 0},
            {"5E3-l+", 5, 0, 0, 0, "5.00", 0, 0},
            {"9ql", 9, 3, 0, 0, "9.00", 0, 0},
            {"8E2/l*", 8, 0, 0, 0, "8.00", 0, 0},
            {"l", 0, 0, 0, 0, "0.00", 0, 0},
            // Percentage: Y * X / 100, Y kept.
            {"200E15%", 30, 200, 0, 0, "30.00", 0, 0},
            {"200E15%+", 230, 0, 0, 0, "230.00", 0, 0},
            {"200E15%-", 170, 0, 0, 0, "170.00", 0, 0},
            {"200E15%l", 15, 30, 200, 0, "15.00", 0, 0},
            // Power.
            {"2E10^", 1024, 0, 0, 0, "1024.00", 0, 0},
            {"2E.5^", root2, 0, 0, 0, "1.41", 0, 0},
            {"2sE3^", -8, 0, 0, 0, "-8.00", 0, 0},
            {"4E.5s^", 0.5, 0, 0, 0, "0.50", 0, 0},
            {"0E0^", 1, 0, 0, 0, "1.00", 0, 0},
            {"2sE.5^", 0.5, -2, 0, 0, "0.50", 1, 0}, // no real root
            {"0E1s^", -1, 0, 0, 0, "-1.00", 1, 0},   // 1 / 0
            {"10E400^", 400, 10, 0, 0, "400.00", 1, 0},
            // Square root and reciprocal.
            {"16q", 4, 0, 0, 0, "4.00", 0, 0},
            {"2q", root2, 0, 0, 0, "1.41", 0, 0},
            {"2sq", -2, 0, 0, 0, "-2.00", 1, 0},
            {"4\\", 0.25, 0, 0, 0, "0.25", 0, 0},
            {"5s\\", -0.2, 0, 0, 0, "-0.20", 0, 0},
            {"0\\", 0, 0, 0, 0, "0.00", 1, 0},
            // The exponent, shown as typed.
            {"1.5e3", 1500, 0, 0, 0, "1.5e3", 0, 0},
            {"1.5e3s", 0.0015, 0, 0, 0, "1.5e-3", 0, 0},
            {"1.5e3ss", 1500, 0, 0, 0, "1.5e3", 0, 0},
            {"1.5e3E", 1500, 1500, 0, 0, "1500.00", 0, 0},
            {"2e2E3+", 203, 0, 0, 0, "203.00", 0, 0},
            {"1.5e3<", 1.5, 0, 0, 0, "1.5e", 0, 0},
            {"1.5e3<<", 1.5, 0, 0, 0, "1.50", 0, 0},
            {"1se2", -100, 0, 0, 0, "-1e2", 0, 0},
            {"e", 1, 0, 0, 0, "1e", 0, 0},
            {"1ee", 1, 0, 0, 0, "1e", 0, 1},
            {"1e3.", 1000, 0, 0, 0, "1e3", 0, 1},
            {"1e999", 1e99, 0, 0, 0, "1e99", 1, 0},
            {"1e1234", 1e123, 0, 0, 0, "1e123", 0, 1},
            {"1es400", 1e-40, 0, 0, 0, "1e-40", 1, 0},
            // Leading zeros are not kept and do not count.
            {"007", 7, 0, 0, 0, "7.00", 0, 0},
            {"000123456789012345", 123456789012345.0, 0, 0, 0, "123456789012345.00", 0, 0},
            {"0001234567890123456", 123456789012345.0, 0, 0, 0, "123456789012345.00", 0, 1},
            {"0.000123456789012345", 0.000123456789012345, 0, 0, 0, "0.000123456789012345", 0, 0},
            // Any other key ends the number: the next one lifts the stack.
            {"8|12", 12, 8, 0, 0, "12.00", 0, 0},
            {"8|<", 8, 0, 0, 0, "8.00", 0, 1},
            {"8|s", -8, 0, 0, 0, "-8.00", 0, 0},
            {"8s1", -81, 0, 0, 0, "-81.00", 0, 0},
        });
}

TEST(Keys, TenKey) {
    run_cases(0, {
                     {"R{1}+1E", 13.5, 0, 0, 0, "13.50", 0, 0},
                     {"5+R{3}E", -9995, 0, 0, 0, "-9995.00", 0, 0},
                     {"200+15%", 30, 0, 0, 0, "30.00", 0, 0},
                     {"200+15%E", 230, 0, 0, 0, "230.00", 0, 0},
                     {"200-15%E", 170, 0, 0, 0, "170.00", 0, 0},
                     {"200*15%E", 30, 0, 0, 0, "30.00", 0, 0},
                     {"15%", 0.15, 0, 0, 0, "0.15", 0, 0},
                     {"2^10E", 1024, 0, 0, 0, "1024.00", 0, 0},
                     {"2^10+1E", 1025, 0, 0, 0, "1025.00", 0, 0},
                     {"2s^.5E", 0.5, 0, 0, 0, "0.50", 1, 0},
                     {"0^1sE", -1, 0, 0, 0, "-1.00", 1, 0},
                     {"9q+1E", 4, 0, 0, 0, "4.00", 0, 0},
                     {"4\\+1E", 1.25, 0, 0, 0, "1.25", 0, 0},
                     {"0\\", 0, 0, 0, 0, "0.00", 1, 0},
                     {"5+3El", 3, 0, 0, 0, "3.00", 0, 0},
                     {"5+3+l", 3, 0, 0, 0, "3.00", 0, 0},
                     {"1w", 0, 1, 0, 0, "0.00", 0, 0},
                     {"1.5e3+1E", 1501, 0, 0, 0, "1501.00", 0, 0},
                     {"1.5e3", 1500, 0, 0, 0, "1.5e3", 0, 0},
                     {"8|12", 12, 0, 0, 0, "12.00", 0, 0},
                     {"8|12+1E", 13, 0, 0, 0, "13.00", 0, 0},
                     {"007+1E", 8, 0, 0, 0, "8.00", 0, 0},
                 });
}

// The messages of the refusals: two lines of at most 21 characters each.
TEST(Keys, RefusalMessages) {
    struct {
        const char *keys;
        const char *first;
    } cases[] = {
        {"2sq", "No real result"},          {"2sE.5^", "No real result"},
        {"0\\", "Division by Zero"},        {"0E1s^", "0 to a negative power"},
        {"10E400^", "Result out of range"}, {"1e999", "Result out of range"},
    };
    for (const auto &c : cases) {
        calc_defaults();
        entry_reset();
        int failed = 0, refused = 0;
        press(keys_of(c.keys), &failed, &refused);
        ASSERT_EQ(failed, 1) << c.keys;
        EXPECT_STREQ(entry_why[0], c.first) << c.keys;
        EXPECT_LE(strlen(entry_why[0]), 21u) << c.keys;
        EXPECT_LE(strlen(entry_why[1]), 21u) << c.keys;
    }
}

// The register keys after a computed register: "R" F1 shows n as it is, where
// F1 alone would compute it anew.
TEST(Keys, RecallNeverComputes) {
    calc_defaults();
    entry_reset();
    int failed = 0, refused = 0;
    press(keys_of("f12.5{1}1{2}10000s{3}{4}R{1}"), &failed, &refused);
    EXPECT_EQ(failed + refused, 0);
    EXPECT_EQ(regs.n, 12.5);
    EXPECT_EQ(calc_stack.level[0], 12.5);
    // Y holds the payment computed before.
    EXPECT_NE(regs.pmt, 0);
    EXPECT_EQ(calc_stack.level[1], regs.pmt);
    // A register key after a recall stores rather than computes.
    EXPECT_EQ(entry_fin_key(reg_fv), entry_done);
    EXPECT_EQ(regs.fv, 12.5);
}

// The stack roll turns all ten levels: the tenth level receives X.
TEST(Keys, RollReachesTheTopLevel) {
    calc_defaults();
    entry_reset();
    int failed = 0, refused = 0;
    press(keys_of("1E2E3E4v"), &failed, &refused);
    EXPECT_EQ(calc_stack.level[9], 4);
    EXPECT_EQ(calc_stack.level[4], 0);
}

// The one rule of a printer code, with either separator: what it refuses and
// which piece is at fault.
TEST(PrinterCodes, Rule) {
    struct {
        const char *text;
        char sep;
        CodeFault fault;
        const char *piece; // the piece at fault
    } cases[] = {
        {"27,15", ',', code_ok, ""},
        {"", ',', code_ok, ""},
        {"0,255,7", ',', code_ok, ""},
        {"27:15", ':', code_ok, ""},
        {"27,300", ',', code_not_byte, "300"},
        {"256", ',', code_not_byte, "256"},
        {"0255", ',', code_not_byte, "0255"},
        {"abc", ',', code_not_byte, "abc"},
        {"27,-1", ',', code_not_byte, "-1"},
        {"27 ,15", ',', code_not_byte, "27 "},
        {"27,,15", ',', code_not_byte, ""},
        {",27", ',', code_not_byte, ""},
        {"27,15", ':', code_not_byte, "27,15"},
        {"27,", ',', code_trailing_separator, ","},
        {"27:", ':', code_trailing_separator, ":"},
        {"1,2,3,4,5,6,7,8,9,10,11,1", ',', code_too_long, "1"}, // 25 characters
        {"1,2,3,4,5,6,7,8,9,10,111", ',', code_ok, ""},         // 24 characters
    };
    for (const auto &c : cases) {
        CodeCheck got = code_check(c.text, c.text + strlen(c.text), c.sep);
        EXPECT_EQ(got.fault, c.fault) << c.text;
        if (c.fault != code_ok) {
            EXPECT_EQ(std::string(got.piece, got.piece_len), c.piece) << c.text;
        }
    }
}

} // namespace
