// The yield menu (Shift-F3): one row per yield tool of the cash-flow table and
// one for the list of every IRR, a shaded bar moved over them with the arrows,
// Home and End. Enter computes the tool under the bar into X (and a yield into
// i) through the core, or shows the list of IRRs in a window of its own; ESC
// leaves with nothing changed; F10 shows the help at the yield tools.
#include <cstring>

#include "calc/yields.h"
#include "face/face.h"
#include "help/help.h"
#include "vornek/vornek.h"

// The menu's rows: the tools in the core's order, then every IRR.
constexpr int yields_menu_rows = yield_count + 1;
constexpr int yields_menu_all = yield_count; // the row of every IRR

static const char *const yields_menu_items[yields_menu_rows] = {
    "IRR      internal rate of return", "NPV      net present value at i",
    "NFV      net future value at i",   "PB       payback",
    "MPB      payback discounted at i", "MISF     multiple inv. sinking fund",
    "SF       sinking fund at sfr",     "SFR      sinking fund at sfr and rr",
    "RE       reinvestment at rr",      "ORLB     overall rate, rr and lbr",
    "All IRRs every rate of return",
};

// The most rates the list of IRRs shows, one a row.
constexpr int yields_list_rows = 16;

Window yields_menu_window, yields_list_window;

// The row the bar is on; every showing starts on the first tool, so the same
// keys always compute the same tool.
static int yields_menu_row;

// Open the menu's window and write its rows.
static void yields_menu_open() {
    Window *w = &yields_menu_window;
    wn_define(w, 9, 20, yields_menu_rows + 2, 40, border_double);
    w->save_under = 1;
    w->text_attr = attr_menu;
    w->border_attr = attr_menu;
    w->title = "YIELD MENU:";
    wn_open(w);
    for (int k = 0; k < yields_menu_rows; k++) wn_puts_at(k, 0, yields_menu_items[k], w);
    wn_cursor_hide();
}

// Paint the bar's row in an attribute.
static void yields_menu_paint(int attr) {
    wn_locate(yields_menu_row, 0, &yields_menu_window);
    wn_paint_area(attr, area_row, &yields_menu_window);
    wn_cursor_hide();
}

// Show the help text from its section on the yield tools, then the menu again.
static void yields_menu_help() {
    wn_close(&yields_menu_window);
    for (int k = 0; k < help_text.count; k++) {
        const char *line = help_text.lines[k];
        if (line && strstr(line, "THE YIELD TOOLS")) {
            help_text.top = k;
            break;
        }
    }
    help_show();
    strip_yields();
    yields_menu_open();
}

// Show every IRR of the cash flows in a window until a key is pressed.
static EntryResult yields_menu_list() {
    double rates[yields_list_rows];
    int count =
        yield_all_irrs(cash_flows.cf, cash_flows.cf_last, rates, yields_list_rows, entry_why);
    if (count == 0) return entry_failed;
    int shown = count < yields_list_rows ? count : yields_list_rows;
    Window *w = &yields_list_window;
    wn_define(w, 2, 20, shown + 4 + (count > shown), 40, border_double);
    w->save_under = 1;
    w->text_attr = attr_menu;
    w->border_attr = attr_menu;
    w->title = "ALL IRRS:";
    wn_open(w);
    for (int k = 0; k < shown; k++) {
        wn_locate(k, 0, w);
        wn_printf(w, "IRR %2d %18.6f %%", k + 1, rates[k]);
    }
    if (count > shown) {
        wn_locate(shown, 0, w);
        wn_printf(w, "and %d more", count - shown);
    }
    wn_puts_at(shown + 1 + (count > shown), 0, "   <Press any key>", w);
    wn_cursor_hide();
    key_get();
    wn_close(w);
    return entry_done;
}

// Run the yield menu until Enter or ESC; what the tool chosen gave.
EntryResult yields_menu() {
    yields_menu_row = 0;
    strip_yields();
    yields_menu_open();
    EntryResult result = entry_done;
    for (;;) {
        yields_menu_paint(attr_error_border);
        KeyCode key = key_get();
        if (key == kc_esc) break;
        if (key == kc_enter) {
            wn_close(&yields_menu_window);
            if (yields_menu_row == yields_menu_all) {
                result = yields_menu_list();
            } else {
                banner_computing();
                result = yield_key(yields_menu_row);
            }
            strip_main();
            return result;
        }
        if (key == kc_f10) {
            yields_menu_help();
            continue;
        }
        int row = key == kc_up     ? yields_menu_row - 1
                  : key == kc_down ? yields_menu_row + 1
                  : key == kc_home ? 0
                  : key == kc_end  ? yields_menu_rows - 1
                                   : -1;
        if (row < 0 || row >= yields_menu_rows) {
            beep();
            continue;
        }
        yields_menu_paint(attr_menu);
        yields_menu_row = row;
    }
    wn_close(&yields_menu_window);
    strip_main();
    return result;
}
