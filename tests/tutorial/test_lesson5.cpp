// Lesson 5, investment yields, run whole from the menu through the harness, and
// in this process where the calculator state it leaves matters.
#include <gtest/gtest.h>

#include "lesson_runs.h"
#include "tutorial/lessons.h"

using namespace lesson_runs;

namespace {

// Keys are fed from program start, so each run below repeats the opening and picks item 5 on the
// menu. Tests that need a picture of the menu itself spell this out again with a snap between the
// two parts.
const Keys to_lesson = opening + choose(5);

// The keys that get past each page, in page order. Some pages take more than one: page 6 needs
// Shift-F1 and then any key, page 7 the digits 10000, s and Enter.
const std::vector<Keys> &answers = lesson5_answers;

// Stops with the page on the screen and its own keys not yet given, so a test can add them one by
// one. to_page(6), for instance, leaves the lesson waiting for Shift-F1.
Keys to_page(int page) {
    return to_lesson + through_pages(answers, page);
}

// Shared by the table of prompts and the check after the schedule is closed; the wording has to
// match the screen character for character.
const char *const any_key = "...press any key to continue (or ESC to exit)...";

// A row of tutorial_window as a page leaves it: text at col, then blank up to
// the column end (the right edge, or the cash-flow editor beside the row).
struct PageRow {
    // Pages count from 1, which makes the number usable directly as an index into the snaps, where
    // 0 is the menu. Row and column count inside tutorial_window: window row 22, column 0 is
    // screen row 23, column 2, as the pictures of whole screens show.
    int page, row, col;
    const char *text;
    // Exclusive, so end - col is the width compared. An end of 20 stops just before the left
    // border of the pictured keypad, and 54 just before the cash-flow editor.
    int end = 75;
};

// An empty text demands blanks across the span, which catches remains of the page before. The two
// odd starts on page 10 check that the editor is gone: on row 10 column 54 still holds the
// keypad's right border, so the blank begins at 55, while row 21 lies below the keypad and is
// blank from 54, where the editor's corner stood.
const PageRow headings_and_prompts[] = {
    {1, 1, 14, "Cash Flow Input and Yield Calculation Tutorial"},
    {1, 20, 7, any_key},
    {2, 1, 17, "Internal Rate of Return (IRR) Calculation"},
    {2, 22, 7, any_key},
    {3, 1, 13, "Internal Rate of Return (IRR) Calculation (Cont.)"},
    {3, 22, 7, any_key},
    {4, 1, 13, "Internal Rate of Return (IRR) Calculation (Cont.)"},
    {4, 22, 6, any_key},
    {5, 22, 0, "...press [f] to continue..."},
    {6, 1, 0, "Please bring up the Edit Cash Flows window by pressing [Shift] plus [F1]."},
    {6, 2, 0, ""},
    {6, 22, 0, "...press [Shift]+[F1] to continue..."},
    {7, 4, 0, "", 20},
    {7, 7, 0, "", 20},
    {7, 20, 0, "", 54},
    {7, 22, 0, "...press [10000],[s], and [Enter] to continue..."},
    {8, 3, 0, ""},
    {8, 22, 0, any_key},
    {9, 3, 0, ""},
    {9, 22, 0, "...press [ESC] to continue ..."},
    {10, 3, 0, ""},
    {10, 10, 55, ""},
    {10, 21, 54, ""},
    {10, 22, 0, "...press [Shift]+[F2] to continue..."},
    {11, 22, 0, any_key},
    {12, 1, 0, ""},
    {12, 3, 0, ""},
    {12, 22, 0, "...press [Alt]+[F2] to continue..."},
    {13, 22, 0, any_key},
};

// The screen is 25 rows of 80 columns, and the comparison is exact, trailing blank column
// included. The box characters take several bytes each, so the length of a string here is not its
// width in columns.
const std::vector<std::string> page_4 = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│              Internal Rate of Return (IRR) Calculation (Cont.)              │ ",
    "│                                                                             │ ",
    "│         1. Money you pay out, an outflow, is entered as a negative number.  │ ",
    "│         2. Money you receive, an inflow, is entered as a positive number.   │ ",
    "│         3. The initial outlay, cash flow 0, is therefore always negative.   │ ",
    "│                                                                             │ ",
    "│       The flows are entered in the Edit Cash Flows window, one line per     │ ",
    "│       flow: line 0 for the initial outlay, then one line for each period.   │ ",
    "│       You move through the window with the arrow keys, and you can insert,  │ ",
    "│       delete or repeat flows as you go.                                     │ ",
    "│                                                                             │ ",
    "│       The example has six cash flows:                                       │ ",
    "│          cash flow 0        -10,000.00   the initial outlay                 │ ",
    "│          cash flow 1          1,000.00   after the first year               │ ",
    "│          cash flows 2 to 4    2,000.00   after each of years two to four    │ ",
    "│          cash flow 5          5,000.00   after the fifth year               │ ",
    "│       The Edit Cash Flows window holds up to 480 periodic cash flows,       │ ",
    "│       enough for forty years of monthly flows.                              │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│       ...press any key to continue (or ESC to exit)...                      │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};

// Page 6 after Shift-F1: the editor with its key strip.
const std::vector<std::string> page_6_editor = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│ This is the Edit Cash Flows window, at the right. The key strip at the      │ ",
    "│ bottom of the screen lists its editing keys: moving, inserting,             │ ",
    "│ deleting, repeating and clearing flows. This lesson uses only a few         │ ",
    "│ of them, so the     ╔═════════════════════════════════╗                     │ ",
    "│ strip is taken      ║    ╔══════════════════════╗     ║                     │ ",
    "│ away when you       ║    ║ EDIT CASH FLOWS      ║     ║                     │ ",
    "│ go on.              ║    ╚══════════════════════╝     ║                     │ ",
    "│                     ║   F1  F2  F3  F4  F5  E 7 8 9 * ╔Edit Periodic CFS═══╗│ ",
    "│                     ║   n   i   pv pmt  fv  N         ║   0  0.            ║│ ",
    "│                     ║                       T 4 5 6 - ║                    ║│ ",
    "│                     ║   F6  F7  F8  F9 F10  E         ║                    ║│ ",
    "│                     ║   rr  sf lbr p/s Hlp  R 1 2 3   ║                    ║│ ",
    "│                     ║                               + ║                    ║│ ",
    "│                     ║   Clr Clx Clf Chs     /  0  .   ║                    ║│ ",
    "│                     ╚═════════════════════════════════║                    ║│ ",
    "│                                                       ║                    ║│ ",
    "│                                                       ║                    ║│ ",
    "│                                                       ║                    ║│ ",
    "│                                                       ║                    ║│ ",
    "│ ...press any key to continue (or ESC to exit)...      ║                    ║│ ",
    "│                                                       ╚════════════════════╝│ ",
    " ESC=exit edit cfs F10=help HOME=cf[0] END=last cf r=repeat prev. cf            ",
    " ↓=down 1 cf ↑=up 1 cf INS=insert cf DEL=delete cf x=clr cf c=clear cf's        ",
};

