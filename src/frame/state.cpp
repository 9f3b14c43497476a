// The single instances of the calculator state, with the values they have when
// the program is loaded; start-up sets the rest of the defaults.
#include "frame/state.h"

FinancialRegisters regs = {};
CalcStack calc_stack = {};
CalcSettings settings = {1, 2, 0, 0.0, 0, 0, 0, 0};
CashFlowTable cash_flows = {};
FactorTable factors = {};
PrintInfo print_info = {};

int trace_level = 0;
FILE *printer_stream = nullptr;
char disp_fmt[16] = "";
char display_text[16] = "";
