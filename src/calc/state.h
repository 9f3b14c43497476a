// The calculator state: the financial registers, the operand stack, the settings
// of the status display, the cash-flow and payment-factor tables, the report
// headings, and the program-wide values set at start-up. Each record exists once
// and lives for the whole run; every subsystem reads and writes the fields
// directly. All reals are doubles, all integers 16-bit. This module sits just
// above the kit: everything but the kit may include it, it includes nothing of
// the program's own but the kit.
#pragma once

#include <cstdio>

// Entries of the cash-flow and payment-factor tables: periods 0 to 480.
constexpr int table_entries = 481;
constexpr int table_last = table_entries - 1;

struct FinancialRegisters {
    double n;   // number of periods; a fraction is an odd first period
    double i;   // periodic interest rate in percent
    double pv;  // present value (loan amount, initial cash flow)
    double pmt; // periodic payment
    double fv;  // future value (final or balloon payment)
    double sfr; // periodic sinking fund rate (entered only)
    double rr;  // periodic reinvestment rate (entered only)
    double lbr; // periodic limited borrowing rate (entered only)
};

struct CalcStack {
    double level[10]; // level 0 is X, 1 Y, 2 Z, 3 T; 4 to 9 never shown
};

struct CalcSettings {
    short calc_mode;  // non-zero RPN, 0 ten-key
    short disp_dec;   // decimal places shown, 0 to disp_dec_max
    short tape;       // printing tape on (non-zero) or off
    double adv_pmts;  // payments made in advance at period 0
    short pmt_mode;   // 0 EVEN, 1 PART/SKIP, 2 PS W/CF'S
    short amort_mode; // 0 actuarial, 1 straight line, 2 rule of 78's, 3 accrued interest
    short st_beg;     // period after which the first subtotal block comes
    short st_freq;    // rows per subtotal block; 0 no subtotals
};

struct CashFlowTable {
    double cf[table_entries]; // cf[0] initial flow, cf[k] the flow of period k
    short cf_last;            // index of the last flow in use, 0 to table_last
};

struct FactorTable {
    double fac[table_entries]; // factor of period k: -5..5 a multiplier, beyond an amount
};

struct PrintInfo {
    char prnt_str[5][25]; // prepared for, prepared by, reference, condensed code, normal code
};

// The memo: free text the user keeps with the calculator, 11 lines of 61
// printable characters, blank-padded; never a control character.
constexpr int memo_rows = 11;
constexpr int memo_cols = 61;
struct MemoText {
    char line[memo_rows][memo_cols + 1]; // each memo_cols characters and a terminating zero
};

// Which of the three displays the calculator shows: opened so at the start, kept
// between runs, and brought up to date from the face's flags after every key.
struct VkDisplays {
    int fin, stack, status; // 1: shown
};

// 1 for a character the memo may hold: printable ASCII and the PC's glyphs.
int memo_printable(int code);
// 1 for a character a report heading may hold, in the editor, the state file
// and on the command line alike: printable ASCII.
int heading_printable(int code);

extern FinancialRegisters regs;
extern CalcStack calc_stack;
extern CalcSettings settings;
extern CashFlowTable cash_flows;
extern FactorTable factors;
extern PrintInfo print_info;
extern MemoText memo;
extern VkDisplays vk_displays;

// The error box of a division by zero, in the tutorial and the calculator alike.
extern const char *division_msg[2];

extern int trace_level;       // command-line digit; at 2 or more reports write trace lines
extern FILE *printer_stream;  // the printer device "PRN"
extern char disp_fmt[16];     // "%-16.2lf" at two decimals: disp_format_set builds it
extern char display_text[16]; // " 0.00", set at start-up

// The settings at start-up: RPN, two decimals, tape off, no advance payments,
// EVEN, actuarial, no subtotals.
constexpr CalcSettings settings_default = {1, 2, 0, 0.0, 0, 0, 0, 0};

// Most decimals the displays show.
constexpr int disp_dec_max = 9;

// The display decimals in use: disp_dec when it is 0 to disp_dec_max, else the
// default's.
int disp_decimals();
// Build disp_fmt ("%-16.2lf" at two decimals) from the display decimals in use.
void disp_format_set();

// Put every record above in its start-up condition (registers, stack, tables,
// settings, headings, the memo, the display formats); trace_level and printer_stream, which
// come from the command line and the device, are left alone.
void calc_defaults();

// Push the stack up one level as Enter does; X stays, the top level is lost.
void stack_lift();
// Drop the stack one level after a two-operand operation; X and level 9 stay.
void stack_drop();
// Clear n, i, pv, pmt and fv; rr, sfr and lbr stay.
void clear_fin_registers();
