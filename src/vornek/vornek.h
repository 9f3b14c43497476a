// The calculator's full-screen shell: the table editors, the memo, the headings
// and rates editors, the tutorial inside and the main loop, over the core of
// calc/calc.h.
#pragma once

#include <cstddef>

#include "calc/calc.h"
#include "kit/kit.h"

// ---- Table editors ----------------------------------------------------------------------

// Edit the payment factors (F9) or the periodic cash flows (Shift-F1) until ESC.
void ed_factors();
void ed_cash_flows();

// The last factor in use: the highest period whose factor is not 1.
int ed_factor_last();
// Shift entries at and below k down one (the last is lost) and put fill at k.
void ed_insert(double *table, int k, double fill);
// Shift entries below k up one, onto k; the last entry becomes fill.
void ed_delete(double *table, int k, double fill);
// Ask a yes-or-no question in a box in the middle of the screen; 1 for "y".
int ed_confirm(const char *question);

// ---- The memo and the report headings -------------------------------------------------

// Where typing goes in the memo; col is memo_cols past the end of a full line.
struct MemoCursor {
    int row, col;
};
extern MemoCursor memo_cursor;

// What a key of an editor asks of its loop.
enum MemoAction {
    memo_go_on,
    memo_refused,
    memo_leave,
    memo_printing,
    memo_helping,
    memo_clearing // Ctrl-PgDn: the loop asks, then clears with memo_clear
};
enum HeadingsAction {
    headings_go_on,
    headings_refused,
    headings_leave,
    headings_helping,
    headings_bad_code // a printer code refused: headings_why says why
};

// Act on one key of the memo at memo_cursor.
MemoAction memo_key(KeyCode key);
// Print the memo's lines, without their trailing blanks.
void memo_print();
// Blank the whole memo and put the cursor at its upper left.
void memo_clear();
// Edit the memo in its window until ESC.
void memo_edit();

// The field of prnt_str being edited, 0 to 4.
extern int headings_field;
// Why the last printer code key was refused: the error box's two lines.
extern const char *headings_why[2];
extern Window headings_window;
// Act on one key of the headings editor.
HeadingsAction headings_key(KeyCode key);
// Edit the report headings and printer codes until ESC.
void headings_edit();

// The rates editor's current row (0 rr, 1 sfr, 2 lbr) and the number typed.
struct RatesSession {
    int row;
    int typing;
    char text[24]; // the number being typed, grown only by typed_add
};
extern RatesSession rates;
extern Window rates_window;
// Act on one key of the rates editor; 0 to leave, -1 for the bell, 2 for help.
int rates_key(KeyCode key);
// Edit rr, sfr and lbr until ESC (Shift-i).
void rates_edit();

// ---- The tutorial inside ------------------------------------------------------------------

// Run the tutorial from its own start-up state; its last menu item gives the
// calculator back exactly as it was.
void vk_tutorial();

// ---- The yield menu ---------------------------------------------------------------------

// Run the yield menu (Shift-F3) until Enter or ESC: Enter computes the tool chosen
// into X (a yield into i as well) or shows every IRR; what it gave, with the
// error lines in entry_why when it failed.
EntryResult yields_menu();

// ---- The storage registers and a schedule as CSV ---------------------------------------

// A register's value as the registers window shows it.
void registers_value_text(double value, char *out, size_t size);
// Show the ten storage registers in a window until a key is pressed (V).
void registers_show();
// Ask, then set the ten storage registers to zero (C); 1 when they were cleared.
int registers_clear();

// Which schedule the screen shows, for its CSV.
enum ExportSchedule { export_payment, export_partial, export_irr };
// 1 where the program writes files; 0 in the browser (and the headless program
// that stands for it in its tests), where a schedule's view offers no CSV key.
extern int export_files;
// Offer the CSV key in the view of the schedule about to be shown (nothing in the
// browser, which writes no files).
void export_offer(int schedule);
// Write the schedule as CSV to its file in the current directory, asking before
// an existing file is replaced; the outcome in a box. 1 when it was written.
int export_write(int schedule);
// The file a schedule's CSV goes to.
const char *export_file_name(int schedule);
// ---- The tools and statistics menus ------------------------------------------------------

// Run the tools menu (Shift-F4) until Enter or ESC: the dates, bond and
// depreciation tools through a form, the conversions from X and Y; the answer
// into X, the error lines in entry_why when it failed.
EntryResult tools_menu();
// Run the statistics menu (Shift-F5): a result of the pairs into X, or clear them.
EntryResult stats_menu();
// The date a tool just computed, as the display line shows it, or empty.
extern char tools_date_note[40];

// ---- The full-screen calculator -------------------------------------------------------

// Answer the core's calls (calc/shell.h) on the full-screen face.
void vk_shell();
// Draw the calculator's face: keypad, display line, the displays, the key strip.
void vk_screen();
// Act on one key at the calculator's top level; 1 when the user chose to quit.
int vk_key(KeyCode key);
// Run the calculator until the user quits.
void vk_run();
