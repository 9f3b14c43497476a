// The single instances of the calculator state, their start-up defaults, and the
// operations that change several fields at once (the stack shifts, the clearing
// of the financial registers).
#include "calc/state.h"

#include <cstring>

FinancialRegisters regs = {};
CalcStack calc_stack = {};
CalcSettings settings = {1, 2, 0, 0.0, 0, 0, 0, 0};
CashFlowTable cash_flows = {};
FactorTable factors = {};
PrintInfo print_info = {};
MemoText memo = {};
VkDisplays vk_displays = {1, 1, 1};

const char *division_msg[2] = {"Division by Zero", "result set to zero"};

int trace_level = 0;
FILE *printer_stream = nullptr;
char disp_fmt[16] = "";
char display_text[16] = "";

// Set every record to its start-up value.
void calc_defaults() {
    regs = {};
    calc_stack = {};
    settings = {1, 2, 0, 0.0, 0, 0, 0, 0};
    cash_flows = {};
    for (double &f : factors.fac) f = 1.0;
    print_info = {};
    for (auto &line : memo.line) {
        memset(line, ' ', memo_cols);
        line[memo_cols] = 0;
    }
    strcpy(disp_fmt, "%-16.2lf");
    strcpy(display_text, " 0.00");
}

// Printable ASCII and the PC's glyphs; never a control character or 255.
int memo_printable(int code) {
    return (code >= 32 && code <= 126) || (code >= 128 && code <= 254);
}

// Shift every level up one; level 9 is lost, X keeps its value.
void stack_lift() {
    for (int k = 8; k >= 0; k--) calc_stack.level[k + 1] = calc_stack.level[k];
}

// Shift levels 2 to 9 down one; X and level 9 keep their values.
void stack_drop() {
    for (int k = 1; k <= 8; k++) calc_stack.level[k] = calc_stack.level[k + 1];
}

// Zero the five time-value registers.
void clear_fin_registers() {
    regs.n = regs.i = regs.pv = regs.pmt = regs.fv = 0.0;
}
