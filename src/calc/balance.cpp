// The solver's balances and their proof. Sections: [balances] the schedule's end
// balance in both payment forms, in double, for the root search; [proof] the same
// balances run period by period in long double, as the schedules run them, to
// check every answer before it is given; the runs an amount needs go side by
// side in one loop, each the same operations as alone.
//
// Invariants: nothing here writes anything but its own locals. A run made beside
// others, or with a step whose result is known exactly left out, gives the same
// bits as balance_proof gives it alone, so the proof accepts and refuses alike. Every evaluation
// for a positive rate may be discounted over the whole periods (divided by
// (1 + r)^N): the sign and the roots stay, and no power of 1 + r overflows. pv,
// pmt and fv enter the balance linearly.
#include "calc/balance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

constexpr double rate_share = 1e-9; // a rate's balance: half a cent in five million

// ---------------------------------------------------------------- [balances]

// Evaluate the level-payment schedule in closed form, discounted when asked and r > 0.
Balance balance_even(const Terms &t, bool discounted) {
    double adv = t.in->adv_pmts;
    double b0 = t.pv + adv * t.pmt;
    double whole = std::trunc(t.n);
    if (!(whole >= 1)) return {b0 + t.fv, std::fabs(b0) + std::fabs(t.fv)};
    double paid = std::clamp(std::floor(t.n - adv), 0.0, whole); // periods k <= n - adv_pmts
    if (t.r == 0) {
        return {b0 + t.pmt * paid + t.fv,
                std::fabs(b0) + std::fabs(t.pmt) * paid + std::fabs(t.fv)};
    }
    double lead = b0 * (1 + t.r * (t.n - whole)); // the odd fraction's simple interest
    double x = std::log1p(t.r);
    if (discounted && t.r > 0) {
        double annuity = -std::expm1(-paid * x) / t.r; // sum of (1 + r)^-k, k = 1..paid
        double last = std::exp(-whole * x);
        return {lead + t.pmt * annuity + t.fv * last,
                std::fabs(lead) + std::fabs(t.pmt) * annuity + std::fabs(t.fv) * last};
    }
    double growth = std::exp(whole * x);
    double annuity = 0; // sum of (1 + r)^(N - k), k = 1..paid
    if (paid > 0) annuity = std::exp((whole - paid) * x) * (std::expm1(paid * x) / t.r);
    return {lead * growth + t.pmt * annuity + t.fv,
            std::fabs(lead) * growth + std::fabs(t.pmt) * annuity + std::fabs(t.fv)};
}

// Evaluate the PART/SKIP schedule period by period, discounted when asked and r > 0.
Balance balance_partial(const Terms &t, bool discounted) {
    int64_t whole = balance_whole(t.n);
    double first = balance_payment(0, t);
    if (discounted && t.r > 0) {
        double v = 1 / (1 + t.r);
        double value = t.fv, size = std::fabs(t.fv);
        for (int64_t k = whole; k >= 1; k--) {
            double pay = balance_payment(k, t);
            value = (value + pay) * v;
            size = (size + std::fabs(pay)) * v;
        }
        return {value + first + t.pv, size + std::fabs(first) + std::fabs(t.pv)};
    }
    double g = 1 + t.r;
    double value = t.pv + first, size = std::fabs(t.pv) + std::fabs(first);
    for (int64_t k = 1; k <= whole; k++) {
        double pay = balance_payment(k, t);
        value = value * g + pay;
        size = size * g + std::fabs(pay);
    }
    return {value + t.fv, size + std::fabs(t.fv)};
}

// ------------------------------------------------------------------- [proof]

// Return the payment of period k of the schedule of these terms.
long double proof_payment(int64_t k, const Terms &t) {
    if (t.in->pmt_mode != 0) return balance_payment(k, t);
    if (k == 0) return (long double)t.in->adv_pmts * t.pmt;
    return (long double)k > (long double)t.n - t.in->adv_pmts ? 0 : t.pmt;
}

