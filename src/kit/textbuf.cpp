// Text buffers and the text view. A buffer owns a table of line slots and a copy
// of every stored line; the view shows a window's buffer from line `top` and
// column `shift`, moves with the cursor keys and redraws only when the page moved.
// The view keeps top within top_min..top_max and the window's cursor inside its
// text area whatever the buffer holds.
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/kit.h"

// ---- Buffers ----------------------------------------------------------------------

// Initialise a buffer empty with a name, a capacity in lines and a line width.
int tb_init(TextBuffer *b, const char *name, int capacity, int width) {
    if (b->lines) {
        tb_clear(b);
        free(b->lines);
        b->lines = nullptr;
    }
    snprintf(b->name, sizeof b->name, "%s", name);
    b->capacity = 0;
    b->width = width > 0 ? width : 0;
    b->count = 0;
    b->longest = 0;
    b->top = 0;
    b->shift = 0;
    if (capacity <= 0 || capacity > 32767) return 0;
    b->lines = static_cast<char **>(calloc(size_t(capacity), sizeof(char *)));
    if (!b->lines) return 0;
    b->capacity = capacity;
    return 1;
}

// Store a copy of text, cut to the buffer's width, as line index.
int tb_set_line(const char *text, int index, TextBuffer *b) {
    if (!b->lines || index < 0 || index >= b->capacity) return 0;
    size_t len = strnlen(text, size_t(b->width));
    char *copy = static_cast<char *>(malloc(len + 1));
    if (!copy) return 0;
    memcpy(copy, text, len);
    copy[len] = 0;
    free(b->lines[index]);
    b->lines[index] = copy;
    if (index + 1 > b->count) b->count = index + 1;
    if (int(len) > b->longest) b->longest = int(len);
    return 1;
}

// Release every stored line; the table of slots stays.
void tb_clear(TextBuffer *b) {
    if (b->lines)
        for (int k = 0; k < b->capacity; k++) {
            free(b->lines[k]);
            b->lines[k] = nullptr;
        }
    b->count = 0;
    b->longest = 0;
}

// Open a file for loading; null unless it is a regular file. The open does not
// wait, so a named pipe nobody writes is refused at once, as is a device.
static FILE *tb_open_regular(const char *path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    FILE *f = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}

// Fill a buffer from a regular file read in text mode: CR dropped, Ctrl-Z ends
// the text, tabs to the next multiple of 8, lines cut at the width; 0 when it
// fails, also when the file holds more than tb_load_limit bytes before its end.
int tb_load_file(TextBuffer *b, const char *path) {
    if (!b->lines) return 0;
    tb_clear(b);
    FILE *f = tb_open_regular(path);
    if (!f) return 0;
    int width = b->width;
    char *line = static_cast<char *>(malloc(size_t(width) + 1));
    if (!line) {
        fclose(f);
        return 0;
    }
    int len = 0, col = 0, index = 0, pending = 0, ok = 1;
    long taken = 0;
    for (;;) {
        int ch = fgetc(f);
        if (ch == EOF || ch == 0x1A) break;
        if (++taken > tb_load_limit) {
            ok = 0;
            break;
        }
        if (ch == '\r') continue;
        if (ch == '\n') {
            line[len] = 0;
            if (index >= b->capacity || !tb_set_line(line, index, b)) {
                ok = 0;
                break;
            }
            index++;
            len = col = pending = 0;
            continue;
        }
        pending = 1;
        if (ch == '\t') {
            // Blanks up to the next column that is a multiple of 8.
            do {
                if (len < width) line[len++] = ' ';
                col++;
            } while (col % 8);
            continue;
        }
        if (ch == 0) ch = ' ';
        if (len < width) line[len++] = char(ch);
        col++;
    }
    if (ok && ferror(f)) ok = 0;
    if (ok && pending) {
        line[len] = 0;
        if (index >= b->capacity || !tb_set_line(line, index, b)) ok = 0;
    }
    free(line);
    fclose(f);
    if (!ok) tb_clear(b);
    return ok;
}

// Fill a buffer from the file of its name.
int tb_load(TextBuffer *b) {
    return tb_load_file(b, b->name);
}

// ---- The view ----------------------------------------------------------------------

struct ViewBounds {
    int rows, cols;       // text area
    int top_min, top_max; // range of the first line shown
};

// The limits of the view of a buffer in a window.
static ViewBounds view_bounds(const Window *w, const TextBuffer *b) {
    ViewBounds v;
    v.rows = wn_text_rows(w);
    v.cols = wn_text_cols(w);
    if (show_markers) {
        v.top_min = -1;
        v.top_max = b->count - v.rows + 1 > -1 ? b->count - v.rows + 1 : -1;
    } else {
        v.top_min = 0;
        v.top_max = b->count - v.rows > 0 ? b->count - v.rows : 0;
    }
    return v;
}

// Write one row of the text area: text cut to the width, blanks to the right edge.
static void view_row(Window *w, int row, const char *text, int cols) {
    int keep = w->keep_tail;
    w->keep_tail = 0;
    wn_locate(row, 0, w);
    int k = 0;
    for (; text[k] && k < cols; k++) wn_putch((unsigned char)text[k], w);
    for (; k < cols; k++) wn_putch(' ', w);
    w->keep_tail = keep;
}

// Put the hardware cursor on the view's cursor, hidden on a one-row marker page.
static void view_cursor(Window *w, const TextBuffer *b, const ViewBounds &v) {
    if (v.rows == 1 && (b->top == -1 || b->top == b->count)) {
        wn_cursor_hide();
        return;
    }
    wn_cursor_place(w);
}

