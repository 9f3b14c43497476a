// Fuzz target: the text view on buffers of any shape (lines of any length, holes,
// more or fewer lines than the window) in windows of any geometry, with the top and
// bottom markers on or off, moved by any sequence of keys, directly through
// tb_move or through tb_view on a key script. After every move the first line
// shown stays within top_min..max(top_max, 0), the shift within the longest line,
// and the cursor inside the text area; every page tb_show draws is exactly the
// buffer's lines from top and shift, and no cell outside the frame changes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"

static Window window;
static TextBuffer buffer;
static Cell before[screen_rows][screen_cols];

// The scan codes the view knows, and a few it does not.
static const int view_scans[] = {-kc_up,        -kc_down,       -kc_pgup,      -kc_pgdn,
                                 -kc_home,      -kc_end,        -kc_left,      -kc_right,
                                 -kc_ctrl_left, -kc_ctrl_right, -kc_ctrl_pgup, -kc_ctrl_pgdn,
                                 -kc_f1,        -kc_ins,        -kc_none};

// Stop the run with a message; libFuzzer keeps the input that got here.
[[noreturn]] static void fail(const char *what, int a, int b) {
    fprintf(stderr, "fuzz_tb_move: %s (%d, %d)\n", what, a, b);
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

// The larger of two.
static int max_of(int a, int b) {
    return a > b ? a : b;
}

// Text of line `index` of a buffer, as the target fills it.
static std::string line_text(int index, int length) {
    std::string s;
    for (int k = 0; k < length; k++) s += char('A' + (index * 3 + k) % 26);
    return s;
}

// Store lines in the buffer: `lines` indexes, some left empty when holes is set.
static void fill_buffer(FuzzedDataProvider &in, int lines, bool holes) {
    for (int k = 0; k < lines && in.remaining_bytes() > 0; k++) {
        if (holes && in.ConsumeBool()) continue;
        int length = in.ConsumeIntegralInRange(0, 260);
        tb_set_line(line_text(k, length).c_str(), k, &buffer);
    }
}

// Screen row and column of the text area's first cell.
static int text_top(const Window &w) {
    return w.row + (w.border != border_none ? 1 : 0);
}
static int text_left(const Window &w) {
    return w.col + (w.border != border_none ? 1 : 0) + w.margin_left;
}

// Fail unless the view's position lies within its bounds.
static void check_bounds(const Window &w, bool fresh_shift) {
    const TextBuffer &b = buffer;
    int rows = wn_text_rows(&w), cols = wn_text_cols(&w);
    int top_min = show_markers ? -1 : 0;
    int top_max = show_markers ? max_of(b.count - rows + 1, -1) : max_of(b.count - rows, 0);
    if (b.top < top_min || b.top > max_of(top_max, 0)) fail("top out of bounds", b.top, top_max);
    if (b.shift < 0) fail("negative shift", b.shift, 0);
    if (fresh_shift && b.shift > max_of(b.longest - cols, 0))
        fail("shift past the longest line", b.shift, b.longest);
    if (rows > 0 && (w.cur_row < 0 || w.cur_row >= rows)) fail("cursor row", w.cur_row, rows);
    if (cols > 0 && (w.cur_col < 0 || w.cur_col >= cols)) fail("cursor column", w.cur_col, cols);
}

// The row tb_show must draw, cut to cols and blanked to the edge.
static std::string page_row(const char *text, int cols) {
    std::string s(text);
    if (int(s.size()) > cols) s.resize(size_t(cols));
    s.resize(size_t(cols), ' ');
    return s;
}

// The page tb_show must draw for the buffer's position.
static std::vector<std::string> expected_page(int rows, int cols) {
    const TextBuffer &b = buffer;
    std::vector<std::string> page;
    if (b.top == -1 && int(page.size()) < rows) page.push_back(page_row("###-top-###", cols));
    int line = max_of(b.top, 0);
    for (; int(page.size()) < rows && line < b.count; line++) {
        const char *text = b.lines[line] ? b.lines[line] : "";
        int len = int(strlen(text));
        page.push_back(page_row(b.shift < len ? text + b.shift : "", cols));
    }
    if (int(page.size()) < rows && line >= b.count && show_markers)
        page.push_back(page_row("###-bottom-###", cols));
    while (int(page.size()) < rows) page.push_back(page_row("", cols));
    return page;
}

// 1 when two cells show the same glyph in the same colours.
static int same_cell(const Cell &a, const Cell &b) {
    return a.ch == b.ch && a.attr == b.attr && a.logical == b.logical;
}

// Fail when a cell outside rows top..bottom, columns left..right changed.
static void check_outside(int top, int left, int bottom, int right, const char *what) {
    for (int r = 0; r < screen_rows; r++)
        for (int c = 0; c < screen_cols; c++)
            if ((r < top || r > bottom || c < left || c > right) &&
                !same_cell(screen[r][c], before[r][c]))
                fail(what, r, c);
}

// Draw the page and check it cell by cell, with the frame and the cursor.
static void show_and_check(Window &w) {
    int was_open = w.is_open;
    memcpy(before, screen, sizeof before);
    tb_show(&w);
    if (!w.is_open) {
        check_outside(0, 0, -1, -1, "a view that cannot open changed the screen");
        return;
    }
    int rows = wn_text_rows(&w), cols = wn_text_cols(&w);
    int top = text_top(w), left = text_left(w);
    if (was_open)
        check_outside(top, left, top + rows - 1, left + cols - 1,
                      "tb_show changed a cell outside the text area");
    else
        check_outside(w.row, w.col, w.row + w.height - 1, w.col + w.width - 1,
                      "tb_show changed a cell outside the frame");
    std::vector<std::string> page = expected_page(rows, cols);
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            const Cell &cell = screen[top + r][left + c];
            if (cell.ch != uint8_t(page[size_t(r)][size_t(c)]) || cell.logical != w.text_attr)
                fail("page drawn differs from the buffer", r, c);
        }
    bool hidden = rows == 1 && (buffer.top == -1 || buffer.top == buffer.count);
    if (hidden) {
        if (hw_cursor.visible) fail("cursor shown on a one-row marker page", 0, 0);
    } else if (rows > 0 && cols > 0) {
        if (!hw_cursor.visible || hw_cursor.row < top || hw_cursor.row >= top + rows ||
            hw_cursor.col < left || hw_cursor.col >= left + cols)
            fail("hardware cursor outside the text area", hw_cursor.row, hw_cursor.col);
    }
}

