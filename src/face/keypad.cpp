// The keypad picture and the display line: the seven picture rows, the four
// groups of key names painted over them, and the writers of the display line
// (register X and the resting display text).
#include <cstdio>

#include "face/face.h"
#include "face/face_parts.h"
#include "calc/state.h"

// Columns of a value in the display line, right-aligned after a blank.
constexpr int display_value_cols = 16;

// Rows 3 to 9 of the picture; the text area shows the first 31 characters of each.
const char *const keypad_rows[7] = {
    "  F1  F2  F3  F4  F5  E 7 8 9 *  ", //
    "  n   i   pv pmt  fv  N          ", //
    "                      T 4 5 6 -  ", //
    "  F6  F7  F8  F9 F10  E          ", //
    "  rr  sf lbr p/s Hlp  R 1 2 3    ", //
    "                              +  ", //
    "  Clr Clx Clf Chs     /  0  .    ", //
};

// The key names of the picture, one group per table; together the cells draw_keypad paints.
static const KeySpan function_keys[] = {
    {3, 2, 2}, {3, 6, 2}, {3, 10, 2}, {3, 14, 2}, {3, 18, 2}, // F1 to F5
    {6, 2, 2}, {6, 6, 2}, {6, 10, 2}, {6, 14, 2}, {6, 17, 3}, // F6 to F10
};
static const KeySpan clear_keys[] = {
    {9, 2, 1}, {9, 8, 1}, {9, 12, 1}, {9, 16, 1}, // Clr, Clx, Clf, Chs
};
static const KeySpan enter_strip[] = {
    {3, 22, 1}, {4, 22, 1}, {5, 22, 1}, {6, 22, 1}, {7, 22, 1}, // E N T E R
};
static const KeySpan number_pad[] = {
    {3, 24, 1}, {3, 26, 1}, {3, 28, 1}, {3, 30, 1}, // 7 8 9 *
    {5, 24, 1}, {5, 26, 1}, {5, 28, 1}, {5, 30, 1}, // 4 5 6 -
    {7, 24, 1}, {7, 26, 1}, {7, 28, 1}, {7, 30, 1}, // 1 2 3 and the top of +
    {8, 30, 1},                                     // +
    {9, 22, 1}, {9, 24, 1}, {9, 25, 1}, {9, 26, 1}, // / and the 0 key
    {9, 28, 1}, {9, 30, 1},                         // . and the foot of +
};

struct KeyGroup {
    const KeySpan *spans;
    int count;
};

// The groups in the order draw_keypad paints them.
static const KeyGroup key_groups[] = {
    {function_keys, int(sizeof function_keys / sizeof function_keys[0])},
    {clear_keys, int(sizeof clear_keys / sizeof clear_keys[0])},
    {enter_strip, int(sizeof enter_strip / sizeof enter_strip[0])},
    {number_pad, int(sizeof number_pad / sizeof number_pad[0])},
};

// Paint one group of key names in attr.
static void paint_group(const KeyGroup &g, int attr) {
    face_paint_spans(g.spans, g.count, attr, &keypad_window);
}

// Point at the ten function keys (or take the pointer away with key_hilite).
void paint_function_keys(int attr) {
    paint_group(key_groups[0], attr);
}

// Point at the four clear keys.
void paint_clear_keys(int attr) {
    paint_group(key_groups[1], attr);
}

// Point at the tall ENTER key.
void paint_enter_strip(int attr) {
    paint_group(key_groups[2], attr);
}

// Point at the numeric pad.
void paint_number_pad(int attr) {
    paint_group(key_groups[3], attr);
}

// Write the seven picture rows into the keypad window, each cut to its text area.
void draw_keypad_rows() {
    for (int k = 0; k < 7; k++) face_put_row(3 + k, keypad_rows[k], &keypad_window);
}

// Draw the whole keypad picture with its key names and the display line.
void draw_keypad() {
    wn_open(&keypad_window);
    draw_keypad_rows();
    for (const KeyGroup &g : key_groups) paint_group(g, key_hilite);
    open_display_line();
    show_display_text();
}

// Show the resting display text in the display line.
void show_display_text() {
    face_display_write(attr_display_line, display_text);
}

// Show register X in the display line.
void show_x() {
    char text[64];
    face_fit_number(text, sizeof text, wn_text_cols(&display_window), " ", display_value_cols, 2,
                    calc_stack.level[0]);
    face_display_write(attr_display_line, text);
}

// Show a value in the display line with this many decimals, as show_x shows X.
void show_value(double value, int decimals) {
    char text[64];
    face_fit_number(text, sizeof text, wn_text_cols(&display_window), " ", display_value_cols,
                    decimals, value);
    face_display_write(6, text);
}

// Show a short text (a question, the name of a mode) in the display line.
void show_display(const char *text) {
    face_display_write(6, text);
}
