// Pieces the files of the calculator face share: painted spans of key names, the
// display-line writer, and number texts fitted to the room a display gives them.
#pragma once

#include <cstddef>

#include "kit/kit.h"

// A run of cells on one text row of a window, painted as one key name.
struct KeySpan {
    int row, col, cells;
};

// Paint each span's cells in attr: wn_locate to its first cell, one wn_paint_cell per cell.
void face_paint_spans(const KeySpan *spans, int count, int attr, Window *w);

// Write text at the cursor, cut to the room left in the cursor's row, so that the
// kit never wraps it onto the next row (or scrolls the window).
void face_write(const char *text, Window *w);

// Write one line of text at a row from column 0, cut to the text area's width.
void face_put_row(int row, const char *text, Window *w);

// Replace the display line by text in attr: the line is cleared in attr first.
void face_display_write(int attr, const char *text);

// Write lead, then value with decimals right-aligned in width columns (left-aligned
// for a negative width), into out, in at most room characters in all; a value
// too wide for the room, or one other than zero that the decimals would show as
// zero, in exponent form with as many digits as the room allows.
void face_fit_number(char *out, size_t size, int room, const char *lead, int width, int decimals,
                     double value);
