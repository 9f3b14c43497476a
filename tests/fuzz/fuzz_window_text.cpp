// Fuzz target: text written into a window of any frame, border, margins, colours
// and keep_tail setting, by a sequence of the kit's writing routines with any text
// and cursor positions. Nothing may be written outside the screen array (the
// sanitizers watch that); a text write changes no cell outside the text area;
// opening and closing change no cell outside the frame; the text cursor stays in
// its text area; closing a window that saved the screen beneath restores it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"

static Window window;
static Cell before[screen_rows][screen_cols];

struct Rect {
    int top, left, bottom, right; // inclusive screen rows and columns
};

// Stop the run with a message; libFuzzer keeps the input that got here.
[[noreturn]] static void fail(const char *what, int row, int col) {
    fprintf(stderr, "fuzz_window_text: %s at row %d col %d\n", what, row, col);
    abort();
}

// With VK_FUZZ_TRACE set, say what each step does (for replaying a saved input).
__attribute__((format(printf, 1, 2))) static void trace(const char *format, ...) {
    static int on = getenv("VK_FUZZ_TRACE") != nullptr;
    if (!on) return;
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
}

// A text with its control and high bytes written as \xNN.
static std::string shown(const std::string &t) {
    std::string out;
    for (unsigned char ch : t) {
        char hex[8];
        if (ch >= 32 && ch < 127 && ch != '\\')
            out += char(ch);
        else
            snprintf(hex, sizeof hex, "\\x%02X", ch), out += hex;
    }
    return out;
}

// 1 when two cells show the same glyph in the same colours.
static int same_cell(const Cell &a, const Cell &b) {
    return a.ch == b.ch && a.attr == b.attr && a.logical == b.logical;
}

// 1 when a screen position lies in the rectangle.
static int inside(const Rect &r, int row, int col) {
    return row >= r.top && row <= r.bottom && col >= r.left && col <= r.right;
}

// Fail when a cell outside the rectangle differs from the copy taken before.
static void check_outside(const Rect &r, const char *what) {
    for (int row = 0; row < screen_rows; row++)
        for (int col = 0; col < screen_cols; col++)
            if (!inside(r, row, col) && !same_cell(screen[row][col], before[row][col]))
                fail(what, row, col);
}

// Remember the screen as it is now.
static void take_copy() {
    memcpy(before, screen, sizeof before);
}

// The window's frame on the screen.
static Rect frame_of(const Window &w) {
    return {w.row, w.col, w.row + w.height - 1, w.col + w.width - 1};
}

// The window's text area on the screen (empty when it has no rows or columns).
static Rect text_area_of(const Window &w) {
    int b = w.border != border_none ? 1 : 0;
    int top = w.row + b, left = w.col + b + w.margin_left;
    return {top, left, top + wn_text_rows(&w) - 1, left + wn_text_cols(&w) - 1};
}

// Fill the screen with a pattern no write makes, so every change shows.
static void fill_screen(FuzzedDataProvider &in) {
    uint8_t seed = in.ConsumeIntegral<uint8_t>();
    for (int row = 0; row < screen_rows; row++)
        for (int col = 0; col < screen_cols; col++)
            screen[row][col] = {uint8_t(seed + row * 7 + col), 0xEE, 99};
}

