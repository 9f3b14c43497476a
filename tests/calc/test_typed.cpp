// Typed numbers at their limits: the one routine every entry grows its text by
// (the calculator's, the table editors', the rates editor's) refuses what does
// not fit with the bell and never writes past its buffer, and the sign changes
// even in a full text. A guard of bytes after each buffer must come through
// untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "calc/calc.h"
#include "calc/shell.h"
#include "calc/state.h"

namespace {

constexpr unsigned char guard_byte = 0xA5;
constexpr int editor_text = 24; // the table and rates editors' buffers

// A text buffer of Size bytes with a guard after it.
template <int Size> struct Guarded {
    char text[Size];
    unsigned char guard[16];
};

template <int Size> void guard_init(Guarded<Size> &g) {
    memset(&g, 0, sizeof g);
    memset(g.guard, guard_byte, sizeof g.guard);
}

template <int Size> bool guard_intact(const Guarded<Size> &g) {
    for (unsigned char b : g.guard)
        if (b != guard_byte) return false;
    return strlen(g.text) < size_t(Size);
}

// Characters a text holds that are not signs.
int non_signs(const char *text) {
    int count = 0;
    for (const char *p = text; *p; p++) count += *p != '-';
    return count;
}

// At every size the entries use: fill with the point and zeros, then every key.
template <int Size> void full_of_zeros() {
    SCOPED_TRACE(Size);
    Guarded<Size> g;
    guard_init(g);
    ASSERT_EQ(typed_add(g.text, Size, '.'), typed_added);
    while (typed_add(g.text, Size, '0') == typed_added) ASSERT_TRUE(guard_intact(g));
    // Two bytes are kept for the signs and one for the end: Size - 3 others.
    EXPECT_EQ(non_signs(g.text), Size - 3);
    for (char ch : {'0', '7', '.', 'e'}) {
        std::string before = g.text;
        EXPECT_EQ(typed_add(g.text, Size, ch), typed_refused) << ch;
        EXPECT_EQ(before, g.text) << ch;
    }
    // The sign changes both ways in the full text.
    EXPECT_EQ(typed_add(g.text, Size, '-'), typed_added);
    EXPECT_EQ(g.text[0], '-');
    EXPECT_TRUE(guard_intact(g));
    EXPECT_EQ(typed_add(g.text, Size, '-'), typed_added);
    EXPECT_EQ(g.text[0], '.');
    EXPECT_TRUE(guard_intact(g));
}

TEST(Typed, FullOfZerosAtEverySize) {
    full_of_zeros<editor_text>();
    full_of_zeros<typed_room>();
    full_of_zeros<4>();
}

// Both signs in a text full to its last byte: the mantissa's, then digits up to
// the room, the exponent with its sign.
TEST(Typed, BothSignsInAFullText) {
    Guarded<editor_text> g;
    guard_init(g);
    std::string keys = "-.";
    while (int(keys.size()) - 1 < editor_text - 3 - 4) keys += '0';
    keys += "1e-12";
    for (char ch : keys) ASSERT_EQ(typed_add(g.text, editor_text, ch), typed_added) << keys;
    EXPECT_EQ(strlen(g.text), size_t(editor_text - 1));
    EXPECT_EQ(typed_add(g.text, editor_text, '3'), typed_refused);
    EXPECT_EQ(typed_add(g.text, editor_text, '-'), typed_added); // the exponent's sign
    EXPECT_EQ(typed_add(g.text, editor_text, '-'), typed_added);
    EXPECT_TRUE(guard_intact(g));
    double value = 0;
    ASSERT_TRUE(typed_value(g.text, &value));
    // -0.(16 zeros)1 x 10^-12 = -1e-17 x 1e-12.
    EXPECT_DOUBLE_EQ(value, -1e-29);
}

// The limits other than the room: 15 digits that count, one point, one exponent
// of three digits, and "e" alone as 1 x 10^n.
TEST(Typed, Limits) {
    struct Case {
        const char *keys;
        const char *text; // what is kept
        int refused;      // keys refused
    } cases[] = {
        {"1234567890123456", "123456789012345", 1},
        {"1234567890123450", "123456789012345", 1},
        {"123456789012345.6", "123456789012345.", 1},
        {"0.0001234567890123456", "0.000123456789012345", 1},
        {"1.5.2", "1.52", 1},
        {"1e2e", "1e2", 1},
        {"1e2.", "1e2", 1},
        {"1e1234", "1e123", 1},
        {"1e-1234", "1e-123", 1},
        {"e3", "1e3", 0},
        {"-e3", "-1e3", 0},
        {".e3", "1e3", 0},
        {"0007", "7", 0},
        {"-00", "-0", 0},
        {"5x", "5", 1},
    };
    for (const Case &c : cases) {
        char text[typed_room] = "";
        int refused = 0;
        for (const char *p = c.keys; *p; p++)
            refused += typed_add(text, sizeof text, *p) != typed_added;
        EXPECT_STREQ(text, c.text) << c.keys;
        EXPECT_EQ(refused, c.refused) << c.keys;
    }
}

// Apply keys to the calculator as its loop does.
int press(const std::string &keys, int *refused) {
    int failed = 0;
    for (char ch : keys) {
        KeyCode k = ch == 'E' ? kc_enter : ch == '<' ? kc_bs : KeyCode(ch);
        if (!entry_keeps_number(k)) entry_end_number();
        EntryResult r = entry_key(k);
        failed += r == entry_failed;
        *refused += r == entry_refused;
    }
    return failed;
}

// The calculator's entry: ".", 36 zeros, "1", "e", "s", "5", Enter is 1e-42 in
// X and Y; filled to its last character, each key is refused with the bell (the
// sign and Backspace still work) and the entry record around the text keeps its
// values.
TEST(Typed, CalculatorAtItsLimit) {
    calc_defaults();
    entry_reset();
    int refused = 0;
    std::string keys = std::string(".") + std::string(36, '0') + "1es5";
    EXPECT_EQ(press(keys, &refused), 0);
    // The display line, 21 columns after its blank, shows the end of the text.
    char shown[64];
    entry_display(shown, sizeof shown);
    EXPECT_STREQ(shown, (std::string(" ") + std::string(17, '0') + "1e-5").c_str());
    EXPECT_EQ(press("E", &refused), 0);
    EXPECT_EQ(refused, 0);
    EXPECT_DOUBLE_EQ(calc_stack.level[0], 1e-42);
    EXPECT_DOUBLE_EQ(calc_stack.level[1], 1e-42);

    calc_defaults();
    entry_reset();
    press(std::string("s.") + std::string(typed_room, '0'), &refused);
    EXPECT_EQ(refused, 4); // the zeros beyond typed_room - 3 characters
    ASSERT_EQ(entry.typing, 1);
    std::string full = entry.text;
    EXPECT_EQ(non_signs(entry.text), typed_room - 3);
    refused = 0;
    EXPECT_EQ(press("9.e", &refused), 0);
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(std::string(entry.text), full);
    EXPECT_EQ(press("s", &refused), 0);
    EXPECT_EQ(entry.text[0], '-');
    EXPECT_EQ(entry.typing, 1);
    EXPECT_EQ(press("<1", &refused), 0);
    EXPECT_EQ(std::string(entry.text), std::string("-") + full.substr(0, full.size() - 1) + "1");
    EXPECT_EQ(entry.typing, 1);
    EXPECT_EQ(refused, 3);
    EXPECT_DOUBLE_EQ(calc_stack.level[0], -std::pow(10.0, -(typed_room - 4)));
}

// The exponent's sign that would take the number out of the doubles is taken
// back with the range's box: 9e-320 stays, 9e320 does not exist.
TEST(Typed, ExponentSignOutOfRange) {
    calc_defaults();
    entry_reset();
    int refused = 0;
    EXPECT_EQ(press("9es320", &refused), 0);
    EXPECT_EQ(std::string(entry.text), "9e-320");
    EXPECT_EQ(press("s", &refused), 1);
    EXPECT_EQ(std::string(entry.text), "9e-320");
    EXPECT_DOUBLE_EQ(calc_stack.level[0], 9e-320);
    EXPECT_TRUE(std::isfinite(calc_stack.level[0]));
}

// With the tape on, a number typed with more decimals than the display's (here
// 20) prints as typed, and its result by the display's decimals.
std::vector<std::string> tape_seen;
void tape_capture(const char *line) {
    tape_seen.push_back(line);
}

TEST(Typed, TapeTakesEveryTypedDecimal) {
    calc_defaults();
    entry_reset();
    calc_shell.printer_line = tape_capture;
    tape_seen.clear();
    settings.tape = 1;
    int refused = 0;
    press("0.00000000000000000001E2*", &refused);
    calc_shell.printer_line = nullptr;
    ASSERT_EQ(tape_seen.size(), 3u);
    EXPECT_EQ(tape_seen[0], "0.00000000000000000001 ENTER");
    EXPECT_EQ(tape_seen[1], "      2.00 *");
    EXPECT_EQ(tape_seen[2], "     2e-20 ***");
}

} // namespace
