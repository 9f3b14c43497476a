// The calculator's keys over the dates, bond, depreciation, statistics and
// interest tools: the statistics sums and the date order the calculator keeps,
// and the routines that put a tool's answer into X as a computed key does. The
// tools themselves read only their records (calc/dates.h, bonds.h, deprec.h,
// stats.h, interest.h).
#pragma once

#include "calc/calc.h"
#include "calc/stats.h"

// What the calculator keeps for the tools between keys and between runs.
struct ToolsState {
    StatSums stats;   // the pairs accumulated with z and taken out with Z
    short date_order; // DateOrder: how dates are typed and shown as numbers
};
extern ToolsState tools_state;

// The date order's name as the forms show it: "MM.DDYYYY" or "DD.MMYYYY".
const char *tool_date_order_name();

// Put an answer into X as a computed result (the stack lifts), and onto the tape
// under its mark.
void tool_answer(double value, const char *mark);

// Add (z) or take out (Z) the pair X, Y to the statistics; X becomes n and the
// next number typed replaces it. On failure entry_why says why, nothing changed.
EntryResult tool_stat_key(int remove);

// A statistics result into X (StatResult); y_hat reads its x from X and x_hat
// its y. On failure entry_why says why.
EntryResult tool_stat_result_key(int what);

// Forget every pair accumulated.
void tool_stat_clear();

// The effective rate of the nominal rate in X (to_effective 1), or the nominal of
// the effective in X, compounded Y times a year (0: continuously), into X.
EntryResult tool_convert_key(int to_effective);

// Step the date order (o).
void tool_date_order_step();
