// Bond price, yield and accrued interest (see bonds.h). With C = 100 c / f the
// coupon, v = 1 / (1 + y / f) and s = DSC / E, the clean price is
//   N > 1: R v^(N-1+s) + C v^s (1 - v^N) / (1 - v) - C A / E
//   N = 1: (R + C) / (1 + s y / f) - C A / E
// the coupons summed in closed form; every price is checked against the same
// sum taken coupon by coupon in long double, and every yield is put back into
// the price it came from.
#include "calc/bonds.h"

#include <cmath>

namespace {

constexpr double check_share = 1e-9;        // a price's rest allowed, as a share of the price
constexpr long double reach = 40;           // the yield search in log(1 + y/f): from e^-40 to e^40
constexpr int search_steps = 300;           // bound on the yield search's steps
constexpr long double lopsided_ratio = 1e3; // rests this far apart: halve, not the chord
constexpr int months_year = 12;
constexpr long double wide_bracket =
    0.1L; // wider than this in log(1 + y/f), lopsided ends are halved
constexpr long double stop_share = 1e-15L; // a rest this small a share of the price ends the search
constexpr long double initial_step = 0.01L; // the first bracket's half-width in log(1 + y/f)

// The coupon date k periods before maturity.
Date coupon_date(const BondInputs &in, long k) {
    const Date &m = in.maturity;
    long months = long(m.year) * months_year + (m.month - 1) - k * (months_year / in.freq);
    Date d = {int(months / months_year), int(months % months_year) + 1, m.day};
    int last = date_month_days(d.year, d.month);
    if (m.day == date_month_days(m.year, m.month) || d.day > last) d.day = last;
    return d;
}

// Why the inputs every tool reads cannot be used, or null.
const char *inputs_unusable(const BondInputs &in) {
    const char *bad = date_check(in.settle);
    if (bad) return bad;
    if ((bad = date_check(in.maturity))) return bad;
    if (date_number(in.settle) >= date_number(in.maturity)) return "settle not before mat.";
    if (in.freq != 1 && in.freq != 2 && in.freq != 4) return "freq must be 1, 2 or 4";
    if (in.basis != date_actual && in.basis != date_30_360) return "unknown day basis";
    if (!std::isfinite(in.coupon) || in.coupon < 0) return "coupon must be >= 0";
    if (!std::isfinite(in.redemption) || !(in.redemption > 0)) return "redemption must be > 0";
    return nullptr;
}

// The days from a to b by the basis (both valid, a not after b).
double days_between(const Date &a, const Date &b, int basis) {
    long d = 0;
    const char *why = nullptr;
    date_days(a, b, basis, &d, &why);
    return double(d);
}

// The price at log(1 + y/f) = t in closed form, in long double.
long double price_at(const BondInputs &in, const BondPeriod &p, long double t) {
    long double c = (long double)in.coupon / in.freq, s = p.dsc / p.e;
    long double accrued = c * p.a / p.e;
    if (p.coupons == 1) return (in.redemption + c) / (1 + s * std::expm1(t)) - accrued;
    long double n = p.coupons;
    long double lead = std::exp(-t * s);
    // (1 - v^N) / (1 - v) with v = e^-t, kept exact near t = 0.
    long double sum = t == 0 ? n : -std::expm1(-t * n) / -std::expm1(-t);
    return in.redemption * std::exp(-t * (n - 1 + s)) + c * lead * sum - accrued;
}

// The same price coupon by coupon, as its definition reads, and the sum of its
// terms' magnitudes.
long double price_by_terms(const BondInputs &in, const BondPeriod &p, long double t,
                           long double *gross) {
    long double c = (long double)in.coupon / in.freq, s = p.dsc / p.e;
    long double accrued = c * p.a / p.e;
    if (p.coupons == 1) {
        long double value = (in.redemption + c) / (1 + s * std::expm1(t));
        *gross = value + accrued;
        return value - accrued;
    }
    long double v = std::exp(-t), d = std::exp(-t * s), sum = 0;
    for (long k = 1; k <= p.coupons; k++, d *= v) sum += c * d;
    long double value = in.redemption * std::exp(-t * (p.coupons - 1 + s)) + sum;
    *gross = value + accrued;
    return value - accrued;
}

// Tell whether a price holds at t: the closed form against the coupons' sum.
bool price_fits(const BondInputs &in, const BondPeriod &p, long double t, double price) {
    long double gross = 0;
    long double exact = price_by_terms(in, p, t, &gross);
    return std::isfinite(price) && std::isfinite(double(exact)) &&
           std::fabs(exact - price) <= check_share * gross;
}

// Bracket the root of rest in t near the simple yield (the coupon and the
// redemption's gain spread over the years left, over the mean of price and
// redemption), widening the bracket until the rest changes sign or the search's
// ends are reached. 1 with the bracket and its rests, or 0 when the ends do not
// bracket a root.
template <class Rest>
int bracket(const BondInputs &in, const BondPeriod &p, Rest rest, long double *lo, long double *hi,
            long double *f_lo, long double *f_hi) {
    long double years = (p.coupons - 1 + p.dsc / p.e) / in.freq;
    long double guess =
        ((long double)in.coupon + (in.redemption - in.price) / std::fmax(years, 0.25L)) /
        ((in.redemption + in.price) / 2) / 100;
    long double t = std::log1p(std::fmax(std::fmin(guess / in.freq, 1.0L), -0.5L));
    long double step = initial_step;
    *lo = t - step;
    *hi = t + step;
    *f_lo = rest(*lo);
    *f_hi = rest(*hi);
    while (!(*f_lo >= 0 && *f_hi <= 0)) {
        if (*lo <= -reach && *hi >= reach) return 0;
        step *= 4;
        if (!(*f_lo >= 0)) {
            *hi = *lo;
            *f_hi = *f_lo;
            *lo = std::fmax(*lo - step, -reach);
            *f_lo = rest(*lo);
        } else {
            *lo = *hi;
            *f_lo = *f_hi;
            *hi = std::fmin(*hi + step, reach);
            *f_hi = rest(*hi);
        }
        if ((*lo <= -reach && !(*f_lo >= 0)) || (*hi >= reach && !(*f_hi <= 0))) return 0;
    }
    return 1;
}

} // namespace

