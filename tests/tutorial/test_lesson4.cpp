// Lesson 4, uneven payments, run whole from the menu through the harness, and
// in this process where the calculator state it leaves matters.
#include <gtest/gtest.h>

#include "lesson_runs.h"
#include "tutorial/lessons.h"

using namespace lesson_runs;

namespace {

// These keys lead from program start through the opening and the menu to page 1. Tests that also
// compare with the menu build the same path themselves, so that they can put a snapshot between
// the opening and the choice.
const Keys to_lesson = opening + choose(4);

// Pages count from 1 and the table from 0, so entry p - 1 answers page p. Binding a reference
// reads nothing from the table at start-up.
const std::vector<Keys> &answers = lesson4_answers;

// The result stops with the page on the screen and its own prompt still unanswered. to_page(6)
// answers pages 1 to 5, so a snapshot added next pictures page 6.
Keys to_page(int page) {
    return to_lesson + through_pages(answers, page);
}

// The answers of pages from page to the last.
Keys from_page(int page) {
    // It completes what to_page leaves open: from_page(14) begins with answers[13], the answer to
    // page 14 itself, and runs on to the menu. A page past the last gives no keys. Page must be at
    // least 1, because of the p - 1 below.
    Keys keys;
    for (size_t p = size_t(page); p <= answers.size(); p++) add(keys, answers[p - 1]);
    return keys;
}

const char *const any_key = "...press any key to continue (or ESC to exit)...";

// A row of tutorial_window as a page leaves it: text at col, then blank to the
// right edge.
struct PageRow {
    // Row and col count inside the window's text area, which begins at screen row 1 and column 2.
    // The heading of page 13, at row 1 and col 21 here, therefore stands at row 2 and column 23 of
    // the full picture in page_13.
    int page, row, col;
    // An empty text demands that the row be blank from col to the right edge, which catches
    // remains of an earlier page.
    const char *text;
};

// On page 7 the blank check of row 18 starts at col 21, screen column 23, because the factor
// editor's right border stands at column 22. The prompts of pages 7 to 12 begin at col 25 for the
// same reason.
const PageRow headings_and_prompts[] = {
    {1, 1, 20, "Uneven Payment Calculation Tutorial"},
    {1, 20, 7, any_key},
    {2, 0, 17, "Partial/Skipped Payment Loan Calculation"},
    {2, 22, 7, any_key},
    {3, 1, 13, "Partial/Skipped Payment Loan Calculation (Cont.)"},
    {3, 22, 6, any_key},
    {4, 20, 7, any_key},
    {5, 20, 7, any_key},
    {6, 18, 0, "Please bring up the Edit Pmt Factors window by pressing [F9]."},
    {6, 20, 0, ""},
    {6, 22, 7, "...press [F9] to continue..."},
    {7, 0, 0, ""},
    {7, 18, 21, ""},
    {7, 20, 25, any_key},
    {8, 3, 0, ""},
    {8, 20, 25, "...press [0] then [Enter] to continue..."},
    {8, 22, 0, ""},
    {9, 20, 25, "...press [.],[5], and [Enter] to continue..."},
    {10, 20, 25, any_key},
    {11, 20, 25, any_key},
    {12, 20, 25, "...press [ESC] to continue..."},
    {13, 1, 21, "Uneven Payment Calculation Review"},
    {13, 21, 3, "...press [Alt]+[F5] to continue..."},
    {14, 22, 7, "...press [p] to continue..."},
    {15, 22, 7, "...press [Alt]+[F1] to continue..."},
    {16, 17, 7, "Now press [F4] to calculate your payment."},
    {16, 18, 0, ""},
    {16, 19, 0, ""},
    {16, 22, 7, "...press [F4] to continue..."},
    {17, 22, 7, "...press [Alt]+[F4] to continue..."},
    {18, 22, 0, any_key},
    {19, 22, 0, any_key},
};

// The key strip covers screen rows 23 and 24, the tutorial window's last text row and its bottom
// border, so the prompt stands higher than on most full pages. The editor overlaps the left border
// of the keypad, and period 1 still shows its unfinished default "1.".
const std::vector<std::string> page_7 = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│ This is the Edit Pmt Factors window. The key strip at the bottom of         │ ",
    "│ the screen lists all of its keys, more than this lesson needs, so           │ ",
    "│ the strip is taken away when you go on.                                     │ ",
    "│                     ╔═════════════════════════════════╗                     │ ",
    "│                     ║    ╔══════════════════════╗     ║                     │ ",
    "│                     ║    ║              0.00    ║     ║                     │ ",
    "│                     ║    ╚══════════════════════╝     ║                     │ ",
    "│╔Edit Pmt Factors════╗   F1  F2  F3  F4  F5  E 7 8 9 * ║                     │ ",
    "│║   1  1.            ║   n   i   pv pmt  fv  N         ║                     │ ",
    "│║                    ║                       T 4 5 6 - ║                     │ ",
    "│║                    ║   F6  F7  F8  F9 F10  E         ║                     │ ",
    "│║                    ║   rr  sf lbr p/s Hlp  R 1 2 3   ║                     │ ",
    "│║                    ║                               + ║                     │ ",
    "│║                    ║   Clr Clx Clf Chs     /  0  .   ║                     │ ",
    "│║                    ║═════════════════════════════════╝                     │ ",
    "│║                    ║                                                       │ ",
    "│║                    ║                                                       │ ",
    "│║                    ║                                                       │ ",
    "│║                    ║                                                       │ ",
    "│║                    ║    ...press any key to continue (or ESC to exit)...   │ ",
    "│╚════════════════════╝                                                       │ ",
    " ESC=exit edit p/s factors F10=help HOME=fac[0] END=last fac r=repeat           ",
    " ↓=down 1 fac ↑=up 1 fac INS=insert fac DEL=delete fac x=clr fac c=clr fac's    ",
};

