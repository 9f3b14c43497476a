// The proof of an amount against the rule it has always had, written here as a
// model: each schedule run alone, period by period in long double, four runs for
// pv, pmt and fv (the coefficient, the rest, the answer and the answer one step
// up). On seeded random loans, and on answers nudged by one, two and many units
// in the last place and to the edges of half a cent, the solver must accept and
// refuse exactly what the model does, with the same value to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

#include "calc/balance.h"
#include "calc/solver.h"

namespace {

constexpr double half_cent = 0.005; // a balance within this of zero is paid off (a double)

// The payment of period k as the model runs it.
long double model_payment(int64_t k, const Terms &t) {
    if (t.in->pmt_mode != 0) {
        double f = t.in->fac[k];
        double pay = (f > 5 || f < -5) ? (t.extras ? f : 0.0) : t.pmt * f;
        if (t.in->pmt_mode == 2 && t.extras) pay += t.in->cf[k];
        return pay;
    }
    if (k == 0) return (long double)t.in->adv_pmts * t.pmt;
    return (long double)k > (long double)t.n - t.in->adv_pmts ? 0 : t.pmt;
}

// One schedule run alone: forward from the loan, or discounted back from the
// balloon when present and r > 0.
Proof model_run(const Terms &t, bool present) {
    int64_t whole = t.n >= 1 ? int64_t(std::trunc(t.n)) : 0;
    long double r = t.r;
    long double odd = t.in->pmt_mode == 0 && whole >= 1 ? t.n - (long double)whole : 0;
    long double first = model_payment(0, t);
    long double b = t.pv + first, size = std::fabs(t.pv) + fabsl(first);
    if (present && r > 0) {
        long double v = 1 / (1 + r), acc = t.fv, gross = std::fabs(t.fv);
        for (int64_t k = whole; k >= 1; k--) {
            long double pay = model_payment(k, t);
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
        long double pay = model_payment(k, t);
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

// The rule: the balance within half a cent in money (discounted alike), or
// within twice what one step of the amount's last digit moves it, plus the noise
// of the long double sums.
bool model_accepts(Terms t, double Terms::*amount) {
    bool present = t.r > 0;
    Proof at = model_run(t, present);
    t.*amount = std::nextafter(t.*amount, INFINITY);
    Proof next = model_run(t, present);
    long double whole = t.n >= 1 ? std::trunc(t.n) : 0;
    long double discount = present ? expl(-whole * log1pl(t.r)) : 1;
    long double noise = (whole + 1) * LDBL_EPSILON * at.size;
    long double allowed = std::max(half_cent * discount, 2 * fabsl(next.value - at.value) + noise);
    return std::isfinite(at.value) && fabsl(at.value) <= allowed;
}

// The amount's member in the terms.
double Terms::*model_member(int reg) {
    return reg == solve_pv ? &Terms::pv : reg == solve_pmt ? &Terms::pmt : &Terms::fv;
}

// The model's answer for an amount: the rest over the coefficient, accepted or not.
struct ModelAnswer {
    bool ok;
    double value;
    long double coefficient;
};

ModelAnswer model_solve(const SolveInputs &in, int reg) {
    Terms rest = {in.n, in.i / 100, in.pv, in.pmt, in.fv, true, &in};
    Terms unit = {in.n, in.i / 100, 0, 0, 0, false, &in};
    double Terms::*amount = model_member(reg);
    rest.*amount = 0;
    unit.*amount = 1;
    bool present = rest.r > 0;
    long double coefficient = model_run(unit, present).value;
    double value = double(-model_run(rest, present).value / coefficient);
    if (coefficient == 0 || !std::isfinite(value)) return {false, 0, coefficient};
    rest.*amount = value;
    return {model_accepts(rest, amount), value + 0.0, coefficient};
}

// Two long doubles alike to the last bit (and both NaN alike).
bool same_bits(long double a, long double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// Seeded loans of every payment mode, over rates and sizes wide enough that the
// half cent and the last digit both decide some of them.
struct Draw {
    std::mt19937_64 rng;
    double fac[table_entries], cf[table_entries];

    double u() { return std::uniform_real_distribution<double>(0, 1)(rng); }

    SolveInputs loan(int mode) {
        SolveInputs in = {};
        in.pmt_mode = mode;
        in.fac = fac;
        in.cf = cf;
        int top = mode == 0 ? (u() < 0.1 ? 5000 : 400) : table_last;
        int whole = 1 + int(u() * top);
        in.n = whole;
        if (mode == 0 && u() < 0.25) in.n += std::max(0.01, std::round(u() * 99) / 100);
        double pick = u();
        in.i = pick < 0.08 ? 0 : pick < 0.2 ? -20 * u() : pick < 0.3 ? 20 + 80 * u() : 3 * u();
        in.i = std::round(in.i * 1e4) / 1e4;
        in.adv_pmts = mode == 0 && u() < 0.3 ? std::min(double(whole), std::floor(u() * 6)) : 0;
        auto amount = [&] {
            double a = std::round(std::pow(10, -1 + 17 * u()) * 100) / 100;
            return u() < 0.5 ? -a : a;
        };
        in.pv = amount();
        in.pmt = u() < 0.15 ? 0 : -std::copysign(std::fabs(amount()), in.pv);
        in.fv = u() < 0.4 ? 0 : amount();
        for (int k = 0; k <= table_last; k++) {
            double f = u();
            fac[k] = f < 0.6 ? 1 : f < 0.75 ? 0 : f < 0.9 ? (f < 0.82 ? 0.5 : -2) : 50 + 500 * f;
            cf[k] = u() < 0.2 ? std::round(2000 * u() - 1000) : 0;
        }
        return in;
    }
};

// Over many seeded loans, the solver's amount is the model's, accepted or refused alike.
TEST(Proof, AmountsAcceptedAndRefusedAsTheRuleSays) {
    Draw d = {std::mt19937_64(20270103), {}, {}};
    int accepted = 0, refused = 0;
    for (int c = 0; c < 6000; c++) {
        int mode = c % 5 < 3 ? 0 : c % 5 - 2;
        SolveInputs in = d.loan(mode);
        if (in.pmt_mode != 0 && in.n >= table_entries) continue;
        for (int reg : {solve_pv, solve_pmt, solve_fv}) {
            ModelAnswer want = model_solve(in, reg);
            SolveAnswer got = solve_tvm(in, reg);
            SCOPED_TRACE(testing::Message() << "case " << c << " mode " << mode << " reg " << reg
                                            << " n " << in.n << " i " << in.i);
            ASSERT_EQ(bool(got.ok), want.ok);
            if (want.ok) {
                ASSERT_EQ(std::memcmp(&got.value, &want.value, sizeof got.value), 0)
                    << got.value << " against " << want.value;
                accepted++;
            } else {
                refused++;
            }
        }
    }
    // The answer is the balance's own root, so refusals are rare (amounts whose
    // long double sums lose more than the rule's noise): some must still occur.
    EXPECT_GT(accepted, 10000);
    EXPECT_GT(refused, 10);
}

// Answers nudged by units in the last place, and to either side of the half cent's
// edge: every run's value to the last bit and every verdict as the model's.
TEST(Proof, NudgedAnswersNearTheEdgeAsTheRuleSays) {
    Draw d = {std::mt19937_64(27), {}, {}};
    const int ulps[] = {0, 1, -1, 2, -2, 3, -3, 16, -16, 1000, -1000, 1 << 20, -(1 << 20)};
    int accepted = 0, refused = 0, cases = 0;
    for (int c = 0; c < 500; c++) {
        int mode = c % 4 < 2 ? 0 : c % 4 - 1;
        SolveInputs in = d.loan(mode);
        if (in.pmt_mode != 0 && in.n >= table_entries) continue;
        for (int reg : {solve_pv, solve_pmt, solve_fv}) {
            ModelAnswer want = model_solve(in, reg);
            if (want.coefficient == 0 || !std::isfinite(want.value)) continue;
            double Terms::*amount = model_member(reg);
            Terms t = {in.n, in.i / 100, in.pv, in.pmt, in.fv, true, &in};
            bool present = t.r > 0;
            long double whole = std::trunc(in.n);
            long double discount = present ? expl(-whole * log1pl(t.r)) : 1;
            // The amounts at which the balance moves half a cent either way.
            double shift = double(half_cent * discount / fabsl(want.coefficient));
            for (double centre : {want.value, want.value + shift, want.value - shift}) {
                for (int step : ulps) {
                    double a = centre;
                    for (int k = 0; k < std::abs(step) && k < 16; k++)
                        a = std::nextafter(a, step > 0 ? INFINITY : -INFINITY);
                    if (std::abs(step) > 16) a += step * (std::nextafter(a, INFINITY) - a);
                    t.*amount = a;
                    SCOPED_TRACE(testing::Message() << "case " << c << " reg " << reg << " step "
                                                    << step << " amount " << a);
                    Proof want_run = model_run(t, present);
                    Proof got_run = balance_proof(t, present);
                    ASSERT_TRUE(same_bits(got_run.value, want_run.value));
                    ASSERT_TRUE(same_bits(got_run.size, want_run.size));
                    bool verdict = model_accepts(t, amount);
                    ASSERT_EQ(balance_proof_amount(t, amount), verdict);
                    (verdict ? accepted : refused)++;
                    cases++;
                }
            }
        }
    }
    EXPECT_GT(accepted, cases / 10);
    EXPECT_GT(refused, cases / 10);
}

// Two schedules run at once give each what it gives run alone.
TEST(Proof, PairedRunsAsEachAlone) {
    Draw d = {std::mt19937_64(481), {}, {}};
    for (int c = 0; c < 800; c++) {
        SolveInputs in = d.loan(c % 3);
        if (in.pmt_mode != 0 && in.n >= table_entries) continue;
        Terms first = {in.n, in.i / 100, in.pv, in.pmt, in.fv, true, &in};
        Terms second = {in.n, in.i / 100, 0, c % 2 ? 1.0 : 0.0, c % 2 ? 0.0 : 1.0, false, &in};
        for (bool present : {false, true}) {
            Proof both[2];
            balance_proof_two(first, second, present, both);
            SCOPED_TRACE(testing::Message() << "case " << c << " present " << present);
            EXPECT_TRUE(same_bits(both[0].value, model_run(first, present).value));
            EXPECT_TRUE(same_bits(both[0].size, model_run(first, present).size));
            EXPECT_TRUE(same_bits(both[1].value, model_run(second, present).value));
        }
    }
}

} // namespace
