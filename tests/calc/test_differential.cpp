// The solver against a model of its equation written here: seeded random loans in
// every payment mode (level payments with odd first periods, advance payments and
// balloons; partial/skipped factors; factors with cash flows) and random lists of
// flows, each register solved by the core and checked against the model's
// schedule, run period by period in long double. Then the cases users met as a
// table: loans never paid off, loans overpaid, and yields close together or
// touching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "calc/solver.h"
#include "calc/solve_state.h"
#include "calc/state.h"

namespace {

// ---------------------------------------------------------------- the model

// A schedule's end balance in money and the sum of the magnitudes in it.
struct Model {
    long double value, gross;
};

// The payment of period k of a partial/skipped schedule: a factor within -5..5
// is a multiple of pmt, beyond it an amount; with flows the period's flow is added.
// Without extras the amounts among the factors and the flows are left out: the
// schedule of one register alone.
long double model_payment(int k, long double pmt, bool extras) {
    double f = factors.fac[k];
    long double pay = std::fabs(f) > 5 ? (extras ? (long double)f : 0) : pmt * f;
    if (settings.pmt_mode == 2 && extras) pay += cash_flows.cf[k];
    return pay;
}

// Run the schedule of the registers period by period in long double: the loan
// and what is paid at period 0, each period's growth at the rate (the first also
// by the odd fraction's simple interest), its payment, the balloon at the end.
Model model_run(double n, double i, double pv, double pmt, double fv, bool extras = true) {
    long double g = 1 + (long double)(i / 100);
    int whole = n >= 1 ? int(std::floor(n)) : 0;
    long double b, gross;
    if (settings.pmt_mode == 0) {
        double adv = settings.adv_pmts;
        long double odd = whole >= 1 ? n - whole : 0;
        b = pv + adv * (long double)pmt;
        gross = fabsl((long double)pv) + fabsl(adv * (long double)pmt);
        for (int k = 1; k <= whole; k++) {
            long double grow = k == 1 ? g * (1 + (g - 1) * odd) : g;
            long double pay = k + adv <= n ? pmt : 0;
            b = b * grow + pay;
            gross = gross * grow + fabsl(pay);
        }
    } else {
        b = pv + model_payment(0, pmt, extras);
        gross = fabsl((long double)pv) + fabsl(model_payment(0, pmt, extras));
        for (int k = 1; k <= whole; k++) {
            b = b * g + model_payment(k, pmt, extras);
            gross = gross * g + fabsl(model_payment(k, pmt, extras));
        }
    }
    return {b + fv, gross + fabsl((long double)fv)};
}

// The model's value of an amount register: the balance is linear in it.
long double model_amount(int reg, double n, double i, double pv, double pmt, double fv) {
    double a[3] = {pv, pmt, fv};
    int at = reg - solve_pv;
    a[at] = 0;
    long double rest = model_run(n, i, a[0], a[1], a[2]).value;
    double unit[3] = {0, 0, 0};
    unit[at] = 1;
    return -rest / model_run(n, i, unit[0], unit[1], unit[2], false).value;
}

// Tell whether a balance of a loan that started on the side of sign is paid off:
// within half a cent of zero or past it (half a cent, or the amounts' last digits
// where they are too large to hold one).
bool model_paid(Model m, long double sign) {
    long double allowed = std::max(0.005L, 2 * DBL_EPSILON * m.gross);
    return sign * m.value <= allowed;
}

// The net present value of flows at a rate, in long double, and its gross size.
Model model_npv(const std::vector<double> &cf, double rate) {
    long double v = 1 / (1 + (long double)rate / 100), value = 0, gross = 0, d = 1;
    for (double c : cf) {
        value += c * d;
        gross += fabsl(c * d);
        d *= v;
    }
    return {value, gross};
}

// ------------------------------------------------------------ random loans

struct Loan {
    short mode;
    double adv;
    double n, i, pv, pmt, fv;
};

// Draw a loan, its tables set in the calculator state; pmt pays it off in n.
Loan draw_loan(std::mt19937_64 &rng, short mode) {
    std::uniform_real_distribution<double> u(0, 1);
    calc_defaults();
    settings.pmt_mode = mode;
    Loan l = {};
    l.mode = mode;
    int whole = 1 + int(u(rng) * (mode == 0 ? 480 : table_last));
    l.n = whole;
    if (mode == 0 && u(rng) < 0.2) l.n += std::round(u(rng) * 90 + 5) / 100;
    double pick = u(rng);
    l.i = pick < 0.05 ? 0 : pick < 0.15 ? -5 * u(rng) : 0.01 + 25 * u(rng) * u(rng);
    // Growth beyond a millionfold puts a balance's last cent past long double's digits.
    l.i = std::min(l.i, 100 * (std::pow(1e6, 1.0 / whole) - 1));
    l.i = std::round(l.i * 1e4) / 1e4;
    l.pv = -std::round(std::pow(10, 1 + 5 * u(rng)) * 100) / 100;
    l.fv = u(rng) < 0.3 ? std::round(-l.pv * (u(rng) - 0.3) * 100) / 100 : 0;
    if (mode == 0 && u(rng) < 0.3) l.adv = std::min(double(whole), std::floor(u(rng) * 6));
    settings.adv_pmts = l.adv;
    if (mode != 0) {
        for (int k = 0; k <= table_last; k++) {
            double f = u(rng);
            factors.fac[k] = f < 0.6    ? 1
                             : f < 0.75 ? 0
                             : f < 0.9  ? (f < 0.82 ? 0.5 : 2)
                                        : 50 + 500 * f;
            if (mode == 2) cash_flows.cf[k] = u(rng) < 0.2 ? std::round(200 * u(rng) - 100) : 0;
        }
        factors.fac[0] = u(rng) < 0.8 ? 0 : 1;
    }
    l.pmt = double(model_amount(solve_pmt, l.n, l.i, l.pv, 0, l.fv));
    return l;
}

// Solve one register of a loan with the core; 1 and the value, or 0 and the reason.
int core_solve(const Loan &l, int reg, double *value, int *more, std::string *why_text) {
    regs = {l.n, l.i, l.pv, l.pmt, l.fv, 0, 0, 0};
    const char *why[2] = {nullptr, nullptr};
    int ok = state_solve_more(reg, value, more, why);
    if (!ok) *why_text = std::string(why[0]) + " / " + why[1];
    return ok;
}

// The first whole n, no fewer than the advance payments, at which the model's
// level-payment schedule of the loan's payment is paid off; 0 when none up to limit.
long model_first_paid(const Loan &l, long limit) {
    long double g = 1 + (long double)(l.i / 100), sign = l.pv + l.fv > 0 ? 1 : -1;
    long adv = long(l.adv);
    long double b = l.pv + adv * (long double)l.pmt, gross = fabsl(b);
    for (long k = 0; k + adv <= limit; k++) {
        if (k > 0) {
            b = b * g + l.pmt;
            gross = gross * g + fabsl((long double)l.pmt);
        }
        if (k + adv < 1) continue;
        long double end = b, size = gross;
        for (long j = 0; j < adv; j++) {
            end *= g;
            size *= g;
        }
        if (model_paid({end + l.fv, size + fabsl((long double)l.fv)}, sign)) return k + adv;
    }
    return 0;
}

std::string describe(const Loan &l) {
    char text[200];
    snprintf(text, sizeof text, "mode %d adv %g n %.17g i %.17g pv %.17g pmt %.17g fv %.17g",
             l.mode, l.adv, l.n, l.i, l.pv, l.pmt, l.fv);
    return text;
}

} // namespace

