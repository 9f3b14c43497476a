// The screen model and the window operations. The screen is an 80 x 25 array of
// cells written straight through, like video memory: a window writes wherever its
// frame lies, over whatever is there. A window that saves what is beneath keeps a
// copy of its frame's cells in its own record. Text-area writes never leave the
// text area; a text cursor at column cols means "at the end of the row", and the
// row wraps only when another character comes.
#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "kit/backend.h"
#include "kit/kit.h"

Cell screen[screen_rows][screen_cols];
HwCursor hw_cursor = {0, 0, 1};
int screen_mono = 0;
int show_markers = 1;
const char *kit_program = "vktutor";
Window screen_window = {0,       0, screen_rows, screen_cols, 0, 0, 0, 0,       border_none,
                        nullptr, 0, 0,           0,           0, 0, 1, nullptr, {}};

static HwCursor saved_cursor = {0, 0, 1}; // where the first wn_cursor_hide found the cursor
static int cursor_saved = 0;              // 1 from a hide until the next restore

// The two palette columns: DOS attribute bytes of the logical attributes 0 to 34.
static const uint8_t palette_mono[attr_count] = {
    0x07, 0x07, 0x70, 0x0F, 0x8F, 0x0F, 0x07, 0x0F, 0x0F, 0x70, 0x70, 0x00,
    0x70, 0x70, 0x07, 0x07, 0x70, 0x07, 0x07, 0x07, 0x70, 0x70, 0x07, 0x07,
    0x07, 0x0F, 0x0F, 0x07, 0x70, 0x07, 0x0F, 0x70, 0x8F, 0x8F, 0x07};
static const uint8_t palette_colour[attr_count] = {
    0x07, 0x17, 0x71, 0x1F, 0x84, 0x71, 0x04, 0x1F, 0x62, 0x20, 0x71, 0x11,
    0x10, 0x71, 0x12, 0x13, 0x14, 0x1E, 0x16, 0x17, 0x20, 0x73, 0x79, 0x60,
    0x01, 0x6F, 0x28, 0x27, 0x70, 0x72, 0x6E, 0x74, 0xF4, 0xCE, 0x47};

// ---- Cells ---------------------------------------------------------------------

// Physical attribute byte of a logical attribute in the chosen palette column.
int wn_attr(int logical) {
    if (logical < 0 || logical >= attr_count) return 0x07;
    return screen_mono ? palette_mono[logical] : palette_colour[logical];
}

// Put one character on the screen, if the position is on it.
static void put_cell(int row, int col, int ch, int logical) {
    if (row < 0 || row >= screen_rows || col < 0 || col >= screen_cols) return;
    Cell &c = screen[row][col];
    c.ch = uint8_t(ch);
    c.attr = uint8_t(wn_attr(logical));
    c.logical = uint8_t(logical);
}

// Recolour one cell, keeping its character.
static void paint_cell(int row, int col, int logical) {
    if (row < 0 || row >= screen_rows || col < 0 || col >= screen_cols) return;
    screen[row][col].attr = uint8_t(wn_attr(logical));
    screen[row][col].logical = uint8_t(logical);
}

// ---- Geometry --------------------------------------------------------------------

static int has_border(const Window *w) {
    return w->border != border_none;
}

// Screen row of the text area's first row.
static int text_top(const Window *w) {
    return w->row + (has_border(w) ? 1 : 0);
}

// Screen column of the text area's first column.
static int text_left(const Window *w) {
    return w->col + (has_border(w) ? 1 : 0) + w->margin_left;
}

// Rows of the text area.
int wn_text_rows(const Window *w) {
    int rows = w->height - (has_border(w) ? 2 : 0);
    return rows > 0 ? rows : 0;
}

// Columns of the text area.
int wn_text_cols(const Window *w) {
    int cols = w->width - (has_border(w) ? 2 : 0) - w->margin_left - w->margin_right;
    return cols > 0 ? cols : 0;
}

// 1 when the whole frame lies on the screen.
static int frame_fits(const Window *w) {
    int min = has_border(w) ? 2 : 1;
    return w->row >= 0 && w->col >= 0 && w->height >= min && w->width >= min &&
           w->row + w->height <= screen_rows && w->col + w->width <= screen_cols;
}

// Blank the interior of the frame (inside any border) in the text attribute.
static void blank_interior(const Window *w) {
    int b = has_border(w) ? 1 : 0;
    for (int r = w->row + b; r < w->row + w->height - b; r++)
        for (int c = w->col + b; c < w->col + w->width - b; c++) put_cell(r, c, ' ', w->text_attr);
}

