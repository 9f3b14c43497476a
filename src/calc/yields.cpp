// The yield tools over a list of flows cf[0..N] and the four rates i, rr, sfr and
// lbr. Sections: [checks] the inputs and the putting back of an answer into its
// equation; [values] NPV, NFV and the two paybacks; [rates] the rates of return
// and the IRR; [yields] MISF, SF, SFR, RE and ORLB; [key] the answer into X.
//
// Invariants: nothing here but yield_key writes the calculator state. Every
// answer is checked in long double against its own equation: an amount or
// balance that should be zero must lie within check_share of the gross amount
// that went into it (half a cent on five million), or the tool refuses.
#include "calc/yields.h"

#include <cmath>

#include "calc/solver.h"
#include "calc/state.h"

const char *const yield_names[yield_count] = {"IRR",  "NPV", "NFV", "PB", "MPB",
                                              "MISF", "SF",  "SFR", "RE", "ORLB"};

namespace {

constexpr double check_share = 1e-9;  // an equation's rest allowed, as a share of its gross amounts
constexpr double rate_floor = -100.0; // every rate in percent stays above this
constexpr double grid_reach = 23.0;   // the MISF search in log(1 + y): 1 + y from 1e-10 to 1e10
constexpr int search_steps = 200;     // bound on the MISF search's halvings

const char *const cannot_lines[yield_count] = {
    "Cannot compute IRR", "Cannot compute NPV",  "Cannot compute NFV", "Cannot compute PB",
    "Cannot compute MPB", "Cannot compute MISF", "Cannot compute SF",  "Cannot compute SFR",
    "Cannot compute RE",  "Cannot compute ORLB"};

// ------------------------------------------------------------------ [checks]

// Return why the flows cf[0..last] cannot be used, or null.
const char *flows_unusable(const double *cf, int last) {
    if (last < 0 || last > table_last) return "bad cash flow count";
    for (int k = 0; k <= last; k++)
        if (!std::isfinite(cf[k])) return "a flow is not finite";
    return nullptr;
}

// Return why a rate in percent cannot be used, or null.
const char *rate_unusable(double rate, const char *below) {
    if (!std::isfinite(rate)) return "a rate is not finite";
    return rate > rate_floor ? nullptr : below;
}

// Tell whether a rest lies within the check's share of its gross amount.
bool rest_fits(long double rest, long double gross) {
    return std::isfinite(double(rest)) && std::fabs(rest) <= check_share * gross;
}

// Tell whether a rate in percent is a root of the flows: their value at it (the
// present value for a rate of 0 or more, the value at period N below, so that
// neither overflows) within the check's share of the same sum of magnitudes.
bool rate_fits(const double *cf, int last, double rate) {
    long double r = (long double)rate / 100;
    long double value = 0, gross = 0;
    if (r >= 0) {
        long double v = 1 / (1 + r);
        for (int k = last; k >= 0; k--) {
            value = value * v + cf[k];
            gross = gross * v + std::fabs(cf[k]);
        }
    } else {
        long double g = 1 + r;
        for (int k = 0; k <= last; k++) {
            value = value * g + cf[k];
            gross = gross * g + std::fabs(cf[k]);
        }
    }
    return std::isfinite(rate) && rate > rate_floor && rest_fits(value, gross);
}

// Count the changes of sign along the flows, zeros left out.
int sign_changes(const double *cf, int last) {
    int changes = 0, sign = 0;
    for (int k = 0; k <= last; k++) {
        int s = cf[k] > 0 ? 1 : cf[k] < 0 ? -1 : 0;
        if (s && sign && s != sign) changes++;
        if (s) sign = s;
    }
    return changes;
}

// The answer of a tool or why there is none.
struct Outcome {
    const char *why; // null when value holds the answer
    double value;
    int more; // 1: the rate is one of several
};

Outcome refused(const char *why) {
    return {why, 0, 0};
}

// The answer after its check: refused when the check failed.
Outcome checked(double value, bool fits) {
    if (!std::isfinite(value)) return refused("result out of range");
    return fits ? Outcome{nullptr, value + 0.0, 0} : refused("answer fails check");
}

// ------------------------------------------------------------------ [values]

// The flows discounted at i term by term, first to last, in long double, and
// the same sum of their magnitudes.
void discounted_sums(const double *cf, int last, double i, long double *sum, long double *gross) {
    long double v = 1 / (1 + (long double)i / 100), d = 1;
    *sum = *gross = 0;
    for (int k = 0; k <= last; k++, d *= v) {
        *sum += cf[k] * d;
        *gross += std::fabs(cf[k]) * d;
    }
}

// NPV: the flows discounted at i, checked against the same sum in long double.
Outcome npv_of(const double *cf, int last, double i) {
    double v = 1 / (1 + i / 100), value = 0;
    for (int k = last; k >= 0; k--) value = value * v + cf[k];
    long double sum = 0, gross = 0;
    discounted_sums(cf, last, i, &sum, &gross);
    return checked(value, rest_fits(value - sum, gross));
}

// NFV: the flows compounded at i to period N; discounted back it is the NPV.
Outcome nfv_of(const double *cf, int last, double i) {
    double g = 1 + i / 100, value = 0;
    for (int k = 0; k <= last; k++) value = value * g + cf[k];
    long double base = 1 + (long double)i / 100, back = value * std::pow(base, (long double)-last);
    long double sum = 0, gross = 0;
    discounted_sums(cf, last, i, &sum, &gross);
    return checked(value, rest_fits(back - sum, gross));
}

// The payback of flows already discounted or not: the first period whose running
// sum reaches 0, less the share of its flow not needed.
Outcome payback_of(const double *flows, int last) {
    if (!(flows[0] < 0)) return refused("cf[0] must be < 0");
    double sum = flows[0];
    for (int k = 1; k <= last; k++) {
        if (sum + flows[k] >= 0) {
            double share = -sum / flows[k];
            double value = k - 1 + share;
            // Put back: the running sum plus the share of the flow taken is 0.
            long double rest = (long double)sum + ((long double)value - (k - 1)) * flows[k];
            bool fits = share >= 0 && share <= 1 && rest_fits(rest, std::fabs(sum) + flows[k]);
            return checked(value, fits);
        }
        sum += flows[k];
    }
    return refused("never paid back");
}

// The discounted payback at i.
Outcome mpb_of(const double *cf, int last, double i) {
    static double discounted[table_entries];
    double v = 1 / (1 + i / 100), d = 1;
    for (int k = 0; k <= last; k++, d *= v) discounted[k] = cf[k] * d;
    for (int k = 0; k <= last; k++)
        if (!std::isfinite(discounted[k])) return refused("result out of range");
    return payback_of(discounted, last);
}

// ------------------------------------------------------------------- [rates]

// The rate of return of flows, nearest zero when several fit.
Outcome irr_of(const double *cf, int last) {
    double rates[solve_rates_max];
    const char *why = nullptr;
    int count = solve_rates(cf, last, rates, solve_rates_max, &why);
    if (count <= 0) return refused(why ? why : "no rate fits");
    int shown = count < solve_rates_max ? count : solve_rates_max;
    double best = rates[0];
    for (int k = 1; k < shown; k++)
        if (std::fabs(rates[k]) < std::fabs(best)) best = rates[k];
    Outcome o = checked(best, rate_fits(cf, last, best));
    o.more = count > 1;
    return o;
}

// The one rate of return of flows that change sign exactly once.
Outcome single_rate_of(const double *cf, int last) {
    if (sign_changes(cf, last) != 1) return refused("not one sign change");
    Outcome o = irr_of(cf, last);
    return o.more ? refused("rate not unique") : o;
}

// A rate from an end value and an investment over N periods: (tv / invested)^(1/N) - 1,
// in percent, with -invested * (1 + rate)^N put back against tv.
Outcome compound_rate(long double invested, long double tv, int last) {
    double rate = 100 * (std::pow(double(tv / invested), 1.0 / last) - 1);
    long double grown = invested * std::pow(1 + (long double)rate / 100, (long double)last);
    return checked(rate, rest_fits(grown - tv, std::fabs(tv) + std::fabs(grown)));
}

// ------------------------------------------------------------------ [yields]

// The MISF balance at period N for a yield y: invested money grows at y, money
// recovered at sfr; *gross gets the same walk over the magnitudes.
long double misf_balance(const double *cf, int last, long double y, long double sfr,
                         long double *gross) {
    long double b = cf[0], g = std::fabs(cf[0]);
    for (int k = 1; k <= last; k++) {
        long double growth = b < 0 ? 1 + y : 1 + sfr;
        b = b * growth + cf[k];
        g = g * growth + std::fabs(cf[k]);
    }
    *gross = g;
    return b;
}

// Tell whether the MISF balance at yield y reaches zero at some period, within
// the check's share of the magnitudes that went into it.
bool misf_reaches_zero(const double *cf, int last, long double y, long double sfr) {
    long double b = cf[0], g = std::fabs(cf[0]);
    for (int k = 1; k <= last; k++) {
        long double growth = b < 0 ? 1 + y : 1 + sfr;
        b = b * growth + cf[k];
        g = g * growth + std::fabs(cf[k]);
        if (rest_fits(b, g)) return true;
    }
    return false;
}

// MISF: the yield at which the balance ends at 0. Each period's step is
// increasing in the balance before it and, for a negative balance, decreasing in
// y, so the end balance falls strictly as y rises: one root at most, found by
// halving in log(1 + y) between the ends of the rate range.
Outcome misf_of(const double *cf, int last, double sfr) {
    if (!(cf[0] < 0)) return refused("cf[0] must be < 0");
    if (last < 1) return refused("only one cash flow");
    // With one change of sign the balance stays below zero until it ends at zero,
    // so every period grows at the yield: MISF is the rate of return. The search
    // for it is the IRR's, which holds its digits where the balance run forward
    // cannot (a yield of hundreds of percent over hundreds of periods).
    if (sign_changes(cf, last) == 1) return irr_of(cf, last);
    long double s = (long double)sfr / 100, gross = 0;
    auto end = [&](long double x) { return misf_balance(cf, last, std::expm1(x), s, &gross); };
    long double lo = -grid_reach, hi = grid_reach;
    long double f_lo = end(lo), f_hi = end(hi);
    if (!(f_lo > 0) || !(f_hi < 0)) {
        if (f_lo == 0) return checked(100 * double(std::expm1(lo)), true);
        if (f_hi == 0) return checked(100 * double(std::expm1(hi)), true);
        return refused("no rate fits");
    }
    for (int step = 0; step < search_steps; step++) {
        long double mid = (lo + hi) / 2;
        if (mid <= lo || mid >= hi) break;
        long double f = end(mid);
        if (f == 0) {
            lo = hi = mid;
            break;
        }
        (f > 0 ? lo : hi) = mid;
    }
    double y = 100 * double(std::expm1((lo + hi) / 2));
    long double rest = misf_balance(cf, last, (long double)y / 100, s, &gross);
    if (y > rate_floor && rest_fits(rest, gross)) return checked(y, true);
    // The balance may reach zero before the end, within the float noise of the
    // amounts grown before it, after which it runs at sfr or at y by that noise's
    // sign: the answer holds where the balance reaches zero there and the end
    // balance changes sign across it.
    bool across = end(lo) > 0 && end(hi) < 0;
    return checked(y, y > rate_floor && across && misf_reaches_zero(cf, last, y / 100, s));
}

// SFR: the sinking fund's flows, the returns compounded at rr to period N.
Outcome sfr_of(const double *cf, int last, double sfr, double rr) {
    if (last < 1) return refused("only one cash flow");
    static double m[table_entries];
    yield_sf_flows(cf, last, sfr, m);
    if (!(m[0] < 0)) return refused("no net investment");
    long double g = 1 + (long double)rr / 100, tv = 0;
    for (int k = 1; k <= last; k++) tv = tv * g + m[k];
    if (!(tv > 0)) return refused("no returns");
    return compound_rate(-(long double)m[0], tv, last);
}

// RE: the returns after period 0 compounded at rr to period N, the outlays kept.
Outcome re_of(const double *cf, int last, double rr) {
    if (last < 1) return refused("only one cash flow");
    static double list[table_entries];
    long double g = 1 + (long double)rr / 100, tv = 0;
    for (int k = 1; k <= last; k++) tv = tv * g + (cf[k] > 0 ? cf[k] : 0);
    list[0] = cf[0];
    for (int k = 1; k <= last; k++) list[k] = cf[k] < 0 ? cf[k] : 0;
    list[last] += double(tv);
    if (!std::isfinite(list[last])) return refused("result out of range");
    return single_rate_of(list, last);
}

// ORLB: after the investment, surpluses reinvested at rr, shortfalls borrowed at lbr.
Outcome orlb_of(const double *cf, int last, double rr, double lbr) {
    if (!(cf[0] < 0)) return refused("cf[0] must be < 0");
    if (last < 1) return refused("only one cash flow");
    long double up = 1 + (long double)rr / 100, down = 1 + (long double)lbr / 100, b = 0;
    for (int k = 1; k <= last; k++) b = b * (b >= 0 ? up : down) + cf[k];
    if (!std::isfinite(double(b))) return refused("result out of range");
    if (!(b > 0)) return refused("final balance <= 0");
    return compound_rate(-(long double)cf[0], b, last);
}

// Run one tool after the checks of its inputs.
Outcome compute(int tool, const double *cf, int last, const YieldRates &r) {
    if (tool < 0 || tool >= yield_count) return refused("unknown tool");
    const char *why = flows_unusable(cf, last);
    if (!why && (tool == yield_npv || tool == yield_nfv || tool == yield_mpb))
        why = rate_unusable(r.i, "i must exceed -100");
    if (!why && (tool == yield_sfr || tool == yield_re || tool == yield_orlb))
        why = rate_unusable(r.rr, "rr must exceed -100");
    if (!why && (tool == yield_misf || tool == yield_sf || tool == yield_sfr))
        why = rate_unusable(r.sfr, "sfr must exceed -100");
    if (!why && tool == yield_orlb) why = rate_unusable(r.lbr, "lbr must exceed -100");
    if (why) return refused(why);
    static double m[table_entries];
    switch (tool) {
    case yield_irr:
        return irr_of(cf, last);
    case yield_npv:
        return npv_of(cf, last, r.i);
    case yield_nfv:
        return nfv_of(cf, last, r.i);
    case yield_pb:
        return payback_of(cf, last);
    case yield_mpb:
        return mpb_of(cf, last, r.i);
    case yield_misf:
        return misf_of(cf, last, r.sfr);
    case yield_sf:
        if (last < 1) return refused("only one cash flow");
        yield_sf_flows(cf, last, r.sfr, m);
        return single_rate_of(m, last);
    case yield_sfr:
        return sfr_of(cf, last, r.sfr, r.rr);
    case yield_re:
        return re_of(cf, last, r.rr);
    default:
        return orlb_of(cf, last, r.rr, r.lbr);
    }
}

} // namespace