// pv, pmt and fv of random loans agree with the model's and leave its schedule
// within half a cent of zero, or within what a change of the answer's last digit
// moves it by.
TEST(Differential, AmountsOfRandomLoans) {
    std::mt19937_64 rng(20261225);
    for (int round = 0; round < 3000; round++) {
        Loan l = draw_loan(rng, short(round % 3));
        for (int reg : {solve_pv, solve_pmt, solve_fv}) {
            double value = NAN;
            int more = -1;
            std::string why;
            ASSERT_EQ(core_solve(l, reg, &value, &more, &why), 1)
                << describe(l) << " reg " << reg << ": " << why;
            Loan put = l;
            double *field = reg == solve_pv ? &put.pv : reg == solve_pmt ? &put.pmt : &put.fv;
            long double expected = model_amount(reg, l.n, l.i, l.pv, l.pmt, l.fv);
            // The amount to nine digits, or to what the sums it comes from hold.
            *field = 0;
            Model none = model_run(put.n, put.i, put.pv, put.pmt, put.fv);
            double unit[3] = {0, 0, 0};
            unit[reg - solve_pv] = 1;
            Model one = model_run(put.n, put.i, unit[0], unit[1], unit[2], false);
            long double held = 1e-15L * none.gross / fabsl(one.value);
            EXPECT_NEAR(value, double(expected), 1e-9 * std::max(1.0L, fabsl(expected)) + held)
                << describe(l) << " reg " << reg;
            *field = value;
            Model at = model_run(put.n, put.i, put.pv, put.pmt, put.fv);
            *field = std::nextafter(value, INFINITY);
            Model next = model_run(put.n, put.i, put.pv, put.pmt, put.fv);
            long double allowed = std::max(0.005L, 2 * fabsl(next.value - at.value));
            EXPECT_LE(fabsl(at.value), allowed)
                << describe(l) << " reg " << reg << " value " << value << " expected " << expected;
            EXPECT_EQ(more, 0);
        }
    }
}