// The last period of a level-payment schedule that pays: period k pays when k <= n - adv_pmts
// (exact in long double: adv_pmts is a whole number at most 5, and at most n unless 0).
int64_t proof_last_paid(const Terms &t, int64_t whole) {
    long double last = (long double)t.n - t.in->adv_pmts;
    return last < 1 ? 0 : std::min(whole, int64_t(last));
}

// Run K schedules of one n, rate and payment mode side by side, each step the
// same operations in the same order as one schedule run alone, so every value is
// the same to the last bit; the gross size only of the first (the others' is 0).
// The runs are independent, so the processor overlaps their steps. With tails,
// what each run adds to its loan (discounted: the payments and the balloon
// carried back) or its balloon (forward: the loan and payments carried on), and
// the first run's size of it, in tails[0..K].
template <int K>
void proof_runs(const Terms *const *t, bool present, Proof *out, long double *tails = nullptr) {
    const Terms &t0 = *t[0];
    int64_t whole = balance_whole(t0.n);
    long double r = t0.r;
    bool even = t0.in->pmt_mode == 0;
    long double odd = even && whole >= 1 ? t0.n - (long double)whole : 0;
    int64_t paid = even ? proof_last_paid(t0, whole) : whole;
    long double b[K], pmt[K];
    for (int j = 0; j < K; j++) {
        b[j] = t[j]->pv + proof_payment(0, *t[j]);
        pmt[j] = t[j]->pmt;
    }
    long double size = std::fabs(t0.pv) + fabsl(proof_payment(0, t0));
    long double paid_size = fabsl(pmt[0]);
    if (present && r > 0) {
        long double v = 1 / (1 + r), acc[K], gross = std::fabs(t0.fv);
        for (int j = 0; j < K; j++) acc[j] = t[j]->fv;
        if (even) {
            for (int64_t k = whole; k > paid; k--) { // paid in advance: no payment
                for (int j = 0; j < K; j++) acc[j] = (acc[j] + 0.0L) * v;
                gross = (gross + 0.0L) * v;
            }
            for (int64_t k = paid; k >= 1; k--) {
                for (int j = 0; j < K; j++) acc[j] = (acc[j] + pmt[j]) * v;
                gross = (gross + paid_size) * v;
            }
        } else {
            for (int64_t k = whole; k >= 1; k--) {
                for (int j = 0; j < K; j++) acc[j] = (acc[j] + balance_payment(k, *t[j])) * v;
                gross = (gross + fabsl(balance_payment(k, t0))) * v;
            }
        }
        if (whole >= 1) {
            for (int j = 0; j < K; j++) b[j] = b[j] + b[j] * r * odd;
            size = size + size * r * odd;
        }
        for (int j = 0; j < K; j++) out[j] = {b[j] + acc[j], j == 0 ? size + gross : 0};
        if (tails) {
            for (int j = 0; j < K; j++) tails[j] = acc[j];
            tails[K] = gross;
        }
        return;
    }
    for (int64_t k = 1; k <= whole; k++) {
        long double pay[K], pay_size;
        if (even) {
            for (int j = 0; j < K; j++) pay[j] = k > paid ? 0 : pmt[j];
            pay_size = k > paid ? 0 : paid_size;
        } else {
            for (int j = 0; j < K; j++) pay[j] = balance_payment(k, *t[j]);
            pay_size = fabsl(pay[0]);
        }
        if (k == 1 && odd != 0) {
            for (int j = 0; j < K; j++)
                b[j] = b[j] + b[j] * r * odd + (b[j] * r * odd + b[j]) * r + pay[j];
            size = size * (1 + r * odd) * (1 + r) + pay_size;
        } else {
            for (int j = 0; j < K; j++) b[j] = b[j] + b[j] * r + pay[j];
            size = size * (1 + r) + pay_size;
        }
    }
    for (int j = 0; j < K; j++) out[j] = {b[j] + t[j]->fv, j == 0 ? size + std::fabs(t[j]->fv) : 0};
    if (tails) {
        for (int j = 0; j < K; j++) tails[j] = b[j];
        tails[K] = size;
    }
}

