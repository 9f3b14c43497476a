// The window kit: an 80 x 25 screen of code page 437 cells with DOS attribute
// bytes, bordered windows written straight through like video memory (no window
// clips another), scrollable text buffers and the text view, the hardware cursor,
// the keyboard, the bell and the printer device. Everything a user sees or types
// passes through here; only the backends (terminal, headless) touch the outside.
//
// Rows and columns given to a window routine count in the window's text area;
// the frame fields (row, col, height, width) count on the screen, border included.
#pragma once

#include <cstdint>
#include <cstdio>

// ---- Screen model ---------------------------------------------------------------

constexpr int screen_rows = 25;
constexpr int screen_cols = 80;

// One character cell of the screen: the glyph byte, the DOS attribute byte that the
// palette gives, and the logical attribute it came from (kept for tests and tools).
struct Cell {
    uint8_t ch;      // code page 437 byte
    uint8_t attr;    // DOS attribute: fg bits 0-3, bg bits 4-6, blink bit 7
    uint8_t logical; // logical attribute 0 to 34 that produced attr
};

// The hardware cursor of the screen.
struct HwCursor {
    int row, col; // screen position
    int visible;  // 0 while hidden
};

extern Cell screen[screen_rows][screen_cols];
extern HwCursor hw_cursor;
extern int screen_mono;    // 1 when wn_init chose the monochrome palette column
extern int show_markers;   // the text view shows ###-top-### and ###-bottom-###

// Physical attribute byte of a logical attribute in the chosen palette column.
int wn_attr(int logical);

// ---- Windows ----------------------------------------------------------------------

enum BorderStyle { border_none, border_reverse, border_shade, border_double, border_single };

struct TextBuffer;

struct Window {
    int row, col, height, width;      // frame on the screen, border included
    int cur_row, cur_col;             // text cursor in the text area
    int text_attr;                    // logical attribute of text and blank interior
    int border_attr;                  // logical attribute of border and title
    int border;                       // BorderStyle
    const char *title;                // drawn in the top border from column 1; may be null
    int save_under;                   // 1: open saves the screen beneath, close restores it
    int keep_tail;                    // 1: a write leaves the rest of its row alone
    int margin_left, margin_right;    // blank columns inside the border
    int location;                     // always 0
    int is_open;                      // 1 while shown
    TextBuffer *text_buffer;          // text the view shows in this window
    Cell saved[screen_rows * screen_cols]; // the screen beneath the frame, row by row
};

// The whole screen as a borderless window without margins, for wn_goto.
extern Window screen_window;

void wn_init();
void wn_define(Window *w, int row, int col, int height, int width, int border);
int wn_open(Window *w);
void wn_close(Window *w);
void wn_clear(Window *w);
void wn_clear_screen();
void wn_locate(int row, int col, Window *w);
void wn_goto(int row, int col, Window *w);
void wn_puts_at(int row, int col, const char *text, Window *w);
void wn_puts(const char *text, Window *w);
void wn_printf(Window *w, const char *format, ...) __attribute__((format(printf, 2, 3)));
void wn_putch(int ch, Window *w);
void wn_repeat(int ch, int count, Window *w);
void wn_repeat_down(int ch, int count, Window *w);
void wn_paint_cell(int attr, Window *w);
int wn_paint_area(int attr, int area, Window *w);
void wn_move(int row, int col, Window *w);
void wn_cursor_hide();
void wn_cursor_restore();
void wn_cursor_place(Window *w);
void wn_cursor_read(int *row, int *col, int page);
void wn_free(void *block);
[[noreturn]] void wn_fatal(const char *text1, const char *text2);

// Text-area size of a window.
int wn_text_rows(const Window *w);
int wn_text_cols(const Window *w);

// ---- Keyboard and bell ------------------------------------------------------------

// A KeyCode: the ASCII code of a character key, or minus the PC scan code of an
// extended key; -1 for a key whose character and scan codes are both zero.
using KeyCode = int;

constexpr KeyCode kc_enter = 13;
constexpr KeyCode kc_esc = 27;
constexpr KeyCode kc_f1 = -59, kc_f2 = -60, kc_f3 = -61, kc_f4 = -62, kc_f5 = -63;
constexpr KeyCode kc_f6 = -64, kc_f7 = -65, kc_f8 = -66, kc_f9 = -67, kc_f10 = -68;
constexpr KeyCode kc_home = -71, kc_up = -72, kc_pgup = -73, kc_left = -75, kc_right = -77;
constexpr KeyCode kc_end = -79, kc_down = -80, kc_pgdn = -81, kc_ins = -82, kc_del = -83;
constexpr KeyCode kc_shift_f1 = -84, kc_shift_f2 = -85; // Shift-F1..F10: -84..-93
constexpr KeyCode kc_ctrl_f1 = -94, kc_ctrl_f2 = -95, kc_ctrl_f4 = -97; // Ctrl-F1..F10: -94..-103
constexpr KeyCode kc_alt_f1 = -104, kc_alt_f2 = -105, kc_alt_f3 = -106, kc_alt_f4 = -107;
constexpr KeyCode kc_alt_f5 = -108;                     // Alt-F1..F10: -104..-113
constexpr KeyCode kc_ctrl_left = -115, kc_ctrl_right = -116, kc_ctrl_end = -117;
constexpr KeyCode kc_ctrl_pgdn = -118, kc_ctrl_home = -119, kc_ctrl_pgup = -132;
constexpr KeyCode kc_f11 = -133, kc_f12 = -134;

KeyCode key_get();
KeyCode key_peek();
void beep();

// Bring the device up to date now, for a screen that must be seen before the
// next wait for a key (a busy banner over work that takes a while).
void wn_flush();

// ---- Text buffers and the text view --------------------------------------------------

struct TextBuffer {
    char name[64];   // label, or the file tb_load reads
    int capacity;    // lines it may hold
    int width;       // longest line it stores
    char **lines;    // capacity slots; null where no line is stored
    int count;       // lines in use: highest stored index + 1
    int longest;     // longest line stored
    int top;         // first line shown (-1: the top marker row)
    int shift;       // first column shown
};

int tb_init(TextBuffer *b, const char *name, int capacity, int width);
int tb_load(TextBuffer *b);
int tb_load_file(TextBuffer *b, const char *path);
int tb_set_line(const char *text, int index, TextBuffer *b);
void tb_clear(TextBuffer *b);
void tb_show(Window *w);
int tb_move(int scan, int k, Window *w);
int tb_view(KeyCode exit_key, Window *w);

// ---- Program end and the printer ------------------------------------------------------

// The program's name, for the messages the terminal backend writes itself.
extern const char *kit_program;

// Bring the terminal back and end the program with this status.
[[noreturn]] void kit_exit(int status);

// Open the printer device for writing: the file named by VKTUTOR_PRINTER, else a
// file named PRN in the current directory, created only when the first byte is
// written; when it cannot be opened the bytes are dropped.
FILE *prn_device_open();