// A key for the view: mostly the keys it knows, held down for a run of presses.
static int pick_scan(FuzzedDataProvider &in) {
    if (in.ConsumeIntegralInRange(0, 15) == 0) return in.ConsumeIntegral<uint8_t>();
    return view_scans[in.ConsumeIntegralInRange(0,
                                                int(sizeof view_scans / sizeof *view_scans) - 1)];
}

// 1 for a scan code the view moves on.
static int known_scan(int scan) {
    for (int s : {-kc_up, -kc_down, -kc_pgup, -kc_pgdn, -kc_home, -kc_end, -kc_left, -kc_right,
                  -kc_ctrl_left, -kc_ctrl_right, -kc_ctrl_pgup, -kc_ctrl_pgdn})
        if (s == scan) return 1;
    return 0;
}

// Move with tb_move key by key, checking the bounds and each page drawn.
static void run_moves(FuzzedDataProvider &in, Window &w, bool stale) {
    bool fresh_shift = !stale;
    for (int step = 0; step < 64 && in.remaining_bytes() > 0; step++) {
        int op = in.ConsumeIntegralInRange(0, 9);
        if (op == 9) {
            // Refill the buffer with another shape, keeping the view position, as a
            // buffer reused for another text is.
            tb_clear(&buffer);
            fill_buffer(in, in.ConsumeIntegralInRange(0, buffer.capacity), in.ConsumeBool());
            fresh_shift = false;
            stale = true;
            trace("refilled: count %d longest %d\n", buffer.count, buffer.longest);
            show_and_check(w);
            continue;
        }
        int scan = pick_scan(in), k = in.ConsumeIntegralInRange(1, 101);
        int top = buffer.top, shift = buffer.shift, beeps = hl_beeps;
        int moved = tb_move(scan, k, &w);
        trace("tb_move %d x%d: top %d shift %d cursor %d,%d\n", scan, k, buffer.top, buffer.shift,
              w.cur_row, w.cur_col);
        if (moved != (top != buffer.top || shift != buffer.shift))
            fail("moved result", scan, moved);
        if (hl_beeps != beeps + (known_scan(scan) ? 0 : 1)) fail("bell at a key", scan, hl_beeps);
        // A key the view does not know moves nothing, not even a stale position.
        stale = stale && !known_scan(scan);
        if (!stale) check_bounds(w, fresh_shift);
        if (moved || in.ConsumeBool()) show_and_check(w);
    }
}

