// The calculation modes and the tape: the same sums keyed in 10 KEY mode (the
// operation after each number, Enter for the total) and in RPN, the switch
// between them keeping X, and the tape's lines as a short session prints them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/state.h"
#include "calc_runs.h"
#include "tutorial/lesson_runs.h"
#include "vornek/vornek.h"

namespace {

// Keys of a text; E is Enter, k the mode switch.
std::vector<KeyCode> keys_of(const std::string &text) {
    std::vector<KeyCode> keys;
    for (char ch : text) keys.push_back(ch == 'E' ? kc_enter : KeyCode(ch));
    return keys;
}

// Press keys through the calculator's routines; count the error boxes.
int press(const std::string &text) {
    int failed = 0;
    for (KeyCode k : keys_of(text)) {
        int item = 0;
        EntryResult r = k == 'k' ? setting_key(k, &item) : entry_key(k);
        failed += r == entry_failed;
    }
    return failed;
}

std::string display() {
    char text[64];
    entry_display(text, sizeof text);
    std::string s = text;
    return s.substr(s.find_first_not_of(' '));
}

struct SumCase {
    const char *ten_key; // keys in 10 KEY mode
    const char *rpn;     // the same sum in RPN, or null
    const char *shown;
    int failed;
};

const SumCase sums[] = {
    {"12/3E", "12E3/", "4.00", 0},    {"5+6E", "5E6+", "11.00", 0},
    {"5+6+7E", "5E6+7+", "18.00", 0}, {"2*3-1E", "2E3*1-", "5.00", 0},
    {"5+-6E", nullptr, "-1.00", 0},   // the second operator replaces the first
    {"5+6EE", nullptr, "11.00", 0},   // Enter after a total repeats nothing
    {"5+6E*2E", nullptr, "22.00", 0}, // a total goes on into the next operation
    {"5+6+", "5E6+", "11.00", 0},     // the running result shows before Enter
    {"7E", "7", "7.00", 0},           {"1.5*1.5E", "1.5E1.5*", "2.25", 0},
    {"8/0E", "8E0/", "0.00", 1},
};

TEST(Modes, TenKeyBesideRpn) {
    for (const SumCase &c : sums) {
        calc_defaults();
        entry_reset();
        settings.calc_mode = 0;
        EXPECT_EQ(press(c.ten_key), c.failed) << c.ten_key;
        EXPECT_EQ(display(), c.shown) << c.ten_key;
        if (!c.rpn) continue;
        calc_defaults();
        entry_reset();
        EXPECT_EQ(press(c.rpn), c.failed) << c.rpn;
        EXPECT_EQ(display(), c.shown) << c.rpn;
    }
}

// Switching modes keeps X and forgets a waiting operation.
TEST(Modes, SwitchKeepsX) {
    calc_defaults();
    entry_reset();
    press("12k+3E");
    EXPECT_EQ(settings.calc_mode, 0);
    EXPECT_EQ(display(), "15.00");
    press("5+k");
    EXPECT_EQ(settings.calc_mode, 1);
    EXPECT_EQ(display(), "5.00");
    press("E2*");
    EXPECT_EQ(display(), "10.00");
}

// The register keys work in 10 KEY mode as in RPN.
TEST(Modes, RegisterKeysInTenKey) {
    calc_defaults();
    entry_reset();
    settings.calc_mode = 0;
    press("f5");
    entry_fin_key(reg_n);
    press("12");
    entry_fin_key(reg_i);
    press("10000s");
    entry_fin_key(reg_pv);
    EXPECT_EQ(entry_fin_key(reg_pmt), entry_done);
    EXPECT_EQ(display(), "2774.10");
    press("*5E"); // the payment times five, as an adding machine would total it
    EXPECT_EQ(display(), "13870.49");
}

// The tape's lines for a short session in each mode, written as the keys come.
TEST(Modes, TapeLines) {
    char *data = nullptr;
    size_t size = 0;
    calc_defaults();
    entry_reset();
    printer_stream = open_memstream(&data, &size);
    vk_shell(); // the face's printer lines go to printer_stream
    int item = 0;
    setting_key('t', &item);
    press("5E6+");
    fflush(printer_stream);
    EXPECT_EQ(std::string(data, size), "      5.00 ENTER\n      6.00 +\n     11.00 ***\n");
    press("f1.25");
    entry_fin_key(reg_n);
    press("k5+6E");
    setting_key('t', &item);
    press("1+2E"); // the tape is off again: nothing more
    fclose(printer_stream);
    printer_stream = nullptr;
    EXPECT_EQ(std::string(data, size), "      5.00 ENTER\n      6.00 +\n     11.00 ***\n"
                                       "      1.25 N\n"
                                       "      5.00 +\n      6.00 =\n     11.00 ***\n");
    free(data);
}

// The real calculator: t turns the tape on, its lines go to the printer file.
TEST(Modes, TapeOnThePrinterDevice) {
    char dir[] = "/tmp/vk-tape-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/tape";
    RunOptions o;
    o.program = "vornek";
    o.env["VKTUTOR_PRINTER"] = path;
    o.keys = {'t', '2', kc_enter, '3', '*', hl_snap, kc_esc, 'y'};
    RunResult r = run_program(o);
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_EQ(calc_runs::status_line(r.snaps[0], 2), "t TAPE......:ON       ");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "      2.00 ENTER\n      3.00 *\n      6.00 ***\n");
    remove(path.c_str());
    rmdir(dir);
}

