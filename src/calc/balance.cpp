// The solver's balances and their proof. Sections: [balances] the schedule's end
// balance in both payment forms, in double, for the root search; [proof] the same
// balances run period by period in long double, as the schedules run them, to
// check every answer before it is given.
//
// Invariants: nothing here writes anything but its own locals. Every evaluation
// for a positive rate may be discounted over the whole periods (divided by
// (1 + r)^N): the sign and the roots stay, and no power of 1 + r overflows. pv,
// pmt and fv enter the balance linearly.
#include "calc/balance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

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
    int64_t whole = balance_whole(t.n);
    long double r = t.r;
    long double odd = t.in->pmt_mode == 0 && whole >= 1 ? t.n - (long double)whole : 0;
    long double first = proof_payment(0, t);
    long double b = t.pv + first, size = std::fabs(t.pv) + fabsl(first);
    if (present && r > 0) {
        long double v = 1 / (1 + r), acc = t.fv, gross = std::fabs(t.fv);
        for (int64_t k = whole; k >= 1; k--) {
            long double pay = proof_payment(k, t);
            acc = (acc + pay) * v;
            gross = (gross + fabsl(pay)) * v;
        }
        if (whole >= 1) {
            b = b + b * r * odd;
            size = size + size * r * odd;
        }
        return {b + acc, size + gross};
    }
    for (int64_t k = 1; k <= whole; k++) {
        long double pay = proof_payment(k, t);
        if (k == 1 && odd != 0) {
            b = b + b * r * odd + (b * r * odd + b) * r + pay;
            size = size * (1 + r * odd) * (1 + r) + fabsl(pay);
        } else {
            b = b + b * r + pay;
            size = size * (1 + r) + fabsl(pay);
        }
    }
    return {b + t.fv, size + std::fabs(t.fv)};
}

// Tell whether an amount leaves the balance within half a cent, or as near as its last digit can.
bool balance_proof_amount(Terms t, double Terms::*amount) {
    bool present = t.r > 0;
    Proof at = balance_proof(t, present);
    t.*amount = std::nextafter(t.*amount, INFINITY);
    Proof next = balance_proof(t, present);
    long double whole = (long double)balance_whole(t.n);
    long double discount = present ? expl(-whole * log1pl(t.r)) : 1;
    long double noise = (whole + 1) * LDBL_EPSILON * at.size; // of the long double sums
    long double allowed =
        std::max(balance_half_cent * discount, 2 * fabsl(next.value - at.value) + noise);
    return std::isfinite(at.value) && fabsl(at.value) <= allowed;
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