// Taken before ESC is pressed, so the editor is still up and the display line still reads EDIT
// CASH FLOWS. The key strip has gone since page 6, and the last two screen rows show the tutorial
// window's prompt and bottom border again.
const std::vector<std::string> page_9 = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│ All six cash flows are entered. Leave the Edit Cash Flows window            │ ",
    "│ with [ESC] before you compute the IRR.                                      │ ",
    "│                                                                             │ ",
    "│                     ╔═════════════════════════════════╗                     │ ",
    "│                     ║    ╔══════════════════════╗     ║                     │ ",
    "│                     ║    ║ EDIT CASH FLOWS      ║     ║                     │ ",
    "│                     ║    ╚══════════════════════╝     ║                     │ ",
    "│                     ║   F1  F2  F3  F4  F5  E 7 8 9 * ╔Edit Periodic CFS═══╗│ ",
    "│                     ║   n   i   pv pmt  fv  N         ║   0     -10000.00  ║│ ",
    "│                     ║                       T 4 5 6 - ║   1       1000.00  ║│ ",
    "│                     ║   F6  F7  F8  F9 F10  E         ║   2       2000.00  ║│ ",
    "│                     ║   rr  sf lbr p/s Hlp  R 1 2 3   ║   3       2000.00  ║│ ",
    "│                     ║                               + ║   4       2000.00  ║│ ",
    "│                     ║   Clr Clx Clf Chs     /  0  .   ║   5       5000.00  ║│ ",
    "│                     ╚═════════════════════════════════║                    ║│ ",
    "│                                                       ║                    ║│ ",
    "│                                                       ║                    ║│ ",
    "│                                                       ║                    ║│ ",
    "│                                                       ║                    ║│ ",
    "│                                                       ║                    ║│ ",
    "│                                                       ╚════════════════════╝│ ",
    "│ ...press [ESC] to continue ...                                              │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};

