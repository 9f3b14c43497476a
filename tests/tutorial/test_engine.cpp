// The lesson engine called directly on the headless kit: the simulated keys'
// effect on the stack, the exact-key wait, the any-key wait and the ESC reset.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "face/face.h"
#include "calc/state.h"
#include "harness.h"
#include "tutorial/driver.h"
#include "tutorial/engine.h"

namespace {

using Levels = std::vector<double>;

Levels stack_levels() {
    return Levels(calc_stack.level, calc_stack.level + 10);
}

void set_stack(const Levels &levels) {
    for (int k = 0; k < 10; k++) calc_stack.level[k] = levels[k];
}

// The program's start-up values, and the tutorial window as the driver opens it.
class Engine : public ::testing::Test {
  protected:
    void SetUp() override {
        kit_start_headless(1);
        calc_defaults();
        face_defaults();
        tut_open_window();
    }
};

// One key of a scripted calculation and the lesson's simulated answer to it.
struct Step {
    KeyCode key;
    void (*effect)();
};

void enter_key() {
    stack_lift();
    show_x();
}
void plus_key() {
    calc_stack.level[0] += calc_stack.level[1];
    stack_drop();
    show_x();
}
void divide_key() {
    calc_stack.level[0] = calc_stack.level[1] / calc_stack.level[0];
    stack_drop();
    show_x();
}

// Each key of a calculation is awaited exactly, then answered as a lesson does.
TEST_F(Engine, SimulatedCalculations) {
    struct Case {
        const char *name;
        std::vector<Step> steps;
        Levels before, after;
        const char *display; // the display line afterwards
    } cases[] = {
        {"5 Enter 6 +",
         {{'5', [] { lesson_set_x(5.0); }},
          {kc_enter, enter_key},
          {'6', [] { lesson_set_x(6.0); }},
          {'+', plus_key}},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {11, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "            11.00   "},
        {"5 Enter 6 + on a full stack",
         {{'5', [] { lesson_set_x(5.0); }},
          {kc_enter, enter_key},
          {'6', [] { lesson_set_x(6.0); }},
          {'+', plus_key}},
         {90, 91, 92, 93, 94, 95, 96, 97, 98, 99},
         // Y takes what Z held before "+" (the old Y); the old top level was lost
         // at Enter and the top level keeps its value at the drop.
         {11, 91, 92, 93, 94, 95, 96, 97, 98, 98},
         "            11.00   "},
        {"12 Enter 3 /",
         {{'1', [] { lesson_set_x(1.0); }},
          {'2', [] { lesson_set_x(12.0); }},
          {kc_enter, enter_key},
          {'3', [] { lesson_set_x(3.0); }},
          {'/', divide_key}},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "             4.00   "},
    };
    open_display_line();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set_stack(c.before);
        std::vector<KeyCode> keys;
        for (const Step &s : c.steps) keys.push_back(s.key);
        hl_reset(keys);
        for (const Step &s : c.steps) {
            lesson_expect(s.key);
            s.effect();
        }
        EXPECT_EQ(stack_levels(), c.after);
        // The display line's one text row, right of its border and margin.
        EXPECT_EQ(screen_span(hl_capture(), 7, 29, 49), c.display);
        EXPECT_EQ(hl_next, keys.size());
        EXPECT_EQ(hl_beeps, 0);
    }
}

// Enter copies X upwards and loses level 9; the drop pulls down under X and
// leaves level 9 as it was.
TEST_F(Engine, StackShifts) {
    struct Case {
        const char *name;
        void (*shift)();
        Levels before, after;
    } cases[] = {
        {"lift", stack_lift, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"drop", stack_drop, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 2, 3, 4, 5, 6, 7, 8, 9, 9}},
        {"lift twice",
         [] { stack_lift(), stack_lift(); },
         {7, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {7, 7, 7, 1, 2, 3, 4, 5, 6, 7}},
        {"lift then drop",
         [] { stack_lift(), stack_drop(); },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set_stack(c.before);
        c.shift();
        EXPECT_EQ(stack_levels(), c.after);
    }
}

// Only the named key ends the wait; every other key rings once, ESC included.
TEST_F(Engine, ExpectWaitsForTheExactKey) {
    struct Case {
        const char *name;
        KeyCode wanted;
        std::vector<KeyCode> keys;
        int beeps;
    } cases[] = {
        {"right key at once", 'c', {'c', 'x'}, 0},
        {"capital C is not c", 'c', {'C', 'c', 'x'}, 1},
        {"ESC rings and waits on", 'c', {kc_esc, kc_esc, 'c', 'x'}, 2},
        {"letters, digits, F1, Ctrl-A", kc_f1, {'a', '1', 1, kc_f2, -1, kc_f1, 'x'}, 5},
        {"ESC when it is the key named", kc_esc, {kc_enter, kc_esc, 'x'}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hl_reset(c.keys);
        lesson_expect(c.wanted);
        EXPECT_EQ(hl_beeps, c.beeps);
        // The key after the awaited one is left for the lesson.
        EXPECT_EQ(hl_next, c.keys.size() - 1);
    }
}

// A lesson's values: every field differs from its start-up value.
void fill_state() {
    regs = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int k = 0; k < 10; k++) calc_stack.level[k] = 10 + k;
    for (int k = 0; k < 12; k++) {
        cash_flows.cf[k] = 100 + k;
        factors.fac[k] = 0.5 + k;
    }
    cash_flows.cf_last = 7;
    settings = {0, 4, 1, 3.0, 2, 1, 2, 3};
    strcpy(print_info.prnt_str[0], "Your Banker");
    strcpy(print_info.prnt_str[1], "You");
    strcpy(print_info.prnt_str[2], "Tutorial");
    tutorial_window.keep_tail = 1;
}

// Any key but ESC turns the page and changes nothing.
TEST_F(Engine, ContinueTurnsThePageOnAnyOtherKey) {
    for (KeyCode key : {KeyCode(1), KeyCode('x'), KeyCode(kc_enter), kc_f1, KeyCode(-1)}) {
        SCOPED_TRACE(key);
        fill_state();
        hl_reset({key});
        EXPECT_EQ(lesson_continue(), 0);
        EXPECT_EQ(hl_beeps, 0);
        EXPECT_EQ(regs.n, 1.0);
        EXPECT_EQ(calc_stack.level[0], 10.0);
        EXPECT_EQ(factors.fac[0], 0.5);
        EXPECT_EQ(tutorial_window.keep_tail, 1);
    }
}

// The page wait hands ESC back and leaves the state alone.
TEST_F(Engine, PageWaitReturnsTheKey) {
    fill_state();
    hl_reset({kc_esc, 'q'});
    EXPECT_EQ(lesson_page_wait(), kc_esc);
    EXPECT_EQ(lesson_page_wait(), 'q');
    EXPECT_EQ(regs.pv, 3.0);
    EXPECT_EQ(calc_stack.level[0], 10.0);
    EXPECT_EQ(tutorial_window.keep_tail, 1);
}

// ESC closes the calculator windows, clears what the lessons compute with and
// keeps the rates, the settings, the headings and the text beneath.
TEST_F(Engine, ContinueEscResetsTheLesson) {
    lesson_lines(20, 2, {"a page of the lesson", "under the windows"});
    open_stack_display();
    draw_stack_display();
    HlScreen before = hl_capture();
    int stack_before = stack_shown, stack_open_before = stack_window.is_open;

    // Opened in the reverse of the order they are taken down, so each close
    // gives back exactly what the next one saved.
    wn_open(&keypad_window);
    wn_define(&display_window, 6, 27, 3, 24, border_double);
    display_window.text_attr = attr_display_line;
    wn_open(&display_window);
    open_status_display();
    open_factor_window();
    strip_main();
    open_periodic_cf_window();
    open_fin_display();
    fill_state();

    hl_reset({kc_esc});
    EXPECT_EQ(lesson_continue(), 1);

    EXPECT_EQ(join_rows(screen_text(hl_capture())), join_rows(screen_text(before)));
    EXPECT_EQ(fin_shown, 0);
    EXPECT_EQ(periodic_cf_shown, 0);
    EXPECT_EQ(strip_shown, 0);
    EXPECT_EQ(factor_shown, 0);
    EXPECT_EQ(status_shown, 0);
    for (Window *w : {&fin_window, &periodic_cf_window, &strip_window, &factor_window,
                      &status_window, &display_window, &keypad_window})
        EXPECT_EQ(w->is_open, 0);
    EXPECT_EQ(stack_shown, stack_before);
    EXPECT_EQ(stack_window.is_open, stack_open_before);

    EXPECT_EQ(regs.n, 0.0);
    EXPECT_EQ(regs.i, 0.0);
    EXPECT_EQ(regs.pv, 0.0);
    EXPECT_EQ(regs.pmt, 0.0);
    EXPECT_EQ(regs.fv, 0.0);
    EXPECT_EQ(regs.sfr, 6.0);
    EXPECT_EQ(regs.rr, 7.0);
    EXPECT_EQ(regs.lbr, 8.0);
    EXPECT_EQ(stack_levels(), Levels(10, 0.0));
    for (int k = 0; k <= 10; k++) {
        EXPECT_EQ(cash_flows.cf[k], 0.0) << k;
        EXPECT_EQ(factors.fac[k], 1.0) << k;
    }
    EXPECT_EQ(cash_flows.cf[11], 111.0);
    EXPECT_EQ(factors.fac[11], 11.5);
    EXPECT_EQ(cash_flows.cf_last, 7);
    EXPECT_EQ(settings.calc_mode, 0);
    EXPECT_EQ(settings.disp_dec, 4);
    EXPECT_EQ(settings.tape, 1);
    EXPECT_EQ(settings.adv_pmts, 3.0);
    EXPECT_EQ(settings.pmt_mode, 2);
    EXPECT_EQ(settings.amort_mode, 1);
    EXPECT_EQ(settings.st_beg, 2);
    EXPECT_EQ(settings.st_freq, 3);
    EXPECT_STREQ(print_info.prnt_str[0], "Your Banker");
    EXPECT_STREQ(print_info.prnt_str[1], "You");
    EXPECT_STREQ(print_info.prnt_str[2], "Tutorial");
    EXPECT_EQ(tutorial_window.keep_tail, 0);
    EXPECT_EQ(hl_beeps, 0);
}

// The reset may come with no calculator window shown at all.
TEST_F(Engine, ResetWithNothingShown) {
    HlScreen before = hl_capture();
    fill_state();
    lesson_abort_reset();
    EXPECT_EQ(join_rows(screen_text(hl_capture())), join_rows(screen_text(before)));
    EXPECT_EQ(regs.pmt, 0.0);
    EXPECT_EQ(regs.lbr, 8.0);
}

// A page's lines go one under another at the same column of the tutorial window.
TEST_F(Engine, LinesFillConsecutiveRows) {
    wn_puts_at(4, 0, "an older, longer line that the page replaces", &tutorial_window);
    lesson_lines(3, 5, {"first line", "", "third line"});
    HlScreen s = hl_capture();
    // Text row r is screen row r + 1; column c is screen column c + 2.
    EXPECT_EQ(screen_span(s, 4, 0, 25), "│      first line        ");
    // An empty line blanks its row from the column on, as any write does.
    EXPECT_EQ(screen_span(s, 5, 0, 50), "│ an ol" + std::string(43, ' '));
    EXPECT_EQ(screen_span(s, 6, 0, 25), "│      third line        ");
    EXPECT_EQ(tutorial_window.cur_row, 5);
}

} // namespace