// A tape that cannot be printed (the printer a directory) is told once, in a
// box that says why and names the printer; the calculator goes on, and the next
// tape lines give no second box.
TEST(Modes, TapeThatCannotBePrintedIsToldOnce) {
    char dir[] = "/tmp/vk-tape-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    RunOptions o;
    o.program = "vornek";
    o.env["VKTUTOR_PRINTER"] = dir;
    o.keys = {'t', '2', kc_enter, hl_snap, ' ', '3', '*', hl_snap, kc_esc, 'y'};
    RunResult r = run_program(o);
    ASSERT_EQ(r.snaps.size(), 2u);
    const std::string path = dir;
    const std::vector<std::string> box = {"┌ERROR──────────────────┐", "│ Printer not ready:    │",
                                          "│ Is a directory        │", "│ " + path + "   │",
                                          "│                       │", "│    <Press any key>    │",
                                          "│                       │", "└───────────────────────┘"};
    std::vector<std::string> shown;
    for (int row = 6; row < 6 + int(box.size()); row++)
        shown.push_back(screen_span(r.snaps[0], row, 3, 28));
    EXPECT_EQ(shown, box);
    EXPECT_EQ(screen_span(r.snaps[1], 6, 3, 28).find("ERROR"), std::string::npos);
    EXPECT_EQ(calc_runs::shown_value(r.snaps[1]), "6.00");
    rmdir(dir);
}

