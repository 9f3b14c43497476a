// The solver: the time-value-of-money equation over the financial registers and
// the payment settings, each of n, i, pv, pmt and fv found from the other four,
// and the internal rate of return of the cash-flow table. Every routine only
// reads the calculator state; the caller stores what it wants of the results.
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

// The registers the solver computes.
enum SolveRegister { solve_n, solve_i, solve_pv, solve_pmt, solve_fv };

// The largest number of periods an EVEN n may come out as.
constexpr double solve_n_max = 1e6;

// Return the end balance of the schedule of these registers under the current
// settings and tables; NaN when an input is not finite, i is not above -100, the
// payment mode is unknown, or a PART/SKIP schedule would pass the tables' end.
double solve_balance(double n, double i, double pv, double pmt, double fv);

// Compute register reg from the other four registers and the settings. Return 1
// and a finite value in *result, or 0 and two lines of at most 21 characters in
// why for an error box (what could not be computed, and why). Nothing is stored.
// Every answer is put back into the equation, the schedule run period by period,
// and refused unless it holds: pv, pmt and fv leave the balance within half a
// cent of zero (or as near as the answer's last digit can bring it); n is the
// smallest whole number of payments, no fewer than the advance payments, whose
// balance is within half a cent of zero or past it, and a payment that does not
// exceed the interest never pays a loan off; i leaves the balance within half a
// cent in five million of the amounts. Advance payments must be a whole number
// 0 to 5 and must not exceed n.
int solve_register(int reg, double *result, const char *why[2]);

// As solve_register, with *more set when i is one of several rates that fit: the
// rate given is then the one nearest zero.
int solve_register_more(int reg, double *result, int *more, const char *why[2]);

// The most rates of return solve_rates finds.
constexpr int solve_rates_max = 64;

// Find every rate of return of the flows cf[0..last], in percent per period, on
// (-100 %, 1e10 %), ascending: every sign change of the net present value and
// every root where it only touches zero, each put back into the flows. Return how many (the first
// max of them written to rates), or -1 and the reason in *why (a few words: "no rate fits", "flows
// all one sign", ...).
int solve_rates(const double *cf, int last, double *rates, int max, const char **why);

// Compute the internal rate of return, in percent per period, of the flows
// cf[0..cf_last]. Return 1 and the rate, with *more set when several rates fit
// (the rate returned is then the one nearest zero), or 0 and two error lines.
int solve_irr(double *rate, int *more, const char *why[2]);