// The amount of a level-payment schedule at r > 0 (pmt or fv) found and proved in
// one run: beside the coefficient's and the rest's runs, the answer's own run is
// made for the double nearest the closed form's answer, which the answer is but
// for the rare answer near a rounding's midpoint. Each run is the same
// operations as balance_proof's, so the answer and its balance are the same to
// the last bit; only operations whose result is known exactly are left out (a
// run of zeros, and adding zero to a positive number). Settled (1) when the
// answer is the guess and its balance is within half a cent in money; 0 leaves
// the rest to the full proof, with *coefficient and *rest_value set.
int proof_even_amount(const Terms &rest, double Terms::*amount, long double *coefficient,
                      long double *rest_value, double *value) {
    int64_t whole = balance_whole(rest.n);
    long double r = rest.r, lwhole = (long double)whole;
    long double odd = rest.n - lwhole;
    int64_t paid = proof_last_paid(rest, whole);
    long double x = log1pl(rest.r), discount = expl(-lwhole * x);
    long double adv = rest.in->adv_pmts, lead = 1 + r * odd;
    long double annuity = -expm1l(-(long double)paid * x) / r; // sum of (1 + r)^-k, k = 1..paid
    long double pv = rest.pv, pmt = rest.pmt, fv = rest.fv;
    bool of_pmt = amount == &Terms::pmt;
    long double estimate = of_pmt ? -(pv * lead + fv * discount) / (adv * lead + annuity)
                                  : -((pv + adv * pmt) * lead + pmt * annuity) / discount;
    bool guessed = fabsl(estimate) <= DBL_MAX; // not NaN, and held by a double
    double guess = guessed ? double(estimate) : 0;
    // The runs, discounted back from the balloon: the coefficient (the amount 1,
    // the others 0), the rest (the amount 0) and the guess. of_pmt: unit from 0
    // paying 1, rest from fv paying 0 (all zeros when fv is), guess from fv
    // paying guess. Else: unit from 1 paying 0 (positive throughout), rest from 0
    // paying pmt, guess from guess paying pmt.
    long double v = 1 / (1 + r);
    long double unit = of_pmt ? 0 : 1, back = of_pmt ? fv : 0, at = of_pmt ? fv : guess;
    long double unit_pay = of_pmt ? 1 : 0, back_pay = of_pmt ? 0 : pmt,
                at_pay = of_pmt ? guess : pmt;
    bool back_zero = of_pmt && fv == 0; // (0 + 0) v is +0 from the first period on
    if (back_zero) back = 0;
    for (int64_t k = whole; k > paid; k--) { // paid in advance: no payment
        unit = of_pmt ? (unit + 0.0L) * v : unit * v;
        if (!back_zero) back = (back + 0.0L) * v;
        at = (at + 0.0L) * v;
    }
    if (of_pmt && back_zero) {
        for (int64_t k = paid; k >= 1; k--) {
            unit = (unit + unit_pay) * v;
            at = (at + at_pay) * v;
        }
    } else if (of_pmt) {
        for (int64_t k = paid; k >= 1; k--) {
            unit = (unit + unit_pay) * v;
            back = (back + back_pay) * v;
            at = (at + at_pay) * v;
        }
    } else {
        for (int64_t k = paid; k >= 1; k--) {
            unit = unit * v;
            back = (back + back_pay) * v;
            at = (at + at_pay) * v;
        }
    }
    // The loan's end of each run: its pv and the advance payments, with the odd
    // fraction's simple interest.
    const long double loans[3] = {0, pv, pv}, pays[3] = {unit_pay, back_pay, at_pay};
    const long double tails[3] = {unit, back, at};
    long double end[3];
    for (int j = 0; j < 3; j++) {
        long double b = (double)loans[j] + (long double)rest.in->adv_pmts * (double)pays[j];
        b = b + b * r * odd;
        end[j] = b + tails[j];
    }
    *coefficient = end[0];
    *rest_value = end[1];
    if (!guessed || end[0] == 0) return 0;
    *value = double(-end[1] / end[0]);
    if (std::memcmp(value, &guess, sizeof guess) != 0) return 0;
    return std::isfinite(end[2]) && fabsl(end[2]) <= balance_half_cent * discount;
}