// n of random loans, their payments raised so they pay off early or barely above
// the interest, is the first whole number of payments (no fewer than those in
// advance) whose schedule in the model is paid off; the one before is not.
TEST(Differential, PeriodsOfRandomLoans) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 3000; round++) {
        Loan l = draw_loan(rng, short(round % 3));
        if (l.mode == 0) l.n = std::floor(l.n);
        l.pmt = double(model_amount(solve_pmt, l.n, l.i, l.pv, 0, l.fv));
        if (round % 4 != 0) l.pmt *= 1 + 0.3 * u(rng);
        if (round % 4 == 1 && l.mode == 0 && l.i > 0) {
            // A payment a little above the interest: paid off late, or never.
            l.fv = l.adv = settings.adv_pmts = 0;
            l.pmt = -l.pv * (l.i / 100) * (1 + std::pow(10, -1 - 6 * u(rng)));
        }
        double n = NAN;
        int more = -1;
        std::string why;
        long double sign = l.pv + l.fv > 0 ? 1 : -1;
        int ok = core_solve(l, solve_n, &n, &more, &why);
        if (!ok && l.mode == 0 && why.find("never paid off") != std::string::npos) {
            // Only a level payment that does not exceed the first period's interest
            // (by more than a millionth of a millionth) may never pay off; below
            // zero interest the balance also settles short of zero, which a long
            // run of the model shows.
            long double interest = (l.pv + l.adv * (long double)l.pmt) * (l.i / 100);
            long double excess = -sign * (interest + l.pmt);
            if (l.i < 0) {
                EXPECT_EQ(model_first_paid(l, 100000), 0) << describe(l) << " refused: " << why;
            } else {
                EXPECT_LE(excess, 1e-12L * fabsl(interest)) << describe(l) << " refused: " << why;
            }
            continue;
        }
        if (!ok && l.mode == 0 && why.find("too many periods") != std::string::npos) {
            // Refused only where the model needs more than the most periods.
            EXPECT_EQ(model_first_paid(l, solve_periods_max), 0) << describe(l);
            continue;
        }
        if (!ok) {
            // Only a schedule the model cannot pay off either may be refused.
            for (int k = 1; k <= int(l.n); k++)
                EXPECT_FALSE(model_paid(model_run(k, l.i, l.pv, l.pmt, l.fv), sign) && k >= l.adv)
                    << describe(l) << " refused: " << why << " but paid at " << k;
            continue;
        }
        EXPECT_EQ(n, std::floor(n)) << describe(l);
        EXPECT_GE(n, std::max(1.0, l.adv)) << describe(l);
        EXPECT_TRUE(model_paid(model_run(n, l.i, l.pv, l.pmt, l.fv), sign)) << describe(l);
        if (n - 1 >= std::max(1.0, l.adv)) {
            EXPECT_FALSE(model_paid(model_run(n - 1, l.i, l.pv, l.pmt, l.fv), sign))
                << describe(l) << " n " << n;
        }
    }
}

