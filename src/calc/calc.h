// The calculator's core above its state: number entry and the operand stack,
// the financial keys, the settings letters and the tape's lines. Plain routines
// over the calculator state and the entry record; nothing here draws or waits,
// so the full-screen face, the command line, the web page and the tests all
// drive the same code. What the core needs of a screen it asks through
// calc/shell.h.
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