// With the strip gone, the bottom border of the tutorial window shows again while the editor stays
// open. The 3000.00 of period 3 was put in by the lesson, as no key of pages 8 to 10 types it.
const std::vector<std::string> page_11 = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│ The factors of periods 4 to 10 are 1: full regular payments in the          │ ",
    "│ last seven years. Any of them could be changed the same way, by             │ ",
    "│ moving to its line with the arrow keys and typing a new factor.             │ ",
    "│                     ╔═════════════════════════════════╗                     │ ",
    "│                     ║    ╔══════════════════════╗     ║                     │ ",
    "│                     ║    ║              0.00    ║     ║                     │ ",
    "│                     ║    ╚══════════════════════╝     ║                     │ ",
    "│╔Edit Pmt Factors════╗   F1  F2  F3  F4  F5  E 7 8 9 * ║                     │ ",
    "│║   1          0.00  ║   n   i   pv pmt  fv  N         ║                     │ ",
    "│║   2          0.50  ║                       T 4 5 6 - ║                     │ ",
    "│║   3       3000.00  ║   F6  F7  F8  F9 F10  E         ║                     │ ",
    "│║   4          1.00  ║   rr  sf lbr p/s Hlp  R 1 2 3   ║                     │ ",
    "│║   5          1.00  ║                               + ║                     │ ",
    "│║   6          1.00  ║   Clr Clx Clf Chs     /  0  .   ║                     │ ",
    "│║   7          1.00  ║═════════════════════════════════╝                     │ ",
    "│║   8          1.00  ║                                                       │ ",
    "│║   9          1.00  ║                                                       │ ",
    "│║  10          1.00  ║                                                       │ ",
    "│║                    ║                                                       │ ",
    "│║                    ║    ...press any key to continue (or ESC to exit)...   │ ",
    "│╚════════════════════╝                                                       │ ",
    "│                                                                             │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};