// The payment of random level-payment loans of 1 to the most periods (a few
// near the most), rates such that the payment of n differs from that of n + 1,
// and payments of a cent or more: n computed from that payment is n again, and
// the model's schedule agrees.
TEST(Differential, PaymentThenPeriodsRoundTrip) {
    std::mt19937_64 rng(1249);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 400; round++) {
        calc_defaults();
        Loan l = {};
        double whole = round < 6 ? solve_periods_max - std::floor(1000 * u(rng))
                                 : std::floor(std::pow(double(solve_periods_max), u(rng)));
        l.n = std::max(1.0, whole);
        // Growth over the loan up to e^15: (1 + r)^-n keeps the payments of n and n + 1 apart.
        l.i = u(rng) < 0.1 ? 0 : 100 * 15 * u(rng) / l.n;
        l.i = std::min(l.i, 30.0);
        l.pv = -std::round((0.05 * l.n + std::pow(10, 2 + 5 * u(rng))) * 100) / 100;
        l.adv = settings.adv_pmts = std::min(l.n, std::floor(6 * u(rng)));
        regs = {l.n, l.i, l.pv, 0, 0, 0, 0, 0};
        double pmt = NAN, n = NAN;
        int more = 0;
        std::string why;
        ASSERT_EQ(core_solve(l, solve_pmt, &pmt, &more, &why), 1) << describe(l) << ": " << why;
        l.pmt = pmt;
        ASSERT_EQ(core_solve(l, solve_n, &n, &more, &why), 1) << describe(l) << ": " << why;
        EXPECT_EQ(n, l.n) << describe(l);
        if (l.n < 20000) {
            EXPECT_EQ(model_first_paid(l, long(l.n) + 10), long(l.n)) << describe(l);
        }
    }
}

// i of random loans puts the model's balance within half a cent in five million
// of its amounts, and is no farther from zero than the rate the loan was built at;
// given as the only rate, it is that rate.
TEST(Differential, RatesOfRandomLoans) {
    std::mt19937_64 rng(99);
    for (int round = 0; round < 1500; round++) {
        Loan l = draw_loan(rng, short(round % 3));
        double i = NAN;
        int more = -1;
        std::string why;
        ASSERT_EQ(core_solve(l, solve_i, &i, &more, &why), 1) << describe(l) << ": " << why;
        Model at = model_run(l.n, i, l.pv, l.pmt, l.fv);
        EXPECT_LE(fabsl(at.value), 1e-9 * at.gross) << describe(l) << " i " << i;
        double tolerance = 1e-7 * std::max(1.0, std::fabs(l.i));
        EXPECT_LE(std::fabs(i), std::fabs(l.i) + tolerance) << describe(l) << " i " << i;
        if (!more) {
            EXPECT_NEAR(i, l.i, tolerance) << describe(l);
        }
    }
}

// Random flows: an investment and returns have one yield, the model's root; flows
// built as a product of chosen rates' factors have exactly those rates, and the
// yield is the one nearest zero with a note of more.
TEST(Differential, YieldsOfRandomFlows) {
    std::mt19937_64 rng(314159);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 3000; round++) {
        std::vector<double> cf;
        std::vector<double> chosen;
        if (round % 2 == 0) {
            int count = 2 + int(u(rng) * 479);
            double invest = std::pow(10, 2 + 4 * u(rng));
            cf.push_back(-invest);
            for (int k = 1; k < count; k++) cf.push_back(std::round(invest * 3 * u(rng) / count));
            cf.back() += 1;
        } else {
            // (1 - g1 v)(1 - g2 v)...: a root at v = 1 / gj, the rate gj - 1.
            int roots = 2 + int(u(rng) * 3);
            cf = {1};
            while (int(chosen.size()) < roots) {
                double rate = std::round((u(rng) * 1.5 - 0.5) * 1e4) / 1e4;
                bool apart = true;
                // Three rates or more within a step of the search's grid are not told apart.
                for (double c : chosen)
                    apart = apart && std::fabs(std::log1p(c) - std::log1p(rate)) > 0.1;
                if (!apart || rate <= -0.9) continue;
                chosen.push_back(rate);
                std::vector<double> next(cf.size() + 1, 0);
                for (size_t k = 0; k < cf.size(); k++) {
                    next[k] += cf[k];
                    next[k + 1] -= (1 + rate) * cf[k];
                }
                cf = next;
            }
            std::sort(chosen.begin(), chosen.end());
        }
        calc_defaults();
        for (size_t k = 0; k < cf.size(); k++) cash_flows.cf[k] = cf[k];
        cash_flows.cf_last = short(cf.size() - 1);
        double rate = NAN;
        int more = -1;
        const char *why[2] = {};
        ASSERT_EQ(state_irr(&rate, &more, why), 1) << round;
        Model at = model_npv(cf, rate);
        EXPECT_LE(fabsl(at.value), 1e-9 * at.gross) << round << " rate " << rate;
        double rates[solve_rates_max];
        const char *reason = nullptr;
        int count = solve_rates(cf.data(), int(cf.size() - 1), rates, solve_rates_max, &reason);
        if (chosen.empty()) {
            EXPECT_EQ(count, 1) << round;
            EXPECT_EQ(more, 0) << round;
            continue;
        }
        char listed[400] = "";
        for (double c : chosen) snprintf(listed + strlen(listed), 40, " %.6g", 100 * c);
        snprintf(listed + strlen(listed), 40, " found");
        for (int k = 0; k < std::min(count, 8); k++)
            snprintf(listed + strlen(listed), 40, " %.6g", rates[k]);
        ASSERT_EQ(count, int(chosen.size())) << round << ":" << listed;
        double nearest = chosen[0];
        for (int k = 0; k < count; k++) {
            EXPECT_NEAR(rates[k], 100 * chosen[k], 1e-6) << round << " root " << k;
            if (std::fabs(chosen[k]) < std::fabs(nearest)) nearest = chosen[k];
        }
        EXPECT_NEAR(rate, 100 * nearest, 1e-6) << round;
        EXPECT_EQ(more, 1) << round;
    }
}

