// The tutorial inside the calculator: the calculator's face taken down and its
// whole state put aside, the tutorial run from its own start-up state, and the
// calculator given back exactly as the user left it when the tutorial's last
// menu item is chosen.
#include <cstring>

#include "face/face.h"
#include "tutorial/driver.h"
#include "vornek/vornek.h"

// Everything the calculator keeps while the tutorial runs.
struct CalcKept {
    FinancialRegisters regs;
    CalcStack stack;
    CalcSettings settings;
    CashFlowTable cash_flows;
    FactorTable factors;
    PrintInfo print_info;
    MemoText memo;
    char disp_fmt[sizeof ::disp_fmt];
    char display_text[sizeof ::display_text];
    CalcEntry entry;
    int fin, stack_on, status; // which displays were shown
};

static CalcKept kept;

// Take the calculator's windows down, newest first, so the screen is left blank.
static void inside_take_down() {
    close_strip();
    close_status_display();
    close_stack_display();
    close_fin_display();
    wn_close(&display_window);
    wn_close(&keypad_window);
}

// Run the tutorial from its own start-up state, then give the calculator back.
void vk_tutorial() {
    kept = {regs, calc_stack, settings, cash_flows, factors,     print_info,  memo,
            {},   {},         entry,    fin_shown,  stack_shown, status_shown};
    memcpy(kept.disp_fmt, disp_fmt, sizeof disp_fmt);
    memcpy(kept.display_text, display_text, sizeof display_text);
    inside_take_down();
    face_defaults();
    calc_defaults();
    tut_run();

    regs = kept.regs;
    calc_stack = kept.stack;
    settings = kept.settings;
    cash_flows = kept.cash_flows;
    factors = kept.factors;
    print_info = kept.print_info;
    memo = kept.memo;
    memcpy(disp_fmt, kept.disp_fmt, sizeof disp_fmt);
    memcpy(display_text, kept.display_text, sizeof display_text);
    entry = kept.entry;
    face_defaults();
    vk_screen();
    // The displays the user had taken down go again; each restores what it covered.
    if (!kept.status) close_status_display();
    if (!kept.stack_on) close_stack_display();
    if (!kept.fin) close_fin_display();
}
