// The solver's equation and its five unknowns, and the internal rate of return.
// Sections: [balances] the schedule's end balance in both payment forms;
// [roots] the rate grid and the bracketed refinement shared by i and the IRR;
// [registers] n, i, pv, pmt, fv; [irr] the cash-flow yield.
//
// Invariants: nothing here writes the calculator state. Every evaluation for a
// positive rate may be discounted over the whole periods (divided by (1 + r)^N):
// the sign and the roots stay, and no power of 1 + r overflows, so the rate grid
// can reach very large rates. pv, pmt and fv enter the balance linearly, so each
// is found from the balance without it and the balance of it alone.
#include "calc/solver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "calc/state.h"

namespace {

constexpr double half_cent = 0.005;      // a balance nearer zero than this is paid off
constexpr double noise_share = 1e-13;    // float noise allowed, as a share of the gross amounts
constexpr double factor_limit = 5.0;     // factors beyond -5..5 are amounts, not multipliers
constexpr double rate_floor = -100.0;    // i in percent must stay above this
constexpr double grid_first = 1e-3;      // first grid step in log(1 + r), times one over N
constexpr double grid_ratio = 1.05;      // growth of the grid steps away from zero
constexpr double grid_reach = 23.0;      // last grid point in log(1 + r): 1 + r from 1e-10 to 1e10
constexpr double rate_tolerance = 1e-17; // absolute width at which a root in r is taken
constexpr int refine_steps = 200;        // bound on the refinement's evaluations
constexpr double never_probe = 1e15;     // n at which a loan that escapes solve_n_max is looked at

const char *const cannot_lines[] = {"Cannot compute n", "Cannot compute i", "Cannot compute pv",
                                    "Cannot compute pmt", "Cannot compute fv"};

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

// Tell whether a balance lies within half a cent, or its float noise, of zero.
bool near_zero(Balance b, double discount) {
    return std::fabs(b.value) < std::max(half_cent * discount, noise_share * b.size);
}

// Tell whether a balance has paid off a loan that started on the side of start_sign.
bool paid_off(Balance b, double start_sign, double discount) {
    if (std::isnan(b.value)) return false;
    return b.value * start_sign <= 0 || near_zero(b, discount);
}

// ------------------------------------------------------------------- [roots]

// A bracket of a root: fa and fb of opposite signs, or fa = 0 with the root at a.
struct Bracket {
    double a, fa, b, fb;
};

// The roots found on the rate grid.
struct RootScan {
    int count;          // exact zeros at grid points and sign changes between them
    bool has[2];        // a root below zero [0], at or above zero [1]
    Bracket nearest[2]; // the bracket nearest zero on each side
};

// Note one root found on a side of zero; the first on each side is the nearest.
void scan_note(RootScan &scan, int side, Bracket br) {
    if (!scan.has[side]) {
        scan.has[side] = true;
        scan.nearest[side] = br;
    }
    scan.count++;
}

// Walk a grid of rates outward from zero on both sides, dense near zero on the
// scale of one over the number of periods, and collect the sign changes of f.
template <class F> RootScan scan_roots(F &f, double periods) {
    RootScan scan = {};
    double f0 = f(0.0);
    if (f0 == 0) scan_note(scan, 1, {0, 0, 0, 0});
    double first = grid_first / std::max(periods, 1.0);
    for (int side = 0; side < 2; side++) {
        double sign = side ? 1.0 : -1.0;
        double a = 0, fa = f0;
        bool have = std::isfinite(f0);
        for (double x = first; x <= grid_reach; x *= grid_ratio) {
            double r = std::expm1(sign * x);
            double fr = f(r);
            if (!std::isfinite(fr)) continue;
            if (fr == 0) {
                scan_note(scan, side, {r, 0, r, 0});
            } else if (have && fa != 0 && (fa < 0) != (fr < 0)) {
                scan_note(scan, side, {a, fa, r, fr});
            }
            a = r;
            fa = fr;
            have = true;
        }
    }
    return scan;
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

// --------------------------------------------------------------- [registers]

// Return why the registers and tables cannot give register reg, or null.
const char *solve_unusable(int reg) {
    const double values[] = {regs.n, regs.i, regs.pv, regs.pmt, regs.fv};
    if (settings.pmt_mode < 0 || settings.pmt_mode > 2) return "unknown payment mode";
    for (int k = solve_n; k <= solve_fv; k++) {
        if (k != reg && !std::isfinite(values[k])) return "a value is not finite";
    }
    if (settings.pmt_mode == 0 && !std::isfinite(settings.adv_pmts)) return "a value is not finite";
    if (reg != solve_i && !(regs.i > rate_floor)) return "i must exceed -100";
    if (reg != solve_n) {
        if (!(regs.n > 0)) return "n must be positive";
        if (settings.pmt_mode != 0 && regs.n >= table_entries) return "too many periods";
        if (reg == solve_i && regs.n < 1) return "n must be 1 or more";
    }
    if (settings.pmt_mode != 0) {
        int last = reg == solve_n ? table_last : (regs.n >= 1 ? int(regs.n) : 0);
        if (!tables_finite(last)) return "a value is not finite";
    }
    return nullptr;
}

// Find pv, pmt or fv from the balance without it and the balance of it alone.
const char *solve_amount(int reg, double *result) {
    Terms rest = {regs.n, regs.i / 100, regs.pv, regs.pmt, regs.fv, true};
    Terms unit = {regs.n, regs.i / 100, 0, 0, 0, false};
    double Terms::*amount = reg == solve_pv    ? &Terms::pv
                            : reg == solve_pmt ? &Terms::pmt
                                               : &Terms::fv;
    rest.*amount = 0;
    unit.*amount = 1;
    double coefficient = balance_of(unit, true).value;
    double value = -balance_of(rest, true).value / coefficient;
    if (coefficient == 0 || !std::isfinite(value)) {
        return reg == solve_pv    ? "no present value fits"
               : reg == solve_pmt ? "no payment fits"
                                  : "no future value fits";
    }
    *result = value + 0.0; // no negative zero
    return nullptr;
}

// Find the one rate above -100 % at which the balance is zero.
const char *solve_rate(double *result) {
    Terms t = {regs.n, 0, regs.pv, regs.pmt, regs.fv, true};
    auto f = [&t](double r) {
        t.r = r;
        return balance_of(t, true).value;
    };
    RootScan scan = scan_roots(f, std::trunc(regs.n));
    if (scan.count == 0) return "no interest rate fits";
    if (scan.count > 1) return "rate not unique";
    double r = refine_root(f, scan.nearest[scan.has[1] ? 1 : 0]);
    if (!std::isfinite(r) || !(100 * r > rate_floor)) return "no interest rate fits";
    *result = 100 * r + 0.0;
    return nullptr;
}

// Find the first whole n that pays off an EVEN loan. Without the advance
// payments' periods the balance is monotone in n, and so are the advance periods
// alone, so the first period that pays off is found by halving on each piece.
const char *solve_periods_even(double *result) {
    Terms t = {0, regs.i / 100, regs.pv, regs.pmt, regs.fv, true};
    double x = std::log1p(t.r);
    double sign = 0;
    auto at = [&t](double n) {
        t.n = n;
        return balance_of(t, true);
    };
    auto discount = [&t, x](double n) { return t.r > 0 ? std::exp(-n * x) : 1.0; };
    auto done = [&](double n) { return paid_off(at(n), sign, discount(n)); };
    Balance start = at(0);
    if (near_zero(start, 1.0))
        return near_zero(at(1), discount(1)) ? "n not unique" : "loan never paid off";
    sign = start.value > 0 ? 1.0 : -1.0;
    double advance = std::max(0.0, std::ceil(settings.adv_pmts));
    double lo = 1;
    for (double hi : {std::min(advance, solve_n_max), solve_n_max}) {
        if (hi < lo) continue;
        if (done(hi)) {
            while (lo < hi) {
                double mid = std::floor(lo + (hi - lo) / 2);
                if (done(mid)) {
                    hi = mid;
                } else {
                    lo = mid + 1;
                }
            }
            *result = lo;
            return nullptr;
        }
        lo = hi + 1;
    }
    return done(never_probe) ? "too many periods" : "loan never paid off";
}

// Find the first whole n that pays off a PART/SKIP loan, period by period.
const char *solve_periods_partial(double *result) {
    Terms t = {0, regs.i / 100, regs.pv, regs.pmt, regs.fv, true};
    double g = 1 + t.r;
    double first = period_payment(0, t);
    double value = t.pv + first, size = std::fabs(t.pv) + std::fabs(first);
    Balance start = {value + t.fv, size + std::fabs(t.fv)};
    double sign = start.value > 0 ? 1.0 : -1.0;
    bool flat = near_zero(start, 1.0);
    Balance b = start;
    for (int k = 1; k <= table_last; k++) {
        double pay = period_payment(k, t);
        value = value * g + pay;
        size = size * g + std::fabs(pay);
        b = {value + t.fv, size + std::fabs(t.fv)};
        if (flat) return near_zero(b, 1.0) ? "n not unique" : "loan never paid off";
        if (paid_off(b, sign, 1.0)) {
            *result = k;
            return nullptr;
        }
    }
    return std::fabs(b.value) < std::fabs(start.value) ? "too many periods" : "loan never paid off";
}

// ---------------------------------------------------------------------- [irr]

// Return the flows' net present value at r >= 0, their value at the last flow for
// r < 0: the same sign, and neither overflows.
double irr_value(const double *cf, double r, int last) {
    if (r >= 0) {
        double v = 1 / (1 + r), acc = cf[last];
        for (int k = last - 1; k >= 0; k--) acc = acc * v + cf[k];
        return acc;
    }
    double g = 1 + r, acc = cf[0];
    for (int k = 1; k <= last; k++) acc = acc * g + cf[k];
    return acc;
}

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
int solve_register(int reg, double *result, const char *why[2]) {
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
            reason = solve_rate(&value);
        } else {
            reason = solve_amount(reg, &value);
        }
    }
    if (reason) {
        why[0] = cannot_lines[reg];
        why[1] = reason;
        return 0;
    }
    *result = value;
    return 1;
}