// The keypad stays up to the last page, but the editor is gone and the display line is back at
// 0.00, not at the yield shown two pages earlier.
const std::vector<std::string> page_13 = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                     ╔═════════════════════════════════╗                     │ ",
    "│                     ║    ╔══════════════════════╗     ║                     │ ",
    "│                     ║    ║  0.00                ║     ║                     │ ",
    "│                     ║    ╚══════════════════════╝     ║                     │ ",
    "│                     ║   F1  F2  F3  F4  F5  E 7 8 9 * ║                     │ ",
    "│                     ║   n   i   pv pmt  fv  N         ║                     │ ",
    "│                     ║                       T 4 5 6 - ║                     │ ",
    "│                     ║   F6  F7  F8  F9 F10  E         ║                     │ ",
    "│                     ║   rr  sf lbr p/s Hlp  R 1 2 3   ║                     │ ",
    "│                     ║                               + ║                     │ ",
    "│                     ║   Clr Clx Clf Chs     /  0  .   ║                     │ ",
    "│                     ╚═════════════════════════════════╝                     │ ",
    "│                                                                             │ ",
    "│ This is the end of the yield lesson. Besides the IRR the calculator         │ ",
    "│ offers other measures of yield: MISF, SF, SFR, ORLB, RE, PB and MPB.        │ ",
    "│ The manual describes each of them, with examples of the investments         │ ",
    "│ for which it is used.                                                       │ ",
    "│                                                                             │ ",
    "│ ...press any key to continue (or ESC to exit)...                            │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};

// Each interest is the rate times the previous balance, rounded to cents: 10000.00 at 5.167683%
// gives 516.77, the rest of the 1000.00 flow, 483.23, is principal, and the balance goes from
// -10000.00 to -9516.77. The rounding adds up to the last balance of -0.01, which is expected. The
// outlay appears as a balance only, so the cash flows total 12000.00.
const std::vector<std::string> schedule_top = {
    "┌INTERNAL RATE OF RETURN YIELD AMORTIZATION───────────────────────────────────┐ ",
    "│ Prepared for: Your Brother-In-Law                                           │ ",
    "│ Prepared by.: You                                                           │ ",
    "│ Ref./Acct. #: Tutorial                                                      │ ",
    "│                                                                             │ ",
    "│ Internal Rate of Return (IRR)=5.167683                                      │ ",
    "│ -----------------------------------------------------------                 │ ",
    "│  cf                                                                         │ ",
    "│   #      Cashflow      Interest     Principal       Balance                 │ ",
    "│ ---  ------------  ------------  ------------  ------------                 │ ",
    "│   0          0.00          0.00          0.00     -10000.00                 │ ",
    "│   1       1000.00        516.77        483.23      -9516.77                 │ ",
    "│   2       2000.00        491.80       1508.20      -8008.57                 │ ",
    "│   3       2000.00        413.86       1586.14      -6422.43                 │ ",
    "│   4       2000.00        331.89       1668.11      -4754.32                 │ ",
    "│   5       5000.00        245.69       4754.31         -0.01                 │ ",
    "│ ---  ------------  ------------  ------------  ------------                 │ ",
    "│          12000.00       2000.01       9999.99         -0.01                 │ ",
    "│ ===  ============  ============  ============  ============                 │ ",
    "│ ###-bottom-###                                                              │ ",
    "│                                                                             │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
    "│                                                                             │ ",
    " ESC=exit amortization HOME=upper left END=lower left CNTL-→=tab→ CNTL-←=tab←   ",
    " ↓=down 1 line ↑=up 1 line  →=right 1 pos ←=left 1 pos                          ",
};

