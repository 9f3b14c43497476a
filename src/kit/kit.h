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
extern int screen_mono;  // 1 when wn_init chose the monochrome palette column
extern int show_markers; // the text view shows ###-top-### and ###-bottom-###

// The logical attributes the program names, by what each one colours. Every
// text_attr, border_attr and painted attribute is one of them; wn_init maps them
// to the screen attributes of the chosen palette column.
enum LogicalAttr {
    attr_screen = 0,           // the bare screen: blank cells, a closed window's area
    attr_tutorial_text = 0,    // lesson text in the tutorial window
    attr_plain = 1,            // keypad picture, key strips, report view; wn_define's default
    attr_sponsor_text = 2,     // the body of the sponsor screen
    attr_busy_banner = 4,      // busy banners in the display line
    attr_display_line = 6,     // the display line; the row being typed in a pictured editor
    attr_editor = 17,          // cash-flow and payment-factor editors
    attr_help_text = 20,       // help window text
    attr_memo_text = 23,       // memo window text
    attr_tutorial_border = 24, // tutorial window border and title
    attr_help_border = 27,     // help window border and title
    key_hilite = 28,           // every key name painted; the stack display
    attr_fin_status = 29,      // financial and status displays; the title screen's text
    attr_memo_border = 30,     // memo window border and title
    attr_error_border = 31,    // error box; opening screens' borders, the menu bar
    attr_error_text = 32,      // error box text; the title screen's notice
    attr_key_lit = 33,         // the keys a lesson page points at
    attr_menu = 34,            // the tutorial menu
};

// Logical attributes run from 0 to attr_count - 1.
constexpr int attr_count = 35;

// Physical attribute byte of a logical attribute in the chosen palette column.
int wn_attr(int logical);

// ---- Windows ----------------------------------------------------------------------

enum BorderStyle { border_none, border_reverse, border_shade, border_double, border_single };

struct TextBuffer;

struct Window {
    int row, col, height, width;           // frame on the screen, border included
    int cur_row, cur_col;                  // text cursor in the text area
    int text_attr;                         // logical attribute of text and blank interior
    int border_attr;                       // logical attribute of border and title
    int border;                            // BorderStyle
    const char *title;                     // drawn in the top border from column 1; may be null
    int save_under;                        // 1: open saves the screen beneath, close restores it
    int keep_tail;                         // 1: a write leaves the rest of its row alone
    int margin_left, margin_right;         // blank columns inside the border
    int location;                          // always 0
    int is_open;                           // 1 while shown
    TextBuffer *text_buffer;               // text the view shows in this window
    Cell saved[screen_rows * screen_cols]; // the screen beneath the frame, row by row
};

// The whole screen as a borderless window without margins, for wn_goto.
extern Window screen_window;

void wn_init();
void wn_define(Window *w, int row, int col, int height, int width, int border);
// Put every field of a window record back to zero, closed, leaving the cells
// saved beneath it alone: they mean nothing while it is closed, and a record
// whose cells are never written costs the program no memory.
void wn_forget(Window *w);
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
// Areas wn_paint_area recolours: the text row of the cursor, or the whole frame.
enum PaintArea { area_row = 2, area_window = 4 };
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

// Keys without a code of their own: both codes zero, or nothing the PC can type.
constexpr KeyCode kc_none = -1;
constexpr KeyCode kc_ctrl_2 = -3; // Ctrl-2 and Ctrl-@: the NUL character

// Character keys with Ctrl and Alt forms of their own.
constexpr KeyCode kc_bs = 8, kc_tab = 9, kc_ctrl_enter = 10, kc_enter = 13, kc_esc = 27;
constexpr KeyCode kc_ctrl_bs = 127;
constexpr KeyCode kc_alt_bs = -14, kc_shift_tab = -15, kc_alt_enter = -28;
constexpr KeyCode kc_ctrl_tab = -148, kc_alt_tab = -165;

// Function keys, alone and with Shift, Ctrl or Alt.
constexpr KeyCode kc_f1 = -59, kc_f2 = -60, kc_f3 = -61, kc_f4 = -62, kc_f5 = -63;
constexpr KeyCode kc_f6 = -64, kc_f7 = -65, kc_f8 = -66, kc_f9 = -67, kc_f10 = -68;
constexpr KeyCode kc_f11 = -133, kc_f12 = -134;
constexpr KeyCode kc_shift_f1 = -84, kc_shift_f2 = -85, kc_shift_f3 = -86, kc_shift_f4 = -87;
constexpr KeyCode kc_shift_f5 = -88, kc_shift_f6 = -89, kc_shift_f7 = -90, kc_shift_f8 = -91;
constexpr KeyCode kc_shift_f9 = -92, kc_shift_f10 = -93, kc_shift_f11 = -135, kc_shift_f12 = -136;
constexpr KeyCode kc_ctrl_f1 = -94, kc_ctrl_f2 = -95, kc_ctrl_f3 = -96, kc_ctrl_f4 = -97;
constexpr KeyCode kc_ctrl_f5 = -98, kc_ctrl_f6 = -99, kc_ctrl_f7 = -100, kc_ctrl_f8 = -101;
constexpr KeyCode kc_ctrl_f9 = -102, kc_ctrl_f10 = -103, kc_ctrl_f11 = -137, kc_ctrl_f12 = -138;
constexpr KeyCode kc_alt_f1 = -104, kc_alt_f2 = -105, kc_alt_f3 = -106, kc_alt_f4 = -107;
constexpr KeyCode kc_alt_f5 = -108, kc_alt_f6 = -109, kc_alt_f7 = -110, kc_alt_f8 = -111;
constexpr KeyCode kc_alt_f9 = -112, kc_alt_f10 = -113, kc_alt_f11 = -139, kc_alt_f12 = -140;