// Tell whether a tool's answer is a yield.
int yield_is_rate(int tool) {
    return tool == yield_irr || tool >= yield_misf;
}

// Cover each negative flow, from the last back, by the flows before it.
void yield_sf_flows(const double *cf, int last, double sfr, double *modified) {
    double carry = 0, g = 1 + sfr / 100;
    for (int k = last; k >= 1; k--) {
        double v = cf[k] + carry;
        if (v < 0) {
            modified[k] = 0;
            carry = v / g;
        } else {
            modified[k] = v;
            carry = 0;
        }
    }
    modified[0] = cf[0] + carry;
}

// Compute a tool, or give the two lines of its refusal.
int yield_compute(int tool, const double *cf, int last, const YieldRates &rates, double *result,
                  const char *why[2]) {
    Outcome o = compute(tool, cf, last, rates);
    if (o.why) {
        why[0] = tool >= 0 && tool < yield_count ? cannot_lines[tool] : "Cannot compute";
        why[1] = o.why;
        return 0;
    }
    *result = o.value;
    return 1;
}

// Find every rate of return of the flows, each put back into their value.
int yield_all_irrs(const double *cf, int last, double *rates, int max, const char *why[2]) {
    why[0] = "No IRR exists";
    double found[solve_rates_max];
    const char *reason = flows_unusable(cf, last);
    int count = reason ? -1 : solve_rates(cf, last, found, solve_rates_max, &reason);
    if (count <= 0) {
        why[1] = reason ? reason : "no rate fits";
        return 0;
    }
    if (count > solve_rates_max) count = solve_rates_max;
    for (int k = 0; k < count; k++) {
        if (!rate_fits(cf, last, found[k])) {
            why[0] = "Cannot compute IRRs";
            why[1] = "answer fails check";
            return 0;
        }
    }
    for (int k = 0; k < count && k < max; k++) rates[k] = found[k];
    return count;
}

// -------------------------------------------------------------------- [key]

// Compute a tool from the table and the registers into X, i and the tape.
EntryResult yield_key(int tool) {
    YieldRates rates = {regs.i, regs.rr, regs.sfr, regs.lbr};
    Outcome o = compute(tool, cash_flows.cf, cash_flows.cf_last, rates);
    if (o.why) {
        entry_why[0] = tool >= 0 && tool < yield_count ? cannot_lines[tool] : "Cannot compute";
        entry_why[1] = o.why;
        return entry_failed;
    }
    entry.typing = 0;
    entry.text[0] = 0;
    if (entry.lift && settings.calc_mode) stack_lift();
    calc_stack.level[0] = o.value;
    entry.lift = 1;
    entry.operand = 1;
    int rate = yield_is_rate(tool);
    if (rate) regs.i = o.value;
    tape_line(o.value, entry_decimals(), yield_names[tool]);
    // A yield in i is a computed register, as after Shift-F2.
    entry.fin_chain = rate;
    entry.more_yields = o.more;
    return entry_done;
}