// Move through tb_view on a key script that ends with ESC.
static void run_view(FuzzedDataProvider &in, Window &w, bool stale) {
    std::vector<KeyCode> keys;
    while (keys.size() < 400 && in.remaining_bytes() > 0) {
        int repeat = in.ConsumeIntegralInRange(1, 120);
        KeyCode key = in.ConsumeIntegralInRange(0, 7) == 0
                          ? KeyCode(in.ConsumeIntegralInRange(1, 126))
                          : -pick_scan(in);
        if (key == kc_esc) key = ' ';
        keys.insert(keys.end(), size_t(repeat), key);
    }
    keys.push_back(kc_esc);
    for (size_t k = 0; k < keys.size(); k++) trace("%d ", keys[k]);
    trace("\n");
    hl_reset(keys);
    bool moves = false;
    for (KeyCode key : keys) moves = moves || (key < 0 && known_scan(-key));
    int result = tb_view(kc_esc, &w);
    if (result != 1 || w.is_open) fail("the view did not end on ESC", result, w.is_open);
    if (hl_next != hl_keys.size()) fail("the view left keys unread", int(hl_next), 0);
    if (moves || !stale) check_bounds(w, !stale);
}

// Build a buffer and a window from the input, then move the view over it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static int started = 0;
    if (!started) {
        hl_reset({});
        wn_init();
        started = 1;
    }
    FuzzedDataProvider in(data, size);
    hl_reset({});
    wn_clear_screen();
    show_markers = in.ConsumeBool();
    int capacity = in.ConsumeIntegralInRange(1, 400), width = in.ConsumeIntegralInRange(1, 200);
    tb_init(&buffer, "fuzz", capacity, width);
    fill_buffer(in, in.ConsumeIntegralInRange(0, capacity), in.ConsumeBool());

    Window &w = window;
    w.is_open = 0;
    int border = in.ConsumeIntegralInRange(0, 4);
    int min = border != border_none ? 2 : 1;
    // Mostly frames that fit the screen; now and then one that does not.
    int row = in.ConsumeIntegralInRange(0, screen_rows - min);
    int col = in.ConsumeIntegralInRange(0, screen_cols - min);
    int height = in.ConsumeIntegralInRange(min, screen_rows - row);
    int width_w = in.ConsumeIntegralInRange(min, screen_cols - col);
    if (in.ConsumeIntegralInRange(0, 15) == 0) height += 3;
    wn_define(&w, row, col, height, width_w, border);
    w.margin_left = in.ConsumeIntegralInRange(0, 4);
    w.margin_right = in.ConsumeIntegralInRange(0, 4);
    w.text_attr = in.ConsumeIntegralInRange(0, attr_count - 1);
    w.keep_tail = in.ConsumeBool();
    w.save_under = in.ConsumeBool();
    w.text_buffer = &buffer;
    // A position left over from an earlier text in the same buffer.
    bool stale = in.ConsumeIntegralInRange(0, 7) == 0;
    if (stale) {
        buffer.top = in.ConsumeIntegralInRange(-1, 500);
        buffer.shift = in.ConsumeIntegralInRange(0, 300);
    }
    trace("markers %d buffer %d x %d count %d longest %d frame %d %d %d %d border %d margins %d "
          "%d text area %d x %d top %d shift %d\n",
          show_markers, capacity, width, buffer.count, buffer.longest, row, col, height, width_w,
          border, w.margin_left, w.margin_right, wn_text_rows(&w), wn_text_cols(&w), buffer.top,
          buffer.shift);
    show_and_check(w);
    if (in.ConsumeBool())
        run_view(in, w, stale);
    else
        run_moves(in, w, stale);
    wn_close(&w);
    tb_clear(&buffer);
    wn_free(buffer.lines);
    buffer.lines = nullptr;
    return 0;
}
