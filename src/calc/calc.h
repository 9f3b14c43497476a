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

// Digits a typed number may hold; more cannot be told apart in a double. Leading
// zeros do not count, nor do the exponent's digits.
constexpr int entry_max_digits = 15;
// Digits an exponent may hold: a double ends near 1e308.
constexpr int entry_max_exponent = 3;
// Room of the calculator's typed number: two signs, digits, the point, zeros
// after the point before the first digit that counts, an exponent and the
// terminating zero. ".", 36 zeros, "1e-5" fits, as 1e-42.
constexpr int typed_room = 48;

// The calculator as it was before the number in X was begun: a setting key that
// takes the number puts it back, so the number leaves no trace on the stack.
struct EntryBefore {
    CalcStack stack;
    int lift, fin_chain, more_yields, operand;
};

// What the keyboard has built up between keys.
struct CalcEntry {
    char text[typed_room]; // the number being typed: an optional '-', digits, at most
                           // one '.', then perhaps 'e', an optional '-' and digits
    int typing;            // 1 while a number is being typed into X
    int lift;              // 1: the next number typed lifts the stack first
    int fin_chain;         // 1: the last key stored or computed a register, or was "f"
    int more_yields;       // 1: the last yield computed is one of several
    int operand;           // 1: X holds a number typed or computed since the last operation
    char pending;          // 10 KEY: the operation waiting for its second number, or 0
    double acc;            // 10 KEY: the running result the waiting operation applies to
    int recall;            // 1: "R" was pressed and the next key names the register
    double last_x;         // X before the last operation, for "l"
    int typed_x;           // 1: a number was typed into X; typed_stack says if it is still there
    CalcStack typed_stack; // the stack as the last typed character left it
    int typed_decimals;    // the decimals that number was typed with
    EntryBefore before;    // the calculator before that number was begun
};
extern CalcEntry entry;

// Adding a character to a typed number's text: taken, or refused (a second point
// or exponent, a digit too many, no room left).
enum TypedAdd { typed_added, typed_refused };
// The one way a typed number's text of size bytes grows: a digit, the point,
// 'e' for the exponent ("1e" when no digit is typed yet), or '-' to change the
// sign (of the exponent once 'e' is typed). At most one point and one exponent,
// entry_max_digits digits that count and entry_max_exponent of exponent; a
// leading zero is not kept ("007" is typed as "7"). Room for both signs is kept,
// so the sign always changes; the text never takes more than size bytes.
TypedAdd typed_add(char *text, size_t size, char ch);
// The value of a typed number's text ("" and "-" are 0, "1e-" is 1); 0 when it
// is beyond the doubles.
int typed_value(const char *text, double *value);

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
// 1 for a key that goes on with a number being typed: a digit, ".", Backspace,
// "s" and "e". Every other key ends it.
int entry_keeps_number(KeyCode key);
// End a number being typed, as any key but those above does; the next number
// lifts the stack, as after a computed result.
void entry_end_number();
// After a key has taken the number in X as its value (a setting): drop it. A
// number just typed leaves the calculator as it was before it was begun, the
// chain of F1 to F5 included; any other X drops as after an operation.
void entry_drop_taken();
// A character key of the calculator: digits, ".", "e", Enter, + - * / % ^, "="
// (the total in 10 KEY mode), the one-number keys q and \, the stack keys w, v
// and l, s, x, c, f, Backspace, "R" with the register key or digit after it and
// "S" with its operation and digit (which this routine then takes too), and D,
// P, L, E and B. A refused operation changes nothing.
EntryResult entry_key(KeyCode key);
// A register key F1 to F8: store X, or compute the register right after another
// register key or "f".
EntryResult entry_fin_key(int reg);
// The yield of the cash flows into i and X.
EntryResult entry_irr();
// The register a financial display line shows, by FinReg.
double *entry_register(int reg);
// Columns of the display line's text.
constexpr int entry_display_cols = 22;
// The text of the display line for X as it stands (while typing, the typed
// decimals), in at most entry_display_cols columns and size - 1 bytes: a blank,
// then the value right-aligned in 16, in scientific form where the fixed one
// would be too wide or show a value other than zero as zero.
void entry_display(char *out, size_t size);
// Decimals the display line shows for X now.
int entry_decimals();

// ---- Printer codes ----------------------------------------------------------------

// Longest printer code text kept: the room of a report heading.
constexpr int code_max = 24;

// What is wrong with a printer code, if anything: a piece that is no byte value
// 0 to 255 (an empty one too), a separator with nothing after it, or more than
// code_max characters.
enum CodeFault { code_ok, code_not_byte, code_trailing_separator, code_too_long };
struct CodeCheck {
    CodeFault fault;
    const char *piece; // where the fault is, within the text checked
    size_t piece_len;  // its characters; 0 for an empty piece
};
// Check a printer code from first to last: byte values 0 to 255 joined by sep.
CodeCheck code_check(const char *first, const char *last, char sep);

// ---- The tape -------------------------------------------------------------------------

// With the tape on, print a value right-aligned and its mark ("ENTER", "+",
// "***", a register's name) as one line on the printer, at once.
void tape_line(double value, int decimals, const char *mark);

// ---- Settings -------------------------------------------------------------------------

// A status letter: k, t, p and A step their setting, d, a, g and h take X and
// drop it (a number just typed leaves the stack as it was before it, and the
// chain in which F1 to F5 compute goes on). On success *item is the status
// display line to redraw.
EntryResult setting_key(KeyCode key, int *item);