// Cursor and editing keys, alone and with Ctrl or Alt (Shift gives the plain code);
// centre is the keypad's 5 with NumLock off.
constexpr KeyCode kc_home = -71, kc_up = -72, kc_pgup = -73, kc_left = -75, kc_center = -76;
constexpr KeyCode kc_right = -77, kc_end = -79, kc_down = -80, kc_pgdn = -81, kc_ins = -82;
constexpr KeyCode kc_del = -83;
constexpr KeyCode kc_ctrl_home = -119, kc_ctrl_up = -141, kc_ctrl_pgup = -132;
constexpr KeyCode kc_ctrl_left = -115, kc_ctrl_center = -143, kc_ctrl_right = -116;
constexpr KeyCode kc_ctrl_end = -117, kc_ctrl_down = -145, kc_ctrl_pgdn = -118;
constexpr KeyCode kc_ctrl_ins = -146, kc_ctrl_del = -147;
constexpr KeyCode kc_alt_home = -151, kc_alt_up = -152, kc_alt_pgup = -153, kc_alt_left = -155;
constexpr KeyCode kc_alt_right = -157, kc_alt_end = -159, kc_alt_down = -160;
constexpr KeyCode kc_alt_pgdn = -161, kc_alt_ins = -162, kc_alt_del = -163;

// Alt with a character key: the letters run along the keyboard's rows from Alt-Q,
// the digits from Alt-1 to Alt-0; the punctuation keys each have their own.
constexpr KeyCode kc_alt_q = -16, kc_alt_1 = -120, kc_alt_0 = -129;
constexpr KeyCode kc_alt_minus = -130, kc_alt_equals = -131, kc_alt_lbracket = -26;
constexpr KeyCode kc_alt_rbracket = -27, kc_alt_semicolon = -39, kc_alt_quote = -40;
constexpr KeyCode kc_alt_backquote = -41, kc_alt_backslash = -43, kc_alt_comma = -51;
constexpr KeyCode kc_alt_period = -52, kc_alt_slash = -53;

KeyCode key_get();
KeyCode key_peek();
// 1 when a key has been typed and waits; never waits, nor ends the program on
// the end of input. With none waiting, the screen is brought up to date first.
int key_waiting();
// Wait until a key waits (1) or the descriptor fd can be read (0), the screen
// shown first; nothing is taken, and an ending signal ends the program as in a
// key wait. A backend that cannot watch a descriptor answers 1 at once.
int key_wait_or(int fd);
// 1 when the keys come from a script (the headless backend), all typed at once:
// work kept back for keys in quick succession is better done at once.
int key_from_script();
void beep();

// Bring the device up to date now, for a screen that must be seen before the
// next wait for a key (a busy banner over work that takes a while).
void wn_flush();

// ---- Text buffers and the text view --------------------------------------------------

struct TextBuffer {
    char name[64]; // label, or the file tb_load reads
    int capacity;  // lines it may hold
    int width;     // longest line it stores
    char **lines;  // capacity slots; null where no line is stored
    int count;     // lines in use: highest stored index + 1
    int longest;   // longest line stored
    int top;       // first line shown (-1: the top marker row)
    int shift;     // first column shown
};

// The most bytes tb_load reads before the text's end: a hundred times what 125
// lines of 80 columns take. A longer file, like anything but a regular file,
// fails to load.
constexpr long tb_load_limit = 1L << 20;

int tb_init(TextBuffer *b, const char *name, int capacity, int width);
int tb_load(TextBuffer *b);
int tb_load_file(TextBuffer *b, const char *path);
int tb_set_line(const char *text, int index, TextBuffer *b);
void tb_clear(TextBuffer *b);
void tb_show(Window *w);
int tb_move(int scan, int k, Window *w);
int tb_view(KeyCode exit_key, Window *w);
// View until exit_key (the window closed) or pass_key (the window left open, to
// be viewed again); the key that ended it, or 0 when the window has no buffer.
KeyCode tb_view_keys(KeyCode exit_key, KeyCode pass_key, Window *w);

// ---- Program end and the printer ------------------------------------------------------

// The program's name, for the messages the terminal backend writes itself.
extern const char *kit_program;

// Bring the terminal back and end the program with this status.
[[noreturn]] void kit_exit(int status);

// Called once when the program ends through the kit (kit_exit, a fatal message,
// an ending signal, a hang-up or the end of input), after the terminal is given
// back and before the process ends: what must reach the disk is finished there.
// It must not draw nor wait for a key.
extern void (*kit_at_end)();

// Open the printer device for writing: the file named by VKTUTOR_PRINTER, else a
// file named PRN in the current directory, created only when the first byte is
// written and appended to; a named pipe or a character device is written without
// waiting. When the bytes cannot go they are dropped.
FILE *prn_device_open();
// The first fault of the printer in this run, once: 1 with its words and the
// printer's path, 0 when there was none or it was handed out already.
int prn_device_fault(const char **why, const char **path);