// The rule of an amount's proof: the balance at the amount within half a cent in
// money (discounted alike when present), or within twice what the step to the
// next double moves it, plus the noise of the long double sums.
bool proof_verdict(const Terms &t, bool present, Proof at, Proof next) {
    long double whole = (long double)balance_whole(t.n);
    long double discount = present ? expl(-whole * log1pl(t.r)) : 1;
    long double noise = (whole + 1) * LDBL_EPSILON * at.size; // of the long double sums
    long double allowed =
        std::max(balance_half_cent * discount, 2 * fabsl(next.value - at.value) + noise);
    return std::isfinite(at.value) && fabsl(at.value) <= allowed;
}

// pv when discounted (r > 0), fv otherwise, found and proved in one run: the
// amount enters its balance only at the loan's end of the run (pv) or at the
// balloon's (fv), so the runs of the rest, the answer and the answer a step up
// share every other step, and the balances are the same to the last bit as
// each run alone gives them. The coefficient's run goes beside. Returns
// balance_fits, balance_none or balance_unproved.
int proof_shared_amount(Terms rest, double Terms::*amount, double *value) {
    bool present = rest.r > 0;
    Terms unit = {rest.n, rest.r, 0, 0, 0, false, rest.in};
    unit.*amount = 1;
    const Terms *runs[] = {&rest, &unit};
    Proof both[2];
    long double tails[3];
    proof_runs<2>(runs, present, both, tails);
    long double coefficient = both[1].value;
    *value = double(-both[0].value / coefficient);
    if (coefficient == 0 || !std::isfinite(*value)) return balance_none;
    double amounts[2] = {*value, std::nextafter(*value, INFINITY)};
    Proof at[2];
    for (int j = 0; j < 2; j++) {
        if (present) {
            int64_t whole = balance_whole(rest.n);
            long double r = rest.r;
            long double odd =
                rest.in->pmt_mode == 0 && whole >= 1 ? rest.n - (long double)whole : 0;
            long double first = proof_payment(0, rest);
            long double b = amounts[j] + first, size = std::fabs(amounts[j]) + fabsl(first);
            if (whole >= 1) {
                b = b + b * r * odd;
                size = size + size * r * odd;
            }
            at[j] = {b + tails[0], size + tails[2]};
        } else {
            at[j] = {tails[0] + amounts[j], tails[2] + std::fabs(amounts[j])};
        }
    }
    rest.*amount = *value;
    return proof_verdict(rest, present, at[0], at[1]) ? balance_fits : balance_unproved;
}

} // namespace

// The whole periods of n, which the caller has held to solve_periods_max.
int64_t balance_whole(double n) {
    return n >= 1 ? int64_t(std::trunc(n)) : 0;
}

// The payment of period k: a factor within -5..5 times pmt, an amount beyond it,
// and in PS W/CF'S the period's flow.
double balance_payment(int64_t k, const Terms &t) {
    double f = t.in->fac[k];
    double pay =
        (f > balance_factor_limit || f < -balance_factor_limit) ? (t.extras ? f : 0.0) : t.pmt * f;
    if (t.in->pmt_mode == 2 && t.extras) pay += t.in->cf[k];
    return pay;
}

