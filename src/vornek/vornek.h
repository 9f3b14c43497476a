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

// ---- The full-screen calculator -------------------------------------------------------

// Answer the core's calls (calc/shell.h) on the full-screen face.
void vk_shell();
// Draw the calculator's face: keypad, display line, the displays, the key strip.
void vk_screen();
// Act on one key at the calculator's top level; 1 when the user chose to quit.
int vk_key(KeyCode key);
// Run the calculator until the user quits.
void vk_run();