// Draw one page of the window's buffer, opening the window if it is not shown.
void tb_show(Window *w) {
    TextBuffer *b = w->text_buffer;
    if (!b) return;
    if (!w->is_open && !wn_open(w)) return;
    ViewBounds v = view_bounds(w, b);
    int row = 0, saved_row = w->cur_row, saved_col = w->cur_col;
    if (b->top == -1 && row < v.rows) view_row(w, row++, "###-top-###", v.cols);
    int line = b->top > 0 ? b->top : 0;
    for (; row < v.rows && line < b->count; row++, line++) {
        const char *text = b->lines && b->lines[line] ? b->lines[line] : "";
        int len = int(strlen(text));
        view_row(w, row, b->shift < len ? text + b->shift : "", v.cols);
    }
    if (row < v.rows && line >= b->count && show_markers)
        view_row(w, row++, "###-bottom-###", v.cols);
    for (; row < v.rows; row++) view_row(w, row, "", v.cols);
    w->cur_row = saved_row;
    w->cur_col = saved_col;
    view_cursor(w, b, v);
}

// The larger and the smaller of two integers.
static int max_of(int a, int b) {
    return a > b ? a : b;
}
static int min_of(int a, int b) {
    return a < b ? a : b;
}

// The keys the view moves on, as tb_move receives them: scan codes, minus the KeyCodes.
enum ViewScan {
    scan_home = -kc_home,
    scan_up = -kc_up,
    scan_pgup = -kc_pgup,
    scan_left = -kc_left,
    scan_right = -kc_right,
    scan_end = -kc_end,
    scan_down = -kc_down,
    scan_pgdn = -kc_pgdn,
    scan_ctrl_left = -kc_ctrl_left,
    scan_ctrl_right = -kc_ctrl_right,
    scan_ctrl_pgdn = -kc_ctrl_pgdn,
    scan_ctrl_pgup = -kc_ctrl_pgup,
};

// The presses a Ctrl key stands for, and the columns a step past an edge shifts.
constexpr int view_ctrl_presses = 5, view_shift_cols = 5;

// Move the view for one extended key pressed k times; 1 when the page must be redrawn.
int tb_move(int scan, int k, Window *w) {
    TextBuffer *b = w->text_buffer;
    if (!b) return 0;
    ViewBounds v = view_bounds(w, b);
    int top = b->top, shift = b->shift, row = w->cur_row, col = w->cur_col;
    int home_row = show_markers ? 1 : 0;
    switch (scan) {
    case scan_ctrl_pgup:
        k = view_ctrl_presses;
        [[fallthrough]];
    case scan_up:
        row -= k;
        if (row < 0) {
            row = 0;
            top = max_of(top - k, v.top_min);
        }
        if (top == -1 && row == 0) row = 1;
        break;
    case scan_ctrl_pgdn:
        k = view_ctrl_presses;
        [[fallthrough]];
    case scan_down:
        row += k;
        if (row > v.rows - 1) {
            row = v.rows - 1;
            top = min_of(top + k, v.top_max);
        }
        row = min_of(row, b->count - top - 1);
        break;
    case scan_pgup:
        top = max_of(top - (v.rows - 1), v.top_min);
        if (top == v.top_min) row = home_row;
        break;
    case scan_pgdn:
        top = min_of(top + (v.rows - 1), v.top_max);
        if (top == v.top_max) row = b->count - top - 1;
        break;
    case scan_home:
        top = v.top_min;
        shift = 0;
        col = 0;
        row = home_row;
        break;
    case scan_end:
        top = v.top_max;
        shift = 0;
        col = 0;
        row = b->count - top - 1;
        break;
    case scan_ctrl_left:
        k = view_ctrl_presses;
        [[fallthrough]];
    case scan_left:
        col -= k;
        if (col < 0) {
            col = 0;
            shift = max_of(shift - view_shift_cols, 0);
        }
        break;
    case scan_ctrl_right:
        k = view_ctrl_presses;
        [[fallthrough]];
    case scan_right:
        col += k;
        if (col > v.cols - 1) {
            col = v.cols - 1;
            shift = min_of(shift + view_shift_cols, max_of(b->longest - v.cols, 0));
        }
        col = min_of(col, b->longest - shift - 1);
        break;
    default:
        beep();
        return 0;
    }
    // Keep the view inside its bounds whatever the buffer's shape; the first
    // line may stay at the top of a buffer shorter than the window.
    top = min_of(max_of(top, v.top_min), max_of(v.top_max, 0));
    w->cur_row = max_of(min_of(row, v.rows - 1), 0);
    w->cur_col = max_of(min_of(col, v.cols - 1), 0);
    int moved = top != b->top || shift != b->shift;
    b->top = top;
    b->shift = shift;
    return moved;
}

// Show the window's buffer and let the user scroll it until the exit key.
int tb_view(KeyCode exit_key, Window *w) {
    return tb_view_keys(exit_key, exit_key, w) == exit_key;
}

// The same, handing pass_key back to the caller with the view left open; 0 without a buffer.
KeyCode tb_view_keys(KeyCode exit_key, KeyCode pass_key, Window *w) {
    TextBuffer *b = w->text_buffer;
    if (!b) return 0;
    tb_show(w);
    for (;;) {
        KeyCode key = key_get();
        if (key == pass_key && key != exit_key) return key;
        int k = 1;
        while (k < 101 && key_peek() == key) {
            key_get();
            k++;
        }
        if (key == exit_key) {
            wn_close(w);
            return key;
        }
        if (key >= 0) continue;
        if (tb_move(-key, k, w)) tb_show(w);
        view_cursor(w, b, view_bounds(w, b));
    }
}