// No calculator window may show through here. ScheduleOnTheScreen also takes the last row of this
// picture as the model of an uncovered bottom border.
const std::vector<std::string> page_13 = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│                      Uneven Payment Calculation Review                      │ ",
    "│                                                                             │ ",
    "│    Here are the steps you have taken so far:                                │ ",
    "│      1. The financial registers were cleared and the loan was entered:      │ ",
    "│         10 in 'n', 12 in 'i' and -10000 in 'PV'.                            │ ",
    "│      2. [F9] brought up the Edit Pmt Factors window.                        │ ",
    "│      3. The factor of the first payment was set to 0, a skipped payment.    │ ",
    "│      4. The factor of the second payment was set to .5, half a payment.     │ ",
    "│      5. The factor of the third payment was set to 3000, an amount,         │ ",
    "│         since it is above 5.0.                                              │ ",
    "│      6. The factors of payments 4 to 10 were left at 1, full payments.      │ ",
    "│      7. [ESC] took the Edit Pmt Factors window away.                        │ ",
    "│    The factors are now stored, but the calculator still computes an         │ ",
    "│    even payment until you change its payment mode.                          │ ",
    "│                                                                             │ ",
    "│    The payment mode is one of the settings of the Status Display. Bring     │ ",
    "│    up the Status Display by holding down [Alt] and pressing [F5]. It        │ ",
    "│    shows every setting of the calculator, each with the key that            │ ",
    "│    changes it.                                                              │ ",
    "│                                                                             │ ",
    "│    ...press [Alt]+[F5] to continue...                                       │ ",
    "│                                                                             │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};

// A payment smaller than the interest makes the debt grow. Period 1 pays nothing, so its interest
// of 1200.00 takes the balance to -11200.00. Period 2 pays 0.5 * 2156.48 = 1078.24 against
// interest of 1344.00, which adds another 265.76. The factor 3000 of period 3 is above 5.0 and so
// is paid as an amount, not multiplied by the payment.
const std::vector<std::string> schedule_top = {
    "┌PAYMENT (WITH PARTIAL/SKIPPED) AMORTIZATION──────────────────────────────────┐ ",
    "│ Prepared for: Your Banker                                                   │ ",
    "│ Prepared by.: You                                                           │ ",
    "│ Ref./Acct. #: Tutorial                                                      │ ",
    "│                                                                             │ ",
    "│ Number of payments(n).....:          10.00                                  │ ",
    "│ Periodic Interest Rate (i):          12.00                                  │ ",
    "│ Loan Amount (pv)..........:      -10000.00                                  │ ",
    "│ Payment (pmt).............:        2156.48                                  │ ",
    "│ Balloon Amount (fv).......:           0.00                                  │ ",
    "│ -------------------------------------------------------------------------   │ ",
    "│  CF       Payment         Total                                             │ ",
    "│   #        Factor       Payment      Interest     Principal       Balance   │ ",
    "│ ---  ------------  ------------  ------------  ------------  ------------   │ ",
    "│   0          0.00          0.00          0.00          0.00     -10000.00   │ ",
    "│   1          0.00          0.00       1200.00      -1200.00     -11200.00   │ ",
    "│   2          0.50       1078.24       1344.00       -265.76     -11465.76   │ ",
    "│   3       3000.00       3000.00       1375.89       1624.11      -9841.65   │ ",
    "│   4          1.00       2156.48       1181.00        975.48      -8866.17   │ ",
    "│   5          1.00       2156.48       1063.94       1092.54      -7773.63   │ ",
    "│   6          1.00       2156.48        932.84       1223.64      -6549.99   │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
    "│                                                                             │ ",
    " ESC=exit amortization HOME=upper left END=lower left CNTL-→=tab→ CNTL-←=tab←   ",
    " ↓=down 1 line ↑=up 1 line  →=right 1 pos ←=left 1 pos                          ",
};

