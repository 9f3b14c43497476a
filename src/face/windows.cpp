// The window set of the calculator face: every window record, the visibility
// flags of the optional windows, and the routines that open and close them. An
// open routine defines its window afresh each time; a close routine acts only
// while its flag is set, so either may be called in any state. The flags are
// written here and nowhere else: each one is 1 exactly while its window is open.
#include "face/face.h"
#include "face/face_parts.h"

Window keypad_window, display_window, fin_window, stack_window, status_window;
Window strip_window, report_window, help_window, error_window;
Window periodic_cf_window, factor_window, memo_window, title_window;

// The flags themselves; the rest of the program sees them through read-only names.
static int stack_flag, fin_flag, status_flag, periodic_cf_flag, factor_flag, strip_flag;
const int &stack_shown = stack_flag, &fin_shown = fin_flag, &status_shown = status_flag;
const int &periodic_cf_shown = periodic_cf_flag, &factor_shown = factor_flag;
const int &strip_shown = strip_flag;

// Every window down and every flag clear, then the four windows that live for
// the whole run defined as start-up defines them.
void face_defaults() {
    Window *all[] = {&keypad_window, &display_window,     &fin_window,    &stack_window,
                     &status_window, &strip_window,       &report_window, &help_window,
                     &error_window,  &periodic_cf_window, &factor_window, &memo_window,
                     &title_window};
    for (Window *w : all) wn_forget(w);
    stack_flag = fin_flag = status_flag = periodic_cf_flag = factor_flag = strip_flag = 0;

    wn_define(&keypad_window, 5, 22, 12, 35, border_double);
    keypad_window.save_under = 1;
    wn_define(&strip_window, 23, 0, 2, 79, border_none);
    strip_window.save_under = 1;
    strip_window.text_attr = attr_plain;
    strip_window.margin_left = 0;
    strip_window.margin_right = 0;
    wn_define(&report_window, 0, 0, 22, 79, border_single);
    report_window.save_under = 1;
    report_window.border_attr = attr_plain;
    report_window.text_attr = attr_plain;
    wn_define(&help_window, 12, 0, 10, 79, border_single);
    help_window.save_under = 1;
    help_window.border_attr = attr_help_border;
    help_window.text_attr = attr_help_text;
    help_window.title = "Help Information";
}

// Take down a window that is still shown before it is opened again, so that the
// second opening saves what is beneath it and not its own picture.
static void close_before_reopen(Window *w) {
    wn_close(w);
}

// Show the display line inside the keypad picture; it is blanked, not restored, on close.
void open_display_line() {
    wn_define(&display_window, 6, 27, 3, 24, border_double);
    display_window.text_attr = attr_display_line;
    wn_open(&display_window);
}

// Show the financial display and fill all eight register lines.
void open_fin_display() {
    close_before_reopen(&fin_window);
    wn_define(&fin_window, 0, 0, 10, 26, border_single);
    fin_window.save_under = 1;
    fin_window.border_attr = attr_fin_status;
    fin_window.text_attr = attr_fin_status;
    fin_window.title = "Financial Display";
    fin_flag = wn_open(&fin_window);
    draw_fin_display(0);
}

// Take the financial display down if it is shown.
void close_fin_display() {
    if (!fin_shown) return;
    wn_close(&fin_window);
    fin_flag = 0;
}

// Show the stack display empty; the caller fills it with draw_stack_display.
void open_stack_display() {
    close_before_reopen(&stack_window);
    wn_define(&stack_window, 0, 27, 6, 24, border_double);
    stack_window.save_under = 1;
    stack_window.border_attr = key_hilite;
    stack_window.text_attr = key_hilite;
    stack_flag = wn_open(&stack_window);
}

// Take the stack display down if it is shown.
void close_stack_display() {
    if (!stack_shown) return;
    wn_close(&stack_window);
    stack_flag = 0;
}

// Show the status display and fill all eight setting lines.
void open_status_display() {
    close_before_reopen(&status_window);
    wn_define(&status_window, 0, 52, 10, 26, border_single);
    status_window.save_under = 1;
    status_window.border_attr = attr_fin_status;
    status_window.text_attr = attr_fin_status;
    status_window.title = "Status Display";
    status_flag = wn_open(&status_window);
    draw_status_display(0);
}

// Take the status display down if it is shown.
void close_status_display() {
    if (!status_shown) return;
    wn_close(&status_window);
    status_flag = 0;
}

// Show the key strip window cleared.
void open_strip() {
    close_before_reopen(&strip_window);
    strip_flag = wn_open(&strip_window);
}

// Take the key strip window down (no effect when it is not shown).
void close_strip() {
    wn_close(&strip_window);
    strip_flag = 0;
}

// Show the empty cash-flow editor with its key strip.
void open_periodic_cf_window() {
    close_before_reopen(&periodic_cf_window);
    wn_define(&periodic_cf_window, 9, 56, 14, 22, border_double);
    periodic_cf_window.save_under = 1;
    periodic_cf_window.border_attr = attr_editor;
    periodic_cf_window.text_attr = attr_editor;
    periodic_cf_window.title = "Edit Periodic CFS";
    int opened = wn_open(&periodic_cf_window);
    strip_edit_cf();
    periodic_cf_flag = opened;
}

// Take the cash-flow editor down if it is shown.
void close_periodic_cf_window() {
    if (!periodic_cf_shown) return;
    wn_close(&periodic_cf_window);
    periodic_cf_flag = 0;
}

// Show the empty payment-factor editor with its key strip.
void open_factor_window() {
    close_before_reopen(&factor_window);
    wn_define(&factor_window, 9, 1, 14, 22, border_double);
    factor_window.save_under = 1;
    factor_window.border_attr = attr_editor;
    factor_window.text_attr = attr_editor;
    factor_window.title = "Edit Pmt Factors";
    int opened = wn_open(&factor_window);
    strip_edit_fac();
    factor_flag = opened;
}

// Take the payment-factor editor down if it is shown.
void close_factor_window() {
    if (!factor_shown) return;
    wn_close(&factor_window);
    factor_flag = 0;
}
