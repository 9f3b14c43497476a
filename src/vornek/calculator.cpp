// The full-screen calculator: its face (keypad and display line, the financial,
// stack and status displays, the main key strip) and the loop that reads a key
// at the top level and hands it to entry, the settings, an editor, a view or a
// schedule, then redraws what the key changed.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calc/shell.h"
#include "calc/storage.h"
#include "calc/tools.h"
#include "face/face.h"
#include "help/help.h"
#include "reports/reports.h"
#include "vornek/persist.h"
#include "vornek/vornek.h"

// Where a schedule goes.
constexpr int vk_to_screen = 0;
constexpr int vk_to_printer = 1;

// The display line's note that the yield shown is one of several.
static const char more_yields_note[] = "MORE IRRS";

// Show X (or the number being typed) in the display line, as the core writes it.
static void vk_show_x() {
    char typed[48];
    entry_display(typed, sizeof typed);
    show_display(typed);
    if (!entry.more_yields) return;
    // Over the value's leading blanks, when they leave room for the note.
    char text[32];
    entry_display(text, sizeof text);
    size_t blanks = 0;
    while (text[blanks] == ' ') blanks++;
    if (blanks > sizeof more_yields_note) {
        wn_locate(0, 1, &display_window);
        display_window.keep_tail = 1;
        wn_printf(&display_window, "%s", more_yields_note);
        display_window.keep_tail = 0;
    }
}

// Redraw the display line, the stack and one financial line (0: none, 9: all).
static void vk_refresh(int fin_code) {
    vk_show_x();
    if (stack_shown) draw_stack_display();
    if (fin_code == 9)
        draw_fin_display(0);
    else if (fin_code > 0)
        draw_fin_display(fin_code);
}

// Draw the calculator's face: keypad, display line, the displays, the key strip.
void vk_screen() {
    draw_keypad();
    if (vk_displays.fin) open_fin_display();
    if (vk_displays.stack) {
        open_stack_display();
        draw_stack_display();
    }
    if (vk_displays.status) open_status_display();
    strip_main();
    vk_show_x();
}

// Draw the face again for a state taken up from elsewhere: its displays as it
// keeps them, the number in X, nothing half typed.
static void vk_screen_again() {
    close_fin_display();
    close_stack_display();
    close_status_display();
    entry_reset();
    entry.lift = 1;
    vk_screen();
}

// Show the error box of a failed key and bring the display line back.
static void vk_failed() {
    // The key may have changed the state before it failed: handed to the writer
    // before the wait.
    persist_hand();
    show_error(2, entry_why);
}

// Take one display down, or put it up again.
static void vk_toggle(KeyCode key) {
    if (key == kc_alt_f1)
        fin_shown ? close_fin_display() : open_fin_display();
    else if (key == kc_alt_f3) {
        if (stack_shown)
            close_stack_display();
        else {
            open_stack_display();
            draw_stack_display();
        }
    } else
        status_shown ? close_status_display() : open_status_display();
}

// Produce a schedule of the registers or of the cash flows, then bring the face back.
static void vk_schedule(KeyCode key) {
    int dest = key == kc_alt_f4 || key == kc_alt_f2 ? vk_to_screen : vk_to_printer;
    int irr = key == kc_alt_f2 || key == kc_ctrl_f2;
    if (dest == vk_to_screen)
        export_offer(irr ? export_irr : settings.pmt_mode == 0 ? export_payment : export_partial);
    if (irr)
        amort_irr(dest);
    else if (settings.pmt_mode == 0)
        amort_payment(dest, end_settled);
    else
        amort_partial(dest);
    rpt_view_key = {};
    strip_main();
    vk_show_x();
}

// Ask in the display line whether to quit; 1 for "y".
static int vk_confirm_quit() {
    show_display(" Quit? (y/n)");
    KeyCode key = key_get();
    if (key == 'y' || key == 'Y') return 1;
    vk_show_x();
    return 0;
}