// After END the top marker takes the first row and pushes the text down by one, which uses up the
// spare blank row of the first view. The row below the schedule's border belongs to the tutorial
// window behind it, and the last two hold the schedule's key strip.
const std::vector<std::string> schedule_end = {
    "┌INTERNAL RATE OF RETURN YIELD AMORTIZATION───────────────────────────────────┐ ",
    "│ ###-top-###                                                                 │ ",
    "│ Prepared for: Your Brother-In-Law                                           │ ",
    "│ Prepared by.: You                                                           │ ",
    "│ Ref./Acct. #: Tutorial                                                      │ ",
    "│                                                                             │ ",
    "│ Internal Rate of Return (IRR)=5.167683                                      │ ",
    "│ -----------------------------------------------------------                 │ ",
    "│  cf                                                                         │ ",
    "│   #      Cashflow      Interest     Principal       Balance                 │ ",
    "│ ---  ------------  ------------  ------------  ------------                 │ ",
    "│   0          0.00          0.00          0.00     -10000.00                 │ ",
    "│   1       1000.00        516.77        483.23      -9516.77                 │ ",
    "│   2       2000.00        491.80       1508.20      -8008.57                 │ ",
    "│   3       2000.00        413.86       1586.14      -6422.43                 │ ",
    "│   4       2000.00        331.89       1668.11      -4754.32                 │ ",
    "│   5       5000.00        245.69       4754.31         -0.01                 │ ",
    "│ ---  ------------  ------------  ------------  ------------                 │ ",
    "│          12000.00       2000.01       9999.99         -0.01                 │ ",
    "│ ===  ============  ============  ============  ============                 │ ",
    "│ ###-bottom-###                                                              │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
    "│                                                                             │ ",
    " ESC=exit amortization HOME=upper left END=lower left CNTL-→=tab→ CNTL-←=tab←   ",
    " ↓=down 1 line ↑=up 1 line  →=right 1 pos ←=left 1 pos                          ",
};

// Text area column of the cash-flow editor on the screen, and its two colours.
const int flow_col = 58, entering = 6, finished = 17;

// An editor row as a step leaves it.
struct EditorRow {
    // Counted from the first row inside the editor's border. With six flows nothing scrolls, so
    // the row is also the number of the flow.
    int row;
    const char *text;
    // Either entering, for the row the editor stands on, or finished.
    int attr;
};

// A key of pages 6 to 8 and the editor rows it changes.
struct EditorStep {
    // One key per step, with one snap taken after it, so the index of a step is also the index of
    // its snap.
    KeyCode key;
    std::vector<EditorRow> rows;
};

// While a number is typed it stands at the left as keyed; s turns 10000 into -10000. with a
// trailing point, and Enter sets it right-aligned with two decimals and opens the next row at 0.
// The first space only moves on from page 6 and leaves row 0 alone. The last one leaves page 8,
// after which the lesson fills in flows 1 to 5 itself; row 5 keeps the entering colour and row 6
// must stay empty.
const EditorStep editor_steps[] = {
    {kc_shift_f1, {{0, "  0  0.", entering}}},
    {' ', {{0, "  0  0.", entering}}},
    {'1', {{0, "  0  1", entering}}},
    {'0', {{0, "  0  10", entering}}},
    {'0', {{0, "  0  100", entering}}},
    {'0', {{0, "  0  1000", entering}}},
    {'0', {{0, "  0  10000", entering}}},
    {'s', {{0, "  0  -10000.", entering}}},
    {kc_enter, {{0, "  0     -10000.00", finished}, {1, "  1  0.", entering}}},
    {' ',
     {{0, "  0     -10000.00", finished},
      {1, "  1       1000.00", finished},
      {2, "  2       2000.00", finished},
      {3, "  3       2000.00", finished},
      {4, "  4       2000.00", finished},
      {5, "  5       5000.00", entering},
      {6, "", finished}}},
};

