// The memo editor: the memo's 11 lines of 61 characters in the memo window,
// typed over at the cursor, with the keys of the memo strip: the arrows, Home
// (upper left) and End (lower left), PgUp and PgDn (a window of rows up or
// down), Backspace, Enter, Ctrl-PgDn to clear the memo once the user says yes,
// Ctrl-End to clear to the end of the line, F1 to print it, F10 help, ESC to
// leave. Only printable characters are taken.
#include <cstdio>
#include <cstring>

#include "face/face.h"
#include "help/help.h"
#include "vornek/persist.h"
#include "vornek/vornek.h"

MemoCursor memo_cursor;

// Blank part of a memo line, from col to its end.
static void memo_blank(int row, int col) {
    if (row < 0 || row >= memo_rows || col < 0 || col >= memo_cols) return;
    memset(memo.line[row] + col, ' ', size_t(memo_cols - col));
}

// Blank the whole memo and put the cursor at its upper left.
void memo_clear() {
    for (int r = 0; r < memo_rows; r++) memo_blank(r, 0);
    memo_cursor = {0, 0};
}

// Print the memo's lines, without their trailing blanks.
void memo_print() {
    if (!printer_stream) return;
    for (const auto &line : memo.line) {
        int end = memo_cols;
        while (end > 0 && line[end - 1] == ' ') end--;
        fprintf(printer_stream, "%.*s\n", end, line);
    }
    fflush(printer_stream);
}

// Act on one key of the memo; what the caller must do next.
MemoAction memo_key(KeyCode key) {
    MemoCursor &c = memo_cursor;
    switch (key) {
    case kc_esc:
        return memo_leave;
    case kc_up:
        c.row = c.row > 0 ? c.row - 1 : 0;
        return memo_go_on;
    case kc_down:
        c.row = c.row < memo_rows - 1 ? c.row + 1 : memo_rows - 1;
        return memo_go_on;
    case kc_left:
        c.col = c.col > memo_cols - 1 ? memo_cols - 2 : c.col > 0 ? c.col - 1 : 0;
        return memo_go_on;
    case kc_right:
        c.col = c.col < memo_cols - 1 ? c.col + 1 : memo_cols - 1;
        return memo_go_on;
    case kc_home:
        c = {0, 0};
        return memo_go_on;
    case kc_end:
        c = {memo_rows - 1, 0};
        return memo_go_on;
    case kc_enter:
        c.row = c.row < memo_rows - 1 ? c.row + 1 : memo_rows - 1;
        c.col = 0;
        return memo_go_on;
    case kc_bs:
    case kc_ctrl_bs:
        if (c.col == 0) return memo_refused;
        c.col--;
        memo.line[c.row][c.col] = ' ';
        return memo_go_on;
    case kc_pgup:
        c.row = c.row - memo_rows > 0 ? c.row - memo_rows : 0;
        return memo_go_on;
    case kc_pgdn:
        c.row = c.row + memo_rows < memo_rows - 1 ? c.row + memo_rows : memo_rows - 1;
        return memo_go_on;
    case kc_ctrl_pgdn:
        return memo_clearing;
    case kc_ctrl_end:
        if (c.col < memo_cols) memo_blank(c.row, c.col);
        return memo_go_on;
    case kc_f1:
        return memo_printing;
    case kc_f10:
        return memo_helping;
    default:
        break;
    }
    // Past the last column nothing more is taken: a long line is cut at the edge.
    if (!memo_printable(key) || c.col >= memo_cols) return memo_refused;
    memo.line[c.row][c.col++] = char(key);
    return memo_go_on;
}

// Show the memo's lines and put the cursor where typing goes.
static void memo_draw() {
    for (int r = 0; r < memo_rows; r++) {
        wn_locate(r, 0, &memo_window);
        wn_printf(&memo_window, "%s", memo.line[r]);
    }
    int col = memo_cursor.col < memo_cols ? memo_cursor.col : memo_cols - 1;
    wn_goto(memo_cursor.row, col, &memo_window);
}

// Edit the memo in its window until ESC.
void memo_edit() {
    wn_define(&memo_window, 9, 7, 13, 65, border_single);
    memo_window.save_under = 1;
    memo_window.border_attr = attr_memo_border;
    memo_window.text_attr = attr_memo_text;
    memo_window.title = "Edit/Review Memo/Notes";
    show_display("EDIT MEMO");
    wn_open(&memo_window);
    strip_memo();
    memo_cursor = {0, 0};
    for (;;) {
        memo_draw();
        // The last change kept once the screen shows it: the session may end in
        // the next wait. The change of the key that leaves is kept by the caller.
        persist_keep();
        MemoAction a = memo_key(key_get());
        if (a == memo_leave) break;
        if (a == memo_refused) beep();
        if (a == memo_printing) memo_print();
        if (a == memo_clearing && ed_confirm("Clear the whole memo?  y/n")) memo_clear();
        if (a == memo_helping) {
            wn_cursor_hide();
            help_show();
            strip_memo();
        }
    }
    wn_cursor_hide();
    wn_close(&memo_window);
}