// Compute the internal rate of return of the cash-flow table, or say why there is none.
int solve_irr(double *rate, int *more, const char *why[2]) {
    *more = 0;
    const char *reason = irr_unusable(cash_flows.cf, cash_flows.cf_last);
    if (!reason) {
        int last = cash_flows.cf_last;
        auto f = [last](double r) { return irr_value(cash_flows.cf, r, last); };
        RootScan scan = scan_roots(f, last);
        if (scan.count == 0) {
            reason = "no rate fits";
        } else {
            double best = NAN;
            for (int side = 0; side < 2; side++) {
                if (!scan.has[side]) continue;
                double r = refine_root(f, scan.nearest[side]);
                if (std::isnan(best) || std::fabs(r) < std::fabs(best)) best = r;
            }
            *rate = 100 * best + 0.0;
            *more = scan.count > 1;
            return 1;
        }
    }
    why[0] = "No IRR exists";
    why[1] = reason;
    return 0;
}

// Find every rate of return of a list of flows, ascending.
int solve_rates(const double *cf, int last, double *rates, int max, const char **why) {
    const char *reason = irr_unusable(cf, last);
    if (reason) {
        *why = reason;
        return -1;
    }
    auto f = [cf, last](double r) { return irr_value(cf, r, last); };
    double found[solve_rates_max];
    int count = 0;
    double first = grid_first / std::max(double(last), 1.0);
    // One walk from the bottom of the grid to its top, every sign change refined.
    double a = NAN, fa = NAN;
    auto visit = [&](double r) {
        double fr = f(r);
        if (!std::isfinite(fr)) return;
        if (count < solve_rates_max) {
            if (fr == 0) {
                found[count++] = r;
            } else if (std::isfinite(fa) && fa != 0 && (fa < 0) != (fr < 0)) {
                found[count++] = refine_root(f, Bracket{a, fa, r, fr});
            }
        }
        a = r;
        fa = fr;
    };
    std::vector<double> below;
    for (double x = first; x <= grid_reach; x *= grid_ratio) below.push_back(std::expm1(-x));
    for (size_t k = below.size(); k-- > 0;) visit(below[k]);
    visit(0.0);
    for (double x = first; x <= grid_reach; x *= grid_ratio) visit(std::expm1(x));
    if (count == 0) {
        *why = "no rate fits";
        return -1;
    }
    for (int k = 0; k < count && k < max; k++) rates[k] = 100 * found[k] + 0.0;
    return count;
}
