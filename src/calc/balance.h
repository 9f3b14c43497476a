// The solver's balances: the end balance of a schedule in closed form (level
// payments) or period by period (partial and skipped payments), and its proof,
// the same balance run period by period in long double as the schedules run it,
// against which every answer of the solver is checked. Internal to the core: the
// solver and the root search read it.
//
// Invariants: every routine reads only the terms and inputs it is given. Period
// counts are whole numbers of at most solve_periods_max, held in 64-bit integers.
#pragma once

#include <cstdint>

#include "calc/solver.h"

// The amounts of one evaluation of the equation.
struct Terms {
    double n; // number of periods, a fraction an odd first period
    double r; // periodic rate, i / 100
    double pv, pmt, fv;
    bool extras; // amount factors and cash flows taken in (off for a register's coefficient)
    const SolveInputs *in; // the payment mode, the advance payments and the tables
};

// A balance and the gross size of the amounts in it, both discounted alike.
struct Balance {
    double value; // the balance
    double size;  // the sum of the magnitudes of its terms, for the float noise
};

// A balance run period by period in long double, and the gross size of its terms.
struct Proof {
    long double value, size;
};

constexpr double balance_half_cent = 0.005;  // a balance nearer zero than this is paid off
constexpr double balance_factor_limit = 5.0; // factors beyond -5..5 are amounts, not multipliers

// The whole periods of n: 0 below one period.
int64_t balance_whole(double n);

// Return the payment of period k of a PART/SKIP schedule.
double balance_payment(int64_t k, const Terms &t);

// Evaluate the schedule of the terms' payment mode: EVEN in closed form,
// PART/SKIP period by period; discounted over the whole periods (divided by
// (1 + r)^N) when asked and r > 0.
Balance balance_of(const Terms &t, bool discounted);

// Tell whether the factors (and in PS W/CF'S the cash flows) of periods 0..last are finite.
bool balance_tables_finite(const SolveInputs &in, int64_t last);

// Run the schedule of these terms as the schedules run it, in long double;
// discounted instead with present set and r > 0.
Proof balance_proof(const Terms &t, bool present);

// Run two schedules of the same n, rate and payment mode at once, each to the
// same bits as balance_proof gives it; the gross size of the first only.
void balance_proof_two(const Terms &first, const Terms &second, bool present, Proof out[2]);

// Tell whether the amount of a register leaves the balance within half a cent of
// zero in money, or as near as a change in its last digit can bring it.
bool balance_proof_amount(Terms t, double Terms::*amount);

// What balance_amount found: the amount, proved; none fits; or it fails its proof.
enum BalanceAmount { balance_fits, balance_none, balance_unproved };

// Find the amount (pv, pmt or fv) that zeroes the balance of the other terms, in
// long double from the schedule run with it 0 and of it alone, and prove it as
// balance_proof_amount does: *value and balance_fits, or why not.
int balance_amount(Terms rest, double Terms::*amount, double *value);

// Tell whether a rate's balance is within half a cent of zero in five million of its amounts.
bool balance_proof_rate(Proof p);

// Return the flows' value at r in long double: at period 0 for r >= 0, at the
// last flow below zero (the same sign, and neither overflows).
Proof balance_proof_flows(const double *cf, int last, double r);

// Return the balance within which n pays a loan off: half a cent, or for amounts
// too large to hold a cent what the last digits of the amounts summed can hold.
long double balance_allowed(long double size);