// Each entry gives a page, the keys already accepted on it, and keys that must be refused at that
// point. After 1 and 0 on page 7 another 0 is awaited, so a second 1 is wrong; capital F and S are
// refused where the small letter is asked for. Page 9 has no ESC in its list because ESC is its
// right key.
const std::vector<WrongKeys> wrong_keys = {
    {5, {}, {'F', kc_esc, ' '}},
    {6, {}, {kc_f1, kc_shift_f2, kc_esc}},
    {7, {}, {'0', 's', kc_enter, kc_esc}},
    {7, {'1', '0'}, {'1', 'S', kc_esc}},
    {7, {'1', '0', '0', '0', '0'}, {'0', kc_enter, 'S'}},
    {7, {'1', '0', '0', '0', '0', 's'}, {'s', kc_esc, kc_f1}},
    {9, {}, {' ', kc_enter, 'q'}},
    {10, {}, {kc_f2, kc_alt_f2, kc_esc}},
    {12, {}, {kc_alt_f4, kc_shift_f2, kc_esc}},
};

} // namespace

// Every page from the menu back to the menu: its heading or prompt on its row and
// column, rows the page blanks, no bell on the way, and the menu afterwards.
TEST(Lesson5, PagesFromMenuBackToMenu) {
    // The snap between the opening and the choice records the menu untouched, as snap 0, for the
    // comparison at the end.
    RunResult r = run(opening + Keys{hl_snap} + choose(5) + every_page_snapped(answers));
    // One menu, thirteen pages and the menu again make 15. This must be an ASSERT, since the lines
    // below index the snaps and a run that stopped early would have fewer.
    ASSERT_EQ(r.snaps.size(), 15u) << "status " << r.status;
    for (const PageRow &c : headings_and_prompts) {
        const HlScreen &s = r.snaps[c.page];
        // Padding the expected text to the full width makes the check fail on leftovers to the
        // right of a shorter line as well as on wrong text.
        EXPECT_EQ(text_at(s, c.row, c.col, c.end - c.col), padded(c.text, c.end - c.col))
            << "page " << c.page << " row " << c.row << "\n"
            << join_rows(screen_text(s));
    }
    // Three pages are compared whole: plain text, the keypad with the filled editor, and the
    // keypad alone.
    EXPECT_EQ(screen_text(r.snaps[4]), page_4);
    EXPECT_EQ(screen_text(r.snaps[9]), page_9);
    EXPECT_EQ(screen_text(r.snaps[13]), page_13);
    // A refused key sounds the bell, so silence shows that each page accepted the keys meant for
    // it.
    EXPECT_EQ(r.beeps, 0);
    // The lesson must leave nothing of its windows behind on the menu.
    EXPECT_TRUE(same_screen(r.snaps[14], r.snaps[0]));
}

// The pictured cash-flow editor: the row being entered in the display line's attribute, finished
// rows in 17, "EDIT CASH FLOWS" in the display line throughout, and after page 8
// the six flows with the last one marked.
TEST(Lesson5, CashFlowEditorRows) {
    Keys keys = to_page(6);
    // Snapping after each key keeps snaps and steps in line, which the loop below relies on.
    for (const EditorStep &step : editor_steps) add(keys, {step.key, hl_snap});
    RunResult r = run(keys);
    ASSERT_EQ(r.snaps.size(), std::size(editor_steps));
    // The first step is Shift-F1, so its snap is page 6 with the editor and its key strip just
    // opened.
    EXPECT_EQ(screen_text(r.snaps[0]), page_6_editor);
    for (size_t k = 0; k < std::size(editor_steps); k++) {
        const HlScreen &s = r.snaps[k];
        // Typed digits go to the editor row and not to the display line, which keeps its label
        // through all the steps.
        EXPECT_EQ(display_line(s), padded("EDIT CASH FLOWS", 20)) << "step " << k;
        EXPECT_EQ(logical_at(s, 7, 29), attr_display_line) << "step " << k;
        for (const EditorRow &row : editor_steps[k].rows) {
            // Padded to 18 columns so that digits left over from a longer entry, or from the
            // left-aligned form once Enter has moved the number, would show.
            EXPECT_EQ(editor_row(s, flow_col, row.row), padded(row.text, 18))
                << "step " << k << " row " << row.row;
            EXPECT_EQ(editor_row_attr(s, flow_col, row.row), row.attr)
                << "step " << k << " row " << row.row;
        }
    }
    EXPECT_EQ(r.beeps, 0);
}

