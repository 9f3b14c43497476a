// The two table editors: the payment factors (F9) and the periodic cash flows
// (Shift-F1), one entry per row of their window, periods 0 to 480, scrolled so
// the current entry is always in sight. Typing replaces the current entry's
// value, Enter stores it and moves down; the keys of each editor's strip move,
// insert, delete, repeat and clear entries, PgUp and PgDn turn a window of rows.
// Clearing the whole table asks first; an insert that would push entry 480 off
// the table is refused.
//
// An empty entry is 0 for a cash flow. For a factor it is 1, a full payment,
// except at period 0, a payment at the start of the loan, where it is 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/numtext.h"
#include "face/face.h"
#include "help/help.h"
#include "vornek/persist.h"
#include "vornek/vornek.h"

// Logical attributes of the editor rows: finished entries and the current one.
constexpr int ed_row_attr = attr_editor;
constexpr int ed_current_attr = attr_display_line;

// A row: the entry's number in 3 columns and a blank, then its value
// right-aligned in 13.
constexpr int ed_number_cols = 4;
constexpr int ed_value_cols = 13;

// The refusal of an insert into a full table.
static const char *const full_msg[2] = {"Entry 480 is in use:", "nothing inserted"};

// One editor session: which table, the current entry, the first entry shown and
// the number being typed.
struct EditSession {
    double *table;  // factors.fac or cash_flows.cf
    double fill;    // the value of an empty entry past period 0: 1 for factors, 0 for flows
    int flows;      // 1 for the cash flows, whose cf_last follows the edits
    Window *window; // factor_window or periodic_cf_window
    int cur, top;   // current entry, first entry shown
    char text[24];  // the number being typed, grown only by typed_add
    int typing;     // 1 while a number is typed into the current entry
};

static EditSession ed;

// The last factor in use: the highest period whose factor is not 1.
int ed_factor_last() {
    for (int k = table_last; k > 0; k--)
        if (factors.fac[k] != 1.0) return k;
    return 0;
}

// Shift entries at and below k down one and put fill at k.
void ed_insert(double *table, int k, double fill) {
    if (k < 0 || k > table_last) return;
    memmove(table + k + 1, table + k, sizeof(double) * size_t(table_last - k));
    table[k] = fill;
}

// Shift entries below k up one onto k; the last entry becomes fill.
void ed_delete(double *table, int k, double fill) {
    if (k < 0 || k > table_last) return;
    memmove(table + k, table + k + 1, sizeof(double) * size_t(table_last - k));
    table[table_last] = fill;
}

// The last entry in use of the table being edited.
static int ed_last() {
    return ed.flows ? cash_flows.cf_last : ed_factor_last();
}

// The value of an empty entry k of the table being edited.
static double ed_empty(int k) {
    return !ed.flows && k == 0 ? 0.0 : ed.fill;
}

// 1 when the table's last entry holds something an insert would push off.
static int ed_full() {
    return ed.flows ? cash_flows.cf_last == table_last : ed_factor_last() == table_last;
}

// Ask a yes-or-no question in a box over the editor; 1 for "y".
int ed_confirm(const char *question) {
    static Window box;
    int width = int(strlen(question)) + 6;
    wn_define(&box, 10, (screen_cols - width) / 2, 5, width, border_single);
    box.save_under = 1;
    box.border_attr = attr_error_border;
    box.text_attr = attr_error_text;
    wn_open(&box);
    wn_puts_at(1, 1, question, &box);
    beep();
    KeyCode key = key_get();
    wn_close(&box);
    return key == 'y' || key == 'Y';
}

// Turn a window of rows up (-1) or down (1): the current entry and the first
// one shown move together, within the table.
static void ed_page(int way) {
    int rows = wn_text_rows(ed.window);
    int top = ed.top + way * rows;
    int top_max = table_entries - rows;
    ed.top = top < 0 ? 0 : top > top_max ? top_max : top;
    int cur = ed.cur + way * rows;
    ed.cur = cur < 0 ? 0 : cur > table_last ? table_last : cur;
}

// Write one row of the window: an entry, or the number being typed into it.
static void ed_draw_row(int k) {
    int row = k - ed.top;
    if (row < 0 || row >= wn_text_rows(ed.window)) return;
    int decimals = disp_decimals();
    ed.window->text_attr = ed_row_attr;
    wn_locate(row, 0, ed.window);
    if (k == ed.cur && ed.typing) {
        wn_printf(ed.window, "%3d  %s", k, ed.text);
    } else {
        char value[64];
        numtext_shown(value, sizeof value, ed.table[k], decimals, ed_value_cols,
                      wn_text_cols(ed.window) - ed_number_cols);
        wn_printf(ed.window, "%3d %s", k, value);
    }
    wn_locate(row, 0, ed.window);
    wn_paint_area(k == ed.cur ? ed_current_attr : ed_row_attr, area_row, ed.window);
}

// Scroll so the current entry is shown, then draw every row.
static void ed_draw() {
    int rows = wn_text_rows(ed.window);
    if (ed.cur < ed.top) ed.top = ed.cur;
    if (ed.cur >= ed.top + rows) ed.top = ed.cur - rows + 1;
    for (int k = ed.top; k < ed.top + rows; k++) ed_draw_row(k);
    wn_locate(ed.cur - ed.top, 0, ed.window);
}

