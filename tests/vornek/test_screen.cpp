// The full-screen calculator run whole through the harness: its face at start,
// the lessons' keys worked on it for real with their schedules, the displays
// coming and going, the editors, the help view and quitting.
#include <string>
#include <utility>
#include <vector>

#include "calc_runs.h"
#include "tutorial/lesson_runs.h"

using namespace calc_runs;
using calc_runs::operator+;

namespace {

// The calculator as it starts: keypad, the three displays and the main strip.
TEST(CalcScreen, Start) {
    RunResult r = run_calc({hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 1u);
    const HlScreen &s = r.snaps[0];
    EXPECT_EQ(screen_span(s, 0, 0, 18), "┌Financial Display");
    EXPECT_EQ(screen_span(s, 0, 52, 67), "┌Status Display");
    const char *fin[8] = {"F1  n=0.00", "F2  i=0.00", "F3 pv=0.00", "F4pmt=0.00",
                          "F5 fv=0.00", "F6 rr=0.00", "F7sfr=0.00", "F8lbr=0.00"};
    const char *status[8] = {"k CALC. MODE:RPN", "d DISPLAY...:2",    "t TAPE......:OFF",
                             "a ADV PMTS..:0",   "p PMT MODE..:EVEN", "A AMORT MODE:ACTUARIAL",
                             "g BEG SUBTTL:0",   "h SUBTL FREQ:0"};
    const char *stack[4] = {"  T=0.00", "  Z=0.00", "  Y=0.00", "  X=0.00"};
    for (int k = 0; k < 8; k++) {
        EXPECT_EQ(fin_line(s, k), lesson_runs::padded(fin[k], 22));
        EXPECT_EQ(status_line(s, k), lesson_runs::padded(status[k], 22));
        EXPECT_EQ(logical_at(s, 1 + k, 2), 28);  // the key of each register line
        EXPECT_EQ(logical_at(s, 1 + k, 54), 28); // the letter of each setting
    }
    for (int k = 0; k < 4; k++) EXPECT_EQ(stack_line(s, k), lesson_runs::padded(stack[k], 20));
    EXPECT_EQ(screen_span(s, 23, 0, 80),
              lesson_runs::padded(" F10=help ESC=quit F9=edit part/skip SHFT-F1=edit cash flows "
                                  "SHFT-i=edit rates",
                                  80));
    EXPECT_EQ(
        screen_span(s, 24, 0, 80),
        lesson_runs::padded(
            " ALT-F1=fin. window(on/off) ALT-F3=stack window ALT-F5=status window m=memo", 80));
    EXPECT_EQ(shown_value(s), "0.00");
    EXPECT_EQ(screen_span(s, 12, 22, 57), "║   F6  F7  F8  F9 F10  E         ║");
    EXPECT_EQ(r.status, 0);
}

// Number keys show in the display line and the stack display as they are typed.
TEST(CalcScreen, TypingShowsInDisplayAndStack) {
    RunResult r = run_calc(type("12") + Keys{hl_snap, kc_enter, '3', hl_snap, '/', hl_snap} +
                           type("1.125") + Keys{hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_EQ(shown_value(r.snaps[0]), "12.00");
    EXPECT_EQ(stack_line(r.snaps[1], 2), lesson_runs::padded("  Y=12.00", 20));
    EXPECT_EQ(stack_line(r.snaps[1], 3), lesson_runs::padded("  X=3.00", 20));
    EXPECT_EQ(shown_value(r.snaps[2]), "4.00");
    EXPECT_EQ(stack_line(r.snaps[2], 2), lesson_runs::padded("  Y=0.00", 20));
    EXPECT_EQ(shown_value(r.snaps[3]), "1.125");
    EXPECT_EQ(stack_line(r.snaps[3], 2), lesson_runs::padded("  Y=4.00", 20));
}

// Division by zero: the error box with its two lines, then the stack as it was.
TEST(CalcScreen, DivisionByZero) {
    RunResult r =
        run_calc(type("5") + Keys{kc_enter, '0', '/', hl_snap, ' ', hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(screen_span(r.snaps[0], 6, 4, 9), "ERROR");
    EXPECT_EQ(screen_span(r.snaps[0], 7, 5, 21), "Division by Zero");
    EXPECT_EQ(screen_span(r.snaps[0], 8, 5, 24), "nothing was changed");
    EXPECT_EQ(shown_value(r.snaps[1]), "0.00");
    EXPECT_EQ(stack_line(r.snaps[1], 2), lesson_runs::padded("  Y=5.00", 20));
    EXPECT_EQ(r.beeps, 1);
}

// Lesson 3's keys on the real calculator: the payment, then its schedule.
const Keys lesson3_keys =
    Keys{'f', '5', kc_f1, '1', '2', kc_f2} + type("10000s") + Keys{kc_f3, kc_f4};
// Lesson 4's loan and factors typed in the factor editor, PART/SKIP, the payment:
// the lesson's own keys, the editor opening on period 1 with no payment at period 0.
const Keys lesson4_keys = Keys{'f', '1', '0', kc_f1, '1', '2', kc_f2} + type("10000s") +
                          Keys{kc_f3, kc_f9, '0', kc_enter, '.', '5', kc_enter} + type("3000") +
                          Keys{kc_enter, kc_esc, 'p', kc_f4};
// Lesson 5's flows typed in the cash-flow editor, then the yield.
const Keys lesson5_keys = Keys{'f', kc_shift_f1} + type("10000s") +
                          Keys{kc_enter, '1', '0', '0', '0', kc_enter, '2',    '0',        '0', '0',
                               kc_enter, '2', '0', '0', '0', kc_enter, '2',    '0',        '0', '0',
                               kc_enter, '5', '0', '0', '0', kc_enter, kc_esc, kc_shift_f2};

struct LessonCase {
    const char *name;
    int item;                                      // the tutorial's menu item
    const std::vector<lesson_runs::Keys> *answers; // the tutorial's answers
    int schedule_page;                             // the page that asks for the schedule key
    Keys calc_keys;                                // the same work on the calculator
    KeyCode schedule_key;
    const char *shown; // the display line after the computing key
    // The calculator's payment schedule is settled where the lesson's is not:
    // its last row and totals, worked by hand (4,688.36 less 2,211.50 leaves
    // 2,476.86; with 297.22 of interest the last payment is 2,774.08).
    std::vector<std::pair<std::string, std::string>> settled;
};

// Rows with each settled text put in place of the lesson's.
std::vector<std::string> with_settled(std::vector<std::string> rows,
                                      const std::vector<std::pair<std::string, std::string>> &s) {
    for (std::string &row : rows)
        for (const auto &[lesson, settled] : s) {
            size_t at = row.find(lesson);
            if (at != std::string::npos) row.replace(at, lesson.size(), settled);
        }
    return rows;
}

// Report window rows, without the heading texts (the tutorial fills them in).
std::vector<std::string> report_rows(const HlScreen &s) {
    std::vector<std::string> rows;
    for (int r = 0; r <= 21; r++) {
        std::string row = screen_span(s, r, 0, 79);
        if (row.find("Prepared") == std::string::npos &&
            row.find("Ref./Acct.") == std::string::npos)
            rows.push_back(row);
    }
    return rows;
}

TEST(CalcScreen, LessonsWorkedOnTheCalculator) {
    const LessonCase cases[] = {
        {"lesson 3",
         3,
         &lesson_runs::lesson3_answers,
         17,
         lesson3_keys,
         kc_alt_f4,
         "2774.10",
         {{"2774.10        297.22       2476.88          0.02",
           "2774.08        297.22       2476.86          0.00"},
          {"13870.50       3870.48      10000.02          0.02",
           "13870.48       3870.48      10000.00          0.00"}}},
        {"lesson 4", 4, &lesson_runs::lesson4_answers, 17, lesson4_keys, kc_alt_f4, "2156.48", {}},
        {"lesson 5", 5, &lesson_runs::lesson5_answers, 12, lesson5_keys, kc_alt_f2, "5.17", {}},
    };
    for (const LessonCase &c : cases) {
        lesson_runs::Keys tut = lesson_runs::menu_item(c.item) +
                                lesson_runs::through_pages(*c.answers, c.schedule_page) +
                                lesson_runs::Keys{c.schedule_key, hl_snap, kc_end, hl_snap};
        RunResult lesson = lesson_runs::run(tut);
        ASSERT_EQ(lesson.snaps.size(), 2u) << c.name;

        RunResult calc = run_calc(c.calc_keys + Keys{hl_snap, c.schedule_key, hl_snap, kc_end,
                                                     hl_snap, kc_esc, hl_snap, kc_esc, 'y'});
        ASSERT_EQ(calc.snaps.size(), 4u) << c.name;
        EXPECT_EQ(shown_value(calc.snaps[0]), c.shown) << c.name;
        EXPECT_EQ(report_rows(calc.snaps[1]), with_settled(report_rows(lesson.snaps[0]), c.settled))
            << c.name;
        EXPECT_EQ(report_rows(calc.snaps[2]), with_settled(report_rows(lesson.snaps[1]), c.settled))
            << c.name;
        // Back on the calculator: the face as it was, the value in the display line.
        EXPECT_EQ(shown_value(calc.snaps[3]), c.shown) << c.name;
        EXPECT_EQ(screen_span(calc.snaps[3], 0, 0, 18), "┌Financial Display") << c.name;
        EXPECT_EQ(screen_span(calc.snaps[3], 24, 0, 7), " ALT-F1") << c.name;
        EXPECT_EQ(calc.status, 0) << c.name;
        EXPECT_EQ(calc.beeps, 0) << c.name;
    }
}

// Alt-F1, Alt-F3 and Alt-F5 take their display down and put it up again.
TEST(CalcScreen, DisplaysComeAndGo) {
    RunResult r = run_calc({kc_alt_f1, kc_alt_f3, kc_alt_f5, hl_snap, '7', kc_alt_f1, kc_alt_f3,
                            kc_alt_f5, hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 2u);
    const HlScreen &off = r.snaps[0], &on = r.snaps[1];
    for (int row = 0; row <= 4; row++)
        EXPECT_EQ(screen_span(off, row, 0, 80), std::string(80, ' '));
    // The keypad's top border comes back from under the stack display.
    EXPECT_EQ(screen_span(off, 5, 22, 57), "╔═════════════════════════════════╗");
    EXPECT_EQ(screen_span(on, 0, 0, 18), "┌Financial Display");
    EXPECT_EQ(stack_line(on, 3), lesson_runs::padded("  X=7.00", 20));
    EXPECT_EQ(status_line(on, 0), lesson_runs::padded("k CALC. MODE:RPN", 22));
}

// The status letters redraw their line and take their number off the stack; a
// value out of range is an error box.
TEST(CalcScreen, SettingsLetters) {
    RunResult r = run_calc(Keys{'p', 'A', hl_snap, '4', 'd', hl_snap, '1', '0', 'd', hl_snap, ' ',
                                hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_EQ(status_line(r.snaps[0], 4), lesson_runs::padded("p PMT MODE..:PART/SKIP", 22));
    EXPECT_EQ(status_line(r.snaps[0], 5), lesson_runs::padded("A AMORT MODE:SL", 22));
    EXPECT_EQ(status_line(r.snaps[1], 1), lesson_runs::padded("d DISPLAY...:4", 22));
    EXPECT_EQ(fin_line(r.snaps[1], 0), lesson_runs::padded("F1  n=0.0000", 22));
    EXPECT_EQ(shown_value(r.snaps[1]), "0.0000");
    EXPECT_EQ(screen_span(r.snaps[2], 6, 4, 9), "ERROR");
    EXPECT_EQ(screen_span(r.snaps[2], 8, 5, 19), "must be 0 to 9");
    EXPECT_EQ(status_line(r.snaps[3], 1), lesson_runs::padded("d DISPLAY...:4", 22));
}

// Subtotals every two periods, set with the h letter, appear in the schedule.
TEST(CalcScreen, ScheduleFollowsTheSettings) {
    RunResult r = run_calc(
        lesson3_keys + Keys{'2', 'h', kc_alt_f4, kc_pgdn, hl_snap, kc_esc, hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> rows = report_rows(r.snaps[0]);
    std::string all;
    for (auto &row : rows) all += row + "\n";
    // Periods 1 and 2 of the worked example, added up by hand.
    EXPECT_NE(all.find("       5548.20       2211.11       3337.09"), std::string::npos) << all;
}

// F10 shows the help over the calculator; ESC gives the calculator back whole.
TEST(CalcScreen, HelpView) {
    RunResult r = run_calc({hl_snap, kc_f10, hl_snap, kc_esc, hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(screen_span(r.snaps[1], 12, 0, 17), "┌Help Information");
    EXPECT_EQ(screen_span(r.snaps[1], 23, 0, 14), " ESC=exit help");
    EXPECT_TRUE(lesson_runs::same_screen(r.snaps[2], r.snaps[0]));
}

// ESC asks in the display line; any key but y goes on, y ends with status 0.
TEST(CalcScreen, Quitting) {
    RunResult r = run_calc({'5', kc_esc, hl_snap, 'n', hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(display_line(r.snaps[0]).substr(0, 12), " Quit? (y/n)");
    EXPECT_EQ(shown_value(r.snaps[1]), "5.00");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out_of_keys, 0);
}

} // namespace

namespace {

// Flows with two yields (10 % and 20 %): the one nearer zero, marked in the display line.
TEST(CalcScreen, SeveralYields) {
    RunResult r = run_calc(Keys{kc_shift_f1} + type("100s") + Keys{kc_enter} + type("230") +
                           Keys{kc_enter} + type("132s") +
                           Keys{kc_enter, kc_esc, kc_shift_f2, hl_snap, '5', hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(display_line(r.snaps[0]), " MORE IRRS  10.00   ");
    EXPECT_EQ(shown_value(r.snaps[1]), "5.00");
    EXPECT_EQ(fin_line(r.snaps[0], 1), lesson_runs::padded("F2  i=10.00", 22));
}

} // namespace

namespace {

// The rates editor's own strip, whole, while it is open and again after its
// F10 help; the calculator's strip once it is left.
TEST(CalcScreen, RatesEditorStripAndHelp) {
    RunResult r = run_calc(
        Keys{'I', hl_snap, kc_f10, hl_snap, kc_esc, hl_snap, kc_esc, hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 4u);
    const std::vector<std::string> strip = {
        " ESC=exit edit rates F10=help ENTER=store, next rate s=change sign              ",
        " ↓=down 1 rate ↑=up 1 rate BKSP=delete a digit                                  ",
    };
    EXPECT_EQ(rows_of(r.snaps[0], 23, 24), strip);
    EXPECT_EQ(logical_at(r.snaps[0], 23, 1), key_hilite);  // ESC
    EXPECT_EQ(logical_at(r.snaps[0], 23, 21), key_hilite); // F10
    EXPECT_EQ(logical_at(r.snaps[0], 23, 5), attr_plain);
    EXPECT_EQ(screen_span(r.snaps[1], 23, 0, 14), " ESC=exit help");
    EXPECT_TRUE(lesson_runs::same_screen(r.snaps[2], r.snaps[0]));
    EXPECT_EQ(screen_span(r.snaps[3], 23, 0, 9), " F10=help");
    EXPECT_EQ(screen_span(r.snaps[3], 9, 57, 67), "──────────");
}

// R asks for the register in the display line; a number typed with an
// exponent shows as typed until it is entered.
TEST(CalcScreen, RecallPromptAndExponent) {
    RunResult r = run_calc(Keys{'R', hl_snap, kc_f2, hl_snap} + type("2.5e") + Keys{hl_snap} +
                           type("4s") + Keys{hl_snap, 's', kc_enter, hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 5u);
    EXPECT_EQ(shown_value(r.snaps[0]), "RCL  F1-F8 or 0-9");
    EXPECT_EQ(shown_value(r.snaps[1]), "0.00");
    EXPECT_EQ(shown_value(r.snaps[2]), "2.5e");
    EXPECT_EQ(shown_value(r.snaps[3]), "2.5e-4");
    EXPECT_EQ(shown_value(r.snaps[4]), "25000.00"); // 2.5 x 10^4, entered
    EXPECT_EQ(r.beeps, 0);
}

} // namespace
