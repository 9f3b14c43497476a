// The storage registers on the screen: a window that lists the ten of them
// (V) until a key is pressed, and the clear (C) that asks first. The registers
// themselves and their keys are the core's (calc/storage.h).
#include <cstdio>
#include <cstring>

#include "calc/storage.h"
#include "face/face.h"
#include "vornek/vornek.h"

Window registers_window;

// The window's place: over the keypad, clear of the display line.
constexpr int registers_row = 9, registers_col = 24;
constexpr int registers_width = 32;
// Characters a value may take in the window before it is shown with an exponent.
constexpr int registers_value_room = 24;

// A register's value as the window shows it: the display's decimals, or the
// scientific form when that is too wide or would show a value other than zero as zero.
void registers_value_text(double value, char *out, size_t size) {
    int decimals = disp_decimals();
    int len = snprintf(out, size, "%.*f", decimals, value);
    double shown = 0.0;
    sscanf(out, "%lf", &shown);
    if (len > registers_value_room || (value != 0.0 && shown == 0.0))
        snprintf(out, size, "%.*e", decimals > 0 ? decimals : 1, value);
}

// Show the ten registers until a key is pressed; the key is taken.
void registers_show() {
    wn_define(&registers_window, registers_row, registers_col, sto_count + 3, registers_width,
              border_double);
    registers_window.save_under = 1;
    registers_window.border_attr = attr_editor;
    registers_window.text_attr = attr_editor;
    registers_window.title = "Storage Registers";
    wn_open(&registers_window);
    for (int k = 0; k < sto_count; k++) {
        char value[64];
        registers_value_text(storage.reg[k], value, sizeof value);
        wn_locate(k, 0, &registers_window);
        wn_printf(&registers_window, " R%d %*s", k, registers_value_room, value);
    }
    wn_puts_at(sto_count, 0, "     <Press any key>", &registers_window);
    key_get();
    wn_close(&registers_window);
}

// Ask, then set every register to zero; 1 when they were cleared.
int registers_clear() {
    if (!ed_confirm("Clear storage registers 0-9? (y/n)")) return 0;
    sto_clear();
    return 1;
}
