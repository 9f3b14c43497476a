// Placeholders until the calculator face is written; each goes when its routine lands.
#include "face/face.h"

// Gives callers of the calculator face something to link against: shared windows, flags and texts,
// with routines that draw nothing. windows.cpp defines the same windows and open and close
// routines, so one program cannot link both.
Window keypad_window, display_window, fin_window, stack_window, status_window;
Window strip_window, report_window, help_window, error_window;
Window periodic_cf_window, factor_window, memo_window, title_window;
int stack_shown, fin_shown, status_shown, periodic_cf_shown, factor_shown, strip_shown;
// All seven entries are null, so a row must not be read as text.
const char *const keypad_rows[7] = {};
const char *division_msg[2] = {"Division by Zero", "result set to zero"};

void open_display_line() {}
// Leaves fin_shown at 0, so a caller testing the flag after opening still sees the display as
// closed.
void open_fin_display() {}
void close_fin_display() {}
void open_stack_display() {}
void close_stack_display() {}
void open_status_display() {}
void close_status_display() {}
void open_strip() {}
void close_strip() {}
void open_periodic_cf_window() {}
void close_periodic_cf_window() {}
void open_factor_window() {}
void close_factor_window() {}
void draw_keypad() {}
void show_display_text() {}
void show_x() {}
void paint_function_keys(int) {}
void paint_clear_keys(int) {}
void paint_enter_strip(int) {}
void paint_number_pad(int) {}
void draw_fin_display(int) {}
void draw_stack_display() {}
void draw_status_display(int) {}
void strip_main() {}
void strip_help() {}
void strip_report() {}
void strip_edit_cf() {}
void strip_edit_fac() {}
void strip_memo() {}
// Returns at once without reading its arguments or waiting for a key; 0 is also what bk_key_peek
// gives when no key waits.
KeyCode show_error(int, const char *const *) { return 0; }
void banner_computing() {}
void banner_printing() {}
void banner_preparing() {}
void banner_reviewing() {}