// End moves the view down 8 lines: the balloon line, ninth under the title in schedule_top, is now
// the first. The payments add up to 1078.24 + 3000.00 + 7 * 2156.48 = 19173.60. Less the interest
// of 9173.61 this repays 9999.99, and the missing cent, a result of rounding to cents, stays as
// the balance of -0.01. The factor column has no total.
const std::vector<std::string> schedule_end = {
    "┌PAYMENT (WITH PARTIAL/SKIPPED) AMORTIZATION──────────────────────────────────┐ ",
    "│ Balloon Amount (fv).......:           0.00                                  │ ",
    "│ -------------------------------------------------------------------------   │ ",
    "│  CF       Payment         Total                                             │ ",
    "│   #        Factor       Payment      Interest     Principal       Balance   │ ",
    "│ ---  ------------  ------------  ------------  ------------  ------------   │ ",
    "│   0          0.00          0.00          0.00          0.00     -10000.00   │ ",
    "│   1          0.00          0.00       1200.00      -1200.00     -11200.00   │ ",
    "│   2          0.50       1078.24       1344.00       -265.76     -11465.76   │ ",
    "│   3       3000.00       3000.00       1375.89       1624.11      -9841.65   │ ",
    "│   4          1.00       2156.48       1181.00        975.48      -8866.17   │ ",
    "│   5          1.00       2156.48       1063.94       1092.54      -7773.63   │ ",
    "│   6          1.00       2156.48        932.84       1223.64      -6549.99   │ ",
    "│   7          1.00       2156.48        786.00       1370.48      -5179.51   │ ",
    "│   8          1.00       2156.48        621.54       1534.94      -3644.57   │ ",
    "│   9          1.00       2156.48        437.35       1719.13      -1925.44   │ ",
    "│  10          1.00       2156.48        231.05       1925.43         -0.01   │ ",
    "│ ---  ------------  ------------  ------------  ------------  ------------   │ ",
    "│                        19173.60       9173.61       9999.99         -0.01   │ ",
    "│ ===  ============  ============  ============  ============  ============   │ ",
    "│ ###-bottom-###                                                              │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
    "│                                                                             │ ",
    " ESC=exit amortization HOME=upper left END=lower left CNTL-→=tab→ CNTL-←=tab←   ",
    " ↓=down 1 line ↑=up 1 line  →=right 1 pos ←=left 1 pos                          ",
};

// Text area column of the factor editor on the screen, and its two colours.
const int factor_col = 3, entering = attr_display_line, finished = attr_editor;

// An editor row as a step leaves it.
struct EditorRow {
    // Counted from 0 at the first line of the editor, so row 0 holds period 1.
    int row;
    // A line being entered shows the characters as typed, such as ".5"; once finished it shows the
    // value with two decimals, 0.50.
    const char *text;
    int attr;
};

// A key of pages 8 to 10 and the editor rows it changes.
struct EditorStep {
    KeyCode key;
    // Only these rows are compared after the key, so a row left out here is not checked at that
    // step.
    std::vector<EditorRow> rows;
};

// The first character typed replaces the default "1." and later ones are appended, so '.' and '5'
// give ".5". Enter finishes the line and opens the next with its own default. The last key, a
// space, answers the any-key prompt of page 10, and the lesson then fills in periods 3 to 10
// itself. Rows 10 and 11 must be blank because n is 10.
const EditorStep editor_steps[] = {
    {'0', {{0, "  1  0", entering}}},
    {kc_enter, {{0, "  1          0.00", finished}, {1, "  2  1.", entering}}},
    {'.', {{0, "  1          0.00", finished}, {1, "  2  .", entering}}},
    {'5', {{1, "  2  .5", entering}}},
    {kc_enter, {{1, "  2          0.50", finished}, {2, "  3  1.", entering}}},
    {' ',
     {{0, "  1          0.00", finished},
      {1, "  2          0.50", finished},
      {2, "  3       3000.00", finished},
      {3, "  4          1.00", finished},
      {4, "  5          1.00", finished},
      {5, "  6          1.00", finished},
      {6, "  7          1.00", finished},
      {7, "  8          1.00", finished},
      {8, "  9          1.00", finished},
      {9, " 10          1.00", entering},
      {10, "", finished},
      {11, "", finished}}},
};

// Each entry gives a page, the right keys typed there first, and the keys that must then be
// refused. Near misses matter most: 'P' for 'p', plain F5 for Alt+F5, or a second '0' where Enter
// is awaited. The list of page 12 has no ESC because ESC is the right key there.
const std::vector<WrongKeys> wrong_keys = {
    {6, {}, {kc_f1, kc_f10, kc_esc}},      {8, {}, {kc_enter, '1', kc_esc}},
    {8, {'0'}, {'0', ' ', kc_esc}},        {9, {}, {'5', kc_enter, ','}},
    {9, {'.'}, {'.', kc_enter, kc_esc}},   {9, {'.', '5'}, {'5', kc_esc}},
    {12, {}, {' ', kc_enter, 'q', kc_f9}}, {13, {}, {kc_alt_f1, kc_f5, kc_esc}},
    {14, {}, {'P', kc_esc, kc_f9}},        {15, {}, {kc_f1, kc_alt_f5, kc_esc}},
    {16, {}, {kc_f3, kc_esc, kc_alt_f4}},  {17, {}, {kc_f4, kc_alt_f2, kc_esc}},
};

} // namespace