// The new keys on the real calculator, in both modes: each script leaves the
// stack display's four lines and the display line worked out by hand.
TEST(Modes, NewKeysOnTheCalculator) {
    using namespace calc_runs;
    struct Case {
        const char *what;
        Keys keys;
        const char *x, *y, *z, *t; // the stack display's values
        const char *shown;         // the display line
        int beeps;
    };
    const Case cases[] = {
        // 10000 at 1 % over 12 periods: 100 / (1 - 1.01^-12) = 888.49 a period;
        // each number stored lifted the one before it.
        {"recall after a computed payment",
         Keys{'f', '1', '2', kc_f1, '1', kc_f2} + type("10000s") + Keys{kc_f3, kc_f4, 'R', kc_f1},
         "12.00", "888.49", "-10000.00", "1.00", "12.00", 0},
        // An odd period: F1 again would compute n anew (and make it 12); R F1 shows it.
        {"recall keeps an odd n",
         Keys{'f'} + type("12.5") + Keys{kc_f1, '1', kc_f2} + type("10000s") +
             Keys{kc_f3, kc_f4, 'R', kc_f1},
         "12.50", nullptr, "-10000.00", "1.00", "12.50", 0},
        {"R then another key cancels", type("5Rq"), "5.00", "0.00", "0.00", "0.00", "5.00", 0},
        {"swap", type("1") + Keys{kc_enter} + type("2w"), "1.00", "2.00", "0.00", "0.00", "1.00",
         0},
        {"roll", type("1") + Keys{kc_enter, '2', kc_enter, '3', kc_enter, '4', 'v'}, "3.00", "2.00",
         "1.00", "0.00", "3.00", 0},
        {"last X", type("5") + Keys{kc_enter} + type("3+l"), "3.00", "8.00", "0.00", "0.00", "3.00",
         0},
        {"percentage", type("200") + Keys{kc_enter} + type("15%"), "30.00", "200.00", "0.00",
         "0.00", "30.00", 0},
        {"power", type("2") + Keys{kc_enter} + type("10^"), "1024.00", "0.00", "0.00", "0.00",
         "1024.00", 0},
        {"square root refused", type("2sq "), "-2.00", "0.00", "0.00", "0.00", "-2.00", 1},
        {"reciprocal", type("4\\"), "0.25", "0.00", "0.00", "0.00", "0.25", 0},
        {"exponent while typed", type("1.5e3s"), "1.5e-03", "0.00", "0.00", "0.00", "1.5e-3", 0},
        {"exponent entered", type("1.5e3") + Keys{kc_enter}, "1500.00", "1500.00", "0.00", "0.00",
         "1500.00", 0},
        {"10 KEY percentage", type("k200+15%") + Keys{kc_enter}, "230.00", "0.00", "0.00", "0.00",
         "230.00", 0},
        {"10 KEY power", type("k2^10") + Keys{kc_enter}, "1024.00", "0.00", "0.00", "0.00",
         "1024.00", 0},
        {"10 KEY recall", Keys{'k', 'R', kc_f3, '+', '5', kc_enter}, "5.00", "0.00", "0.00", "0.00",
         "5.00", 0},
        {"10 KEY square root", type("k9q+1") + Keys{kc_enter}, "4.00", "0.00", "0.00", "0.00",
         "4.00", 0},
    };
    for (const Case &c : cases) {
        RunResult r = run_calc(c.keys + Keys{hl_snap, kc_esc, 'y'});
        if (c.keys.size() > 2 && c.keys[0] == 'f') {
            EXPECT_EQ(fin_line(r.snaps.at(0), 0),
                      lesson_runs::padded(std::string("F1  n=") + c.x, 22))
                << c.what;
        }
        ASSERT_EQ(r.snaps.size(), 1u) << c.what;
        const HlScreen &s = r.snaps[0];
        EXPECT_EQ(stack_line(s, 3), lesson_runs::padded(std::string("  X=") + c.x, 20)) << c.what;
        if (c.y) {
            EXPECT_EQ(stack_line(s, 2), lesson_runs::padded(std::string("  Y=") + c.y, 20))
                << c.what;
        }
        EXPECT_EQ(stack_line(s, 1), lesson_runs::padded(std::string("  Z=") + c.z, 20)) << c.what;
        EXPECT_EQ(stack_line(s, 0), lesson_runs::padded(std::string("  T=") + c.t, 20)) << c.what;
        EXPECT_EQ(shown_value(s), c.shown) << c.what;
        EXPECT_EQ(r.beeps, c.beeps) << c.what;
    }
}

// A number half typed is ended by any other key: after an editor, a view, a
// display switch or a setting, the next digits are a new number that lifts
// the first into Y.
TEST(Modes, OtherKeysEndATypedNumber) {
    using namespace calc_runs;
    struct Case {
        const char *what;
        Keys between;
    };
    const Case cases[] = {
        {"memo", {'m', kc_esc}},
        {"cash flows", {kc_shift_f1, kc_esc}},
        {"rates", {'I', kc_esc}},
        {"help", {kc_f10, kc_esc}},
        {"headings", {'H', kc_esc}},
        {"schedule", {kc_alt_f4, kc_esc}},
        {"status display", {kc_alt_f5, kc_alt_f5}},
        {"payment mode", {'p', 'p', 'p'}},
        {"tape", {'t', 't'}},
        {"quit declined", {kc_esc, 'n'}},
    };
    for (const Case &c : cases) {
        RunResult r = run_calc(Keys{'8'} + c.between + Keys{'1', '2', hl_snap, kc_esc, 'y'});
        ASSERT_EQ(r.snaps.size(), 1u) << c.what;
        EXPECT_EQ(shown_value(r.snaps[0]), "12.00") << c.what;
        EXPECT_EQ(stack_line(r.snaps[0], 2), lesson_runs::padded("  Y=8.00", 20)) << c.what;
    }
}

} // namespace
