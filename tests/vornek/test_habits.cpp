// The habits RPN users bring, on the real calculator's screen in both modes: a
// refused operation changes nothing and says so, a setting letter takes its
// number off the stack, f starts a new list of cash flows (lesson 5's keys give
// its 5.17 % after another problem), = totals in 10 KEY mode (lesson 1's
// 2 + 2 = gives 4), e alone is 1 x 10^n, nine decimals and the scientific form,
// and each typed-number entry at its limit. Values worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calc_runs.h"
#include "persist_files.h"
#include "tutorial/lesson_runs.h"

using namespace calc_runs;
using calc_runs::operator+;
using lesson_runs::padded;
using namespace persist_files;

namespace {

const Keys quit = {kc_esc, 'y'};

// The lines of the error box on a screen; empty when none is shown.
std::vector<std::string> box_lines(const HlScreen &s) {
    std::vector<std::string> lines;
    if (screen_span(s, 6, 3, 28).find("ERROR") == std::string::npos) return lines;
    for (int row = 7; row < 9; row++) {
        std::string line = screen_span(s, row, 5, 26);
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

// Each script ends with a snapshot; then "l" and a second one show last X.
TEST(HabitsScreen, KeysToTheScreen) {
    struct Case {
        const char *what;
        Keys keys;
        const char *x, *y, *z, *t; // the stack display's values
        const char *shown;         // the display line
        const char *last_x;        // the display line after "l"
        int beeps;
    };
    const Case cases[] = {
        // 5 Enter 0 /: the box, then 5 and 0 as they were; last X still 0.
        {"division by zero", type("c5") + Keys{kc_enter} + type("0/ "), "0.00", "5.00", "0.00",
         "0.00", "0.00", "0.00", 1},
        // 9 / 3 = 3 (last X 3), then 1 / 0 refused: 3 stays under the 0.
        {"refusal keeps last X", type("9") + Keys{kc_enter} + type("3/0\\ "), "0.00", "3.00",
         "0.00", "0.00", "0.00", "3.00", 1},
        // 3 / 2 = 1.5; 6 d takes the 6 off; 12 * gives 18 at six decimals.
        {"6 d 12 *", type("3") + Keys{kc_enter} + type("2/6d12*"), "18.000000", "0.000000",
         "0.000000", "0.000000", "18.000000", "12.000000", 0},
        // 1 Enter 2 Enter 34 a: 34 payments in advance are refused, nothing changes.
        {"a refuses 34", type("1") + Keys{kc_enter, '2', kc_enter, '3', '4', 'a', ' '}, "34.00",
         "2.00", "1.00", "0.00", "34.00", "0.00", 1},
        // 1 Enter 2 Enter 3 Enter 4 a: the 4 is taken, 3 3 2 1 stay.
        {"a takes its number, Enter between",
         type("1") + Keys{kc_enter, '2', kc_enter, '3', kc_enter, '4', 'a'}, "3.00", "3.00", "2.00",
         "1.00", "3.00", "0.00", 0},
        {"e alone is 1 x 10^n", type("e3") + Keys{kc_enter}, "1000.00", "1000.00", "0.00", "0.00",
         "1000.00", "0.00", 0},
        {"nine decimals", type("1") + Keys{kc_enter} + type("3/9d"), "0.333333333", "0.000000000",
         "0.000000000", "0.000000000", "0.333333333", "3.000000000", 0},
        // 1.234e-7 shows 0.00 at two decimals: the scientific form everywhere.
        {"small value", type("1.234e7s") + Keys{kc_enter}, "1.234e-07", "1.234e-07", "0.00", "0.00",
         "1.234e-07", "0.00", 0},
        {"large value", type("1e15") + Keys{kc_enter} + type("1000*"), "1e+18", "0.00", "0.00",
         "0.00", "1e+18", "1000.00", 0},
        {"= is no RPN key", type("5") + Keys{kc_enter} + type("3="), "3.00", "5.00", "0.00", "0.00",
         "3.00", "0.00", 1},
        // The entry: ".", 36 zeros, 1, e, s, 5 is 1e-37 x 1e-5.
        {"a long entry", type(std::string(".") + std::string(36, '0') + "1es5") + Keys{kc_enter},
         "1e-42", "1e-42", "0.00", "0.00", "1e-42", "0.00", 0},
        // Lesson 1 in ten-key mode.
        {"10 KEY 2 + 2 =", type("k2+2="), "4.00", "0.00", "0.00", "0.00", "4.00", "2.00", 0},
        {"10 KEY division by zero", type("k5/0+ 2="), "2.50", "0.00", "0.00", "0.00", "2.50",
         "2.00", 1},
        // 2 + 3 = 5; 6 d takes the 6; * 12 = 60 at six decimals.
        {"10 KEY 6 d", type("k2+3=6d*12="), "60.000000", "0.000000", "0.000000", "0.000000",
         "60.000000", "12.000000", 0},
        {"10 KEY e alone", type("ke3+1="), "1001.00", "0.00", "0.00", "0.00", "1001.00", "1.00", 0},
    };
    for (const Case &c : cases) {
        RunResult r = run_calc(c.keys + Keys{hl_snap, 'l', hl_snap} + quit);
        ASSERT_EQ(r.snaps.size(), 2u) << c.what;
        const HlScreen &s = r.snaps[0];
        EXPECT_EQ(stack_line(s, 3), padded(std::string("  X=") + c.x, 20)) << c.what;
        EXPECT_EQ(stack_line(s, 2), padded(std::string("  Y=") + c.y, 20)) << c.what;
        EXPECT_EQ(stack_line(s, 1), padded(std::string("  Z=") + c.z, 20)) << c.what;
        EXPECT_EQ(stack_line(s, 0), padded(std::string("  T=") + c.t, 20)) << c.what;
        EXPECT_EQ(shown_value(s), c.shown) << c.what;
        EXPECT_EQ(shown_value(r.snaps[1]), c.last_x) << c.what;
        EXPECT_EQ(r.beeps, c.beeps) << c.what;
    }
}

// The refusals say what happened and that nothing was changed.
TEST(HabitsScreen, RefusalBoxes) {
    struct Case {
        Keys keys;
        std::vector<std::string> lines;
    } cases[] = {
        {type("c5") + Keys{kc_enter} + type("0/"), {"Division by Zero", "nothing was changed"}},
        {type("0") + Keys{kc_enter} + type("1s^"),
         {"0 to a negative power", "nothing was changed"}},
        {type("2sq"), {"No real result", "nothing was changed"}},
        {type("k5/0="), {"Division by Zero", "nothing was changed"}},
        {type("12d"), {"Display decimals", "must be 0 to 9"}},
    };
    for (const Case &c : cases) {
        RunResult r = run_calc(c.keys + Keys{hl_snap, ' '} + quit);
        ASSERT_EQ(r.snaps.size(), 1u);
        EXPECT_EQ(box_lines(r.snaps[0]), c.lines);
    }
}

// A setting letter does not end the chain: a lease of 36 months at 1 % on 50,000
// with a residual of 15,000, two payments in advance set after fv, F4 computes.
// The balance 50,000 g^36 less the payments (two at the start, 34 in periods 1
// to 34) and the residual is zero at pmt = (50000 g^36 - 15000) / (2 g^36 + the
// sum of g^j for j = 2..35), g = 1.01.
TEST(HabitsScreen, SettingKeepsTheChain) {
    RunResult r = run_calc(type("f36") + Keys{kc_f1, '1', kc_f2} + type("50000s") + Keys{kc_f3} +
                           type("15000") + Keys{kc_f5, '2', 'a', kc_f4, hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 1u);
    long double g = 1.01L, gn = powl(g, 36), sum = 0;
    for (int j = 2; j <= 35; j++) sum += powl(g, j);
    char want[32];
    snprintf(want, sizeof want, "%.2f", double((50000 * gn - 15000) / (2 * gn + sum)));
    EXPECT_EQ(shown_value(r.snaps[0]), want);
    EXPECT_EQ(fin_line(r.snaps[0], 3), padded(std::string("F4pmt=") + want, 22));
    EXPECT_EQ(status_line(r.snaps[0], 3), padded("a ADV PMTS..:2", 22));
    EXPECT_EQ(stack_line(r.snaps[0], 2), padded("  Y=15000.00", 20));
    EXPECT_EQ(r.beeps, 0);
}

// The financial display follows the same rule: 1.234e-7 stored in rr shows in
// the scientific form at two decimals, 0.005 as 0.01 (fixed, not zero), and
// 1e30 in pv is too wide for its line.
TEST(HabitsScreen, RegistersInScientificForm) {
    RunResult r = run_calc(type("1.234e7s") + Keys{kc_f6} + type(".005") + Keys{kc_f7} +
                           type("1e30") + Keys{kc_f3, hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_EQ(fin_line(r.snaps[0], 5), padded("F6 rr=1.234e-07", 22));
    EXPECT_EQ(fin_line(r.snaps[0], 6), padded("F7sfr=0.01", 22));
    EXPECT_EQ(fin_line(r.snaps[0], 2), padded("F3 pv=1e+30", 22));
}

// An earlier problem of seven flows, then lesson 5's exact keys: f, the six flows
// typed, ESC, Shift-F2. The old flows 6 and 7 are gone and the IRR is the
// lesson's 5.17 % (the root of -10000 + 1000 v + 2000 v^2 + 2000 v^3 + 2000 v^4 +
// 5000 v^5), in one run and across two, the state kept between them.
TEST(HabitsScreen, LessonFiveAfterAnotherProblem) {
    Keys earlier = {kc_shift_f1};
    for (const char *flow : {"9000s", "1500", "1500", "1500", "1500", "1500", "1500", "1500"})
        earlier = earlier + type(flow) + Keys{kc_enter};
    earlier = earlier + Keys{kc_esc, kc_shift_f2};
    Keys lesson = Keys{'f', kc_shift_f1} + type("10000s") + Keys{kc_enter};
    for (const char *flow : {"1000", "2000", "2000", "2000", "5000"})
        lesson = lesson + type(flow) + Keys{kc_enter};
    lesson = lesson + Keys{kc_esc, kc_shift_f2, hl_snap};

    RunResult one = run_calc(earlier + lesson + quit);
    ASSERT_EQ(one.snaps.size(), 1u);
    EXPECT_EQ(shown_value(one.snaps[0]), "5.17");
    EXPECT_EQ(fin_line(one.snaps[0], 1), padded("F2  i=5.17", 22));

    TempDir tmp;
    RunOptions o;
    o.program = "vornek";
    o.env["VORNEK_STATE"] = tmp.at("state");
    o.keys = earlier + quit;
    ASSERT_EQ(run_program(o).status, 0);
    EXPECT_EQ(value_in(read_bytes(tmp.at("state")), "cf_last"), "7");
    o.keys = lesson + quit;
    RunResult two = run_program(o);
    ASSERT_EQ(two.snaps.size(), 1u);
    EXPECT_EQ(shown_value(two.snaps[0]), "5.17");
    EXPECT_EQ(value_in(read_bytes(tmp.at("state")), "cf_last"), "5");
}

// Lesson 1's ten-key sum after other work in RPN: k 2 + 2 = gives 4.
TEST(HabitsScreen, LessonOneAfterOtherWork) {
    RunResult r = run_calc(type("7") + Keys{kc_enter} + type("8*k2+2=") + Keys{hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_EQ(shown_value(r.snaps[0]), "4.00");
    EXPECT_EQ(status_line(r.snaps[0], 0), padded("k CALC. MODE:10 KEY", 22));
}

// The table editor's and the rates editor's entries at their limit: ".", 19
// zeros and 5 fill the 21 characters, then a digit and a second point ring
// the bell, the sign still changes, and Enter stores -5e-20, shown in the
// scientific form.
TEST(HabitsScreen, EditorEntriesAtTheirLimit) {
    Keys full = type(std::string(".") + std::string(19, '0') + "5") + type("7.s");
    RunResult flows =
        run_calc(Keys{kc_shift_f1} + full + Keys{hl_snap, kc_enter, hl_snap, kc_esc} + quit);
    ASSERT_EQ(flows.snaps.size(), 2u);
    // The typed text as far as the window shows it, then the value stored.
    EXPECT_EQ(screen_span(flows.snaps[0], 10, 57, 77),
              std::string("   0  -.") + std::string(11, '0') + " ");
    EXPECT_EQ(screen_span(flows.snaps[1], 10, 57, 77), "   0        -5e-20  ");
    EXPECT_EQ(screen_span(flows.snaps[1], 11, 57, 77), "   1          0.00  ");
    EXPECT_EQ(flows.beeps, 2);

    RunResult rates = run_calc(Keys{'I'} + full + Keys{hl_snap, kc_enter, kc_esc, hl_snap} + quit);
    ASSERT_EQ(rates.snaps.size(), 2u);
    EXPECT_EQ(screen_span(rates.snaps[0], 10, 57, 77),
              std::string(" rr = -.") + std::string(11, '0') + " ");
    EXPECT_EQ(fin_line(rates.snaps[1], 5), padded("F6 rr=-5e-20", 22));
    EXPECT_EQ(rates.beeps, 2);
}

} // namespace