// Every page from the menu back to the menu: its heading or prompt on its row and
// column, rows the page blanks, no bell on the way, and the menu afterwards.
TEST(Lesson4, PagesFromMenuBackToMenu) {
    RunResult r = run(opening + Keys{hl_snap} + choose(4) + every_page_snapped(answers));
    // The menu, 19 pages and the menu again make 21 pictures. This has to be an ASSERT, since the
    // indexing below would run past the end of a shorter vector.
    ASSERT_EQ(r.snaps.size(), 21u) << "status " << r.status;
    for (const PageRow &c : headings_and_prompts) {
        // The picture of the menu takes index 0, so a page number is also the index of its
        // snapshot.
        const HlScreen &s = r.snaps[c.page];
        EXPECT_EQ(text_at(s, c.row, c.col, 75 - c.col), padded(c.text, 75 - c.col))
            << "page " << c.page << " row " << c.row << "\n"
            << join_rows(screen_text(s));
    }
    EXPECT_EQ(screen_text(r.snaps[7]), page_7);
    EXPECT_EQ(screen_text(r.snaps[11]), page_11);
    EXPECT_EQ(screen_text(r.snaps[13]), page_13);
    EXPECT_EQ(r.beeps, 0);
    EXPECT_TRUE(same_screen(r.snaps[20], r.snaps[0]));
}

// Page 6 enters the loan without a key typed; the display line shows 0.00.
TEST(Lesson4, LoanEnteredByTheLesson) {
    // Page 6 is left unanswered, so the values seen are those the lesson stored before any
    // calculator key was pressed.
    RunResult r = run(to_page(6) + Keys{hl_snap});
    ASSERT_EQ(r.snaps.size(), 1u);
    const HlScreen &s = r.snaps[0];
    EXPECT_EQ(fin_line(s, 1), padded("F1  n=10.00", 22));
    EXPECT_EQ(fin_line(s, 2), padded("F2  i=12.00", 22));
    EXPECT_EQ(fin_line(s, 3), padded("F3 pv=-10000.00", 22));
    // The payment has to be still 0 here, as it is computed only with F4 on page 16.
    EXPECT_EQ(fin_line(s, 4), padded("F4pmt=0.00", 22));
    EXPECT_EQ(display_line(s), shows("0.00"));
}

// The pictured factor editor: the line being entered in the display line's attribute, finished
// lines in 17, and after page 10 the ten periods with the last one marked.
TEST(Lesson4, FactorEditorRows) {
    // The first snapshot shows page 7 with the editor just opened. answers[6] then answers page 7,
    // so that the steps start at the first key of page 8.
    Keys keys = to_page(7) + Keys{hl_snap} + answers[6];
    for (const EditorStep &step : editor_steps) add(keys, {step.key, hl_snap});
    RunResult r = run(keys);
    // One picture comes before the steps, so step k is found at index k + 1.
    ASSERT_EQ(r.snaps.size(), std::size(editor_steps) + 1);
    EXPECT_EQ(editor_row(r.snaps[0], factor_col, 0), padded("  1  1.", 18));
    EXPECT_EQ(editor_row_attr(r.snaps[0], factor_col, 0), entering);
    for (size_t k = 0; k < std::size(editor_steps); k++) {
        const HlScreen &s = r.snaps[k + 1];
        for (const EditorRow &row : editor_steps[k].rows) {
            EXPECT_EQ(editor_row(s, factor_col, row.row), padded(row.text, 18))
                << "step " << k << " row " << row.row;
            EXPECT_EQ(editor_row_attr(s, factor_col, row.row), row.attr)
                << "step " << k << " row " << row.row;
        }
    }
    EXPECT_EQ(r.beeps, 0);
}

