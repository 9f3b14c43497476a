// The solver's equation and its five unknowns, and the internal rate of return.
// Sections: [balances] the schedule's end balance in both payment forms;
// [proof] the same balances run period by period in long double, as the
// schedules run them, to check every answer before it is given; [roots] the rate
// grid, the bracketed refinement and the search for touching roots shared by i,
// the IRR and every rate of a list of flows; [registers] n, i, pv, pmt, fv;
// [irr] the cash-flow yield.
//
// Invariants: nothing here writes the calculator state. Every evaluation for a
// positive rate may be discounted over the whole periods (divided by (1 + r)^N):
// the sign and the roots stay, and no power of 1 + r overflows, so the rate grid
// can reach very large rates. pv, pmt and fv enter the balance linearly, so each
// is found from the balance without it and the balance of it alone. No answer
// leaves this file unless its proof holds: an amount or n leaves the balance
// within half a cent of zero (n: or past it), a rate leaves it within half a cent
// in every five million of the amounts it sums.
#include "calc/solver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "calc/check.h"
#include "calc/state.h"

namespace {

constexpr double half_cent = 0.005;      // a balance nearer zero than this is paid off
constexpr double rate_share = 1e-9;      // a rate's balance: half a cent in five million
constexpr double factor_limit = 5.0;     // factors beyond -5..5 are amounts, not multipliers
constexpr double rate_floor = -100.0;    // i in percent must stay above this
constexpr double adv_max = 5.0;          // the most payments made in advance
constexpr double grid_first = 1e-3;      // first grid step in log(1 + r), times one over N
constexpr double grid_ratio = 1.05;      // growth of the grid steps away from zero
constexpr double grid_reach = 23.0;      // last grid point in log(1 + r): 1 + r from 1e-10 to 1e10
constexpr double rate_tolerance = 1e-17; // absolute width at which a root in r is taken
constexpr int refine_steps = 200;        // bound on the refinement's evaluations
constexpr int valley_steps = 80;         // bound on the golden-section steps into a valley
constexpr double valley_width = 1e-7;    // width, relative to 1 + |r|, at which a valley is taken
constexpr double touch_cap = 1e-10;      // the most a touching root's balance may be, relative
constexpr double never_probe = 1e15;     // n beyond which a loan is never paid off
constexpr double polish_periods = 1e4;   // longest level-payment schedule whose rate is polished
constexpr int n_window = 4;              // periods around the closed form's n the proof looks at

const char *const cannot_lines[] = {"Cannot compute n", "Cannot compute i", "Cannot compute pv",
                                    "Cannot compute pmt", "Cannot compute fv"};
const char *const unproved = "answer fails check"; // the proof did not hold

// ---------------------------------------------------------------- [balances]

// The amounts of one evaluation of the equation.
struct Terms {
    double n; // number of periods, a fraction an odd first period
    double r; // periodic rate, i / 100
    double pv, pmt, fv;
    bool extras; // amount factors and cash flows taken in (off for a register's coefficient)
};

// A balance and the gross size of the amounts in it, both discounted alike.
struct Balance {
    double value; // the balance
    double size;  // the sum of the magnitudes of its terms, for the float noise
};

// Return the payment of period k of a PART/SKIP schedule.
double period_payment(int k, const Terms &t) {
    double f = factors.fac[k];
    double pay = (f > factor_limit || f < -factor_limit) ? (t.extras ? f : 0.0) : t.pmt * f;
    if (settings.pmt_mode == 2 && t.extras) pay += cash_flows.cf[k];
    return pay;
}

// Evaluate the level-payment schedule in closed form, discounted when asked and r > 0.
Balance even_balance(const Terms &t, bool discounted) {
    double adv = settings.adv_pmts;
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
Balance partial_balance(const Terms &t, bool discounted) {
    int whole = t.n >= 1 ? int(t.n) : 0;
    double first = period_payment(0, t);
    if (discounted && t.r > 0) {
        double v = 1 / (1 + t.r);
        double value = t.fv, size = std::fabs(t.fv);
        for (int k = whole; k >= 1; k--) {
            double pay = period_payment(k, t);
            value = (value + pay) * v;
            size = (size + std::fabs(pay)) * v;
        }
        return {value + first + t.pv, size + std::fabs(first) + std::fabs(t.pv)};
    }
    double g = 1 + t.r;
    double value = t.pv + first, size = std::fabs(t.pv) + std::fabs(first);
    for (int k = 1; k <= whole; k++) {
        double pay = period_payment(k, t);
        value = value * g + pay;
        size = size * g + std::fabs(pay);
    }
    return {value + t.fv, size + std::fabs(t.fv)};
}

// Evaluate the schedule of the current payment mode.
Balance balance_of(const Terms &t, bool discounted) {
    return settings.pmt_mode == 0 ? even_balance(t, discounted) : partial_balance(t, discounted);
}

// Tell whether the factors (and in PS W/CF'S the cash flows) of periods 0..last are finite.
bool tables_finite(int last) {
    for (int k = 0; k <= last; k++) {
        if (!std::isfinite(factors.fac[k])) return false;
        if (settings.pmt_mode == 2 && !std::isfinite(cash_flows.cf[k])) return false;
    }
    return true;
}

// ------------------------------------------------------------------- [proof]

// A balance run period by period in long double, and the gross size of its terms.
struct Proof {
    long double value, size;
};

// Return an amount rounded to cents as the schedules round a payment or an interest.
long double cents(long double x) {
    return std::round(x * 100) / 100;
}

// Return the payment of period k of the schedule of these terms.
long double proof_payment(int k, const Terms &t) {
    if (settings.pmt_mode != 0) return period_payment(k, t);
    if (k == 0) return (long double)settings.adv_pmts * t.pmt;
    return k > t.n - settings.adv_pmts ? 0 : t.pmt;
}

// Run the schedule of these terms as the schedules run it: the loan and the
// payment of period 0, in period 1 the odd fraction's simple interest and a full
// period's interest, then each period's interest and payment, the balloon last.
// With present set and r > 0 each period is discounted instead: the same balance
// divided by (1 + r)^N, which does not overflow.
Proof proof_run(const Terms &t, bool present) {
    int whole = t.n >= 1 ? int(t.n) : 0;
    long double r = t.r;
    long double odd = settings.pmt_mode == 0 && whole >= 1 ? t.n - whole : 0;
    long double first = proof_payment(0, t);
    long double b = t.pv + first, size = std::fabs(t.pv) + fabsl(first);
    if (present && r > 0) {
        long double v = 1 / (1 + r), acc = t.fv, gross = std::fabs(t.fv);
        for (int k = whole; k >= 1; k--) {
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
    for (int k = 1; k <= whole; k++) {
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

// Tell whether the amount of a register leaves the balance within half a cent of
// zero in money, or as near as a change in its last digit can bring it.
bool proof_amount(Terms t, double Terms::*amount) {
    bool present = t.r > 0;
    Proof at = proof_run(t, present);
    t.*amount = std::nextafter(t.*amount, INFINITY);
    Proof next = proof_run(t, present);
    long double whole = t.n >= 1 ? std::trunc(t.n) : 0;
    long double discount = present ? expl(-whole * log1pl(t.r)) : 1;
    long double noise = (whole + 1) * LDBL_EPSILON * at.size; // of the long double sums
    long double allowed = std::max(half_cent * discount, 2 * fabsl(next.value - at.value) + noise);
    return std::isfinite(at.value) && fabsl(at.value) <= allowed;
}

// Tell whether a rate's balance is within half a cent of zero in five million of its amounts.
bool proof_rate(Proof p) {
    return std::isfinite(p.value) && std::isfinite(p.size) && fabsl(p.value) <= rate_share * p.size;
}

// Return the flows' value at r in long double: at period 0 for r >= 0, at the
// last flow below zero (the same sign, and neither overflows).
Proof proof_flows(const double *cf, int last, double r) {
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

// Return the balance within which n pays a loan off: half a cent, or for amounts
// too large to hold a cent what the last digits of the amounts summed can hold.
long double proof_allowed(long double size) {
    return std::max((long double)half_cent, 2 * DBL_EPSILON * size);
}

// Fill money[0..hi-lo] with the end balances in money of the level-payment
// schedules of lo..hi whole periods (lo at least the advance payments), and
// size with their gross amounts, in one run: the periods that pay, then the
// advance payments' periods without payment.
void proof_even_window(const Terms &t, double lo, double hi, Proof *money) {
    long double r = t.r;
    int adv = int(settings.adv_pmts);
    long double b = t.pv + (long double)adv * t.pmt;
    long double size = std::fabs(t.pv) + fabsl((long double)adv * t.pmt);
    for (long k = 0; k + adv <= long(hi); k++) {
        if (k > 0) {
            b = b + b * r + t.pmt;
            size = size * (1 + r) + std::fabs(t.pmt);
        }
        if (k + adv < long(lo)) continue;
        long double end = b, gross = size;
        for (int j = 0; j < adv; j++) {
            end = end + end * r;
            gross = gross * (1 + r);
        }
        money[k + adv - long(lo)] = {end + t.fv, gross + std::fabs(t.fv)};
    }
}

// ------------------------------------------------------------------- [roots]

// A bracket of a root: fa and fb of opposite signs, or fa = 0 with the root at a.
struct Bracket {
    double a, fa, b, fb;
};

// A rate and the balance there.
struct Sample {
    double r, value, size;
    double left, right; // on the grid: the slope in r toward lower and higher rates
};

// The roots of one equation: ascending after roots_tidy.
struct RootSet {
    int count;                   // roots kept
    int failed;                  // roots found whose proof did not hold, dropped
    double r[table_entries + 1]; // the roots, in r
};

// Note one root.
void roots_add(RootSet &set, double r) {
    calc_check(set.count >= 0 && set.count <= int(std::size(set.r)));
    if (set.count < int(std::size(set.r))) set.r[set.count++] = r;
}

// Narrow a bracket to the root by Brent's method: inverse quadratic and secant
// steps kept inside the bracket, bisection whenever they do not shrink it enough.
template <class F> double refine_root(F &f, Bracket br) {
    if (br.fa == 0) return br.a;
    double a = br.a, fa = br.fa, b = br.b, fb = br.fb;
    double c = a, fc = fa, d = b - a, e = d;
    for (int step = 0; step < refine_steps; step++) {
        if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        double tol = 2 * DBL_EPSILON * std::fabs(b) + 0.5 * rate_tolerance;
        double m = 0.5 * (c - b);
        if (std::fabs(m) <= tol || fb == 0) break;
        if (std::fabs(e) < tol || std::fabs(fa) <= std::fabs(fb)) {
            d = e = m;
        } else {
            double s = fb / fa, p, q;
            if (a == c) {
                p = 2 * m * s;
                q = 1 - s;
            } else {
                double qa = fa / fc, rb = fb / fc;
                p = s * (2 * m * qa * (qa - rb) - (b - a) * (rb - 1));
                q = (qa - 1) * (rb - 1) * (s - 1);
            }
            if (p > 0) q = -q;
            p = std::fabs(p);
            if (2 * p < 3 * m * q - std::fabs(tol * q) && p < std::fabs(0.5 * e * q)) {
                e = d;
                d = p / q;
            } else {
                d = e = m;
            }
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol ? d : (m > 0 ? tol : -tol);
        fb = f(b);
    }
    return b;
}

// Return the share of its amounts below which a balance counts as touching zero:
// the float noise of summing the periods' terms, at most touch_cap.
double touch_share(double periods) {
    return std::min(touch_cap, 8 * (std::max(periods, 0.0) + 1) * DBL_EPSILON);
}

// Evaluate the equation at r as a sample.
template <class F> Sample sample_at(F &f, double r) {
    Balance b = f(r, true);
    return {r, b.value, b.size, 0, 0};
}

// Refine a sign change between two samples and note the root.
template <class F> void roots_bracket(F &f, Sample a, Sample b, RootSet &set) {
    auto value = [&f](double r) { return f(r, false).value; };
    roots_add(set, refine_root(value, Bracket{a.r, a.value, b.r, b.value}));
}

// Return the double, of those a few units in the last place around a root, at
// which the balance in long double is nearest zero.
template <class G> double roots_polish(G &g, double root) {
    // Two secant steps in long double first, kept only where they get nearer zero.
    for (int step = 0; step < 2; step++) {
        long double h = 1e-7L * (1 + std::fabs(root));
        long double at = g(root), slope = (g(root + h) - g(root - h)) / (2 * h);
        double next = double(root - at / slope);
        if (!std::isfinite(next) || !(fabsl(g(next)) < fabsl(at))) break;
        root = next;
    }
    long double best = fabsl(g(root));
    double found = root;
    for (double toward : {-INFINITY, INFINITY}) {
        double r = root;
        for (int step = 0; step < 8 && best != 0; step++) {
            r = std::nextafter(r, toward);
            long double at = fabsl(g(r));
            if (at < best) {
                best = at;
                found = r;
            }
        }
    }
    return found;
}

// Look into the valley of |balance| between two grid samples of one sign where
// the tangent at either end, heading toward zero, reaches it within the
// interval: a minimum that crosses zero holds two roots, one that touches zero
// (within the float noise) a double root. The minimum is found by golden
// sections, then put at the vertex of parabolas through points ever nearer it.
template <class F> void roots_valley(F &f, Sample lo, Sample hi, double touch, RootSet &set) {
    double sign = lo.value > 0 ? 1.0 : -1.0;
    if (!(sign * hi.value > 0)) return;
    double width = hi.r - lo.r;
    bool from_lo = sign * lo.right < 0 && sign * (lo.value + lo.right * width) < 0;
    bool from_hi = sign * hi.left > 0 && sign * (hi.value - hi.left * width) < 0;
    if (!from_lo && !from_hi) return;

    const double phi = 0.6180339887498949;
    double a = lo.r, b = hi.r;
    Sample s1 = sample_at(f, b - phi * (b - a)), s2 = sample_at(f, a + phi * (b - a));
    auto crossed = [&](const Sample &s) {
        return sign * s.value < 0 && std::fabs(s.value) > touch * s.size;
    };
    for (int step = 0; step < valley_steps; step++) {
        for (const Sample &s : {s1, s2}) {
            if (!std::isfinite(s.value)) return;
            if (crossed(s)) {
                roots_bracket(f, lo, s, set);
                roots_bracket(f, s, hi, set);
                return;
            }
        }
        if (b - a <= valley_width * (1 + std::fabs(a))) break;
        if (sign * s1.value < sign * s2.value) {
            b = s2.r;
            s2 = s1;
            s1 = sample_at(f, b - phi * (b - a));
        } else {
            a = s1.r;
            s1 = s2;
            s2 = sample_at(f, a + phi * (b - a));
        }
    }
    Sample best = sign * s1.value < sign * s2.value ? s1 : s2;
    // The vertex of parabolas through points ever nearer the minimum: wide enough
    // that the float noise does not move it, narrow enough to follow the curve.
    for (double width : {1e-4, 1e-5, 1e-6}) {
        double h = width * (1 + std::fabs(best.r));
        if (best.r - h <= lo.r || best.r + h >= hi.r) continue;
        Sample left = sample_at(f, best.r - h), right = sample_at(f, best.r + h);
        double e0 = sign * left.value, e1 = sign * best.value, e2 = sign * right.value;
        double bend = e0 - 2 * e1 + e2;
        if (!(bend > 0) || !(e0 > e1 || e2 > e1)) continue;
        Sample top = sample_at(f, best.r + 0.5 * h * (e0 - e2) / bend);
        if (std::isfinite(top.value) && top.r > lo.r && top.r < hi.r &&
            sign * top.value <= std::max(e0, e2))
            best = top;
    }
    if (!std::isfinite(best.value)) return;
    if (std::fabs(best.value) <= touch * best.size) {
        roots_add(set, best.r);
    } else if (sign * best.value < 0) {
        roots_bracket(f, lo, best, set);
        roots_bracket(f, best, hi, set);
    }
}

// Walk a grid of rates over (-100 %, 1e10 %), dense near zero on the scale of one
// over the number of periods and in steps of a few percent of log(1 + r) away
// from it, and collect the exact zeros, the sign changes and the valleys of
// |balance| that reach zero.
// G fills the values and slopes of grid[0..count-1] from their rates.
template <class F, class G>
void roots_scan(F &f, G &fill, double periods, double touch, RootSet &set) {
    double first = grid_first / std::max(periods, 1.0);
    std::vector<double> rates;
    for (double x = first; x <= grid_reach; x *= grid_ratio) rates.push_back(std::expm1(-x));
    std::reverse(rates.begin(), rates.end());
    size_t below = rates.size();
    rates.push_back(0.0);
    for (size_t k = below; k-- > 0;) rates.push_back(std::expm1(-std::log1p(rates[k])));
    std::vector<Sample> grid(rates.size());
    for (size_t k = 0; k < rates.size(); k++) grid[k].r = rates[k];
    fill(grid.data(), int(grid.size()));
    size_t kept = 0;
    for (const Sample &s : grid) {
        if (std::isfinite(s.value) && std::isfinite(s.left) && std::isfinite(s.right))
            grid[kept++] = s;
    }
    grid.resize(kept);
    for (size_t k = 0; k < grid.size(); k++) {
        const Sample &s = grid[k];
        if (s.value == 0) {
            roots_add(set, s.r);
            continue;
        }
        if (k == 0 || grid[k - 1].value == 0) continue;
        if ((grid[k - 1].value < 0) != (s.value < 0)) {
            roots_bracket(f, grid[k - 1], s, set);
        } else {
            roots_valley(f, grid[k - 1], s, touch, set);
        }
    }
}

// Fill the values and slopes of grid samples from an evaluation alone: the
// slopes by differences over a ten-millionth of 1 + r on either side.
template <class F> void roots_fill(F &f, Sample *grid, int count) {
    for (int k = 0; k < count; k++) {
        Sample &s = grid[k];
        double h = 1e-7 * (1 + s.r);
        s.value = f(s.r, false).value;
        s.left = (s.value - f(s.r - h, false).value) / h;
        s.right = (f(s.r + h, false).value - s.value) / h;
    }
}

// Sort the roots and merge those that are one: equal, or with the balance between
// them touching zero (the two sides of a double root split by float noise).
template <class F> void roots_tidy(F &f, double touch, RootSet &set) {
    std::sort(set.r, set.r + set.count);
    int kept = 0;
    for (int k = 0; k < set.count; k++) {
        double r = set.r[k];
        if (kept > 0) {
            double prev = set.r[kept - 1];
            Sample between = sample_at(f, 0.5 * (prev + r));
            if (r == prev || std::fabs(between.value) <= touch * between.size) {
                if (std::fabs(f(r, false).value) < std::fabs(f(prev, false).value))
                    set.r[kept - 1] = r;
                continue;
            }
        }
        set.r[kept++] = r;
    }
    set.count = kept;
    calc_check(std::is_sorted(set.r, set.r + set.count));
}

// Return the flows' net present value at r >= 0, their value at the last flow for
// r < 0 (the same sign, and neither overflows), with the gross size of the terms.
// The size only when sized is set: the grid needs the sign alone.
Balance flows_value(const double *cf, int last, double r, bool sized) {
    double acc = 0, size = 0;
    if (r >= 0) {
        double v = 1 / (1 + r);
        for (int k = last; k >= 0; k--) acc = acc * v + cf[k];
        if (sized) {
            for (int k = last; k >= 0; k--) size = size * v + std::fabs(cf[k]);
        }
    } else {
        double g = 1 + r;
        for (int k = 0; k <= last; k++) acc = acc * g + cf[k];
        if (sized) {
            for (int k = 0; k <= last; k++) size = size * g + std::fabs(cf[k]);
        }
    }
    return {acc, size};
}

// The value of flows at one rate as flows_value gives it, and its slope in r:
// at r = 0 toward lower rates that of the value at the last flow.
void flows_sample(const double *cf, int last, Sample &s) {
    double r = s.r, acc = 0, slope = 0;
    if (r >= 0) {
        double v = 1 / (1 + r);
        for (int j = last; j >= 0; j--) {
            slope = slope * v + acc;
            acc = acc * v + cf[j];
        }
        s.right = s.left = -slope * v * v;
    }
    if (r <= 0) {
        double g = 1 + r, value = 0;
        slope = 0;
        for (int j = 0; j <= last; j++) {
            slope = slope * g + value;
            value = value * g + cf[j];
        }
        s.left = slope;
        if (r < 0) {
            s.right = slope;
            acc = value;
        }
    }
    s.value = acc;
}

// Fill grid samples with the flows' values and slopes, four rates at a time on
// either side of zero so the four sums run side by side.
void flows_fill(const double *cf, int last, Sample *grid, int count) {
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        Sample *s = grid + k;
        bool ahead = s[0].r > 0 && s[1].r > 0 && s[2].r > 0 && s[3].r > 0;
        bool behind = s[0].r < 0 && s[1].r < 0 && s[2].r < 0 && s[3].r < 0;
        if (!ahead && !behind) {
            for (int j = 0; j < 4; j++) flows_sample(cf, last, s[j]);
            continue;
        }
        double x[4], a[4] = {0, 0, 0, 0}, d[4] = {0, 0, 0, 0};
        for (int j = 0; j < 4; j++) x[j] = ahead ? 1 / (1 + s[j].r) : 1 + s[j].r;
        for (int step = 0; step <= last; step++) {
            double c = cf[ahead ? last - step : step];
            for (int j = 0; j < 4; j++) {
                d[j] = d[j] * x[j] + a[j];
                a[j] = a[j] * x[j] + c;
            }
        }
        for (int j = 0; j < 4; j++) {
            s[j].value = a[j];
            s[j].left = s[j].right = ahead ? -d[j] * x[j] * x[j] : d[j];
        }
    }
    for (; k < count; k++) flows_sample(cf, last, grid[k]);
}

// Flows scaled by a power of two so the largest is near one, exactly.
struct ScaledFlows {
    double cf[table_entries];
    int last;
};

// Scale flows cf[0..last] (all finite, not all zero) into out, without their
// leading and trailing zeros: those are powers of 1 + r, which change no rate
// but would underflow to false zeros far from zero.
void flows_scale(const double *cf, int last, ScaledFlows &out) {
    int first = 0;
    while (first < last && cf[first] == 0) first++;
    while (last > first && cf[last] == 0) last--;
    double largest = 0;
    for (int k = first; k <= last; k++) largest = std::max(largest, std::fabs(cf[k]));
    int exponent = 0;
    std::frexp(largest, &exponent);
    out.last = last - first;
    for (int k = first; k <= last; k++) out.cf[k - first] = std::ldexp(cf[k], -exponent);
}

// Find every rate of scaled flows in the grid's reach, ascending, each proved.
// Flows that change sign once have exactly one rate above -100 %: it is
// bracketed between the ends of the reach and zero, without the grid.
void flows_roots(const ScaledFlows &flows, RootSet &set) {
    set.count = set.failed = 0;
    const double *cf = flows.cf;
    int last = flows.last;
    auto f = [cf, last](double r, bool sized) { return flows_value(cf, last, r, sized); };
    int changes = 0;
    double previous = 0;
    for (int k = 0; k <= last; k++) {
        if (cf[k] == 0) continue;
        if (previous != 0 && (previous < 0) != (cf[k] < 0)) changes++;
        previous = cf[k];
    }
    double touch = touch_share(last);
    if (changes == 1) {
        Sample low = sample_at(f, std::expm1(-grid_reach)), zero = sample_at(f, 0.0),
               high = sample_at(f, std::expm1(grid_reach));
        if (zero.value == 0) {
            roots_add(set, 0.0);
        } else if ((low.value < 0) != (zero.value < 0)) {
            roots_bracket(f, low, zero, set);
        } else if ((zero.value < 0) != (high.value < 0)) {
            roots_bracket(f, zero, high, set);
        }
    } else {
        auto fill = [cf, last](Sample *grid, int count) { flows_fill(cf, last, grid, count); };
        roots_scan(f, fill, last, touch, set);
        roots_tidy(f, touch, set);
    }
    auto g = [cf, last](double r) { return proof_flows(cf, last, r).value; };
    int kept = 0;
    for (int k = 0; k < set.count; k++) {
        double r = roots_polish(g, set.r[k]);
        if (proof_rate(proof_flows(cf, last, r))) set.r[kept++] = r;
    }
    set.failed = set.count - kept;
    set.count = kept;
}

// Return the index of the root nearest zero.
int roots_nearest(const RootSet &set) {
    int best = 0;
    for (int k = 1; k < set.count; k++) {
        if (std::fabs(set.r[k]) < std::fabs(set.r[best])) best = k;
    }
    return best;
}

// --------------------------------------------------------------- [registers]

// Return why the registers and tables cannot give register reg, or null.
const char *solve_unusable(int reg) {
    const double values[] = {regs.n, regs.i, regs.pv, regs.pmt, regs.fv};
    if (settings.pmt_mode < 0 || settings.pmt_mode > 2) return "unknown payment mode";
    for (int k = solve_n; k <= solve_fv; k++) {
        if (k != reg && !std::isfinite(values[k])) return "a value is not finite";
    }
    if (settings.pmt_mode == 0) {
        double adv = settings.adv_pmts;
        if (!std::isfinite(adv)) return "a value is not finite";
        if (!(adv >= 0 && adv <= adv_max) || adv != std::trunc(adv)) return "bad advance payments";
    }
    if (reg != solve_i && !(regs.i > rate_floor)) return "i must exceed -100";
    if (reg != solve_n) {
        if (!(regs.n > 0)) return "n must be positive";
        if (settings.pmt_mode != 0 && regs.n >= table_entries) return "too many periods";
        if (reg == solve_i && regs.n < 1) return "n must be 1 or more";
        if (settings.pmt_mode == 0 && settings.adv_pmts > regs.n) return "adv pmts exceed n";
    }
    if (settings.pmt_mode != 0) {
        int last = reg == solve_n ? table_last : (regs.n >= 1 ? int(regs.n) : 0);
        if (!tables_finite(last)) return "a value is not finite";
    }
    return nullptr;
}

// Find pv, pmt or fv from the balance without it and the balance of it alone,
// both run period by period in long double, and prove it.
const char *solve_amount(int reg, double *result) {
    Terms rest = {regs.n, regs.i / 100, regs.pv, regs.pmt, regs.fv, true};
    Terms unit = {regs.n, regs.i / 100, 0, 0, 0, false};
    double Terms::*amount = reg == solve_pv    ? &Terms::pv
                            : reg == solve_pmt ? &Terms::pmt
                                               : &Terms::fv;
    rest.*amount = 0;
    unit.*amount = 1;
    bool present = rest.r > 0;
    long double coefficient = proof_run(unit, present).value;
    double value = double(-proof_run(rest, present).value / coefficient);
    if (coefficient == 0 || !std::isfinite(value)) {
        return reg == solve_pv    ? "no present value fits"
               : reg == solve_pmt ? "no payment fits"
                                  : "no future value fits";
    }
    rest.*amount = value;
    if (!proof_amount(rest, amount)) return unproved;
    *result = value + 0.0; // no negative zero
    return nullptr;
}

// Find the rates at which a level-payment schedule's balance is zero: the closed
// form on the grid, amounts scaled by a power of two, each root proved by the
// schedule run period by period.
void solve_rates_even(RootSet &set) {
    double largest = std::max({std::fabs(regs.pv), std::fabs(regs.pmt), std::fabs(regs.fv)});
    int exponent = 0;
    std::frexp(largest, &exponent);
    Terms t = {regs.n,
               0,
               std::ldexp(regs.pv, -exponent),
               std::ldexp(regs.pmt, -exponent),
               std::ldexp(regs.fv, -exponent),
               true};
    auto f = [&t](double r, bool) {
        t.r = r;
        return balance_of(t, true);
    };
    double periods = std::trunc(regs.n);
    double touch = touch_share(periods);
    set.count = set.failed = 0;
    auto fill = [&f](Sample *grid, int count) { roots_fill(f, grid, count); };
    roots_scan(f, fill, periods, touch, set);
    roots_tidy(f, touch, set);
    auto g = [&t](double r) {
        t.r = r;
        return proof_run(t, true).value;
    };
    int kept = 0;
    for (int k = 0; k < set.count; k++) {
        double r = set.r[k];
        if (periods <= polish_periods) r = roots_polish(g, r);
        t.r = r;
        if (proof_rate(proof_run(t, true))) set.r[kept++] = r;
    }
    set.failed = set.count - kept;
    set.count = kept;
}

// Find the rates of a partial/skipped schedule: its balance is the end value of
// the flows of its periods, the loan with period 0 and the balloon with the last.
void solve_rates_partial(RootSet &set) {
    Terms t = {regs.n, 0, regs.pv, regs.pmt, regs.fv, true};
    int whole = int(regs.n);
    static double cf[table_entries];
    cf[0] = regs.pv + period_payment(0, t);
    for (int k = 1; k <= whole; k++) cf[k] = period_payment(k, t);
    cf[whole] += regs.fv;
    set.count = set.failed = 0;
    bool below = false, above = false;
    for (int k = 0; k <= whole; k++) {
        if (!std::isfinite(cf[k])) return;
        below = below || cf[k] < 0;
        above = above || cf[k] > 0;
    }
    if (!below || !above) return;
    static ScaledFlows flows;
    flows_scale(cf, whole, flows);
    flows_roots(flows, set);
}

// Find the rate above -100 % at which the balance is zero; where several fit, the
// one nearest zero, with *more set.
const char *solve_rate(double *result, int *more) {
    static RootSet set;
    bool flat = regs.pv == 0 && regs.pmt == 0 && regs.fv == 0;
    if (settings.pmt_mode == 2 || settings.pmt_mode == 1) {
        for (int k = 0; k <= int(regs.n) && flat; k++) {
            double f = factors.fac[k];
            flat = !(f > factor_limit || f < -factor_limit) &&
                   (settings.pmt_mode == 1 || cash_flows.cf[k] == 0);
        }
    }
    if (flat) return "rate not unique";
    if (settings.pmt_mode == 0) {
        solve_rates_even(set);
    } else {
        solve_rates_partial(set);
    }
    if (set.count == 0) return set.failed ? unproved : "no interest rate fits";
    double r = set.r[roots_nearest(set)];
    if (!(100 * r > rate_floor)) return "no interest rate fits";
    *result = 100 * r + 0.0;
    *more = set.count > 1;
    return nullptr;
}

// Find the first whole n, no fewer than the advance payments, whose level-payment
// schedule ends within half a cent of zero or past it. For n at or above the
// advance payments the balance in money is C (1 + r)^n + D, so the closed form
// gives n within a period or two; the schedules of the periods around it are then
// run period by period and the first that pays off is the answer. A payment that
// does not exceed the interest of period 1 (both in cents, as the schedules
// round them) never pays a loan off.
const char *solve_periods_even(double *result) {
    Terms t = {0, regs.i / 100, regs.pv, regs.pmt, regs.fv, true};
    long double r = t.r, pmt = t.pmt;
    double adv = settings.adv_pmts;
    double first = std::max(1.0, adv);
    long double start = (long double)t.pv + t.fv; // the balance before any payment
    long double b0 = t.pv + adv * pmt;
    Proof opening = {};
    proof_even_window(t, first, first, &opening);
    if (fabsl(start) <= half_cent)
        return fabsl(opening.value) <= half_cent ? "n not unique" : "loan never paid off";
    long double sign = start > 0 ? 1 : -1;
    if (sign * opening.value <= proof_allowed(opening.size)) {
        *result = first;
        return nullptr;
    }
    // The balance's move in period 1, as the schedules show it in cents.
    if (sign * (cents(b0 * r) + cents(pmt)) >= 0) return "loan never paid off";
    long double estimate;
    if (r == 0) {
        estimate = first + (sign * opening.value - half_cent) / -(sign * pmt);
    } else {
        long double c = sign * (b0 + pmt / r);
        long double d = sign * (t.fv - pmt * powl(1 + r, adv) / r);
        long double growth = r > 0 ? (d - half_cent) / -c : (half_cent - d) / c;
        if (!(growth > 0)) return "loan never paid off";
        estimate = logl(growth) / log1pl(r);
    }
    if (!(estimate <= never_probe)) return "loan never paid off";
    double middle = std::max(first, double(std::ceil(estimate)));
    if (middle - n_window > solve_n_max) return "too many periods";
    double lo = std::max(first, middle - n_window), hi = middle + n_window;
    Proof money[2 * n_window + 1];
    proof_even_window(t, lo, hi, money);
    for (int k = 0; k <= int(hi - lo); k++) {
        if (sign * money[k].value > proof_allowed(money[k].size)) continue;
        if (k == 0 && lo > first) return unproved; // an earlier n may pay off too
        if (lo + k > solve_n_max) return "too many periods";
        *result = lo + k;
        return nullptr;
    }
    return unproved;
}

// Find the first whole n whose partial/skipped schedule ends within half a cent of
// zero or past it, period by period.
const char *solve_periods_partial(double *result) {
    Terms t = {0, regs.i / 100, regs.pv, regs.pmt, regs.fv, true};
    long double r = t.r;
    long double start = (long double)t.pv + t.fv;
    long double first = period_payment(0, t);
    long double b = t.pv + first;
    long double size = std::fabs(t.pv) + fabsl(first);
    if (fabsl(start) <= half_cent) {
        long double one = b + b * r + period_payment(1, t) + t.fv;
        return fabsl(one) <= half_cent ? "n not unique" : "loan never paid off";
    }
    long double sign = start > 0 ? 1 : -1;
    for (int k = 1; k <= table_last; k++) {
        long double pay = period_payment(k, t);
        b = b + b * r + pay;
        size = size * (1 + r) + fabsl(pay);
        if (sign * (b + t.fv) > proof_allowed(size + std::fabs(t.fv))) continue;
        *result = k;
        return nullptr;
    }
    return fabsl(b + t.fv) < fabsl(start) ? "too many periods" : "loan never paid off";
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
    flows_scale(cf, last, flows);
    flows_roots(flows, set);
    if (set.count == 0) return set.failed ? unproved : "no rate fits";
    return nullptr;
}

} // namespace

// Evaluate the equation for the current settings and tables.
double solve_balance(double n, double i, double pv, double pmt, double fv) {
    const double values[] = {n, i, pv, pmt, fv};
    for (double v : values) {
        if (!std::isfinite(v)) return NAN;
    }
    if (!(i > rate_floor) || settings.pmt_mode < 0 || settings.pmt_mode > 2) return NAN;
    if (settings.pmt_mode == 0) {
        if (!std::isfinite(settings.adv_pmts)) return NAN;
    } else if (n >= table_entries || !tables_finite(n >= 1 ? int(n) : 0)) {
        return NAN;
    }
    return balance_of({n, i / 100, pv, pmt, fv, true}, false).value;
}

// Compute one register from the other four, or say why not.
int solve_register_more(int reg, double *result, int *more, const char *why[2]) {
    *more = 0;
    if (reg < solve_n || reg > solve_fv) {
        why[0] = "Cannot compute";
        why[1] = "unknown register";
        return 0;
    }
    double value = 0;
    const char *reason = solve_unusable(reg);
    if (!reason) {
        if (reg == solve_n) {
            reason =
                settings.pmt_mode == 0 ? solve_periods_even(&value) : solve_periods_partial(&value);
        } else if (reg == solve_i) {
            reason = solve_rate(&value, more);
        } else {
            reason = solve_amount(reg, &value);
        }
    }
    if (reason) {
        *more = 0;
        why[0] = cannot_lines[reg];
        why[1] = reason;
        return 0;
    }
    calc_check(std::isfinite(value));
    *result = value;
    return 1;
}

// Compute one register, without the note of several rates.
int solve_register(int reg, double *result, const char *why[2]) {
    int more = 0;
    return solve_register_more(reg, result, &more, why);
}

// Compute the internal rate of return of the cash-flow table, or say why there is none.
int solve_irr(double *rate, int *more, const char *why[2]) {
    *more = 0;
    static RootSet set;
    const char *reason = irr_roots(cash_flows.cf, cash_flows.cf_last, set);
    if (reason) {
        why[0] = "No IRR exists";
        why[1] = reason;
        return 0;
    }
    *rate = 100 * set.r[roots_nearest(set)] + 0.0;
    *more = set.count > 1;
    return 1;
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
