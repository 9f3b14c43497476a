// Helpers for the tests of the three calculation lessons: key scripts built page
// by page, the places on the screen where the calculator windows show their
// lines, whole-screen comparison, and the program started in this process so a
// test can look at the calculator state a lesson leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "face/face.h"
#include "frame/frame.h"
#include "calc/state.h"
#include "harness.h"
#include "tutorial/driver.h"

namespace lesson_runs {

using Keys = std::vector<KeyCode>;

// The sponsor and title screens, each left with a key.
inline const Keys opening = {'x', 'y'};

// The menu keys that choose lesson number item (the bar starts on item 1).
inline Keys choose(int item) {
    Keys keys;
    for (int k = 1; k < item; k++) keys.push_back(kc_down);
    keys.push_back(kc_enter);
    return keys;
}

inline void add(Keys &keys, const Keys &more) {
    keys.insert(keys.end(), more.begin(), more.end());
}

inline Keys operator+(Keys keys, const Keys &more) {
    add(keys, more);
    return keys;
}

// The sponsor and title screens passed, then the menu item chosen.
inline Keys menu_item(int item) {
    return opening + choose(item);
}

// The keys that answer each page of lesson 3, page 1 first; its schedule is left
// with ESC after a harmless Home, so that no ESC is waiting while it is built.
inline const std::vector<Keys> lesson3_answers = {{' '},
                                                  {' '},
                                                  {' '},
                                                  {' '},
                                                  {'f'},
                                                  {'5', kc_f1},
                                                  {' '},
                                                  {'1', '2', kc_f2},
                                                  {' '},
                                                  {' '},
                                                  {'1', '0', '0', '0', '0', 's', kc_f3},
                                                  {' '},
                                                  {kc_f4},
                                                  {' '},
                                                  {' '},
                                                  {' '},
                                                  {kc_alt_f4, kc_home, kc_esc},
                                                  {' '}};

// The keys that answer each page of lessons 4 and 5, page 1 first (lesson 5's
// page 6 asks for Shift-F1, then for any key); each schedule is left as lesson
// 3's is.
inline const std::vector<Keys> lesson4_answers = {{' '},
                                                  {' '},
                                                  {' '},
                                                  {' '},
                                                  {' '},
                                                  {kc_f9},
                                                  {' '},
                                                  {'0', kc_enter},
                                                  {'.', '5', kc_enter},
                                                  {' '},
                                                  {' '},
                                                  {kc_esc},
                                                  {kc_alt_f5},
                                                  {'p'},
                                                  {kc_alt_f1},
                                                  {kc_f4},
                                                  {kc_alt_f4, kc_home, kc_esc},
                                                  {' '},
                                                  {' '}};

inline const std::vector<Keys> lesson5_answers = {{' '},
                                                  {' '},
                                                  {' '},
                                                  {' '},
                                                  {'f'},
                                                  {kc_shift_f1, ' '},
                                                  {'1', '0', '0', '0', '0', 's', kc_enter},
                                                  {' '},
                                                  {kc_esc},
                                                  {kc_shift_f2},
                                                  {' '},
                                                  {kc_alt_f2, kc_home, kc_esc},
                                                  {' '}};

// The keys that take a lesson from its first page to the start of page, given
// the keys that answer each page (answers[0] answers page 1).
inline Keys through_pages(const std::vector<Keys> &answers, int page) {
    Keys keys;
    for (int p = 1; p < page; p++) add(keys, answers[p - 1]);
    return keys;
}

// Every page of a lesson with a snapshot at the start of each, and one at the
// end: snapshot p - 1 shows page p, the last one what follows the lesson.
inline Keys every_page_snapped(const std::vector<Keys> &answers) {
    Keys keys;
    for (const Keys &answer : answers) {
        keys.push_back(hl_snap);
        add(keys, answer);
    }
    keys.push_back(hl_snap);
    return keys;
}

// The calculator state and the calculator windows as start-up leaves them, and
// the tutorial's windows down, for a lesson started in this process after another
// one ran here.
inline void reset_program_state() {
    calc_defaults();
    face_defaults();
    for (Window *w : {&tutorial_window, &menu_window}) w->is_open = 0;
}

// Run the whole program on a script (every run starts as a freshly loaded program).
inline RunResult run(const Keys &keys) {
    RunOptions options;
    options.keys = keys;
    return run_program(options);
}

// A text written in tutorial_window at row, col, read back with its length.
inline std::string text_at(const HlScreen &s, int row, int col, size_t length) {
    return screen_span(s, row + 1, col + 2, col + 2 + int(length));
}

// A character of tutorial_window's text area.
inline int tut_char(const HlScreen &s, int row, int col) {
    return s.cells[row + 1][col + 2].ch;
}

// Two screens the same in every character and logical attribute.
inline void expect_same_screen(const HlScreen &a, const HlScreen &b, const std::string &what) {
    EXPECT_EQ(join_rows(screen_text(a)), join_rows(screen_text(b))) << what;
    for (int r = 0; r < screen_rows; r++)
        for (int c = 0; c < screen_cols; c++)
            ASSERT_EQ(logical_at(a, r, c), logical_at(b, r, c)) << what << " at " << r << "," << c;
}

// The 20 columns of the display line.
inline std::string display_line(const HlScreen &s) {
    return screen_span(s, 7, 29, 49);
}

// The display line as it shows a value: right-aligned in 17 columns, then blank.
inline std::string shows(const std::string &value) {
    return std::string(17 - value.size(), ' ') + value + "   ";
}

// A line of the financial display (code 1 to 8), 22 columns.
inline std::string fin_line(const HlScreen &s, int code) {
    return screen_span(s, code, 2, 24);
}

// A line of the status display (row 0 to 7), 22 columns.
inline std::string status_line(const HlScreen &s, int row) {
    return screen_span(s, row + 1, 54, 76);
}

// A text padded with blanks to width.
inline std::string padded(const std::string &text, size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// Row k of an editor window whose text area starts at screen column col (18
// columns, from screen row 10).
inline std::string editor_row(const HlScreen &s, int col, int k) {
    return screen_span(s, 10 + k, col, col + 18);
}

// The logical attribute of a whole editor row, or -1 when its cells differ.
inline int editor_row_attr(const HlScreen &s, int col, int k) {
    int attr = logical_at(s, 10 + k, col);
    for (int c = col; c < col + 18; c++)
        if (logical_at(s, 10 + k, c) != attr) return -1;
    return attr;
}

// Two screens alike in every character and logical attribute.
inline ::testing::AssertionResult same_screen(const HlScreen &a, const HlScreen &b) {
    for (int r = 0; r < screen_rows; r++)
        for (int c = 0; c < screen_cols; c++)
            if (a.cells[r][c].ch != b.cells[r][c].ch ||
                a.cells[r][c].logical != b.cells[r][c].logical)
                return ::testing::AssertionFailure()
                       << "first difference at row " << r << ", column " << c << "\n"
                       << join_rows(screen_text(a)) << "\n---\n"
                       << join_rows(screen_text(b));
    return ::testing::AssertionSuccess();
}

// Rows first to first + rows.size() - 1 of a screen.
inline std::vector<std::string> rows_of(const HlScreen &s, int first, size_t count) {
    std::vector<std::string> text = screen_text(s);
    return std::vector<std::string>(text.begin() + first, text.begin() + first + int(count));
}

// The program started in this process as far as the tutorial menu would find
// it: the start-up defaults, the fixed windows, tutorial_window open and the
// report headings filled in.
inline void start_in_process() {
    ASSERT_EQ(chdir(VK_SOURCE_DIR), 0);
    setenv("VKTUTOR_PRINTER", "/dev/null", 1);
    reset_program_state();
    kit_start_headless(1);
    char name[] = "vktutor";
    char *arguments[] = {name, nullptr};
    startup(1, arguments);
    tut_open_window();
    tut_headings();
}

// Values no lesson writes, set before a lesson so a test can see them kept.
inline void set_marks() {
    regs.rr = 6.5;
    regs.sfr = 4.25;
    regs.lbr = 9.75;
    for (int k = 0; k < 10; k++) calc_stack.level[k] = 100.0 + k;
    for (int k = 0; k < 12; k++) cash_flows.cf[k] = 50.0 + k;
    for (int k = 0; k < 12; k++) factors.fac[k] = 2.0 + k;
    cash_flows.cf_last = 3;
    settings.st_beg = 0;
    settings.disp_dec = 4;
}

// The state after ESC at an any-key prompt: the five registers, the stack, the
// flows and factors 0 to 10 reset, the rest kept, every calculator window down.
inline void expect_abort_state() {
    EXPECT_EQ(regs.n, 0.0);
    EXPECT_EQ(regs.i, 0.0);
    EXPECT_EQ(regs.pv, 0.0);
    EXPECT_EQ(regs.pmt, 0.0);
    EXPECT_EQ(regs.fv, 0.0);
    EXPECT_EQ(regs.rr, 6.5);
    EXPECT_EQ(regs.sfr, 4.25);
    EXPECT_EQ(regs.lbr, 9.75);
    for (int k = 0; k < 10; k++) EXPECT_EQ(calc_stack.level[k], 0.0) << "level " << k;
    for (int k = 0; k <= 10; k++) EXPECT_EQ(cash_flows.cf[k], 0.0) << "cf " << k;
    for (int k = 0; k <= 10; k++) EXPECT_EQ(factors.fac[k], 1.0) << "fac " << k;
    EXPECT_EQ(cash_flows.cf[11], 61.0);
    EXPECT_EQ(factors.fac[11], 13.0);
    EXPECT_EQ(settings.disp_dec, 4);
    EXPECT_STREQ(print_info.prnt_str[0], "Your Banker");
    EXPECT_EQ(tutorial_window.keep_tail, 0);
    EXPECT_EQ(fin_shown + status_shown + strip_shown + factor_shown + periodic_cf_shown, 0);
    EXPECT_EQ(keypad_window.is_open, 0);
    EXPECT_EQ(display_window.is_open, 0);
}

// Wrong keys at a key prompt, after the right keys typed so far on that page.
struct WrongKeys {
    int page;
    Keys before, wrong;
};

// Each wrong key, typed where the case says, sounds the bell and leaves the screen
// as it was; the rest of the page's answer still works afterwards. to_lesson is
// the keys that reach the lesson's first page, answers its pages' answers.
inline void expect_wrong_keys_refused(const Keys &to_lesson, const std::vector<Keys> &answers,
                                      const std::vector<WrongKeys> &cases) {
    for (const WrongKeys &c : cases) {
        Keys keys = to_lesson + through_pages(answers, c.page) + c.before + Keys{hl_snap};
        for (KeyCode key : c.wrong) add(keys, {key, hl_snap});
        Keys rest = answers[c.page - 1];
        rest.erase(rest.begin(), rest.begin() + int(c.before.size()));
        RunResult r = run(keys + rest + Keys{hl_snap});
        ASSERT_EQ(r.snaps.size(), c.wrong.size() + 2) << "page " << c.page;
        for (size_t k = 1; k <= c.wrong.size(); k++)
            EXPECT_TRUE(same_screen(r.snaps[k], r.snaps[0])) << "page " << c.page << " key " << k;
        EXPECT_EQ(r.beeps, int(c.wrong.size())) << "page " << c.page;
        EXPECT_FALSE(same_screen(r.snaps.back(), r.snaps[0])) << "page " << c.page;
    }
}

// Run a lesson routine in this process on a script; 1 when it returned by itself
// with every key used, 0 when it asked for a key the script did not have.
inline int lesson_returns(void (*lesson)(), const Keys &keys) {
    hl_reset(keys);
    try {
        lesson();
    } catch (const HlOutOfKeys &) {
        return 0;
    }
    return hl_next == hl_keys.size() ? 1 : 0;
}

} // namespace lesson_runs