// Act on one key at the calculator's top level; 1 when the user chose to quit.
int vk_key(KeyCode key) {
    EntryResult result = entry_refused;
    int fin_code = 0;
    // Any key but those that go on with a number ends the number being typed.
    if (!entry_keeps_number(key)) entry_end_number();
    // After "R" the key names the register to recall, or cancels.
    if (entry.recall) {
        result = entry_key(key);
        if (result == entry_refused) beep();
        vk_refresh(0);
        return 0;
    }
    // After "S" the key is an operation or the register's digit, or cancels.
    if (sto_entry.waiting) {
        result = entry_key(key);
        if (sto_entry.waiting) {
            char prompt[24];
            snprintf(prompt, sizeof prompt, " STO%c 0 to 9", sto_entry.op);
            show_display(prompt);
            return 0;
        }
        if (result == entry_failed) vk_failed();
        vk_refresh(0);
        return 0;
    }
    switch (key) {
    case kc_esc:
        return vk_confirm_quit();
    case 'R':
        entry_key(key);
        show_display(" RCL  F1-F8 or 0-9");
        return 0;
    case 'S':
        entry_key(key);
        show_display(" STO  0-9 or + - * /");
        return 0;
    case 'V':
        registers_show();
        vk_show_x();
        return 0;
    case 'C':
        registers_clear(); // the loop saves what changed
        vk_show_x();
        return 0;
    case kc_f1:
    case kc_f2:
    case kc_f3:
    case kc_f4:
    case kc_f5:
    case kc_f6:
    case kc_f7:
    case kc_f8:
        result = entry_fin_key(kc_f1 - key);
        fin_code = kc_f1 - key + 1;
        break;
    case kc_shift_f2:
        banner_computing();
        result = entry_irr();
        fin_code = reg_i + 1;
        break;
    case kc_shift_f3:
        result = yields_menu();
        fin_code = reg_i + 1;
        break;
    case kc_shift_f4:
        result = tools_menu();
        break;
    case kc_shift_f5:
        result = stats_menu();
        break;
    case 'z':
    case 'Z':
        result = tool_stat_key(key == 'Z');
        break;
    case 'o':
        tool_date_order_step();
        show_display(tools_state.date_order ? " DATES DD.MMYYYY" : " DATES MM.DDYYYY");
        return 0;
    case kc_f9:
        ed_factors();
        strip_main();
        vk_show_x();
        return 0;
    case kc_shift_f1:
        ed_cash_flows();
        strip_main();
        vk_show_x();
        return 0;
    case kc_f10:
        help_show();
        strip_main();
        return 0;
    case 'm':
        memo_edit();
        strip_main();
        vk_show_x();
        return 0;
    case 'H':
        headings_edit();
        strip_main();
        vk_show_x();
        return 0;
    case 'T':
        vk_tutorial();
        return 0;
    case 'I':
        rates_edit();
        vk_show_x();
        return 0;
    case kc_alt_f1:
    case kc_alt_f3:
    case kc_alt_f5:
        vk_toggle(key);
        return 0;
    case kc_alt_f4:
    case kc_alt_f2:
    case kc_ctrl_f4:
    case kc_ctrl_f2:
        vk_schedule(key);
        return 0;
    case 'k':
    case 't':
    case 'p':
    case 'A':
    case 'd':
    case 'a':
    case 'g':
    case 'h': {
        int item = 0;
        result = setting_key(key, &item);
        if (result == entry_done) {
            draw_status_display(item);
            fin_code = key == 'd' ? 9 : 0;
        }
        break;
    }
    default:
        result = entry_key(key);
        if (key == 'f') fin_code = 9;
        break;
    }
    if (result == entry_refused) beep();
    if (result == entry_failed) vk_failed();
    vk_refresh(fin_code);
    // A date computed by the tools shows as a date until the next key.
    if (key == kc_shift_f4 && result == entry_done && tools_date_note[0])
        show_display(tools_date_note);
    return 0;
}

// Note which displays the face shows now.
static void vk_note_displays() {
    vk_displays = {fin_shown, stack_shown, status_shown};
}

// A line of the core to the printer device, at once, so a tape in a pipe follows.
static void vk_shell_printer_line(const char *line) {
    if (!printer_stream) return;
    fprintf(printer_stream, "%s\n", line);
    fflush(printer_stream);
}

// Tell, once in the run, that the printer could not take what was sent to it;
// the calculator goes on.
static void vk_printer_tell() {
    const char *why = nullptr, *path = nullptr;
    if (!prn_device_fault(&why, &path)) return;
    std::vector<std::string> box = {"Printer not ready:"};
    persist_box_add(box, why, 4);
    persist_box_add(box, path, persist_box_room(box));
    std::vector<const char *> lines;
    for (const std::string &line : box) lines.push_back(line.c_str());
    show_error(int(lines.size()), lines.data());
}

// Answer the core's calls on the full-screen face.
void vk_shell() {
    calc_shell = {vk_shell_printer_line};
}

// Run the calculator until the user quits.
void vk_run() {
    vk_shell();
    entry_reset();
    // X may hold a value kept from the last run: the first number typed lifts it
    // into Y rather than overwriting it.
    entry.lift = 1;
    vk_screen();
    persist_keep(); // the faults of the state file, now that the screen is up
    for (;;) {
        persist_before_key();
        KeyCode key = key_get();
        // Another tab's newer state first, so that the key works on it.
        if (persist_take_up()) vk_screen_again();
        int quit = vk_key(key);
        vk_note_displays();
        // Kept once the screen shows the key and no other waits: a signal, a hang-up
        // or the end of input ends the program inside key_get, through the kit,
        // never back here, and the kit's end finishes the write under way.
        if (quit) {
            persist_save();
            return;
        }
        // The printer's fault first: persist_keep waits for the next key while a
        // write is under way.
        vk_printer_tell();
        persist_keep();
    }
}