// Draw the border and the title in the border attribute.
static void draw_border(const Window *w) {
    static const uint8_t single_box[6] = {218, 196, 191, 179, 192, 217};
    static const uint8_t double_box[6] = {201, 205, 187, 186, 200, 188};
    int top = w->row, bottom = w->row + w->height - 1;
    int left = w->col, right = w->col + w->width - 1;
    uint8_t box[6];
    switch (w->border) {
    case border_single:
        memcpy(box, single_box, 6);
        break;
    case border_double:
        memcpy(box, double_box, 6);
        break;
    case border_shade:
        memset(box, 0xB2, 6);
        break;
    case border_reverse:
        memset(box, ' ', 6);
        break;
    default:
        return;
    }
    for (int c = left + 1; c < right; c++) {
        put_cell(top, c, box[1], w->border_attr);
        put_cell(bottom, c, box[1], w->border_attr);
    }
    for (int r = top + 1; r < bottom; r++) {
        put_cell(r, left, box[3], w->border_attr);
        put_cell(r, right, box[3], w->border_attr);
    }
    put_cell(top, left, box[0], w->border_attr);
    put_cell(top, right, box[2], w->border_attr);
    put_cell(bottom, left, box[4], w->border_attr);
    put_cell(bottom, right, box[5], w->border_attr);
    if (w->border == border_reverse) {
        // A blank frame in reverse video: the border attribute's colours swapped.
        int a = wn_attr(w->border_attr);
        uint8_t rev = uint8_t(((a & 0x07) << 4) | ((a >> 4) & 0x07));
        for (int r = top; r <= bottom; r++)
            for (int c = left; c <= right; c++)
                if (r == top || r == bottom || c == left || c == right)
                    if (r >= 0 && r < screen_rows && c >= 0 && c < screen_cols)
                        screen[r][c].attr = rev;
    }
    if (w->title)
        for (int k = 0; w->title[k] && left + 1 + k < right; k++)
            put_cell(top, left + 1 + k, (unsigned char)w->title[k], w->border_attr);
}

// ---- Window life -------------------------------------------------------------------

// Start the device and choose the palette column.
void wn_init() {
    bk_init();
    const char *no_colour = getenv("NO_COLOR");
    screen_mono = (no_colour && *no_colour) || !bk_has_colour();
    cursor_saved = 0;
    for (auto &row : screen)
        for (auto &c : row) c = {' ', uint8_t(wn_attr(attr_screen)), attr_screen};
}

// Fill a window record with its frame and the defaults; nothing is shown.
void wn_define(Window *w, int row, int col, int height, int width, int border) {
    w->row = row;
    w->col = col;
    w->height = height;
    w->width = width;
    w->border = border;
    w->cur_row = 0;
    w->cur_col = 0;
    w->text_attr = attr_plain;
    w->border_attr = attr_plain;
    w->title = nullptr;
    w->save_under = 0;
    w->keep_tail = 0;
    w->margin_left = 1;
    w->margin_right = 1;
    w->location = 0;
}

// Zero a window record up to its saved cells. A record that is zero already is
// only read: a page of zeros that is never written takes no memory.
void wn_forget(Window *w) {
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(w);
    size_t head = offsetof(Window, saved), k = 0;
    while (k < head && bytes[k] == 0) k++;
    if (k < head) memset(static_cast<void *>(w), 0, head);
}

// Show a window: save beneath, blank it, draw border and title; 0 if it does not fit.
int wn_open(Window *w) {
    if (!frame_fits(w)) return 0;
    if (w->save_under)
        for (int r = 0; r < w->height; r++)
            memcpy(&w->saved[r * w->width], &screen[w->row + r][w->col], w->width * sizeof(Cell));
    blank_interior(w);
    draw_border(w);
    w->cur_row = 0;
    w->cur_col = 0;
    w->is_open = 1;
    return 1;
}

// Take a window down: restore what was beneath, or blank its frame.
void wn_close(Window *w) {
    if (!w->is_open) return;
    if (w->save_under && frame_fits(w)) {
        for (int r = 0; r < w->height; r++)
            memcpy(&screen[w->row + r][w->col], &w->saved[r * w->width], w->width * sizeof(Cell));
    } else {
        for (int r = w->row; r < w->row + w->height; r++)
            for (int c = w->col; c < w->col + w->width; c++) put_cell(r, c, ' ', attr_screen);
    }
    w->is_open = 0;
}

// Blank the text area and home the cursor.
void wn_clear(Window *w) {
    blank_interior(w);
    w->cur_row = 0;
    w->cur_col = 0;
}

// Blank the whole screen.
void wn_clear_screen() {
    for (int r = 0; r < screen_rows; r++)
        for (int c = 0; c < screen_cols; c++) put_cell(r, c, ' ', attr_screen);
    screen_window.cur_row = 0;
    screen_window.cur_col = 0;
}

