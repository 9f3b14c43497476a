// The solver's equation and its five unknowns, and the internal rate of return.
// Sections: [registers] the checks of the inputs, then n, i, pv, pmt and fv,
// each from the balances of calc/balance.h and, for i, the root search of
// calc/roots.h; [irr] the cash-flow yield; [api] the routines of solver.h.
//
// Invariants: everything here is a function of the SolveInputs it is given;
// nothing reads or writes the calculator state. No answer leaves this file
// unless its proof holds: an amount or n leaves the balance within half a cent of
// zero (n: or past it), a rate leaves it within half a cent in every five million
// of the amounts it sums. Period counts are held in 64-bit integers or long
// double, never narrower, and none exceeds solve_periods_max.
#include "calc/solver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "calc/check.h"
#include "calc/roots.h"

namespace {

constexpr double rate_floor = -100.0;   // i in percent must stay above this
constexpr double adv_max = 5.0;         // the most payments made in advance
constexpr double polish_periods = 1e4;  // longest level-payment schedule whose rate is polished
constexpr int n_window = 4;             // periods the closed form's n may be off by
constexpr double estimate_slack = 1.05; // the closed form's n beyond the most periods by this share
constexpr long double move_noise = 8 * LDBL_EPSILON; // a period's rounding, relative to its terms
constexpr long double filter_margin = 1e-12L; // the filter's (1 + r)^adv against the periods run
// Rates at which a balance is tried for being zero at every rate: -50 %, 0, 50 %, 100 %.
constexpr double every_rate_probes[] = {0.0, -0.5, 0.5, 1.0};

const char *const cannot_lines[] = {"Cannot compute n", "Cannot compute i", "Cannot compute pv",
                                    "Cannot compute pmt", "Cannot compute fv"};
const char *const unproved = "answer fails check"; // the proof did not hold
const char *const never = "loan never paid off";

// --------------------------------------------------------------- [registers]

// Return why the inputs cannot give register reg, or null.
const char *solve_unusable(const SolveInputs &in, int reg) {
    const double values[] = {in.n, in.i, in.pv, in.pmt, in.fv};
    if (in.pmt_mode < 0 || in.pmt_mode > 2) return "unknown payment mode";
    if (in.pmt_mode != 0 && (!in.fac || (in.pmt_mode == 2 && !in.cf))) return "no tables given";
    for (int k = solve_n; k <= solve_fv; k++) {
        if (k != reg && !std::isfinite(values[k])) return "a value is not finite";
    }
    if (in.pmt_mode == 0) {
        double adv = in.adv_pmts;
        if (!std::isfinite(adv)) return "a value is not finite";
        if (!(adv >= 0 && adv <= adv_max) || adv != std::trunc(adv)) return "bad advance payments";
    }
    if (reg != solve_i && !(in.i > rate_floor)) return "i must exceed -100";
    if (reg != solve_n) {
        if (!(in.n > 0)) return "n must be positive";
        if (!solve_periods_fit(in.n)) return solve_periods_why;
        if (in.pmt_mode != 0 && in.n >= table_entries) return solve_periods_why;
        if (reg == solve_i && in.n < 1) return "n must be 1 or more";
        if (in.pmt_mode == 0 && in.adv_pmts > in.n) return "adv pmts exceed n";
    }
    if (in.pmt_mode != 0) {
        int64_t last = reg == solve_n ? table_last : balance_whole(in.n);
        if (!balance_tables_finite(in, last)) return "a value is not finite";
    }
    return nullptr;
}

// Find pv, pmt or fv from the balance without it and the balance of it alone,
// both run period by period in long double, and prove it.
const char *solve_amount(const SolveInputs &in, int reg, double *result) {
    Terms rest = {in.n, in.i / 100, in.pv, in.pmt, in.fv, true, &in};
    double Terms::*amount = reg == solve_pv    ? &Terms::pv
                            : reg == solve_pmt ? &Terms::pmt
                                               : &Terms::fv;
    double value = 0;
    int found = balance_amount(rest, amount, &value);
    if (found == balance_none) {
        return reg == solve_pv    ? "no present value fits"
               : reg == solve_pmt ? "no payment fits"
                                  : "no future value fits";
    }
    if (found == balance_unproved) return unproved;
    *result = value + 0.0; // no negative zero
    return nullptr;
}

// Tell whether the balance is within half a cent of zero at every rate tried:
// then every rate fits, and none is the answer.
bool solve_every_rate(const SolveInputs &in) {
    Terms t = {in.n, 0, in.pv, in.pmt, in.fv, true, &in};
    for (double r : every_rate_probes) {
        t.r = r;
        Proof p = balance_proof(t, false);
        if (!(fabsl(p.value) <= balance_half_cent)) return false;
    }
    return true;
}

// The level-payment equation in r, its amounts scaled, as the root search takes it.
Balance solve_even_equation(void *context, double r, bool) {
    Terms &t = *static_cast<Terms *>(context);
    t.r = r;
    return balance_of(t, true);
}

// The same balance run period by period in long double, for the polish.
long double solve_even_proof(void *context, double r) {
    Terms &t = *static_cast<Terms *>(context);
    t.r = r;
    return balance_proof(t, true).value;
}

// Find the rates at which a level-payment schedule's balance is zero: the closed
// form on the grid, amounts scaled by a power of two, each root proved by the
// schedule run period by period.
void solve_rates_even(const SolveInputs &in, RootSet &set) {
    double largest = std::max({std::fabs(in.pv), std::fabs(in.pmt), std::fabs(in.fv)});
    int exponent = 0;
    std::frexp(largest, &exponent);
    Terms t = {in.n,
               0,
               std::ldexp(in.pv, -exponent),
               std::ldexp(in.pmt, -exponent),
               std::ldexp(in.fv, -exponent),
               true,
               &in};
    RootsEquation eq = {&t, solve_even_equation, nullptr};
    double periods = std::trunc(in.n);
    double touch = roots_touch_share(periods);
    set.count = set.failed = 0;
    roots_scan(eq, periods, touch, set);
    roots_tidy(eq, touch, set);
    int kept = 0;
    for (int k = 0; k < set.count; k++) {
        double r = set.r[k];
        if (periods <= polish_periods) r = roots_polish(solve_even_proof, &t, r);
        t.r = r;
        if (balance_proof_rate(balance_proof(t, true))) set.r[kept++] = r;
    }
    set.failed = set.count - kept;
    set.count = kept;
}

// Find the rates of a partial/skipped schedule: its balance is the end value of
// the flows of its periods, the loan with period 0 and the balloon with the last.
void solve_rates_partial(const SolveInputs &in, RootSet &set) {
    Terms t = {in.n, 0, in.pv, in.pmt, in.fv, true, &in};
    int whole = int(balance_whole(in.n)); // below table_entries, checked
    static double cf[table_entries];
    cf[0] = in.pv + balance_payment(0, t);
    for (int k = 1; k <= whole; k++) cf[k] = balance_payment(k, t);
    cf[whole] += in.fv;
    set.count = set.failed = 0;
    bool below = false, above = false;
    for (int k = 0; k <= whole; k++) {
        if (!std::isfinite(cf[k])) return;
        below = below || cf[k] < 0;
        above = above || cf[k] > 0;
    }
    if (!below || !above) return;
    static ScaledFlows flows;
    roots_scale_flows(cf, whole, flows);
    roots_of_flows(flows, set);
}

// Find the rate above -100 % at which the balance is zero; where several fit, the
// one nearest zero, with *more set. Where every rate fits, none is given.
const char *solve_rate(const SolveInputs &in, double *result, int *more) {
    static RootSet set;
    if (solve_every_rate(in)) return "rate not unique";
    if (in.pmt_mode == 0) {
        solve_rates_even(in, set);
    } else {
        solve_rates_partial(in, set);
    }
    if (set.count == 0) return set.failed ? unproved : "no interest rate fits";
    double r = set.r[roots_nearest(set)];
    if (!(100 * r > rate_floor)) return "no interest rate fits";
    *result = 100 * r + 0.0;
    *more = set.count > 1;
    return nullptr;
}

// Return the end balance of the level-payment schedule of k + adv periods from
// b, the balance after the loan, the advance payments and k periods that pay:
// the advance payments' periods run without payment, then the balloon.
Proof solve_even_end(long double b, long double size, long double r, int adv, double fv) {
    for (int j = 0; j < adv; j++) {
        b = b + b * r;
        size = size * (1 + r);
    }
    return {b + fv, size + std::fabs(fv)};
}

// Find the first whole n, no fewer than the advance payments, whose level-payment
// schedule, run period by period in long double, ends within half a cent of zero
// or past it. A payment that does not move the balance toward zero by more than
// the rounding of one period (it does not exceed the interest) never pays a loan
// off. The closed form's n refuses at once a loan that needs far more than the
// most periods; otherwise the schedule is run until it pays off, at most the
// most periods.
const char *solve_periods_even(const SolveInputs &in, double *result) {
    long double r = in.i / 100, pmt = in.pmt, fv = in.fv; // r as the proof of pmt takes it
    int adv = int(in.adv_pmts);
    int64_t first = std::max<int64_t>(1, adv);
    long double start = (long double)in.pv + fv; // the balance before any payment
    long double b0 = in.pv + adv * pmt;
    long double size0 = std::fabs(in.pv) + fabsl(adv * pmt);
    // The schedule of n = k + adv periods: k periods that pay, then adv without.
    long double b = b0, size = size0;
    int64_t k = first - adv; // 0 or 1
    for (int64_t j = 0; j < k; j++) {
        b = b + b * r + pmt;
        size = size * (1 + r) + fabsl(pmt);
    }
    Proof opening = solve_even_end(b, size, r, adv, in.fv);
    if (fabsl(start) <= balance_half_cent)
        return fabsl(opening.value) <= balance_half_cent ? "n not unique" : never;
    long double sign = start > 0 ? 1 : -1;
    if (sign * opening.value <= balance_allowed(opening.size)) {
        *result = double(first);
        return nullptr;
    }
    // The balance's move in period 1: the interest and the payment.
    long double interest = b0 * r;
    long double move = sign * (interest + pmt);
    if (!(move < -move_noise * (fabsl(b0) + fabsl(interest) + fabsl(pmt)))) return never;
    long double estimate = 0;
    if (r == 0) {
        estimate = first + (sign * opening.value - balance_half_cent) / -(sign * pmt);
    } else {
        long double c = sign * (b0 + pmt / r);
        long double d = sign * (fv - pmt * powl(1 + r, adv) / r);
        long double growth = r > 0 ? (d - balance_half_cent) / -c : (balance_half_cent - d) / c;
        if (r < 0 && !(growth > 0)) return never;
        if (growth > 0) estimate = logl(growth) / log1pl(r);
    }
    if (estimate > estimate_slack * solve_periods_max + n_window) return solve_periods_why;
    // Run the schedule period by period; the closed form's (1 + r)^adv filters the
    // periods far from paying off before each is run to its end.
    long double grow_adv = powl(1 + r, adv), grow = 1 + r, paid = fabsl(pmt), held = fabsl(fv);
    while (++k + adv <= solve_periods_max) {
        b = b + b * r + pmt;
        size = size * grow + paid;
        long double gross = size * grow_adv + held; // at least the end's |balance|
        long double near = sign * (b * grow_adv + fv);
        if (near > std::max((long double)balance_half_cent, 2 * DBL_EPSILON * gross) +
                       filter_margin * gross)
            continue;
        Proof end = solve_even_end(b, size, r, adv, in.fv);
        if (sign * end.value > balance_allowed(end.size)) continue;
        *result = double(k + adv);
        return nullptr;
    }
    return sign * (b + fv) < sign * start ? solve_periods_why : never;
}

// Find the first whole n whose partial/skipped schedule ends within half a cent of
// zero or past it, period by period.
const char *solve_periods_partial(const SolveInputs &in, double *result) {
    Terms t = {0, in.i / 100, in.pv, in.pmt, in.fv, true, &in};
    long double r = t.r;
    long double start = (long double)t.pv + t.fv;
    long double first = balance_payment(0, t);
    long double b = t.pv + first;
    long double size = std::fabs(t.pv) + fabsl(first);
    if (fabsl(start) <= balance_half_cent) {
        long double one = b + b * r + balance_payment(1, t) + t.fv;
        return fabsl(one) <= balance_half_cent ? "n not unique" : never;
    }
    long double sign = start > 0 ? 1 : -1;
    for (int k = 1; k <= table_last; k++) {
        long double pay = balance_payment(k, t);
        b = b + b * r + pay;
        size = size * (1 + r) + fabsl(pay);
        if (sign * (b + t.fv) > balance_allowed(size + std::fabs(t.fv))) continue;
        *result = k;
        return nullptr;
    }
    return fabsl(b + t.fv) < fabsl(start) ? solve_periods_why : never;
}

// ---------------------------------------------------------------------- [irr]

// Return why the flows cf[0..last] have no rate of return, or null.
const char *irr_unusable(const double *cf, int last) {
    if (last < 0 || last > table_last) return "bad cash flow count";
    bool below = false, above = false;
    for (int k = 0; k <= last; k++) {
        double flow = cf[k];
        if (!std::isfinite(flow)) return "a flow is not finite";
        below = below || flow < 0;
        above = above || flow > 0;
    }
    if (last == 0) return "only one cash flow";
    if (!below && !above) return "all flows are zero";
    if (!below || !above) return "flows all one sign";
    return nullptr;
}

// Find every proved rate of the flows, or say why there is none.
const char *irr_roots(const double *cf, int last, RootSet &set) {
    const char *reason = irr_unusable(cf, last);
    if (reason) return reason;
    static ScaledFlows flows;
    roots_scale_flows(cf, last, flows);
    roots_of_flows(flows, set);
    if (set.count == 0) return set.failed ? unproved : "no rate fits";
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------- [api]

// The record of a solve from the calculator's state.
SolveInputs solve_inputs(const FinancialRegisters &regs, const CalcSettings &settings,
                         const FactorTable &factors, const CashFlowTable &flows) {
    return {regs.n,      regs.i,  regs.pv, regs.pmt, regs.fv, settings.pmt_mode, settings.adv_pmts,
            factors.fac, flows.cf};
}

// Evaluate the equation for the inputs.
double solve_balance(const SolveInputs &in) {
    const double values[] = {in.n, in.i, in.pv, in.pmt, in.fv};
    for (double v : values) {
        if (!std::isfinite(v)) return NAN;
    }
    if (!(in.i > rate_floor) || in.pmt_mode < 0 || in.pmt_mode > 2) return NAN;
    if (!solve_periods_fit(in.n)) return NAN;
    if (in.pmt_mode == 0) {
        if (!std::isfinite(in.adv_pmts)) return NAN;
    } else if (!in.fac || (in.pmt_mode == 2 && !in.cf) || in.n >= table_entries ||
               !balance_tables_finite(in, balance_whole(in.n))) {
        return NAN;
    }
    return balance_of({in.n, in.i / 100, in.pv, in.pmt, in.fv, true, &in}, false).value;
}

// Compute one register from the other four, or say why not.
SolveAnswer solve_tvm(const SolveInputs &in, int reg) {
    SolveAnswer a = {0, 0, 0, {"Cannot compute", "unknown register"}};
    if (reg < solve_n || reg > solve_fv) return a;
    double value = 0;
    int more = 0;
    const char *reason = solve_unusable(in, reg);
    if (!reason) {
        if (reg == solve_n) {
            reason = in.pmt_mode == 0 ? solve_periods_even(in, &value)
                                      : solve_periods_partial(in, &value);
        } else if (reg == solve_i) {
            reason = solve_rate(in, &value, &more);
        } else {
            reason = solve_amount(in, reg, &value);
        }
    }
    if (reason) {
        a.why[0] = cannot_lines[reg];
        a.why[1] = reason;
        return a;
    }
    calc_check(std::isfinite(value));
    return {1, value, more, {nullptr, nullptr}};
}

// Compute the internal rate of return of the flows, or say why there is none.
SolveAnswer solve_irr(const double *cf, int last) {
    static RootSet set;
    const char *reason = irr_roots(cf, last, set);
    if (reason) return {0, 0, 0, {"No IRR exists", reason}};
    return {1, 100 * set.r[roots_nearest(set)] + 0.0, set.count > 1, {nullptr, nullptr}};
}

// Find every rate of return of a list of flows, ascending.
int solve_rates(const double *cf, int last, double *rates, int max, const char **why) {
    static RootSet set;
    const char *reason = irr_roots(cf, last, set);
    if (reason) {
        *why = reason;
        return -1;
    }
    for (int k = 0; k < set.count && k < max; k++) rates[k] = 100 * set.r[k] + 0.0;
    return set.count;
}
