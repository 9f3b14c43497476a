// The small writers the calculator face shares: painting key-name spans, writing
// a row that never wraps, the display-line writer behind the values and banners,
// and fitting a number's text into the room a display has for it.
#include <cstdio>
#include <cstring>

#include "calc/numtext.h"
#include "face/face.h"
#include "face/face_parts.h"

// Paint every cell of the spans, in the order given.
void face_paint_spans(const KeySpan *spans, int count, int attr, Window *w) {
    for (int k = 0; k < count; k++) {
        wn_locate(spans[k].row, spans[k].col, w);
        for (int c = 0; c < spans[k].cells; c++) wn_paint_cell(attr, w);
    }
}

// Write text at the cursor, no further than the end of the cursor's row.
void face_write(const char *text, Window *w) {
    int room = wn_text_cols(w) - w->cur_col;
    if (room < 0) room = 0;
    wn_printf(w, "%.*s", room, text);
}

// Write a whole row from column 0.
void face_put_row(int row, const char *text, Window *w) {
    wn_locate(row, 0, w);
    face_write(text, w);
}

// Clear the display line in attr and write text from its column 0.
void face_display_write(int attr, const char *text) {
    display_window.text_attr = attr;
    wn_clear(&display_window);
    wn_locate(0, 0, &display_window);
    face_write(text, &display_window);
}

// Format a number for a display after its lead, falling back to the exponent
// form when it is too wide or would show a value other than zero as zero.
void face_fit_number(char *out, size_t size, int room, const char *lead, int width, int decimals,
                     double value) {
    int written = snprintf(out, size, "%s", lead);
    if (written < 0 || size_t(written) >= size) return;
    numtext_shown(out + written, size - size_t(written), value, decimals, width, room - written);
}
