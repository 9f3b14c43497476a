// The key strips: for each mode of the calculator, the two rows of the bottom
// strip window that list the keys it accepts, the arrow characters that fill the
// rows' "%c" places, and the spans of key names painted in the highlight.
#include <cstring>

#include "face/face.h"
#include "face/face_parts.h"

// Arrow characters of the PC character set.
enum { arrow_up = 24, arrow_down = 25, arrow_right = 26, arrow_left = 27 };

// A painted key name of a strip row: first column and number of cells.
struct StripSpan {
    int col, cells;
};

// One row of a strip; the spans end at the first one of no cells.
struct StripRow {
    const char *text;   // "%c" marks the place of an arrow
    int arrows[4];      // the arrows, in the order of the places
    StripSpan spans[8]; // columns count after the arrows are filled in
};

struct KeyStrip {
    StripRow rows[2];
};

static const KeyStrip main_strip = {{
    {" F10=help ESC=quit F9=edit part/skip SHFT-F1=edit cash flows SHFT-i=edit rates",
     {},
     {{1, 3}, {10, 3}, {19, 2}, {37, 4}, {42, 2}, {61, 4}, {66, 1}}},
    {" ALT-F1=fin. window(on/off) ALT-F3=stack window ALT-F5=status window m=memo",
     {},
     {{1, 3}, {5, 2}, {28, 3}, {32, 2}, {48, 3}, {52, 2}, {69, 1}}},
}};

static const KeyStrip help_strip = {{
    {" ESC=exit help HOME=begin of help END=end of help", {}, {{1, 3}, {15, 4}, {34, 3}}},
    {" %c=down 1 line %c=up 1 line %c=right 1 pos %c=left 1 pos",
     {arrow_down, arrow_up, arrow_right, arrow_left},
     {{1, 1}, {15, 1}, {27, 1}, {41, 1}}},
}};

static const KeyStrip report_strip = {{
    {" ESC=exit amortization HOME=upper left END=lower left CNTL-%c=tab%c CNTL-%c=tab%c",
     {arrow_right, arrow_right, arrow_left, arrow_left},
     {{1, 3}, {23, 4}, {39, 3}, {54, 4}, {59, 1}, {66, 4}, {71, 1}}},
    {" %c=down 1 line %c=up 1 line  %c=right 1 pos %c=left 1 pos",
     {arrow_down, arrow_up, arrow_right, arrow_left},
     {{1, 1}, {15, 1}, {28, 1}, {42, 1}}},
}};

static const KeyStrip edit_cf_strip = {{
    {" ESC=exit edit cfs F10=help HOME=cf[0] END=last cf r=repeat prev. cf",
     {},
     {{1, 3}, {19, 3}, {28, 4}, {39, 3}, {51, 1}}},
    {" %c=down 1 cf %c=up 1 cf INS=insert cf DEL=delete cf x=clr cf c=clear cf's",
     {arrow_down, arrow_up},
     {{1, 1}, {13, 1}, {23, 3}, {37, 3}, {51, 1}, {60, 1}}},
}};

static const KeyStrip edit_fac_strip = {{
    {" ESC=exit edit p/s factors F10=help HOME=fac[0] END=last fac r=repeat",
     {},
     {{1, 3}, {27, 3}, {36, 4}, {48, 3}, {61, 1}}},
    {" %c=down 1 fac %c=up 1 fac INS=insert fac DEL=delete fac x=clr fac c=clr fac's",
     {arrow_down, arrow_up},
     {{1, 1}, {14, 1}, {25, 3}, {40, 3}, {55, 1}, {65, 1}}},
}};

static const KeyStrip memo_strip = {{
    {" ESC=exit memo F10=help F1=print CTRL-PGDN=clear memo CTRL-END=clear to eol",
     {},
     {{1, 3}, {15, 3}, {24, 2}, {33, 4}, {38, 4}, {54, 4}, {59, 3}}},
    {" %c=down %c=up %c=right %c=left HOME=upper left END=lower left ",
     {arrow_down, arrow_up, arrow_right, arrow_left},
     {{1, 1}, {8, 1}, {13, 1}, {21, 1}, {28, 4}, {44, 3}}},
}};