// Store a value in entry k; a cash flow past cf_last extends the table in use.
static void ed_store(int k, double value) {
    ed.table[k] = value;
    if (ed.flows && k > cash_flows.cf_last) cash_flows.cf_last = short(k);
}

// Store the number being typed, if any, in the current entry.
static void ed_commit() {
    if (!ed.typing) return;
    double value = 0.0;
    // Without an exponent the text stays far inside the doubles' range.
    if (typed_value(ed.text, &value)) ed_store(ed.cur, value);
    ed.typing = 0;
}

// Add a character to the number being typed; 0 when it cannot be taken.
static int ed_type(char ch) {
    if (!ed.typing) {
        ed.typing = 1;
        ed.text[0] = 0;
    }
    return typed_add(ed.text, sizeof ed.text, ch) == typed_added;
}

// Change the sign of the number being typed, or of the current entry.
static void ed_sign() {
    if (!ed.typing) {
        ed_store(ed.cur, -ed.table[ed.cur]);
        return;
    }
    typed_add(ed.text, sizeof ed.text, '-');
}

// Move the current entry, keeping it within the table.
static void ed_go(int k) {
    ed_commit();
    ed.cur = k < 0 ? 0 : k > table_last ? table_last : k;
}

// Act on one key of an editor; 0 when the editor is to be left.
static int ed_key(KeyCode key) {
    switch (key) {
    case kc_esc:
        ed_commit();
        return 0;
    case kc_enter:
        ed_go(ed.cur + 1);
        return 1;
    case kc_down:
        ed_go(ed.cur + 1);
        return 1;
    case kc_up:
        ed_go(ed.cur - 1);
        return 1;
    case kc_home:
        ed_go(0);
        return 1;
    case kc_end:
        ed_commit();
        ed_go(ed_last());
        return 1;
    case kc_pgup:
    case kc_pgdn:
        ed_commit();
        ed_page(key == kc_pgup ? -1 : 1);
        return 1;
    case kc_ins:
        ed_commit();
        if (ed_full()) {
            show_error(2, full_msg); // the box rings the bell
            return 1;
        }
        ed_insert(ed.table, ed.cur, ed_empty(ed.cur));
        if (ed.flows && ed.cur <= cash_flows.cf_last && cash_flows.cf_last < table_last)
            cash_flows.cf_last++;
        return 1;
    case kc_del:
        ed.typing = 0;
        ed_delete(ed.table, ed.cur, ed.fill);
        if (ed.flows && ed.cur <= cash_flows.cf_last && cash_flows.cf_last > 0)
            cash_flows.cf_last--;
        return 1;
    case 'r':
        ed.typing = 0;
        if (ed.cur > 0) ed_store(ed.cur, ed.table[ed.cur - 1]);
        ed_go(ed.cur + 1);
        return 1;
    case 'x':
        ed.typing = 0;
        ed.table[ed.cur] = ed_empty(ed.cur);
        return 1;
    case 'c':
        ed.typing = 0;
        if (!ed_confirm(ed.flows ? "Clear all 481 cash flows?  y/n"
                                 : "Clear all 481 factors?  y/n"))
            return 1;
        for (int k = 0; k <= table_last; k++) ed.table[k] = ed_empty(k);
        if (ed.flows) cash_flows.cf_last = 0;
        return 1;
    case 's':
        ed_sign();
        return 1;
    case kc_bs:
    case kc_ctrl_bs:
        if (ed.typing && ed.text[0])
            ed.text[strlen(ed.text) - 1] = 0;
        else
            beep();
        if (ed.typing && !ed.text[0]) ed.typing = 0;
        return 1;
    case kc_f10:
        help_show();
        return 2;
    default:
        if ((key >= '0' && key <= '9') || key == '.') {
            if (!ed_type(char(key))) beep();
            return 1;
        }
        beep();
        return 1;
    }
}

// Open the editor's window with its key strip, or write the strip again.
static void ed_open(int strip_only) {
    if (strip_only)
        ed.flows ? strip_edit_cf() : strip_edit_fac();
    else
        ed.flows ? open_periodic_cf_window() : open_factor_window();
}

// Run an editor session in its window until ESC, from entry first.
static void ed_run(const char *name, int first) {
    ed.cur = first;
    ed.top = 0;
    ed.typing = 0;
    show_display(name);
    ed_open(0);
    for (;;) {
        ed_draw();
        // The last change kept once the screen shows it: the session may end in
        // the next wait. The change of the key that leaves is kept by the caller.
        persist_keep();
        int go_on = ed_key(key_get());
        if (!go_on) break;
        if (go_on == 2) ed_open(1);
    }
    ed.flows ? close_periodic_cf_window() : close_factor_window();
}

// Edit the payment factors until ESC.
void ed_factors() {
    ed.table = factors.fac;
    ed.fill = 1.0;
    ed.flows = 0;
    ed.window = &factor_window;
    // Period 1 first: period 0, a payment at the loan's start, is seldom wanted.
    ed_run("EDIT PMT FACTORS", 1);
}

// Edit the periodic cash flows until ESC.
void ed_cash_flows() {
    ed.table = cash_flows.cf;
    ed.fill = 0.0;
    ed.flows = 1;
    ed.window = &periodic_cf_window;
    ed_run("EDIT CASH FLOWS", 0);
}