// Open a window made from the input and write into it step by step.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static int started = 0;
    if (!started) {
        hl_reset({});
        wn_init();
        started = 1;
    }
    FuzzedDataProvider in(data, size);
    fill_screen(in);
    Window &w = window;
    w.is_open = 0;
    int row = in.ConsumeIntegralInRange(-3, 27), col = in.ConsumeIntegralInRange(-3, 82);
    int height = in.ConsumeIntegralInRange(0, 27), width = in.ConsumeIntegralInRange(0, 82);
    int border = in.ConsumeIntegralInRange(0, 4);
    wn_define(&w, row, col, height, width, border);
    w.margin_left = in.ConsumeIntegralInRange(0, 12);
    w.margin_right = in.ConsumeIntegralInRange(0, 12);
    w.text_attr = in.ConsumeIntegralInRange(0, attr_count - 1);
    w.border_attr = in.ConsumeIntegralInRange(0, attr_count - 1);
    w.keep_tail = in.ConsumeBool();
    w.save_under = in.ConsumeBool();
    std::string title = in.ConsumeRandomLengthString(90);
    if (in.ConsumeBool()) w.title = title.c_str();
    // In the wild mode the cursor is also set to any value at all, as a careless
    // caller might; then only the screen array's bounds are watched.
    bool wild = in.ConsumeIntegralInRange(0, 7) == 0;

    trace("frame %d %d %d %d border %d margins %d %d keep_tail %d save_under %d wild %d\n", row,
          col, height, width, border, w.margin_left, w.margin_right, w.keep_tail, w.save_under,
          int(wild));
    int min = border != border_none ? 2 : 1;
    int fits = row >= 0 && col >= 0 && height >= min && width >= min &&
               row + height <= screen_rows && col + width <= screen_cols;
    Rect frame = frame_of(w);
    take_copy();
    Cell beneath[screen_rows][screen_cols];
    memcpy(beneath, screen, sizeof beneath);
    int opened = wn_open(&w);
    if (opened != fits)
        fail(fits ? "a fitting frame did not open" : "an unfitting frame opened", row, col);
    if (opened)
        check_outside(frame, "open changed a cell outside the frame");
    else
        check_outside({0, 0, -1, -1}, "a failed open changed the screen");

    Rect text = text_area_of(w);
    int rows = wn_text_rows(&w), cols = wn_text_cols(&w);
    bool raw = false; // the cursor was set to an arbitrary value
    for (int step = 0; step < 48 && in.remaining_bytes() > 0; step++) {
        int op = in.ConsumeIntegralInRange(0, 13);
        bool text_only = true; // the routine may change the text area only
        take_copy();
        switch (op) {
        case 0: {
            std::string t = in.ConsumeRandomLengthString(300);
            trace("at %d,%d wn_puts \"%s\"\n", w.cur_row, w.cur_col, shown(t).c_str());
            wn_puts(t.c_str(), &w);
            break;
        }
        case 1: {
            std::string t = in.ConsumeRandomLengthString(300);
            trace("at %d,%d wn_printf \"%s\"\n", w.cur_row, w.cur_col, shown(t).c_str());
            wn_printf(&w, "%s", t.c_str());
            break;
        }
        case 2: {
            int r = in.ConsumeIntegralInRange(-3, 30), c = in.ConsumeIntegralInRange(-3, 90);
            std::string t = in.ConsumeRandomLengthString(120);
            trace("wn_puts_at %d %d \"%s\"\n", r, c, shown(t).c_str());
            wn_puts_at(r, c, t.c_str(), &w);
            break;
        }
        case 3: {
            int r = in.ConsumeIntegralInRange(-5, 30), c = in.ConsumeIntegralInRange(-5, 90);
            trace("wn_locate %d %d\n", r, c);
            wn_locate(r, c, &w);
            break;
        }
        case 4: {
            int ch = in.ConsumeIntegral<uint8_t>();
            trace("at %d,%d wn_putch %d\n", w.cur_row, w.cur_col, ch);
            wn_putch(ch, &w);
            break;
        }
        case 5: {
            int ch = in.ConsumeIntegral<uint8_t>();
            int count = in.ConsumeIntegralInRange(-2, 100);
            trace("at %d,%d wn_repeat %d %d\n", w.cur_row, w.cur_col, ch, count);
            wn_repeat(ch, count, &w);
            break;
        }
        case 6: {
            int ch = in.ConsumeIntegral<uint8_t>();
            int count = in.ConsumeIntegralInRange(-2, 30);
            trace("at %d,%d wn_repeat_down %d %d\n", w.cur_row, w.cur_col, ch, count);
            wn_repeat_down(ch, count, &w);
            break;
        }
        case 7:
            trace("at %d,%d wn_paint_cell\n", w.cur_row, w.cur_col);
            wn_paint_cell(in.ConsumeIntegralInRange(0, attr_count - 1), &w);
            break;
        case 8: {
            int attr = in.ConsumeIntegralInRange(0, attr_count - 1),
                area = in.ConsumeIntegralInRange(0, 5);
            trace("at %d,%d wn_paint_area %d\n", w.cur_row, w.cur_col, area);
            int result = wn_paint_area(attr, area, &w);
            if (result != (area == area_row || area == area_window ? 1 : -1))
                fail("paint area result", area, result);
            text_only = area != area_window;
            break;
        }
        case 9:
            trace("wn_clear\n");
            wn_clear(&w);
            text_only = false;
            break;
        case 10:
            w.keep_tail = !w.keep_tail;
            trace("keep_tail %d\n", w.keep_tail);
            break;
        case 11: {
            // A cursor the program sets by hand, inside the text area.
            if (rows > 0 && cols > 0) {
                w.cur_row = in.ConsumeIntegralInRange(0, rows - 1);
                w.cur_col = in.ConsumeIntegralInRange(0, cols);
                trace("cursor %d %d\n", w.cur_row, w.cur_col);
            }
            break;
        }
        case 12:
            if (wild) {
                w.cur_row = in.ConsumeIntegralInRange(-1000, 1000);
                w.cur_col = in.ConsumeIntegralInRange(-1000, 1000);
                raw = true;
                trace("wild cursor %d %d\n", w.cur_row, w.cur_col);
            }
            break;
        case 13: {
            int r = in.ConsumeIntegralInRange(-5, 30), c = in.ConsumeIntegralInRange(-5, 90);
            trace("wn_goto %d %d\n", r, c);
            wn_goto(r, c, &w);
            if (hw_cursor.visible && (hw_cursor.row < 0 || hw_cursor.row >= screen_rows ||
                                      hw_cursor.col < 0 || hw_cursor.col >= screen_cols))
                fail("a visible hardware cursor off the screen", hw_cursor.row, hw_cursor.col);
            break;
        }
        }
        if (raw) continue;
        if (text_only)
            check_outside(text, "a text write changed a cell outside the text area");
        else if (opened)
            check_outside(frame, "a window routine changed a cell outside the frame");
        if (rows > 0 && cols > 0 &&
            (w.cur_row < 0 || w.cur_row >= rows || w.cur_col < 0 || w.cur_col > cols))
            fail("text cursor left the text area", w.cur_row, w.cur_col);
    }

    if (opened) {
        take_copy();
        wn_close(&w);
        if (w.is_open) fail("a closed window is still open", 0, 0);
        if (!raw) check_outside(frame, "close changed a cell outside the frame");
        if (w.save_under) {
            for (int r = frame.top; r <= frame.bottom; r++)
                for (int c = frame.left; c <= frame.right; c++)
                    if (!same_cell(screen[r][c], beneath[r][c]))
                        fail("close did not restore the screen beneath", r, c);
        } else {
            for (int r = frame.top; r <= frame.bottom; r++)
                for (int c = frame.left; c <= frame.right; c++)
                    if (screen[r][c].ch != ' ' || screen[r][c].logical != attr_screen)
                        fail("close did not blank the frame", r, c);
        }
    }
    return 0;
}