static const KeyStrip headings_strip = {{
    {" ESC=exit headings F10=help ENTER=next field CTRL-END=clear field",
     {},
     {{1, 3}, {19, 3}, {28, 5}, {45, 4}, {50, 3}}},
    {" %c=down 1 field %c=up 1 field BKSP=delete a char",
     {arrow_down, arrow_up},
     {{1, 1}, {16, 1}, {29, 4}}},
}};

// A row's text with each "%c" replaced, in order, by the row's next arrow.
static void fill_arrows(const StripRow &row, char *out, size_t size) {
    size_t n = 0;
    int next = 0;
    for (const char *p = row.text; *p && n + 1 < size; p++) {
        if (p[0] == '%' && p[1] == 'c' && next < 4) {
            out[n++] = char(row.arrows[next++]);
            p++;
        } else {
            out[n++] = *p;
        }
    }
    out[n] = 0;
}

// Show a strip: open the strip window if it is not shown, write both rows over
// whatever strip was there, then paint the key names.
static void strip_write(const KeyStrip &strip) {
    if (!strip_shown) open_strip();
    strip_window.text_attr = attr_plain;
    for (int r = 0; r < 2; r++) {
        char text[96];
        fill_arrows(strip.rows[r], text, sizeof text);
        face_put_row(r, text, &strip_window);
    }
    for (int r = 0; r < 2; r++)
        for (const StripSpan &span : strip.rows[r].spans) {
            if (span.cells == 0) break;
            KeySpan cells = {r, span.col, span.cells};
            face_paint_spans(&cells, 1, key_hilite, &strip_window);
        }
}

// The calculator's main keys.
void strip_main() {
    strip_write(main_strip);
}

// The keys of the help view.
void strip_help() {
    strip_write(help_strip);
}

// The keys of the report view.
void strip_report() {
    strip_write(report_strip);
}

// Where the report view's further key goes: after the second row's keys.
constexpr int strip_more_col = 58;

// One more key of the report view, its name (up to "=") painted.
void strip_report_more(const char *label) {
    if (!label) return;
    strip_window.text_attr = attr_plain;
    wn_puts_at(1, strip_more_col, label, &strip_window);
    const char *equals = strchr(label, '=');
    KeySpan cells = {1, strip_more_col, equals ? int(equals - label) : 0};
    if (cells.cells > 0) face_paint_spans(&cells, 1, key_hilite, &strip_window);
}

// The keys of the cash-flow editors.
void strip_edit_cf() {
    strip_write(edit_cf_strip);
}

// The keys of the payment-factor editor.
void strip_edit_fac() {
    strip_write(edit_fac_strip);
}

// The keys of the memo editor.
void strip_memo() {
    strip_write(memo_strip);
}

// The keys of the report headings editor.
void strip_headings() {
    strip_write(headings_strip);
}

// ---- The yield menu -------------------------------------------------------------

static const KeyStrip yields_strip = {{
    {" ESC=leave menu F10=help ENTER=compute into X HOME=first tool END=last tool",
     {},
     {{1, 3}, {16, 3}, {25, 5}, {46, 4}, {62, 3}}},
    {" %c=down 1 tool %c=up 1 tool", {arrow_down, arrow_up}, {{1, 1}, {15, 1}}},
}};

// The keys of the yield menu.
void strip_yields() {
    strip_write(yields_strip);
}

// ---- The rates editor ------------------------------------------------------------

static const KeyStrip rates_strip = {{
    {" ESC=exit edit rates F10=help ENTER=store, next rate s=change sign",
     {},
     {{1, 3}, {21, 3}, {30, 5}, {53, 1}}},
    {" %c=down 1 rate %c=up 1 rate BKSP=delete a digit",
     {arrow_down, arrow_up},
     {{1, 1}, {15, 1}, {27, 4}}},
}};

// The keys of the rates editor (Shift-i).
void strip_rates() {
    strip_write(rates_strip);
}

// ---- A tool's form ---------------------------------------------------------------

static const KeyStrip tool_form_strip = {{
    {" ESC=leave form F10=help ENTER=store, next field F2=compute into X",
     {},
     {{1, 3}, {16, 3}, {25, 5}, {49, 2}}},
    {" %c=down 1 field %c=up 1 field BKSP=delete a digit s=change sign",
     {arrow_down, arrow_up},
     {{1, 1}, {16, 1}, {29, 4}, {49, 1}}},
}};

// The keys of a tool's form.
void strip_tool_form() {
    strip_write(tool_form_strip);
}
