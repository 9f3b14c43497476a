// The solver bound to the calculator state, for the tests that set up registers,
// settings and tables in the state and ask the core as the key layer does.
#pragma once

#include "calc/solver.h"
#include "calc/state.h"

// Compute register reg from the state: 1 and the value, or 0 and the error lines.
inline int state_solve_more(int reg, double *result, int *more, const char *why[2]) {
    SolveAnswer a = solve_tvm(solve_inputs(regs, settings, factors, cash_flows), reg);
    *more = a.more;
    why[0] = a.why[0];
    why[1] = a.why[1];
    if (a.ok) *result = a.value;
    return a.ok;
}

// The same without the note of several rates.
inline int state_solve(int reg, double *result, const char *why[2]) {
    int more = 0;
    return state_solve_more(reg, result, &more, why);
}

// The rate of return of the state's cash-flow table.
inline int state_irr(double *rate, int *more, const char *why[2]) {
    SolveAnswer a = solve_irr(cash_flows.cf, cash_flows.cf_last);
    *more = a.more;
    why[0] = a.why[0];
    why[1] = a.why[1];
    if (a.ok) *rate = a.value;
    return a.ok;
}

// The equation's balance for these registers under the state's settings and tables.
inline double state_balance(double n, double i, double pv, double pmt, double fv) {
    SolveInputs in = solve_inputs(regs, settings, factors, cash_flows);
    in.n = n;
    in.i = i;
    in.pv = pv;
    in.pmt = pmt;
    in.fv = fv;
    return solve_balance(in);
}
