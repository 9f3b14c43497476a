// The calculator: number entry and the stack, the financial keys, the settings
// letters, the table editors and the main loop of the full-screen face. Entry,
// financial keys and settings are plain routines over the calculator state and
// the entry record, so the full-screen face, the command line and the tests all
// drive the same code; only the editors and the loop draw.
#pragma once

#include <cstddef>

#include "calc/state.h"
#include "kit/kit.h"

// ---- Entry and the stack ------------------------------------------------------------

// Digits a typed number may hold; more cannot be told apart in a double.
constexpr int entry_max_digits = 15;

// What the keyboard has built up between keys.
struct CalcEntry {
    char text[24];   // the number being typed: an optional '-', digits, at most one '.'
    int typing;      // 1 while a number is being typed into X
    int lift;        // 1: the next number typed lifts the stack first
    int fin_chain;   // 1: the last key stored or computed a register, or was "f"
    int more_yields; // 1: the last yield computed is one of several
    int operand;     // 1: X holds a number typed or computed since the last operation
    char pending;    // 10 KEY: the operation waiting for its second number, or 0
    double acc;      // 10 KEY: the running result the waiting operation applies to
};
extern CalcEntry entry;

// Adding a character to a typed number's text: taken, a second point, a digit too many.
enum TypedAdd { typed_added, typed_second_point, typed_too_long };
// Add a digit or the point to a typed number's text (24 bytes of room).
TypedAdd typed_add(char *text, char ch);
// Change the sign of a typed number's text.
void typed_sign(char *text);

// The outcome of a key: done, refused (the bell), or failed with the two lines
// of entry_why for an error box.
enum EntryResult { entry_done, entry_refused, entry_failed };
extern const char *entry_why[2];

// Financial registers in the order of their keys F1 to F8.
enum FinReg { reg_n, reg_i, reg_pv, reg_pmt, reg_fv, reg_rr, reg_sfr, reg_lbr };

// Forget any number being typed and any waiting operation; the next number replaces X.
void entry_reset();
// The calculation mode changed: forget a waiting operation, keep X.
void entry_mode_changed();
// A character key of the calculator: digits, ".", Enter, + - * /, s, x, c, f, Backspace.
EntryResult entry_key(KeyCode key);
// A register key F1 to F8: store X, or compute the register right after another
// register key or "f".
EntryResult entry_fin_key(int reg);
// The yield of the cash flows into i and X.
EntryResult entry_irr();
// The register a financial display line shows, by FinReg.
double *entry_register(int reg);
// The text of the display line for X as it stands (while typing, the typed decimals).
void entry_display(char *out, size_t size);
// Decimals the display line shows for X now.
int entry_decimals();

// ---- The tape -------------------------------------------------------------------------

// With the tape on, print a value right-aligned and its mark ("ENTER", "+",
// "***", a register's name) as one line on the printer, at once.
void tape_line(double value, int decimals, const char *mark);

// ---- Settings -------------------------------------------------------------------------

// A status letter: k, t, p and A step their setting, d, a, g and h take X. On
// success *item is the status display line to redraw.
EntryResult setting_key(KeyCode key, int *item);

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

// ---- The memo and the report headings -------------------------------------------------

// Where typing goes in the memo; col is memo_cols past the end of a full line.
struct MemoCursor {
    int row, col;
};
extern MemoCursor memo_cursor;

// What a key of an editor asks of its loop.
enum MemoAction { memo_go_on, memo_refused, memo_leave, memo_printing, memo_helping };
enum HeadingsAction { headings_go_on, headings_refused, headings_leave, headings_helping };

// 1 for a character the memo may hold: printable ASCII and the PC's glyphs.
int memo_printable(KeyCode key);
// Act on one key of the memo at memo_cursor.
MemoAction memo_key(KeyCode key);
// Print the memo's lines, without their trailing blanks.
void memo_print();
// Edit the memo in its window until ESC.
void memo_edit();

// The field of prnt_str being edited, 0 to 4.
extern int headings_field;
extern Window headings_window;
// Act on one key of the headings editor.
HeadingsAction headings_key(KeyCode key);
// Edit the report headings and printer codes until ESC.
void headings_edit();

// The rates editor's current row (0 rr, 1 sfr, 2 lbr) and the number typed.
struct RatesSession {
    int row;
    int typing;
    char text[24];
};
extern RatesSession rates;
extern Window rates_window;
// Act on one key of the rates editor; 0 to leave, -1 for the bell.
int rates_key(KeyCode key);
// Edit rr, sfr and lbr until ESC (Shift-i).
void rates_edit();

// ---- The tutorial inside ------------------------------------------------------------------

// Run the tutorial from its own start-up state; its last menu item gives the
// calculator back exactly as it was.
void vk_tutorial();

// ---- The full-screen calculator -------------------------------------------------------

// Which of the three displays the calculator shows: opened so at the start, kept
// between runs, and brought up to date from the face's flags after every key.
struct VkDisplays {
    int fin, stack, status; // 1: shown
};
extern VkDisplays vk_displays;

// Draw the calculator's face: keypad, display line, the displays, the key strip.
void vk_screen();
// Act on one key at the calculator's top level; 1 when the user chose to quit.
int vk_key(KeyCode key);
// Run the calculator until the user quits.
void vk_run();