// Random pairs of rates 0.001 % to 0.1 % apart, with a third rate elsewhere: the
// flows (1 - g1 v)(1 - g2 v)(1 - g3 v) have all three.
TEST(Differential, RandomCloseYields) {
    std::mt19937_64 rng(2718);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 500; round++) {
        double r1 = std::round((u(rng) * 0.8 - 0.3) * 1e5) / 1e5;
        double r2 = r1 + std::round(1 + 99 * u(rng)) * 1e-5;
        double r3 = std::round((u(rng) * 2 - 0.5) * 1e3) / 1e3;
        if (std::fabs(std::log1p(r3) - std::log1p(r1)) < 0.1) continue;
        double g1 = 1 + r1, g2 = 1 + r2, g3 = 1 + r3;
        double cf[4] = {1, -(g1 + g2 + g3), g1 * g2 + g1 * g3 + g2 * g3, -g1 * g2 * g3};
        double rates[8];
        const char *why = nullptr;
        ASSERT_EQ(solve_rates(cf, 3, rates, 8, &why), 3) << r1 << " " << r2 << " " << r3;
        double want[3] = {r1, r2, r3};
        std::sort(want, want + 3);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(rates[k], 100 * want[k], 2e-6) << r1 << " " << r2;
    }
}

namespace {

// A loan the solver must refuse or answer in a set way.
struct Answer {
    const char *name;
    double adv;
    int reg;
    double n, i, pv, pmt, fv;
    double value;      // the answer, or NAN for a refusal
    const char *line2; // the refusal's reason
};

// 200.01 at 20 % on 1000: the balance is 0.05 (1.2)^n - 1000.05, within half a
// cent of zero from n = log(20000.9) / log(1.2) = 54.32 up.
const double cent_above = std::ceil(std::log((1000.05 - 0.005) / 0.05) / std::log(1.2));

const Answer answers[] = {
    {"payment is the interest", 0, solve_n, 0, 20, -1000, 200, 0, NAN, "loan never paid off"},
    {"payment is the interest, 1 %", 0, solve_n, 0, 1, -10000, 100, 0, NAN, "loan never paid off"},
    {"payment a cent below the interest", 0, solve_n, 0, 20, -1000, 199.99, 0, NAN,
     "loan never paid off"},
    {"payment a cent above the interest", 0, solve_n, 0, 20, -1000, 200.01, 0, cent_above, ""},
    {"advance payments overpay", 5, solve_n, 0, 1, -1000, 300, 0, 5, ""},
    {"advance payments just pay", 3, solve_n, 0, 0, -900, 300, 0, 3, ""},
    {"more advance payments than n", 5, solve_pmt, 3, 1, 1000, 0, 0, NAN, "adv pmts exceed n"},
    {"advance payments a fraction", 0.5, solve_pmt, 3, 1, 1000, 0, 0, NAN, "bad advance payments"},
    // At 0 % five payments of 200 repay 1000: two at period 0, three in periods 1 to 3.
    {"no interest, advance payments", 2, solve_pmt, 5, 0, -1000, 0, 0, 200, ""},
    // 1000 (1 + r)^2 = 1210 at 10 %.
    {"the only rate", 0, solve_i, 2, 0, -1000, 0, 1210, 10, ""},
    // -100 g^2 + 230 g + 98 at n = 2 with g = 1 + r: (g - 1.1)(g - 1.2) = 0 gives 10 % and 20 %.
    {"two rates: the nearer zero", 0, solve_i, 2, 0, -100, 230, -362, 10, ""},
};

} // namespace