// Move a window's frame; nothing is redrawn.
void wn_move(int row, int col, Window *w) {
    w->row = row;
    w->col = col;
}

// ---- Text cursor and writing -----------------------------------------------------------

// Set the text cursor, kept inside the text area.
void wn_locate(int row, int col, Window *w) {
    int rows = wn_text_rows(w), cols = wn_text_cols(w);
    if (row >= rows) row = rows - 1;
    if (row < 0) row = 0;
    if (col > cols) col = cols;
    if (col < 0) col = 0;
    w->cur_row = row;
    w->cur_col = col;
}

// Set the text cursor and put the hardware cursor there.
void wn_goto(int row, int col, Window *w) {
    wn_locate(row, col, w);
    int r = text_top(w) + row, c = text_left(w) + col;
    hw_cursor.row = r;
    hw_cursor.col = c;
    hw_cursor.visible = r >= 0 && r < screen_rows && c >= 0 && c < screen_cols;
}

// Blank the cursor's row from the cursor to the right edge.
static void blank_tail(Window *w) {
    int cols = wn_text_cols(w);
    int r = text_top(w) + w->cur_row;
    for (int c = w->cur_col; c < cols; c++) put_cell(r, text_left(w) + c, ' ', w->text_attr);
}

// Go to the start of the next row, scrolling the text area up below the last.
static void new_row(Window *w) {
    int rows = wn_text_rows(w), cols = wn_text_cols(w);
    w->cur_col = 0;
    if (w->cur_row + 1 < rows) {
        w->cur_row++;
        return;
    }
    int top = text_top(w), left = text_left(w);
    for (int r = 0; r + 1 < rows; r++)
        for (int c = 0; c < cols; c++)
            if (top + r + 1 < screen_rows && left + c < screen_cols && top + r >= 0 &&
                left + c >= 0)
                screen[top + r][left + c] = screen[top + r + 1][left + c];
    for (int c = 0; c < cols; c++) put_cell(top + rows - 1, left + c, ' ', w->text_attr);
    w->cur_row = rows - 1;
}

// Write text at the cursor: words wrap at blanks, "\n" starts a row, and the rest
// of the last row is blanked unless keep_tail is set.
void wn_puts(const char *text, Window *w) {
    int rows = wn_text_rows(w), cols = wn_text_cols(w);
    if (rows <= 0 || cols <= 0 || !text) return;
    for (const char *p = text; *p; p++) {
        if (*p == '\n') {
            if (!w->keep_tail) blank_tail(w);
            new_row(w);
            continue;
        }
        if (*p != ' ' && (p == text || p[-1] == ' ' || p[-1] == '\n') && w->cur_col > 0) {
            // A word that does not fit the rest of the row goes whole to the next one.
            int len = 0;
            while (p[len] && p[len] != ' ' && p[len] != '\n') len++;
            if (w->cur_col + len > cols && len <= cols) {
                if (!w->keep_tail) blank_tail(w);
                new_row(w);
            }
        }
        if (w->cur_col >= cols) {
            if (*p == ' ') continue; // blanks past the edge are dropped, not wrapped
            new_row(w);
        }
        put_cell(text_top(w) + w->cur_row, text_left(w) + w->cur_col, (unsigned char)*p,
                 w->text_attr);
        w->cur_col++;
    }
    if (!w->keep_tail) blank_tail(w);
}

// Write text at a row and column; column -1 centres it, -2 aligns it right.
void wn_puts_at(int row, int col, const char *text, Window *w) {
    int cols = wn_text_cols(w);
    int len = int(strlen(text));
    if (col == -1)
        col = (cols - len) / 2;
    else if (col == -2)
        col = cols - len;
    if (col < 0) col = 0;
    wn_locate(row, col, w);
    wn_puts(text, w);
}

// Write formatted text (at most 132 characters) as wn_puts does.
void wn_printf(Window *w, const char *format, ...) {
    char text[133];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    wn_puts(text, w);
}

// Write one character at the cursor and advance it.
void wn_putch(int ch, Window *w) {
    int rows = wn_text_rows(w), cols = wn_text_cols(w);
    if (w->cur_row < rows && w->cur_col < cols) {
        put_cell(text_top(w) + w->cur_row, text_left(w) + w->cur_col, ch, w->text_attr);
        w->cur_col++;
    }
}

// Write count copies of a character rightwards.
void wn_repeat(int ch, int count, Window *w) {
    for (int k = 0; k < count; k++) wn_putch(ch, w);
}

