// The rates editor (Shift-i): the three rates that are only ever entered, the
// reinvestment, sinking fund and limited borrowing rates, one per row, typed
// and stored with Enter, moved between with Up and Down, with a key strip of
// its own and F10 help.
#include <cstdlib>
#include <cstring>

#include "calc/numtext.h"
#include "face/face.h"
#include "help/help.h"
#include "vornek/persist.h"
#include "vornek/vornek.h"

Window rates_window;
RatesSession rates;

// A row: the label and a blank, then the value right-aligned in 13 columns.
constexpr int rates_label_cols = 5;
constexpr int rates_value_cols = 13;

// The rates' labels, as the financial display names them.
static const char *const rate_labels[3] = {"rr =", "sfr=", "lbr="};

// The register of a row of the editor.
static double *rate_register(int row) {
    double *const registers[3] = {&regs.rr, &regs.sfr, &regs.lbr};
    return registers[row];
}

// Store the number being typed, if any, in the current rate.
static void rates_commit() {
    if (!rates.typing) return;
    double value = 0.0;
    // Without an exponent the text stays far inside the doubles' range.
    if (typed_value(rates.text, &value)) *rate_register(rates.row) = value;
    rates.typing = 0;
}

// Act on one key of the rates editor; 0 when it is to be left, -1 for the bell,
// 2 for help.
int rates_key(KeyCode key) {
    switch (key) {
    case kc_f10:
        rates_commit();
        return 2;
    case kc_esc:
        rates_commit();
        return 0;
    case kc_up:
        rates_commit();
        rates.row = rates.row > 0 ? rates.row - 1 : 0;
        return 1;
    case kc_down:
    case kc_enter:
        rates_commit();
        rates.row = rates.row < 2 ? rates.row + 1 : 2;
        return 1;
    case 's':
        if (!rates.typing) {
            *rate_register(rates.row) = -*rate_register(rates.row);
            return 1;
        }
        typed_add(rates.text, sizeof rates.text, '-');
        return 1;
    case kc_bs:
    case kc_ctrl_bs:
        if (!rates.typing || !rates.text[0]) return -1;
        rates.text[strlen(rates.text) - 1] = 0;
        return 1;
    default:
        break;
    }
    if (!((key >= '0' && key <= '9') || key == '.')) return -1;
    if (!rates.typing) {
        rates.typing = 1;
        rates.text[0] = 0;
    }
    return typed_add(rates.text, sizeof rates.text, char(key)) == typed_added ? 1 : -1;
}

// Show the three rates, the current one marked, or the number typed into it.
static void rates_draw() {
    int decimals = disp_decimals();
    for (int row = 0; row < 3; row++) {
        rates_window.text_attr = attr_editor;
        wn_locate(row, 0, &rates_window);
        if (row == rates.row && rates.typing) {
            wn_printf(&rates_window, "%s %s", rate_labels[row], rates.text);
        } else {
            char value[64];
            numtext_shown(value, sizeof value, *rate_register(row), decimals, rates_value_cols,
                          wn_text_cols(&rates_window) - rates_label_cols);
            wn_printf(&rates_window, "%s %s", rate_labels[row], value);
        }
        wn_locate(row, 0, &rates_window);
        wn_paint_area(row == rates.row ? attr_display_line : attr_editor, area_row, &rates_window);
    }
}

// Edit the three rates until ESC, then redraw their lines of the financial display.
void rates_edit() {
    wn_define(&rates_window, 9, 56, 5, 22, border_double);
    rates_window.save_under = 1;
    rates_window.border_attr = attr_editor;
    rates_window.text_attr = attr_editor;
    rates_window.title = "Edit Rates";
    show_display("EDIT RATES");
    wn_open(&rates_window);
    strip_rates();
    rates = {};
    for (;;) {
        rates_draw();
        // The last change kept once the screen shows it: the session may end in
        // the next wait. The change of the key that leaves is kept by the caller.
        persist_keep();
        int go_on = rates_key(key_get());
        if (!go_on) break;
        if (go_on < 0) beep();
        if (go_on == 2) {
            help_show();
            strip_rates();
        }
    }
    wn_close(&rates_window);
    strip_main();
    draw_fin_display(6);
    draw_fin_display(7);
    draw_fin_display(8);
}
