// Lesson 3, even loan payments, run whole from the menu through the harness, and
// in this process where the calculator state it leaves matters.
#include <gtest/gtest.h>

#include "lesson_runs.h"
#include "tutorial/lessons.h"

using namespace lesson_runs;

namespace {

const Keys to_lesson = opening + choose(3);

const std::vector<Keys> &answers = lesson3_answers;

Keys to_page(int page) {
    return to_lesson + through_pages(answers, page);
}

const char *const any_key = "...press any key to continue (or ESC to exit)...";

// A row of tutorial_window as a page leaves it: text at col, then blank to the
// right edge.
struct PageRow {
    int page, row, col;
    const char *text;
};

const PageRow headings_and_prompts[] = {
    {1, 1, 18, "Payment and Loan Amortization Tutorial"},
    {1, 20, 7, any_key},
    {2, 1, 25, "Loan Payment Calculation"},
    {2, 22, 7, any_key},
    {3, 20, 7, any_key},
    {4, 0, 25, ""},
    {4, 20, 7, any_key},
    {5, 0, 25, ""},
    {5, 3, 25, ""},
    {5, 22, 7, "...press [f] to continue..."},
    {6, 22, 7, "...press [5] then [F1] to continue..."},
    {7, 22, 7, any_key},
    {8, 22, 7, "...type [12] then press [F2] to continue..."},
    {9, 22, 7, any_key},
    {10, 22, 7, any_key},
    {11, 22, 7, "...type [10000],[s], and [F3] to continue..."},
    {12, 22, 7, any_key},
    {13, 17, 0, "Now press [F4], the key of 'pmt', to compute the annual payment."},
    {13, 18, 0, ""},
    {13, 20, 0, ""},
    {13, 22, 7, "...press [F4] to continue..."},
    {14, 17, 0, ""},
    {14, 22, 7, any_key},
    {15, 22, 7, any_key},
    {16, 22, 7, any_key},
    {17, 22, 7, "...press and hold [Alt]+[F4] to continue..."},
    {18, 22, 7, any_key},
};

const std::vector<std::string> page_1 = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│                   Payment and Loan Amortization Tutorial                    │ ",
    "│                                                                             │ ",
    "│        This lesson shows you how to compute an even loan payment and how to │ ",
    "│        produce the amortization schedule that belongs to it. You will enter │ ",
    "│        the number of payments, the interest rate and the loan amount on the │ ",
    "│        calculator, compute the payment with a single key, and then see each │ ",
    "│        payment divided into its interest and its principal.                 │ ",
    "│        The Vornek does much more than a financial calculator. Besides the   │ ",
    "│        usual register keys it keeps tables of cash flows and payment        │ ",
    "│        factors, builds schedules in four amortization methods with          │ ",
    "│        subtotals, and shows every schedule on the screen before you print.  │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│        ...press any key to continue (or ESC to exit)...                     │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};

const std::vector<std::string> page_14 = {
    "┌Financial Display───────┐────────────────────────────────────────────────────┐ ",
    "│ F1  n=5.00             │                                                    │ ",
    "│ F2  i=12.00            │                                                    │ ",
    "│ F3 pv=-10000.00        │                                                    │ ",
    "│ F4pmt=2774.10          │                                                    │ ",
    "│ F5 fv=0.00             │══════════════════════════════╗                     │ ",
    "│ F6 rr=0.00             │ ╔══════════════════════╗     ║                     │ ",
    "│ F7sfr=0.00             │ ║           2774.10    ║     ║                     │ ",
    "│ F8lbr=0.00             │ ╚══════════════════════╝     ║                     │ ",
    "└────────────────────────┘F1  F2  F3  F4  F5  E 7 8 9 * ║                     │ ",
    "│                     ║   n   i   pv pmt  fv  N         ║                     │ ",
    "│                     ║                       T 4 5 6 - ║                     │ ",
    "│                     ║   F6  F7  F8  F9 F10  E         ║                     │ ",
    "│                     ║   rr  sf lbr p/s Hlp  R 1 2 3   ║                     │ ",
    "│                     ║                               + ║                     │ ",
    "│                     ║   Clr Clx Clf Chs     /  0  .   ║                     │ ",
    "│                     ╚═════════════════════════════════╝                     │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│ The calculator has computed the payment, $2,774.10 a year, shows it in      │ ",
    "│ the display line and has stored it in 'pmt' (F4). To see what another       │ ",
    "│ rate or term would cost, change that input and press [F4] again.            │ ",
    "│                                                                             │ ",
    "│        ...press any key to continue (or ESC to exit)...                     │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};

const std::vector<std::string> schedule_top = {
    "┌PAYMENT AMORTIZATION─────────────────────────────────────────────────────────┐ ",
    "│ Prepared for: Your Banker                                                   │ ",
    "│ Prepared by.: You                                                           │ ",
    "│ Ref./Acct. #: Tutorial                                                      │ ",
    "│                                                                             │ ",
    "│ Number of payments(n).....:           5.00                                  │ ",
    "│ Periodic Interest Rate (i):          12.00                                  │ ",
    "│ Loan Amount (pv)..........:      -10000.00                                  │ ",
    "│ Payment (pmt).............:        2774.10                                  │ ",
    "│ Balloon Amount (fv).......:           0.00                                  │ ",
    "│ -----------------------------------------------------------                 │ ",
    "│  cf                                                                         │ ",
    "│   #       Payment      Interest     Principal       Balance                 │ ",
    "│ ---  ------------  ------------  ------------  ------------                 │ ",
    "│   0          0.00          0.00          0.00     -10000.00                 │ ",
    "│   1       2774.10       1200.00       1574.10      -8425.90                 │ ",
    "│   2       2774.10       1011.11       1762.99      -6662.91                 │ ",
    "│   3       2774.10        799.55       1974.55      -4688.36                 │ ",
    "│   4       2774.10        562.60       2211.50      -2476.86                 │ ",
    "│   5       2774.10        297.22       2476.88          0.02                 │ ",
    "│ ---  ------------  ------------  ------------  ------------                 │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
    "│                                                                             │ ",
    " ESC=exit amortization HOME=upper left END=lower left CNTL-→=tab→ CNTL-←=tab←   ",
    " ↓=down 1 line ↑=up 1 line  →=right 1 pos ←=left 1 pos                          ",
};

const std::vector<std::string> schedule_end = {
    "┌PAYMENT AMORTIZATION─────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│ Number of payments(n).....:           5.00                                  │ ",
    "│ Periodic Interest Rate (i):          12.00                                  │ ",
    "│ Loan Amount (pv)..........:      -10000.00                                  │ ",
    "│ Payment (pmt).............:        2774.10                                  │ ",
    "│ Balloon Amount (fv).......:           0.00                                  │ ",
    "│ -----------------------------------------------------------                 │ ",
    "│  cf                                                                         │ ",
    "│   #       Payment      Interest     Principal       Balance                 │ ",
    "│ ---  ------------  ------------  ------------  ------------                 │ ",
    "│   0          0.00          0.00          0.00     -10000.00                 │ ",
    "│   1       2774.10       1200.00       1574.10      -8425.90                 │ ",
    "│   2       2774.10       1011.11       1762.99      -6662.91                 │ ",
    "│   3       2774.10        799.55       1974.55      -4688.36                 │ ",
    "│   4       2774.10        562.60       2211.50      -2476.86                 │ ",
    "│   5       2774.10        297.22       2476.88          0.02                 │ ",
    "│ ---  ------------  ------------  ------------  ------------                 │ ",
    "│          13870.50       3870.48      10000.02          0.02                 │ ",
    "│ ===  ============  ============  ============  ============                 │ ",
    "│ ###-bottom-###                                                              │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
    "│                                                                             │ ",
    " ESC=exit amortization HOME=upper left END=lower left CNTL-→=tab→ CNTL-←=tab←   ",
    " ↓=down 1 line ↑=up 1 line  →=right 1 pos ←=left 1 pos                          ",
};

// A key typed on the simulated calculator and what it shows: the display line
// (null: unchanged), and a line of the financial display (code 0: none).
struct KeyStep {
    KeyCode key;
    const char *display;
    int fin_code;
    const char *fin_text;
};

// Pages 5 to 13, one key at a time. A digit or sign key sets the register; only
// the register key that follows redraws its line.
const KeyStep calculator_keys[] = {
    {'f', "0.00", 1, "F1  n=0.00"},      {'5', "5.00", 1, "F1  n=0.00"},
    {kc_f1, "5.00", 1, "F1  n=5.00"},    {' ', nullptr, 0, nullptr},
    {'1', "1.00", 2, "F2  i=0.00"},      {'2', "12.00", 2, "F2  i=0.00"},
    {kc_f2, "12.00", 2, "F2  i=12.00"},  {' ', nullptr, 0, nullptr},
    {' ', nullptr, 0, nullptr},          {'1', "1.00", 3, "F3 pv=0.00"},
    {'0', "10.00", 0, nullptr},          {'0', "100.00", 0, nullptr},
    {'0', "1000.00", 0, nullptr},        {'0', "10000.00", 0, nullptr},
    {'s', "-10000.00", 3, "F3 pv=0.00"}, {kc_f3, "-10000.00", 3, "F3 pv=-10000.00"},
    {' ', nullptr, 0, nullptr},          {kc_f4, "2774.10", 4, "F4pmt=2774.10"},
};

const std::vector<WrongKeys> wrong_keys = {
    {5, {}, {'F', kc_esc, ' ', kc_f1}},
    {6, {}, {kc_f1, '6', kc_esc}},
    {6, {'5'}, {'5', kc_f2, kc_enter}},
    {8, {}, {'2', kc_f2}},
    {8, {'1'}, {'1', kc_f2}},
    {11, {'1', '0', '0'}, {'s', kc_f3, 'o'}},
    {11, {'1', '0', '0', '0', '0'}, {'S', kc_esc, '-'}},
    {11, {'1', '0', '0', '0', '0', 's'}, {kc_enter, kc_f1}},
    {13, {}, {kc_f3, kc_enter, kc_esc}},
    {17, {}, {kc_f4, kc_ctrl_f1 - 3, kc_esc, kc_alt_f1}},
};

} // namespace

// Every page from the menu back to the menu: its heading or prompt on its row and
// column, rows the page blanks, no bell on the way, and the menu afterwards.
TEST(Lesson3, PagesFromMenuBackToMenu) {
    RunResult r = run(opening + Keys{hl_snap} + choose(3) + every_page_snapped(answers));
    ASSERT_EQ(r.snaps.size(), 20u) << "status " << r.status;
    const HlScreen &menu = r.snaps[0];
    for (const PageRow &c : headings_and_prompts) {
        const HlScreen &s = r.snaps[c.page];
        EXPECT_EQ(text_at(s, c.row, c.col, 75 - c.col), padded(c.text, 75 - c.col))
            << "page " << c.page << " row " << c.row << "\n"
            << join_rows(screen_text(s));
    }
    EXPECT_EQ(screen_text(r.snaps[1]), page_1);
    EXPECT_EQ(screen_text(r.snaps[14]), page_14);
    EXPECT_EQ(r.beeps, 0);
    EXPECT_TRUE(same_screen(r.snaps[19], menu));
}

// Each key of pages 5 to 13 shows its value in the display line and, at the
// register keys, on the line of the financial display.
TEST(Lesson3, KeysShowTheirValues) {
    Keys keys = to_page(5);
    for (const KeyStep &step : calculator_keys) add(keys, {step.key, hl_snap});
    RunResult r = run(keys);
    ASSERT_EQ(r.snaps.size(), std::size(calculator_keys));
    for (size_t k = 0; k < std::size(calculator_keys); k++) {
        const KeyStep &step = calculator_keys[k];
        const HlScreen &s = r.snaps[k];
        if (step.display) {
            EXPECT_EQ(display_line(s), shows(step.display)) << "step " << k;
        }
        if (step.fin_code) {
            EXPECT_EQ(fin_line(s, step.fin_code), padded(step.fin_text, 22)) << "step " << k;
        }
    }
    EXPECT_EQ(fin_line(r.snaps[0], 4), padded("F4pmt=0.00", 22));
    EXPECT_EQ(r.beeps, 0);
}

// The schedule of the example on the screen, its first page and, after End, its
// last; leaving it takes the key strip away and shows page 18.
TEST(Lesson3, ScheduleOnTheScreen) {
    RunResult r = run(to_page(17) + Keys{kc_alt_f4, hl_snap, kc_end, hl_snap, kc_esc, hl_snap});
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(screen_text(r.snaps[0]), schedule_top);
    EXPECT_EQ(screen_text(r.snaps[1]), schedule_end);
    std::vector<std::string> after = screen_text(r.snaps[2]);
    EXPECT_EQ(text_at(r.snaps[2], 22, 0, 75), padded("       " + std::string(any_key), 75));
    EXPECT_EQ(after[24], page_1[24]);
    EXPECT_EQ(display_line(r.snaps[2]), padded(" 0.00", 20));
}

// A wrong key at a key prompt, ESC included, sounds the bell and changes nothing
// on the screen; the right keys still work afterwards.
TEST(Lesson3, WrongKeysBeepAndChangeNothing) {
    expect_wrong_keys_refused(to_lesson, answers, wrong_keys);
}

// ESC at an any-key prompt, early or late, takes every calculator window down
// and brings the menu back as it was first shown, the bar on item 1.
TEST(Lesson3, EscAtAnyKeyPromptLeavesForTheMenu) {
    for (int page : {1, 2, 3, 4, 7, 12, 14, 16}) {
        RunResult r = run(opening + Keys{hl_snap} + choose(3) + through_pages(answers, page) +
                          Keys{kc_esc, hl_snap});
        ASSERT_EQ(r.snaps.size(), 2u) << "page " << page;
        EXPECT_TRUE(same_screen(r.snaps[1], r.snaps[0])) << "page " << page;
        EXPECT_EQ(r.beeps, 0);
    }
}

// ESC on the last page ends the lesson normally, like any other key. (The
// snapshot keeps it apart from the ESC that leaves the schedule, which the view
// would take together with it as one key held down.)
TEST(Lesson3, EscOnTheLastPageEndsNormally) {
    RunResult r = run(opening + Keys{hl_snap} + choose(3) + through_pages(answers, 18) +
                      Keys{hl_snap, kc_esc, hl_snap});
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(text_at(r.snaps[1], 22, 7, 48), any_key);
    EXPECT_TRUE(same_screen(r.snaps[2], r.snaps[0]));
}

// In this process: what the lesson leaves in the calculator state.
class Lesson3State : public ::testing::Test {
  protected:
    void SetUp() override {
        start_in_process();
        set_marks();
    }
    void TearDown() override { reset_program_state(); }
};

// ESC at an any-key prompt returns at once with the state reset.
TEST_F(Lesson3State, EscResetsTheState) {
    for (int page : {1, 3, 12, 16}) {
        set_marks();
        EXPECT_EQ(lesson_returns(lesson_even_payments, through_pages(answers, page) + Keys{kc_esc}),
                  1)
            << "page " << page;
        expect_abort_state();
    }
}

// The normal end clears the registers and takes its windows down; the stack keeps
// the payment, since only the ESC reset clears it.
TEST_F(Lesson3State, NormalEndClearsTheRegisters) {
    for (KeyCode last : Keys{' ', kc_esc}) {
        set_marks();
        EXPECT_EQ(
            lesson_returns(lesson_even_payments, through_pages(answers, 18) + Keys{hl_snap, last}),
            1);
        EXPECT_EQ(regs.n + regs.i + regs.pv + regs.pmt + regs.fv, 0.0);
        EXPECT_EQ(regs.pv, 0.0);
        EXPECT_EQ(calc_stack.level[0], 2774.097319);
        EXPECT_EQ(regs.rr, 6.5);
        EXPECT_EQ(fin_shown + strip_shown, 0);
        EXPECT_EQ(keypad_window.is_open + display_window.is_open, 0);
        EXPECT_EQ(tutorial_window.keep_tail, 0);
    }
}