// ESC leaves the editor and clears the display line; Shift-F2 puts the busy
// banner on the screen at once, then shows the yield.
TEST(Lesson5, YieldInTheDisplayLine) {
    // ESC is the answer to page 9 and Shift-F2 the answer to page 10, so the two snaps show the
    // display line just before and just after the computation.
    RunResult r = run(to_page(9) + Keys{kc_esc, hl_snap, kc_shift_f2, hl_snap});
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(display_line(r.snaps[0]), shows("0.00"));
    EXPECT_EQ(logical_at(r.snaps[0], 7, 29), attr_display_line);
    // The banner is overwritten by the result before the next snap, so it can be seen only in the
    // screen flushed while the computation runs. Exactly one such flush is expected.
    ASSERT_EQ(r.flushes.size(), 1u);
    // Columns 29 to 48 are the 20 of the display line; the three blanks at the end check that the
    // banner covers what stood there.
    EXPECT_EQ(screen_span(r.flushes[0], 7, 29, 49), "C O M P U T I N G   ");
    EXPECT_EQ(logical_at(r.flushes[0], 7, 29), attr_busy_banner);
    // The display rounds to two places; the schedule gives the same yield as 5.167683.
    EXPECT_EQ(display_line(r.snaps[1]), shows("5.17"));
    EXPECT_EQ(logical_at(r.snaps[1], 7, 29), attr_display_line);
}

// The IRR schedule, headed for the brother-in-law; a lesson run afterwards is
// headed for the banker again.
TEST(Lesson5, ScheduleOnTheScreen) {
    // Lesson 3 taken as far as its own schedule, which prints the same heading fields. It has to
    // follow in the same run, because a fresh program would show the banker's name whether or not
    // this lesson had put it back.
    Keys lesson3_to_schedule = choose(3) + through_pages(lesson3_answers, 17) + Keys{kc_alt_f4};
    // Alt-F2 opens the schedule, END scrolls it and ESC closes it onto page 13. The space then
    // ends the lesson, so that the menu is there to take the choice of lesson 3.
    RunResult r =
        run(to_page(12) + Keys{kc_alt_f2, hl_snap, kc_end, hl_snap, kc_esc, hl_snap, ' '} +
            lesson3_to_schedule + Keys{hl_snap});
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_EQ(screen_text(r.snaps[0]), schedule_top);
    EXPECT_EQ(screen_text(r.snaps[1]), schedule_end);
    // Closing the schedule leads straight on to page 13, with its prompt in place.
    EXPECT_EQ(text_at(r.snaps[2], 22, 0, 75), padded(any_key, 75));
    // The schedule's key strip covered the bottom screen row; the window's border must be back
    // there.
    EXPECT_EQ(screen_text(r.snaps[2])[24], page_13[24]);
    // The length is in bytes: the corner takes 3 in UTF-8 and the title 20, which makes 23.
    EXPECT_EQ(screen_text(r.snaps[3])[0].substr(0, 23), "┌PAYMENT AMORTIZATION");
    EXPECT_EQ(text_at(r.snaps[3], 0, 0, 75), padded("Prepared for: Your Banker", 75));
}

// A wrong key at a key prompt, ESC included where ESC is not the awaited key,
// sounds the bell and changes nothing; the right keys still work afterwards.
TEST(Lesson5, WrongKeysBeepAndChangeNothing) {
    // ESC counts as a wrong key here because these prompts wait for one particular key; at an
    // any-key prompt it leaves the lesson, which the tests below cover.
    expect_wrong_keys_refused(to_lesson, answers, wrong_keys);
}

// The keys that reach an any-key prompt: the start of a page, or on page 6 the
// prompt after Shift-F1.
struct AnyKeyPrompt {
    int page;
    // Keys given on the page itself before the prompt appears; empty where the page opens with it.
    Keys within;
};

// Page 13 shows the same prompt but is left out, since ESC there is the normal end of the lesson
// and leaves a different state. NormalEndClearsRegistersAndFlows covers it.
const AnyKeyPrompt any_key_prompts[] = {{1, {}}, {2, {}}, {3, {}}, {4, {}}, {6, {kc_shift_f1}},
                                        {8, {}}, {11, {}}};