// Evaluate the schedule of the payment mode.
Balance balance_of(const Terms &t, bool discounted) {
    return t.in->pmt_mode == 0 ? balance_even(t, discounted) : balance_partial(t, discounted);
}

// Tell whether the tables of periods 0..last hold finite numbers.
bool balance_tables_finite(const SolveInputs &in, int64_t last) {
    for (int64_t k = 0; k <= last; k++) {
        if (!std::isfinite(in.fac[k])) return false;
        if (in.pmt_mode == 2 && !std::isfinite(in.cf[k])) return false;
    }
    return true;
}

// Run the schedule of these terms as the schedules run it: the loan and the
// payment of period 0, in period 1 the odd fraction's simple interest and a full
// period's interest, then each period's interest and payment, the balloon last.
// With present set and r > 0 each period is discounted instead: the same balance
// divided by (1 + r)^N, which does not overflow.
Proof balance_proof(const Terms &t, bool present) {
    const Terms *runs[] = {&t};
    Proof out[1];
    proof_runs<1>(runs, present, out);
    return out[0];
}

// Run two schedules of one n, rate and payment mode at once, as balance_proof runs each.
void balance_proof_two(const Terms &first, const Terms &second, bool present, Proof out[2]) {
    const Terms *runs[] = {&first, &second};
    proof_runs<2>(runs, present, out);
}

// Tell whether an amount leaves the balance within half a cent, or as near as its last digit can.
bool balance_proof_amount(Terms t, double Terms::*amount) {
    bool present = t.r > 0;
    Terms stepped = t;
    stepped.*amount = std::nextafter(t.*amount, INFINITY);
    Proof both[2];
    balance_proof_two(t, stepped, present, both);
    return proof_verdict(t, present, both[0], both[1]);
}

// Find an amount from the balance without it and the balance of it alone, and prove it.
int balance_amount(Terms rest, double Terms::*amount, double *value) {
    rest.*amount = 0;
    bool present = rest.r > 0;
    long double coefficient, rest_value;
    if (amount == (present ? &Terms::pv : &Terms::fv))
        return proof_shared_amount(rest, amount, value);
    if (present && rest.in->pmt_mode == 0 && amount != &Terms::pv && rest.n >= 1) {
        if (proof_even_amount(rest, amount, &coefficient, &rest_value, value)) return balance_fits;
    } else {
        Terms unit = {rest.n, rest.r, 0, 0, 0, false, rest.in};
        unit.*amount = 1;
        Proof both[2];
        balance_proof_two(unit, rest, present, both);
        coefficient = both[0].value;
        rest_value = both[1].value;
    }
    *value = double(-rest_value / coefficient);
    if (coefficient == 0 || !std::isfinite(*value)) return balance_none;
    rest.*amount = *value;
    return balance_proof_amount(rest, amount) ? balance_fits : balance_unproved;
}

// Tell whether a rate's balance is small beside its amounts.
bool balance_proof_rate(Proof p) {
    return std::isfinite(p.value) && std::isfinite(p.size) && fabsl(p.value) <= rate_share * p.size;
}

// The flows' value at r in long double.
Proof balance_proof_flows(const double *cf, int last, double r) {
    long double acc, size;
    if (r >= 0) {
        long double v = 1 / (1 + (long double)r);
        acc = cf[last];
        size = std::fabs(cf[last]);
        for (int k = last - 1; k >= 0; k--) {
            acc = acc * v + cf[k];
            size = size * v + std::fabs(cf[k]);
        }
    } else {
        long double g = 1 + (long double)r;
        acc = cf[0];
        size = std::fabs(cf[0]);
        for (int k = 1; k <= last; k++) {
            acc = acc * g + cf[k];
            size = size * g + std::fabs(cf[k]);
        }
    }
    return {acc, size};
}

// The balance within which n pays a loan off.
long double balance_allowed(long double size) {
    return std::max((long double)balance_half_cent, 2 * DBL_EPSILON * size);
}