// Step back from maturity a coupon period at a time, by the months' count.
int bond_period(const BondInputs &in, BondPeriod *out, const char **why) {
    const char *bad = inputs_unusable(in);
    if (bad) {
        *why = bad;
        return 0;
    }
    long settle = date_number(in.settle);
    // A first guess from the months between, then at most a step either way.
    long months = (long(in.maturity.year) - in.settle.year) * months_year +
                  (in.maturity.month - in.settle.month);
    long k = months / (months_year / in.freq);
    if (k < 1) k = 1;
    while (k > 1 && date_number(coupon_date(in, k - 1)) <= settle) k--;
    while (date_number(coupon_date(in, k)) > settle) k++;
    BondPeriod p;
    p.previous = coupon_date(in, k);
    p.next = coupon_date(in, k - 1);
    p.coupons = k;
    if (date_check(p.previous) || date_number(p.previous) > settle ||
        date_number(p.next) <= settle) {
        *why = date_check(p.previous) ? "coupon before 1583" : "answer fails check";
        return 0;
    }
    if (in.basis == date_actual) {
        p.e = days_between(p.previous, p.next, date_actual);
        p.a = days_between(p.previous, in.settle, date_actual);
        p.dsc = days_between(in.settle, p.next, date_actual);
    } else {
        p.e = 360.0 / in.freq;
        p.a = days_between(p.previous, in.settle, date_30_360);
        p.dsc = p.e - p.a;
    }
    *out = p;
    return 1;
}

// The closed form at the yield, checked against the coupons' sum.
int bond_price(const BondInputs &in, double *price, const char **why) {
    BondPeriod p;
    if (!bond_period(in, &p, why)) return 0;
    if (!std::isfinite(in.yield) || !(in.yield > -100.0 * in.freq)) {
        *why = "yield must be > -100f";
        return 0;
    }
    long double t = std::log1p((long double)in.yield / 100 / in.freq);
    double value = double(price_at(in, p, t));
    if (!std::isfinite(value)) {
        *why = "result out of range";
        return 0;
    }
    if (!price_fits(in, p, t, value)) {
        *why = "answer fails check";
        return 0;
    }
    *price = value + 0.0;
    return 1;
}

// The price falls as the yield rises: the root in t = log(1 + y/f) is bracketed
// between the ends of the search and found by regula falsi (Illinois) with halving
// while the ends' rests are far apart, then put
// back into the price.
int bond_yield(const BondInputs &in, double *yield, const char **why) {
    BondPeriod p;
    if (!bond_period(in, &p, why)) return 0;
    if (!std::isfinite(in.price) || !(in.price > 0)) {
        *why = "price must be > 0";
        return 0;
    }
    auto rest = [&](long double t) { return price_at(in, p, t) - in.price; };
    long double lo = -reach, hi = reach, f_lo = 0, f_hi = 0;
    if (!bracket(in, p, rest, &lo, &hi, &f_lo, &f_hi)) {
        *why = "no yield gives price";
        return 0;
    }
    int side = 0;
    for (int step = 0; step < search_steps && hi - lo > 1e-19L * (1 + std::fabs(lo)); step++) {
        // Halving while a wide bracket's one end's rest dwarfs the other's, where
        // the chord creeps.
        long double t = (lo * f_hi - hi * f_lo) / (f_hi - f_lo);
        bool lopsided = hi - lo > wide_bracket &&
                        (-f_hi > lopsided_ratio * f_lo || f_lo > lopsided_ratio * -f_hi);
        if (lopsided || !(t > lo && t < hi)) t = (lo + hi) / 2;
        long double f = rest(t);
        if (std::fabs(f) <= stop_share * in.price) {
            lo = hi = t;
            break;
        }
        if (f > 0) {
            lo = t;
            f_lo = f;
            if (side == 1) f_hi /= 2;
            side = 1;
        } else {
            hi = t;
            f_hi = f;
            if (side == -1) f_lo /= 2;
            side = -1;
        }
    }
    long double t = std::fabs(f_lo) < std::fabs(f_hi) ? lo : hi;
    double y = double(100 * in.freq * std::expm1(t));
    long double back = std::log1p((long double)y / 100 / in.freq);
    if (!std::isfinite(y) || !price_fits(in, p, back, in.price)) {
        *why = "answer fails check";
        return 0;
    }
    *yield = y + 0.0;
    return 1;
}

// C A / E.
int bond_accrued(const BondInputs &in, double *accrued, const char **why) {
    BondPeriod p;
    if (!bond_period(in, &p, why)) return 0;
    double value = in.coupon / in.freq * p.a / p.e;
    if (!std::isfinite(value)) {
        *why = "result out of range";
        return 0;
    }
    *accrued = value + 0.0;
    return 1;
}