// ESC at an any-key prompt, early or late, takes every calculator window down
// and brings the menu back as it was first shown, the bar on item 1.
TEST(Lesson5, EscAtAnyKeyPromptLeavesForTheMenu) {
    // The prompts differ in what is open when ESC arrives: text alone on the first pages, the
    // editor with its key strip on page 6, the editor without it on page 8, and the keypad with a
    // computed yield on page 11.
    for (const AnyKeyPrompt &c : any_key_prompts) {
        // A fresh run for each prompt, with the menu snapped first, so that one failure does not
        // affect the next case.
        RunResult r = run(opening + Keys{hl_snap} + choose(5) + through_pages(answers, c.page) +
                          c.within + Keys{kc_esc, hl_snap});
        ASSERT_EQ(r.snaps.size(), 2u) << "page " << c.page;
        EXPECT_TRUE(same_screen(r.snaps[1], r.snaps[0])) << "page " << c.page;
        EXPECT_EQ(r.beeps, 0);
    }
}

// In this process: what the lesson leaves in the calculator state.
class Lesson5State : public ::testing::Test {
  protected:
    void SetUp() override { start_in_process(); }
    // The calculator state is global to the process, so it is put back after each test for the
    // sake of those that follow.
    void TearDown() override { reset_program_state(); }
};

// ESC at an any-key prompt returns at once with the state reset; the heading
// text is the banker's, since it changes only around the schedule.
TEST_F(Lesson5State, EscResetsTheState) {
    for (const AnyKeyPrompt &c : any_key_prompts) {
        // Repeated for each prompt, because the abort before it has changed the state. The marks
        // are known values that show afterwards what was cleared and what was left alone.
        set_marks();
        EXPECT_EQ(
            lesson_returns(lesson_yields, through_pages(answers, c.page) + c.within + Keys{kc_esc}),
            1)
            << "page " << c.page;
        expect_abort_state();
        // The abort does not clear the number of flows. Up to page 8 it is still 3, even though
        // flow 0 has been keyed in by then; on page 11 all the flows are in and it is 5.
        EXPECT_EQ(cash_flows.cf_last, c.page == 11 ? 5 : 3) << "page " << c.page;
    }
}

// The normal end clears the registers, flows 0 to 6 and stack levels 0 to 6;
// the number of flows stays 5 and the heading is the banker's again.
TEST_F(Lesson5State, NormalEndClearsRegistersAndFlows) {
    // Both keys must give the same result: on the last page ESC is just another key that ends the
    // lesson, not an abort.
    for (KeyCode last : Keys{' ', kc_esc}) {
        set_marks();
        EXPECT_EQ(lesson_returns(lesson_yields, through_pages(answers, 13) + Keys{hl_snap, last}),
                  1);
        EXPECT_EQ(regs.n + regs.i + regs.pv + regs.pmt + regs.fv, 0.0);
        EXPECT_EQ(regs.i, 0.0);
        // The mark in rr survives, so the normal end does not clear every register.
        EXPECT_EQ(regs.rr, 6.5);
        // One flow more than the lesson enters is cleared, as it uses 0 to 5.
        for (int k = 0; k <= 6; k++) EXPECT_EQ(cash_flows.cf[k], 0.0) << "cf " << k;
        // From flow 7 on the marks must be untouched, 57.0 in cf[7] for example, which fixes where
        // the clearing stops.
        for (int k = 7; k < 12; k++) EXPECT_EQ(cash_flows.cf[k], 50.0 + k) << "cf " << k;
        for (int k = 0; k <= 6; k++) EXPECT_EQ(calc_stack.level[k], 0.0) << "level " << k;
        // The same limit for the stack: level 7 still holds its mark of 107.0.
        for (int k = 7; k < 10; k++) EXPECT_EQ(calc_stack.level[k], 100.0 + k) << "level " << k;
        // The count stays although the flows it refers to are now zero.
        EXPECT_EQ(cash_flows.cf_last, 5);
        // The schedule ran under another name on page 12, so this shows that the heading was put
        // back before the lesson returned.
        EXPECT_STREQ(print_info.prnt_str[0], "Your Banker");
        EXPECT_EQ(tutorial_window.keep_tail, 0);
        // Adding the two flags checks in one line that neither the editor nor its key strip is
        // still marked as shown; the next line does the same for the keypad and display windows.
        EXPECT_EQ(periodic_cf_shown + strip_shown, 0);
        EXPECT_EQ(keypad_window.is_open + display_window.is_open, 0);
    }
}
