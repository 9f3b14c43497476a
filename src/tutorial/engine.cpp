// The lesson engine: writing a page into tutorial_window, the three kinds of
// wait (any key, any key or ESC, one exact key), the reset after ESC, and the
// stack and register changes with which a lesson imitates the calculator.
#include "tutorial/engine.h"

#include "face/face.h"
#include "calc/state.h"
#include "tutorial/driver.h"

// Wait for one key and hand it back; the caller decides what ESC means.
KeyCode lesson_page_wait() {
    return key_get();
}

// Wait for one key: ESC resets the calculator and asks the lesson to end (1).
int lesson_continue() {
    if (key_get() != kc_esc) return 0;
    lesson_abort_reset();
    return 1;
}

// Wait for exactly this key; every other key, ESC included, sounds the bell.
void lesson_expect(KeyCode key) {
    while (key_get() != key) beep();
}

// Take down the calculator windows a lesson may have left and reset its values.
void lesson_abort_reset() {
    close_fin_display();
    close_periodic_cf_window();
    close_strip();
    close_factor_window();
    close_status_display();
    if (display_window.is_open) wn_close(&display_window);
    if (keypad_window.is_open) wn_close(&keypad_window);
    clear_fin_registers();
    for (double &level : calc_stack.level) level = 0.0;
    // Only entries 0 to 10, the periods the lessons write, go back to their
    // defaults; the later entries, like cf_last, keep what they hold.
    for (int k = 0; k <= 10; k++) {
        cash_flows.cf[k] = 0.0;
        factors.fac[k] = 1.0;
    }
    tutorial_window.keep_tail = 0;
}

// Put a value in X and show it in the display line.
void lesson_set_x(double value) {
    calc_stack.level[0] = value;
    show_x();
}

// Write lines, each at the same column, on consecutive rows from row.
void lesson_lines(int row, int col, std::initializer_list<const char *> lines) {
    for (const char *line : lines) wn_puts_at(row++, col, line, &tutorial_window);
}
