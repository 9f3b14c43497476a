// The single instances of the calculator state, their start-up defaults, and the
// operations that change several fields at once (the stack shifts, the clearing
// of the financial registers).
#include "calc/state.h"

#include "calc/check.h"

#include <cstdio>
#include <cstring>

FinancialRegisters regs = {};
CalcStack calc_stack = {};
CalcSettings settings = settings_default;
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
    settings = settings_default;
    cash_flows = {};
    for (double &f : factors.fac) f = 1.0;
    print_info = {};
    for (auto &line : memo.line) {
        memset(line, ' ', memo_cols);
        line[memo_cols] = 0;
    }
    disp_format_set();
    strcpy(display_text, " 0.00");
}

// The decimals the displays show: the setting within its range, else the default's.
int disp_decimals() {
    int decimals = settings.disp_dec;
    return decimals >= 0 && decimals <= disp_dec_max ? decimals : settings_default.disp_dec;
}

// Build the displays' format from the decimals in use.
void disp_format_set() {
    int written = snprintf(disp_fmt, sizeof disp_fmt, "%%-16.%dlf", disp_decimals());
    calc_check(written > 0 && written < int(sizeof disp_fmt));
    (void)written;
}

// Printable ASCII and the PC's glyphs; never a control character or 255.
int memo_printable(int code) {
    return (code >= 32 && code <= 126) || (code >= 128 && code <= 254);
}

// Printable ASCII: what every printer prints.
int heading_printable(int code) {
    return code >= 32 && code <= 126;
}

// The stack holds ten levels, X at 0; the shifts below move levels 0 to 9 only.
static_assert(sizeof CalcStack::level / sizeof(double) == 10);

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