// Page 14 shows the payment mode EVEN and [p] turns it to PART/SKIP; F4 on page
// 16 shows the payment on the 'pmt' line and in the display line.
TEST(Lesson4, PaymentModeAndPayment) {
    // The four pictures show page 14 before [p], page 15 after it, page 16 after Alt+F1 and page
    // 17 after F4.
    RunResult r =
        run(to_page(14) + Keys{hl_snap, 'p', hl_snap, kc_alt_f1, hl_snap, kc_f4, hl_snap});
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_EQ(status_line(r.snaps[0], 4), padded("p PMT MODE..:EVEN", 22));
    EXPECT_EQ(status_line(r.snaps[1], 4), padded("p PMT MODE..:PART/SKIP", 22));
    // The neighbouring setting is checked too, so that [p] is seen to turn the payment mode alone.
    EXPECT_EQ(status_line(r.snaps[1], 5), padded("A AMORT MODE:ACTUARIAL", 22));
    EXPECT_EQ(fin_line(r.snaps[2], 4), padded("F4pmt=0.00", 22));
    // At 12 percent the 3000 of period 3 is worth 3000 / 1.12^3 = 2135.34 today, leaving 7864.66
    // of the loan. The factor 0.5 of period 2 and the seven full ones discount to about 3.6470,
    // and 7864.66 / 3.6470 gives 2156.48.
    EXPECT_EQ(fin_line(r.snaps[3], 4), padded("F4pmt=2156.48", 22));
    EXPECT_EQ(display_line(r.snaps[3]), shows("2156.48"));
}

// The partial/skipped schedule of the example, first page and last page.
TEST(Lesson4, ScheduleOnTheScreen) {
    // ESC closes the schedule here and does not abort the lesson, so the third picture is page 18.
    RunResult r = run(to_page(17) + Keys{kc_alt_f4, hl_snap, kc_end, hl_snap, kc_esc, hl_snap});
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(screen_text(r.snaps[0]), schedule_top);
    EXPECT_EQ(screen_text(r.snaps[1]), schedule_end);
    EXPECT_EQ(text_at(r.snaps[2], 22, 0, 75), padded(any_key, 75));
    // Row 24 held the second line of the key strip, so finding the border there shows that the
    // strip was removed.
    EXPECT_EQ(screen_text(r.snaps[2])[24], page_13[24]);
}

// A wrong key at a key prompt, ESC included where ESC is not the awaited key,
// sounds the bell and changes nothing; the right keys still work afterwards.
TEST(Lesson4, WrongKeysBeepAndChangeNothing) {
    expect_wrong_keys_refused(to_lesson, answers, wrong_keys);
}

// ESC at an any-key prompt, early or late, takes every calculator window down
// and brings the menu back as it was first shown, the bar on item 1.
TEST(Lesson4, EscAtAnyKeyPromptLeavesForTheMenu) {
    // These are the pages that have any_key as their prompt in headings_and_prompts. Elsewhere ESC
    // is refused, or on page 12 is the awaited key.
    for (int page : {1, 2, 3, 4, 5, 7, 10, 11, 18, 19}) {
        // After the schedule a snapshot keeps ESC apart from the one that left it,
        // which the view would take together with it as one key held down.
        Keys apart = page > 17 ? Keys{hl_snap} : Keys{};
        RunResult r = run(opening + Keys{hl_snap} + choose(4) + through_pages(answers, page) +
                          apart + Keys{kc_esc, hl_snap});
        // Pages 18 and 19 add a picture of the page itself, which makes three; the menu is the
        // last picture either way, hence back().
        ASSERT_EQ(r.snaps.size(), 2u + apart.size()) << "page " << page;
        EXPECT_TRUE(same_screen(r.snaps.back(), r.snaps[0])) << "page " << page;
        EXPECT_EQ(r.beeps, 0);
    }
}

