// The calculator face: the fixed windows that picture the calculator, their
// visibility flags, and the routines that open, draw and close them.
#pragma once

#include "kit/kit.h"

// ---- Window set -------------------------------------------------------------------
extern Window keypad_window, display_window, fin_window, stack_window, status_window;
extern Window strip_window, report_window, help_window, error_window;
extern Window periodic_cf_window, factor_window, memo_window, title_window;

// Visibility flags of the optional windows: 1 while shown. Only the open and close
// routines below change them, so they are read-only elsewhere; a window is taken
// down only through its close routine (or face_defaults), never through the kit.
extern const int &stack_shown, &fin_shown, &status_shown, &periodic_cf_shown, &factor_shown,
    &strip_shown;

// Put every window record and flag in its start-up condition: the keypad, strip,
// report and help windows defined, nothing shown.
void face_defaults();

void open_display_line();
void open_fin_display();
void close_fin_display();
void open_stack_display();
void close_stack_display();
void open_status_display();
void close_status_display();
void open_strip();
void close_strip();
void open_periodic_cf_window();
void close_periodic_cf_window();
void open_factor_window();
void close_factor_window();

// ---- Keypad picture and display line ---------------------------------------------
void draw_keypad();
void show_display_text();
void show_x();
// Show a value in the display line with this many decimals, as show_x shows X.
void show_value(double value, int decimals);
// Show a short text (a question, the name of a mode) in the display line.
void show_display(const char *text);
void paint_function_keys(int attr);
void paint_clear_keys(int attr);
void paint_enter_strip(int attr);
void paint_number_pad(int attr);
// Write the seven picture rows into keypad_window, each cut to its text area.
void draw_keypad_rows();
// The seven picture rows (rows 3 to 9 of keypad_window), 33 characters each.
extern const char *const keypad_rows[7];

// ---- Register, stack and status displays ----------------------------------------
void draw_fin_display(int code);
void draw_stack_display();
void draw_status_display(int code);

// ---- Key strips -------------------------------------------------------------------
void strip_main();
void strip_help();
void strip_report();
// One more key of the report view after the others ("w=write payment.csv").
void strip_report_more(const char *label);
void strip_edit_cf();
void strip_edit_fac();
void strip_memo();
// The keys of the report headings editor.
void strip_headings();
// The keys of the yield menu.
void strip_yields();
// The keys of the rates editor.
void strip_rates();
// The keys of a tool's form.
void strip_tool_form();

// ---- Messages and banners -------------------------------------------------------
KeyCode show_error(int count, const char *const *lines);
void banner_computing();
void banner_printing();
void banner_preparing();
void banner_reviewing();
