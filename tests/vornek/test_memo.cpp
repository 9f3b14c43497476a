// The memo and the report headings: typing, moving, clearing and printing the
// memo, a long paste cut at the edge, control characters refused; headings set
// by the user in the schedules on the screen and on the printer; and the
// tutorial run inside the calculator, which gives the calculator back whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/state.h"
#include "calc_runs.h"
#include "face/face.h"
#include "kit/headless.h"
#include "tutorial/lesson_runs.h"
#include "vornek/vornek.h"

using namespace calc_runs;
using calc_runs::operator+;

namespace {

std::string memo_row(int r) {
    return std::string(memo.line[r], memo_cols);
}

// The memo line as typed text followed by blanks.
std::string padded_memo(const std::string &text) {
    return text + std::string(size_t(memo_cols) - text.size(), ' ');
}

class Memo : public ::testing::Test {
  protected:
    void SetUp() override {
        calc_defaults();
        memo_cursor = {0, 0};
    }
    void type_text(const std::string &text) {
        for (char ch : text) memo_key(KeyCode(static_cast<unsigned char>(ch)));
    }
};

TEST_F(Memo, TypingAndMoving) {
    type_text("Loan from the bank");
    EXPECT_EQ(memo_row(0), padded_memo("Loan from the bank"));
    EXPECT_EQ(memo_cursor.col, 18);
    memo_key(kc_enter);
    type_text("rate 12");
    EXPECT_EQ(memo_row(1), padded_memo("rate 12"));
    // Typing goes over what is there.
    memo_key(kc_home);
    type_text("Debt");
    EXPECT_EQ(memo_row(0), padded_memo("Debt from the bank"));
    memo_key(kc_end);
    EXPECT_EQ(memo_cursor.row, 10);
    EXPECT_EQ(memo_cursor.col, 0);
    memo_key(kc_down);
    EXPECT_EQ(memo_cursor.row, 10);
    memo_key(kc_up);
    memo_key(kc_right);
    EXPECT_EQ(memo_cursor.row, 9);
    EXPECT_EQ(memo_cursor.col, 1);
    EXPECT_EQ(memo_key(kc_bs), memo_go_on);
    EXPECT_EQ(memo_key(kc_bs), memo_refused); // nothing left of the cursor
}

TEST_F(Memo, BackspaceAndClearing) {
    type_text("abcdef");
    memo_key(kc_bs);
    EXPECT_EQ(memo_row(0), padded_memo("abcde"));
    memo_key(kc_left);
    memo_key(kc_left);
    memo_key(kc_ctrl_end);
    EXPECT_EQ(memo_row(0), padded_memo("abc"));
    memo_key(kc_enter);
    type_text("second line");
    // Ctrl-PgDn only asks; the loop clears once the user says yes.
    EXPECT_EQ(memo_key(kc_ctrl_pgdn), memo_clearing);
    EXPECT_EQ(memo_row(1), padded_memo("second line"));
    memo_clear();
    for (int r = 0; r < memo_rows; r++) EXPECT_EQ(memo_row(r), padded_memo("")) << r;
    EXPECT_EQ(memo_cursor.row, 0);
    EXPECT_EQ(memo_cursor.col, 0);
}

// A paste longer than a line keeps its first 61 characters; the rest is refused.
TEST_F(Memo, LongPasteIsCutAtTheEdge) {
    std::string paste;
    for (int k = 0; k < 75; k++) paste += char('A' + k % 26);
    int refused = 0;
    for (char ch : paste) refused += memo_key(KeyCode(ch)) == memo_refused;
    EXPECT_EQ(memo_row(0), paste.substr(0, memo_cols));
    EXPECT_EQ(refused, 75 - memo_cols);
    EXPECT_EQ(memo_row(1), padded_memo(""));
    memo_key(kc_bs); // back from past the edge onto the last column
    EXPECT_EQ(memo.line[0][memo_cols - 1], ' ');
}

// No control character ever reaches the memo.
TEST_F(Memo, ControlCharactersRefused) {
    for (KeyCode k : {0, 1, 7, 9, 10, 12, 31, 255, -1, kc_f2, kc_ins}) {
        EXPECT_EQ(memo_key(k), memo_refused) << k;
    }
    for (int r = 0; r < memo_rows; r++) EXPECT_EQ(memo_row(r), padded_memo("")) << r;
    EXPECT_EQ(memo_key(0x82), memo_go_on); // a PC glyph (e acute) is a character
    EXPECT_EQ(static_cast<unsigned char>(memo.line[0][0]), 0x82);
}

TEST_F(Memo, Printing) {
    type_text("first");
    memo_key(kc_enter);
    memo_key(kc_enter);
    type_text("  third");
    char *data = nullptr;
    size_t size = 0;
    printer_stream = open_memstream(&data, &size);
    EXPECT_EQ(memo_key(kc_f1), memo_printing);
    memo_print();
    fclose(printer_stream);
    printer_stream = nullptr;
    EXPECT_EQ(std::string(data, size), "first\n\n  third\n\n\n\n\n\n\n\n\n");
    free(data);
}

// PgUp and PgDn move a window of rows: the memo's 11 rows are one window.
TEST_F(Memo, PagingMovesAWindowOfRows) {
    memo_cursor = {4, 7};
    EXPECT_EQ(memo_key(kc_pgdn), memo_go_on);
    EXPECT_EQ(memo_cursor.row, memo_rows - 1);
    EXPECT_EQ(memo_cursor.col, 7);
    EXPECT_EQ(memo_key(kc_pgdn), memo_go_on);
    EXPECT_EQ(memo_cursor.row, memo_rows - 1);
    EXPECT_EQ(memo_key(kc_pgup), memo_go_on);
    EXPECT_EQ(memo_cursor.row, 0);
    EXPECT_EQ(memo_cursor.col, 7);
}

// Ctrl-PgDn asks in a box first: any key but "y" keeps the memo and the screen.
TEST(MemoScreen, ClearingAsksFirst) {
    RunResult r = run_calc(Keys{'m'} + type("Call the bank") +
                           Keys{hl_snap, kc_ctrl_pgdn, hl_snap, 'n', hl_snap, kc_ctrl_pgdn, 'y',
                                hl_snap, kc_esc, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 4u);
    const std::vector<std::string> box = {
        "       │ Call the bank  ┌──────────────────────────────┐               │        ",
        "       │                │                              │               │        ",
        "       │                │  Clear the whole memo?  y/n  │               │        ",
        "       │                │                              │               │        ",
        "       │                └──────────────────────────────┘               │        ",
    };
    std::vector<std::string> want = screen_text(r.snaps[0]);
    for (size_t k = 0; k < box.size(); k++) want[10 + k] = box[k];
    EXPECT_EQ(join_rows(screen_text(r.snaps[1])), join_rows(want))
        << join_rows(screen_text(r.snaps[1]));
    EXPECT_TRUE(lesson_runs::same_screen(r.snaps[2], r.snaps[0]));
    EXPECT_EQ(screen_span(r.snaps[3], 10, 9, 22), "             ");
    EXPECT_EQ(r.snaps[3].cursor.row, 10);
    EXPECT_EQ(r.snaps[3].cursor.col, 9);
    EXPECT_EQ(r.beeps, 2);
}

// The memo window and its strip on the real calculator, and back.
TEST(MemoScreen, WindowAndStrip) {
    RunResult r = run_calc(Keys{hl_snap, 'm'} + type("Call the bank") +
                           Keys{hl_snap, kc_esc, hl_snap, 'm', hl_snap, kc_esc, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 4u);
    const HlScreen &open = r.snaps[1];
    EXPECT_EQ(screen_span(open, 9, 7, 30), "┌Edit/Review Memo/Notes");
    EXPECT_EQ(screen_span(open, 10, 9, 22), "Call the bank");
    EXPECT_EQ(logical_at(open, 10, 9), attr_memo_text);
    EXPECT_EQ(logical_at(open, 9, 7), attr_memo_border);
    EXPECT_EQ(screen_span(open, 23, 0, 15), " ESC=exit memo ");
    EXPECT_EQ(open.cursor.visible, 1);
    EXPECT_EQ(open.cursor.row, 10);
    EXPECT_EQ(open.cursor.col, 22);
    EXPECT_TRUE(lesson_runs::same_screen(r.snaps[2], r.snaps[0]));
    EXPECT_EQ(screen_span(r.snaps[3], 10, 9, 22), "Call the bank"); // kept for the next showing
}

// Headings typed by the user head the schedules on the screen and the printer,
// and the printer codes are sent around the printed one.
TEST(Headings, InTheSchedules) {
    char dir[] = "/tmp/vk-head-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/prn";
    RunOptions o;
    o.program = "vornek";
    o.env["VKTUTOR_PRINTER"] = path;
    o.keys = Keys{'H'} + type("Ada Lovelace") + Keys{kc_enter} + type("Loan office") +
             Keys{kc_enter} + type("A-17") + Keys{kc_enter} + type("27,15") + Keys{kc_enter} +
             type("18") + Keys{hl_snap, kc_esc, 'f', '5', kc_f1, '1', '2', kc_f2} + type("10000s") +
             Keys{kc_f3, kc_f4, kc_alt_f4, hl_snap, kc_esc, kc_ctrl_f4, hl_snap, kc_esc, 'y'};
    RunResult r = run_program(o);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(screen_span(r.snaps[0], 9, 18, 34), "┌Report Headings");
    EXPECT_EQ(screen_span(r.snaps[0], 13, 20, 39), "Condensed...: 27,15");
    EXPECT_EQ(screen_span(r.snaps[0], 14, 20, 36), "Normal......: 18");
    EXPECT_EQ(screen_span(r.snaps[1], 1, 2, 28), "Prepared for: Ada Lovelace");
    EXPECT_EQ(screen_span(r.snaps[1], 2, 2, 27), "Prepared by.: Loan office");
    EXPECT_EQ(screen_span(r.snaps[1], 3, 2, 20), "Ref./Acct. #: A-17");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string printed = text.str();
    ASSERT_GT(printed.size(), 2u);
    EXPECT_EQ(printed.substr(0, 2), "\x1b\x0f");
    EXPECT_EQ(printed.back(), '\x12');
    EXPECT_NE(printed.find("Prepared for: Ada Lovelace\n"), std::string::npos);
    EXPECT_NE(printed.find("Ref./Acct. #: A-17\n"), std::string::npos);
    remove(path.c_str());
    rmdir(dir);
}

// The printer code fields take what the command line takes, byte values 0 to
// 255, joined by commas here (by ':' on the command line). A letter is refused
// at once; a code that is not whole holds the field (Up, Down, Enter, ESC) until
// it is, each time saying why in the words of that rule.
TEST(Headings, PrinterCodesRefused) {
    struct Case {
        const char *typed;
        const char *why; // the box's first line, or null when the field is left
        const char *kept;
    };
    const Case cases[] = {
        {"27,15", nullptr, "27,15"},
        {"", nullptr, ""},
        {"0,255", nullptr, "0,255"},
        {"27,300", "300 is no byte:", "27,300"},
        {"256", "256 is no byte:", "256"},
        {"0255", "0255 is no byte:", "0255"},
        {"27,", "A comma must be", "27,"},
        {",27", "Commas go between", ",27"},
        {"27,,15", "Commas go between", "27,,15"},
        {"abc", "Printer codes take", ""},
        {"27x", "Printer codes take", "27"},
        {"27 ", "Printer codes take", "27"},
    };
    for (int field = 3; field <= 4; field++)
        for (const Case &c : cases) {
            calc_defaults();
            headings_field = field;
            HeadingsAction last = headings_go_on;
            const char *why = nullptr;
            for (const char *p = c.typed; *p; p++) {
                HeadingsAction a = headings_key(KeyCode(*p));
                if (a == headings_bad_code) why = headings_why[0];
                if (a != headings_go_on) last = a;
            }
            if (last == headings_go_on) {
                int at = headings_field;
                for (KeyCode leave : {kc_enter, kc_up, kc_down, kc_esc}) {
                    HeadingsAction a = headings_key(leave);
                    if (!c.why) {
                        EXPECT_EQ(a, headings_go_on) << c.typed;
                        break;
                    }
                    EXPECT_EQ(a, headings_bad_code) << c.typed;
                    EXPECT_EQ(headings_field, at) << c.typed;
                    why = headings_why[0];
                }
            }
            if (c.why) {
                ASSERT_NE(why, nullptr) << c.typed;
                EXPECT_STREQ(why, c.why) << c.typed;
                EXPECT_LE(strlen(headings_why[0]), 21u) << c.typed;
                EXPECT_LE(strlen(headings_why[1]), 21u) << c.typed;
            } else {
                EXPECT_EQ(why, nullptr) << c.typed;
            }
            EXPECT_STREQ(print_info.prnt_str[field], c.kept) << c.typed;
        }
    // The headings themselves take any printable character.
    calc_defaults();
    headings_field = 0;
    for (const char *p = "abc,300 x"; *p; p++) EXPECT_EQ(headings_key(KeyCode(*p)), headings_go_on);
    EXPECT_EQ(headings_key(kc_enter), headings_go_on);
    EXPECT_EQ(headings_field, 1);
}

// On the real calculator: the box says why, and the field is still the code's.
TEST(Headings, PrinterCodeBoxOnTheScreen) {
    RunResult r =
        run_calc(Keys{'H', kc_down, kc_down, kc_down} + type("27,300") +
                 Keys{kc_enter, hl_snap, ' ', kc_ctrl_end, kc_enter, hl_snap, kc_esc, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(screen_span(r.snaps[0], 6, 4, 9), "ERROR");
    EXPECT_EQ(screen_span(r.snaps[0], 7, 5, 20), "300 is no byte:");
    EXPECT_EQ(screen_span(r.snaps[0], 8, 5, 24), "values are 0 to 255");
    EXPECT_EQ(screen_span(r.snaps[1], 14, 20, 34), "Normal......: ");
    EXPECT_EQ(r.snaps[1].cursor.row, 14);
    EXPECT_EQ(r.beeps, 1);
}

// A heading field takes at most 24 printable characters.
TEST(Headings, FieldLimits) {
    calc_defaults();
    headings_field = 0;
    int refused = 0;
    for (int k = 0; k < 30; k++) refused += headings_key('x') == headings_refused;
    EXPECT_EQ(strlen(print_info.prnt_str[0]), 24u);
    EXPECT_EQ(refused, 6);
    EXPECT_EQ(headings_key(9), headings_refused);
    EXPECT_EQ(headings_key(0x82), headings_refused);
    headings_key(kc_ctrl_end);
    EXPECT_STREQ(print_info.prnt_str[0], "");
    for (int k = 0; k < 7; k++) headings_key(kc_down);
    EXPECT_EQ(headings_field, 4);
}

// T runs the tutorial; its last item gives back the calculator as it was, the
// screen cell for cell, though a lesson ran in between with values of its own.
TEST(Inside, TutorialGivesTheCalculatorBack) {
    Keys work = Keys{'f', '5', kc_f1, '1', '2', kc_f2} + type("10000s") +
                Keys{kc_f3, kc_f4, kc_alt_f3, '7', 'm'} + type("memo") + Keys{kc_esc, 'p'};
    Keys lesson3 = lesson_runs::choose(3);
    for (const auto &answer : lesson_runs::lesson3_answers) lesson3 = lesson3 + answer;
    RunResult r =
        run_calc(work + Keys{hl_snap, 'T', hl_snap} + lesson3 +
                 Keys{kc_end, kc_enter, hl_snap, kc_alt_f4, hl_snap, kc_esc, hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 5u);
    EXPECT_NE(join_rows(screen_text(r.snaps[1])).find("TUTORIAL MENU:"), std::string::npos);
    EXPECT_TRUE(lesson_runs::same_screen(r.snaps[2], r.snaps[0]))
        << join_rows(screen_text(r.snaps[2]));
    EXPECT_EQ(r.snaps[2].cursor.visible, r.snaps[0].cursor.visible);
    // The schedule is the calculator's own: its registers and PART/SKIP mode.
    EXPECT_EQ(screen_span(r.snaps[3], 0, 1, 44), "PAYMENT (WITH PARTIAL/SKIPPED) AMORTIZATION");
    EXPECT_EQ(screen_span(r.snaps[3], 1, 2, 16), "Prepared for: ");
    EXPECT_EQ(r.status, 0);
}

// Field for field: every record the calculator keeps is as it was.
TEST(Inside, StateFieldForField) {
    kit_start_headless();
    calc_defaults();
    face_defaults();
    entry_reset();
    regs = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int k = 0; k < 10; k++) calc_stack.level[k] = k + 0.5;
    settings = {0, 4, 1, 2.0, 2, 3, 6, 12};
    strcpy(disp_fmt, "%-16.4lf");
    cash_flows.cf[480] = -1;
    cash_flows.cf_last = 480;
    factors.fac[3] = 0.25;
    strcpy(print_info.prnt_str[0], "someone");
    memo.line[4][2] = 'q';
    vk_screen();
    const FinancialRegisters r0 = regs;
    const CalcStack s0 = calc_stack;
    const CalcSettings t0 = settings;
    const CashFlowTable c0 = cash_flows;
    const FactorTable f0 = factors;
    const PrintInfo p0 = print_info;
    const MemoText m0 = memo;
    const CalcEntry e0 = entry;
    HlScreen before = hl_capture();
    hl_reset({kc_end, kc_enter});
    vk_tutorial();
    EXPECT_EQ(memcmp(&regs, &r0, sizeof regs), 0);
    EXPECT_EQ(memcmp(&calc_stack, &s0, sizeof calc_stack), 0);
    EXPECT_EQ(memcmp(&settings, &t0, sizeof settings), 0);
    EXPECT_EQ(memcmp(&cash_flows, &c0, sizeof cash_flows), 0);
    EXPECT_EQ(memcmp(&factors, &f0, sizeof factors), 0);
    EXPECT_EQ(memcmp(&print_info, &p0, sizeof print_info), 0);
    EXPECT_EQ(memcmp(&memo, &m0, sizeof memo), 0);
    EXPECT_EQ(memcmp(&entry, &e0, sizeof entry), 0);
    EXPECT_STREQ(disp_fmt, "%-16.4lf");
    EXPECT_TRUE(lesson_runs::same_screen(hl_capture(), before));
}

} // namespace
