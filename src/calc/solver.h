// The solver: the time-value-of-money equation over the financial registers and
// the payment settings, each of n, i, pv, pmt and fv found from the other four,
// and the internal rate of return of a list of flows. Every routine is a function
// of the record it is given: it reads no calculator state, and the caller stores
// what it wants of the answer. solve_inputs builds the record from the state.
//
// The equation is the balance a payment schedule leaves after its last row, in
// exact arithmetic (no rounding to cents), set to zero. With r = i / 100, N = n
// truncated and f = n - N:
// - EVEN (pmt_mode 0): B0 = pv + adv_pmts * pmt; period 1 adds the odd interest
//   B0 * (1 + r f) (1 + r) + pmt, later periods B * (1 + r) + pmt, with no payment in
//   the periods k > n - adv_pmts (paid in advance); then fv is added. With N = 0
//   the balance is B0 + fv.
// - PART/SKIP (1): each period k = 0..N pays fac[k] itself when it lies beyond
//   -5..5, else pmt * fac[k]; B0 = pv + the payment of period 0, then
//   B * (1 + r) + the payment of period k, then fv. No odd period, no advance
//   payments; N is at most table_last.
// - PS W/CF'S (2): as PART/SKIP with cf[k] added to the payment of period k.
// pv and pmt have opposite signs (the cash-flow sign convention).
#pragma once

#include "calc/state.h"

// The registers the solver computes.
enum SolveRegister { solve_n, solve_i, solve_pv, solve_pmt, solve_fv };

// The most periods a schedule may run, in every payment mode and wherever n comes
// from: a register given or computed, a schedule, the command line. Beyond it
// every part of the calculator refuses with solve_periods_why, before any work.
// The slowest solve at this many periods runs its schedule in long double four
// times over, two runs side by side in each of two passes: about 1 ms natively
// (bench/vornek/bench_solver.cpp), and under 50 ms in the web build too, whose
// long double is done in software.
constexpr long long solve_periods_max = 100000;
// The words of that refusal.
constexpr const char *solve_periods_why = "too many periods";

// 1 when n, as given, is within the periods allowed (and is a number).
inline int solve_periods_fit(double n) {
    return n <= (double)solve_periods_max;
}

// What a solve reads: the five registers, the payment settings and the tables.
struct SolveInputs {
    double n, i, pv, pmt, fv; // the registers; the one computed is not read
    int pmt_mode;             // 0 EVEN, 1 PART/SKIP, 2 PS W/CF'S
    double adv_pmts;          // EVEN: payments made in advance, a whole number 0 to 5
    const double *fac;        // PART/SKIP: the factors of periods 0..table_last
    const double *cf;         // PS W/CF'S: the flows of periods 0..table_last
};

// An answer, or why there is none.
struct SolveAnswer {
    int ok;             // 1: value holds the answer; 0: why holds the error lines
    double value;       // the answer, finite
    int more;           // a rate that is one of several that fit (the one nearest zero)
    const char *why[2]; // what could not be computed, and why: at most 21 characters each
};

// The record of a solve from the calculator's registers, settings and tables.
SolveInputs solve_inputs(const FinancialRegisters &regs, const CalcSettings &settings,
                         const FactorTable &factors, const CashFlowTable &flows);

// Return the end balance of the schedule of the inputs; NaN when an input is not
// finite, i is not above -100, the payment mode is unknown, there are more periods
// than allowed, or a PART/SKIP schedule would pass the tables' end.
double solve_balance(const SolveInputs &in);

// Compute register reg (SolveRegister) from the other four and the settings.
// Every answer is put back into the equation, the schedule run period by period
// in long double, and refused unless it holds: pv, pmt and fv leave the balance
// within half a cent of zero (or as near as the answer's last digit can bring
// it); n is the fewest whole payments, no fewer than the advance payments, whose
// balance is within half a cent of zero or past it, and a payment that does not
// exceed the interest by more than the arithmetic's noise never pays a loan off;
// i leaves the balance within half a cent in five million of the amounts, and is
// refused as not unique where every rate fits. Where several rates fit, the one
// nearest zero, with more set. Advance payments must be a whole number 0 to 5
// and must not exceed n; n must not exceed solve_periods_max.
SolveAnswer solve_tvm(const SolveInputs &in, int reg);

// The most rates of return solve_rates finds.
constexpr int solve_rates_max = 64;

// Find every rate of return of the flows cf[0..last], in percent per period, on
// (-100 %, 1e10 %), ascending: every sign change of the net present value and
// every root where it only touches zero, each put back into the flows. Return how many (the first
// max of them written to rates), or -1 and the reason in *why (a few words: "no rate fits", "flows
// all one sign", ...).
int solve_rates(const double *cf, int last, double *rates, int max, const char **why);

// Compute the internal rate of return, in percent per period, of the flows
// cf[0..last]: the answer with more set when several rates fit (the rate is then
// the one nearest zero), or the two error lines.
SolveAnswer solve_irr(const double *cf, int last);