// A second run starts again from the payment mode EVEN, as its page 14 says.
TEST(Lesson4, SecondRunShowsEvenAgain) {
    Keys keys = opening;
    // The opening is not repeated, because the first run ends at the menu and the second chooses
    // from there. The snapshot falls on page 14 before its answer, and from_page(14) then presses
    // [p] and finishes the lesson.
    for (int run_no = 0; run_no < 2; run_no++)
        add(keys, choose(4) + through_pages(answers, 14) + Keys{hl_snap} + from_page(14));
    RunResult r = run(keys + Keys{hl_snap});
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(status_line(r.snaps[0], 4), padded("p PMT MODE..:EVEN", 22));
    // The first run ended in PART/SKIP, so EVEN can appear here only if the lesson sets the mode
    // itself.
    EXPECT_EQ(status_line(r.snaps[1], 4), padded("p PMT MODE..:EVEN", 22));
    EXPECT_EQ(r.beeps, 0);
}

// In this process: what the lesson leaves in the calculator state.
class Lesson4State : public ::testing::Test {
  protected:
    // Unlike the fixture of lesson 3 this one sets no marks, so each test calls set_marks before
    // it runs the lesson.
    void SetUp() override { start_in_process(); }
    // The lesson runs on globals of this process, which would otherwise carry over into the next
    // test. GoogleTest calls TearDown after a failed assertion too.
    void TearDown() override { reset_program_state(); }
};

// ESC at an any-key prompt returns at once with the state reset; the payment
// mode is the one the lesson had reached (it starts again from EVEN on page 6).
TEST_F(Lesson4State, EscResetsTheState) {
    struct Case {
        int page, pmt_mode;
    };
    // Mode 2 is planted beforehand. Pages 1 and 5 come before the lesson touches the mode, so 2
    // survives; pages 7 and 11 follow the change to EVEN, 0; pages 18 and 19 follow [p] on page
    // 14, which gives PART/SKIP, 1.
    for (Case c : {Case{1, 2}, Case{5, 2}, Case{7, 0}, Case{11, 0}, Case{18, 1}, Case{19, 1}}) {
        // Repeated on each pass, because the abort before it has already reset the state and a
        // reset that failed to happen would go unnoticed.
        set_marks();
        settings.pmt_mode = 2;
        Keys keys = through_pages(answers, c.page);
        if (c.page > 17) keys.push_back(hl_snap);
        // The normal end returns 1 as well, so the return value does not tell the two apart; the
        // state checks below do.
        EXPECT_EQ(lesson_returns(lesson_uneven_payments, keys + Keys{kc_esc}), 1)
            << "page " << c.page;
        expect_abort_state();
        EXPECT_EQ(settings.pmt_mode, c.pmt_mode) << "page " << c.page;
    }
}

// The normal end clears registers and stack, puts the factors back to 1 and
// switches keep_tail off; the payment mode stays PART/SKIP.
TEST_F(Lesson4State, NormalEndResetsRegistersAndFactors) {
    set_marks();
    // Page 20 does not exist: asking for it gives the answers of all 19 pages, so the lesson runs
    // to its normal end.
    EXPECT_EQ(lesson_returns(lesson_uneven_payments, through_pages(answers, 20)), 1);
    EXPECT_EQ(regs.n + regs.i + regs.pv + regs.pmt + regs.fv, 0.0);
    // Tested apart from the sum, where a negative pv could be balanced by the other registers.
    EXPECT_EQ(regs.pv, 0.0);
    for (int k = 0; k < 10; k++) EXPECT_EQ(calc_stack.level[k], 0.0) << "level " << k;
    for (int k = 0; k <= 10; k++) EXPECT_EQ(factors.fac[k], 1.0) << "fac " << k;
    // Entry 11 lies beyond the ten periods and must not become 1, which shows that the reset stops
    // at entry 10.
    EXPECT_EQ(factors.fac[11], 13.0);
    // The mode outlives the lesson, which is why a second run has to go back to EVEN on page 6.
    EXPECT_EQ(settings.pmt_mode, 1);
    EXPECT_EQ(tutorial_window.keep_tail, 0);
    EXPECT_EQ(fin_shown + status_shown + strip_shown + factor_shown, 0);
    EXPECT_EQ(keypad_window.is_open + display_window.is_open, 0);
}