// Write count copies of a character downwards from the cursor.
void wn_repeat_down(int ch, int count, Window *w) {
    int rows = wn_text_rows(w), cols = wn_text_cols(w);
    for (int k = 0; k < count && w->cur_row < rows; k++) {
        if (w->cur_col < cols)
            put_cell(text_top(w) + w->cur_row, text_left(w) + w->cur_col, ch, w->text_attr);
        if (w->cur_row + 1 >= rows) break;
        w->cur_row++;
    }
}

// Recolour the cell at the cursor and advance the cursor.
void wn_paint_cell(int attr, Window *w) {
    int rows = wn_text_rows(w), cols = wn_text_cols(w);
    if (w->cur_row < rows && w->cur_col < cols) {
        paint_cell(text_top(w) + w->cur_row, text_left(w) + w->cur_col, attr);
        w->cur_col++;
    }
}

// Recolour an area: the cursor's row of the text area, or the whole frame.
int wn_paint_area(int attr, int area, Window *w) {
    if (area == area_row) {
        int cols = wn_text_cols(w);
        if (w->cur_row < 0 || w->cur_row >= wn_text_rows(w)) return 1; // no text row to paint
        for (int c = 0; c < cols; c++) paint_cell(text_top(w) + w->cur_row, text_left(w) + c, attr);
        return 1;
    }
    if (area == area_window) {
        for (int r = w->row; r < w->row + w->height; r++)
            for (int c = w->col; c < w->col + w->width; c++) paint_cell(r, c, attr);
        return 1;
    }
    return -1;
}

// ---- Hardware cursor -----------------------------------------------------------------

// Remember where the hardware cursor is and move it off the screen. Only the
// first hide after a restore remembers, so the views that show and hide the
// cursor on the way do not lose the place the program found it in.
void wn_cursor_hide() {
    if (!cursor_saved) {
        saved_cursor = hw_cursor;
        cursor_saved = 1;
    }
    hw_cursor.row = screen_rows;
    hw_cursor.col = 0;
    hw_cursor.visible = 0;
}

// Put the hardware cursor back where wn_cursor_hide found it.
void wn_cursor_restore() {
    hw_cursor = saved_cursor;
    cursor_saved = 0;
}

// Put the hardware cursor at the window's text cursor.
void wn_cursor_place(Window *w) {
    int cols = wn_text_cols(w);
    int col = w->cur_col < cols ? w->cur_col : cols - 1;
    hw_cursor.row = text_top(w) + w->cur_row;
    hw_cursor.col = text_left(w) + (col > 0 ? col : 0);
    hw_cursor.visible = 1;
}

// Read the hardware cursor's screen position (there is one display page).
void wn_cursor_read(int *row, int *col, int page) {
    (void)page;
    *row = hw_cursor.row;
    *col = hw_cursor.col;
}

// ---- Memory and the end --------------------------------------------------------------

// Release a block the kit allocated.
void wn_free(void *block) {
    free(block);
}

// Write both texts on the bottom line and end the program with status 1.
void wn_fatal(const char *text1, const char *text2) {
    char message[161];
    snprintf(message, sizeof message, "%s%s", text1, text2);
    for (int c = 0; c < screen_cols; c++) put_cell(screen_rows - 1, c, ' ', attr_screen);
    for (int c = 0; message[c] && c < screen_cols; c++)
        put_cell(screen_rows - 1, c, (unsigned char)message[c], attr_screen);
    bk_exit(1, message);
}

void (*kit_at_end)() = nullptr;

// The program's last work, once, however it ends.
void kit_run_at_end() {
    void (*at_end)() = kit_at_end;
    kit_at_end = nullptr;
    if (at_end) at_end();
}

// Bring the device back and end the program.
void kit_exit(int status) {
    bk_exit(status, nullptr);
}

// Wait for a key.
KeyCode key_get() {
    return bk_key_get();
}

// The waiting key, left waiting; 0 when none.
KeyCode key_peek() {
    return bk_key_peek();
}

// Whether a key waits, the screen shown when none does.
int key_waiting() {
    return bk_key_waiting();
}

// Wait for a key or for the descriptor.
int key_wait_or(int fd) {
    return bk_key_wait_or(fd);
}

// A backend without descriptors to watch: as if a key waited.
__attribute__((weak)) int bk_key_wait_or(int) {
    return 1;
}

// Whether the keys come from a script.
int key_from_script() {
    return bk_from_script();
}

// A backend of a person's keys.
__attribute__((weak)) int bk_from_script() {
    return 0;
}

// Sound the bell.
void beep() {
    bk_beep();
}

// Bring the device up to date now.
void wn_flush() {
    bk_flush();
}

// A backend with nothing more to do for a flush than for a key wait presents.
__attribute__((weak)) void bk_flush() {
    bk_present();
}