// The answers users met: never paid off, overpaid by advance payments, the rate nearest zero.
TEST(Differential, AnswersUsersMet) {
    for (const Answer &c : answers) {
        calc_defaults();
        settings.adv_pmts = c.adv;
        regs = {c.n, c.i, c.pv, c.pmt, c.fv, 0, 0, 0};
        double value = NAN;
        int more = -1;
        const char *why[2] = {};
        int ok = state_solve_more(c.reg, &value, &more, why);
        if (std::isnan(c.value)) {
            EXPECT_EQ(ok, 0) << c.name << " gave " << value;
            if (!ok) {
                EXPECT_STREQ(why[1], c.line2) << c.name;
            }
        } else {
            ASSERT_EQ(ok, 1) << c.name << ": " << why[1];
            EXPECT_NEAR(value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value))) << c.name;
            EXPECT_EQ(more, strstr(c.name, "two rates") ? 1 : 0) << c.name;
        }
    }
}

// Yields close together, touching, and of flows of any size: the one nearest zero,
// and whether more fit. Each list is a product of factors (1 - g v) whose rates
// are g - 1, or a scaling of a list whose yield is worked by hand.
TEST(Differential, CloseAndTouchingYields) {
    struct Case {
        const char *name;
        std::vector<double> cf;
        double rate; // percent
        int more;
        double tolerance;
    } cases[] = {
        // (1 - 1.1 v)(1 - 1.1005 v): 10 % and 10.05 %.
        {"0.05 % apart", {1, -2.2005, 1.21055}, 10, 1, 1e-7},
        // (1 - 1.1 v)^2 as decimals: one double root at 10 %.
        {"double root", {1, -2.2, 1.21}, 10, 0, 2e-6},
        // (1 - 1.1 v)(1 - 1.10001 v): 10 % and 10.001 %.
        {"0.001 % apart", {1, -2.20001, 1.210011}, 10, 1, 1e-6},
        // (1 - 0.9 v)^2 (1 - 1.5 v): a double root at -10 % and a root at 50 %.
        {"touching below zero", {1, -3.3, 3.51, -1.215}, -10, 1, 2e-6},
        // -1 + 2 v: v = 0.5, 100 %, in denormals and near the largest doubles.
        {"denormal flows", {-5e-324, 1e-323}, 100, 0, 0},
        {"huge flows", {-1e300, 2e300}, 100, 0, 1e-12},
    };
    for (const Case &c : cases) {
        calc_defaults();
        for (size_t k = 0; k < c.cf.size(); k++) cash_flows.cf[k] = c.cf[k];
        cash_flows.cf_last = short(c.cf.size() - 1);
        double rate = NAN;
        int more = -1;
        const char *why[2] = {};
        ASSERT_EQ(state_irr(&rate, &more, why), 1) << c.name << ": " << why[1];
        EXPECT_NEAR(rate, c.rate, c.tolerance) << c.name;
        EXPECT_EQ(more, c.more) << c.name;
    }
    // Zeros before and after the flows are powers of 1 + r: the same rates, and
    // no false ones where the powers underflow.
    std::vector<double> padded(table_entries, 0);
    padded[3] = 1;
    padded[4] = -2.20001;
    padded[5] = 1.210011;
    double found[8];
    const char *reason = nullptr;
    ASSERT_EQ(solve_rates(padded.data(), table_last, found, 8, &reason), 2);
    EXPECT_NEAR(found[0], 10, 1e-6);
    EXPECT_NEAR(found[1], 10.001, 1e-6);
    // The two rates 0.001 % apart are both there.
    const double apart[] = {1, -2.20001, 1.210011};
    double rates[4];
    const char *why = nullptr;
    ASSERT_EQ(solve_rates(apart, 2, rates, 4, &why), 2);
    EXPECT_NEAR(rates[0], 10, 1e-6);
    EXPECT_NEAR(rates[1], 10.001, 1e-6);
}
