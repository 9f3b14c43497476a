// The root search over rates: the grid, the bracketed refinement, the valleys
// and touching roots, the tidying of what was found, the polish of a root to the
// double nearest it, and the equation of a list of flows. Sections: [search] any
// equation given as a RootsEquation; [flows] the value of a list of flows and
// its roots.
//
// Invariants: an equation may be discounted over its periods for r > 0 (its sign
// and roots stay), so the grid can reach very large rates without overflow. A
// root leaves roots_of_flows only when its proof holds.
#include "calc/roots.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "calc/check.h"

constexpr double grid_first = 1e-3;      // first grid step in log(1 + r), times one over N
constexpr double grid_ratio = 1.05;      // growth of the grid steps away from zero
constexpr double grid_reach = 23.0;      // last grid point in log(1 + r): 1 + r from 1e-10 to 1e10
constexpr double rate_tolerance = 1e-17; // absolute width at which a root in r is taken
constexpr int refine_steps = 200;        // bound on the refinement's evaluations
constexpr int valley_steps = 80;         // bound on the golden-section steps into a valley
constexpr double valley_width = 1e-7;    // width, relative to 1 + |r|, at which a valley is taken
constexpr double touch_cap = 1e-10;      // the most a touching root's balance may be, relative
constexpr double touch_reach = 1e-6;     // how far, relative to 1 + |r|, a touching root is refined
constexpr int valley_parts = 4;          // parts a valley is split into before it is searched
constexpr int valley_depth = 2;          // times a valley's parts are split again

// ------------------------------------------------------------------ [search]

namespace {

// A bracket of a root: fa and fb of opposite signs, or fa = 0 with the root at a.
struct Bracket {
    double a, fa, b, fb;
};

} // namespace

// Note one root.
static void roots_add(RootSet &set, double r) {
    calc_check(set.count >= 0 && set.count <= int(std::size(set.r)));
    if (set.count < int(std::size(set.r))) set.r[set.count++] = r;
}

// Narrow a bracket to the root by Brent's method: inverse quadratic and secant
// steps kept inside the bracket, bisection whenever they do not shrink it enough.
template <class F> static double roots_refine(F &f, Bracket br) {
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
double roots_touch_share(double periods) {
    return std::min(touch_cap, 8 * (std::max(periods, 0.0) + 1) * DBL_EPSILON);
}

// Evaluate the equation at r as a sample.
static Sample roots_sample(const RootsEquation &eq, double r) {
    Balance b = eq.value(eq.context, r, true);
    return {r, b.value, b.size, 0, 0};
}

// Refine a sign change between two samples and note the root.
static void roots_bracket(const RootsEquation &eq, Sample a, Sample b, RootSet &set) {
    auto value = [&eq](double r) { return eq.value(eq.context, r, false).value; };
    roots_add(set, roots_refine(value, Bracket{a.r, a.value, b.r, b.value}));
}

// Return the double, of those a few units in the last place around a root, at
// which the balance in long double is nearest zero.
double roots_polish(long double (*g)(void *context, double r), void *context, double root) {
    // Two secant steps in long double first, kept only where they get nearer zero.
    for (int step = 0; step < 2; step++) {
        long double h = 1e-7L * (1 + std::fabs(root));
        long double at = g(context, root),
                    slope = (g(context, root + h) - g(context, root - h)) / (2 * h);
        double next = double(root - at / slope);
        if (!std::isfinite(next) || !(fabsl(g(context, next)) < fabsl(at))) break;
        root = next;
    }
    long double best = fabsl(g(context, root));
    double found = root;
    for (double toward : {-INFINITY, INFINITY}) {
        double r = root;
        for (int step = 0; step < 8 && best != 0; step++) {
            r = std::nextafter(r, toward);
            long double at = fabsl(g(context, r));
            if (at < best) {
                best = at;
                found = r;
            }
        }
    }
    return found;
}

static void roots_fill(const RootsEquation &eq, Sample *grid, int count);

// Fill the values, slopes and sizes of samples from their rates.
static void roots_samples(const RootsEquation &eq, Sample *s, int count) {
    if (eq.fill) {
        eq.fill(eq.context, s, count);
    } else {
        roots_fill(eq, s, count);
    }
    for (int k = 0; k < count; k++) s[k].size = eq.value(eq.context, s[k].r, true).size;
}

// Place a touching root where the slope changes sign, near the lowest point of
// |balance| found: the slope crosses zero there, which a search can find far
// closer than the flat bottom of the balance itself. The lowest point stays
// unless the balance still touches zero there.
static Sample roots_touch_refine(const RootsEquation &eq, Sample best, Sample lo, Sample hi,
                                 double sign, double touch) {
    auto slope = [&eq, sign](double r) {
        Sample s = {r, 0, 0, 0, 0};
        roots_samples(eq, &s, 1);
        return sign * (s.left + s.right) / 2;
    };
    double h = touch_reach * (1 + std::fabs(best.r));
    double a = std::max(lo.r, best.r - h), b = std::min(hi.r, best.r + h);
    double fa = slope(a), fb = slope(b);
    if (!(fa < 0 && fb > 0)) return best;
    Sample found = roots_sample(eq, roots_refine(slope, Bracket{a, fa, b, fb}));
    bool touches = std::isfinite(found.value) && std::fabs(found.value) <= touch * found.size;
    return touches ? found : best;
}

// Look into the valley of |balance| between two grid samples of one sign where
// the tangent at either end, heading toward zero, reaches it within the
// interval: a minimum that crosses zero holds two roots, one that touches zero
// (within the float noise) a double root. The minimum is found by golden
// sections, then put at the vertex of parabolas through points ever nearer it.
static void roots_valley(const RootsEquation &eq, Sample lo, Sample hi, double touch, RootSet &set,
                         int depth) {
    double sign = lo.value > 0 ? 1.0 : -1.0;
    if (!(sign * hi.value > 0)) return;
    double width = hi.r - lo.r;
    bool from_lo = sign * lo.right < 0 && sign * (lo.value + lo.right * width) < 0;
    bool from_hi = sign * hi.left > 0 && sign * (hi.value - hi.left * width) < 0;
    if (!from_lo && !from_hi) return;
    if (depth > 0) {
        // Look into each part: two valleys, or a valley and a sign change, may
        // share one step of the grid.
        Sample part[valley_parts + 1];
        part[0] = lo;
        part[valley_parts] = hi;
        for (int j = 1; j < valley_parts; j++) part[j].r = lo.r + width * j / valley_parts;
        roots_samples(eq, part + 1, valley_parts - 1);
        for (int j = 0; j < valley_parts; j++) {
            const Sample &a = part[j], &b = part[j + 1];
            if (!std::isfinite(b.value) || !std::isfinite(b.left) || !std::isfinite(b.right))
                return;
            if (b.value == 0) {
                if (j + 1 < valley_parts) roots_add(set, b.r);
                continue;
            }
            if (a.value == 0) continue;
            if ((a.value < 0) != (b.value < 0)) {
                roots_bracket(eq, a, b, set);
            } else {
                roots_valley(eq, a, b, touch, set, depth - 1);
            }
        }
        return;
    }

    const double phi = 0.6180339887498949;
    double a = lo.r, b = hi.r;
    Sample s1 = roots_sample(eq, b - phi * (b - a)), s2 = roots_sample(eq, a + phi * (b - a));
    auto crossed = [&](const Sample &s) {
        return sign * s.value < 0 && std::fabs(s.value) > touch * s.size;
    };
    for (int step = 0; step < valley_steps; step++) {
        for (const Sample &s : {s1, s2}) {
            if (!std::isfinite(s.value)) return;
            if (crossed(s)) {
                roots_bracket(eq, lo, s, set);
                roots_bracket(eq, s, hi, set);
                return;
            }
        }
        if (b - a <= valley_width * (1 + std::fabs(a))) break;
        if (sign * s1.value < sign * s2.value) {
            b = s2.r;
            s2 = s1;
            s1 = roots_sample(eq, b - phi * (b - a));
        } else {
            a = s1.r;
            s1 = s2;
            s2 = roots_sample(eq, a + phi * (b - a));
        }
    }
    Sample best = sign * s1.value < sign * s2.value ? s1 : s2;
    // The vertex of parabolas through points ever nearer the minimum: wide enough
    // that the float noise does not move it, narrow enough to follow the curve.
    for (double width : {1e-4, 1e-5, 1e-6}) {
        double h = width * (1 + std::fabs(best.r));
        if (best.r - h <= lo.r || best.r + h >= hi.r) continue;
        Sample left = roots_sample(eq, best.r - h), right = roots_sample(eq, best.r + h);
        double e0 = sign * left.value, e1 = sign * best.value, e2 = sign * right.value;
        double bend = e0 - 2 * e1 + e2;
        if (!(bend > 0) || !(e0 > e1 || e2 > e1)) continue;
        Sample top = roots_sample(eq, best.r + 0.5 * h * (e0 - e2) / bend);
        if (std::isfinite(top.value) && top.r > lo.r && top.r < hi.r &&
            sign * top.value <= std::max(e0, e2))
            best = top;
    }
    if (!std::isfinite(best.value)) return;
    if (std::fabs(best.value) <= touch * best.size) {
        roots_add(set, roots_touch_refine(eq, best, lo, hi, sign, touch).r);
    } else if (sign * best.value < 0) {
        roots_bracket(eq, lo, best, set);
        roots_bracket(eq, best, hi, set);
    }
}

// Walk a grid of rates over (-100 %, 1e10 %), dense near zero on the scale of one
// over the number of periods and in steps of a few percent of log(1 + r) away
// from it, and collect the exact zeros, the sign changes and the valleys of
// |balance| that reach zero.
// G fills the values and slopes of grid[0..count-1] from their rates.
void roots_scan(const RootsEquation &eq, double periods, double touch, RootSet &set) {
    double first = grid_first / std::max(periods, 1.0);
    std::vector<double> rates;
    for (double x = first; x <= grid_reach; x *= grid_ratio) rates.push_back(std::expm1(-x));
    std::reverse(rates.begin(), rates.end());
    size_t below = rates.size();
    rates.push_back(0.0);
    for (size_t k = below; k-- > 0;) rates.push_back(std::expm1(-std::log1p(rates[k])));
    std::vector<Sample> grid(rates.size());
    for (size_t k = 0; k < rates.size(); k++) grid[k].r = rates[k];
    if (eq.fill) {
        eq.fill(eq.context, grid.data(), int(grid.size()));
    } else {
        roots_fill(eq, grid.data(), int(grid.size()));
    }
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
            roots_bracket(eq, grid[k - 1], s, set);
        } else {
            roots_valley(eq, grid[k - 1], s, touch, set, valley_depth);
        }
    }
}

// Fill the values and slopes of grid samples from an evaluation alone: the
// slopes by differences over a ten-millionth of 1 + r on either side.
static void roots_fill(const RootsEquation &eq, Sample *grid, int count) {
    for (int k = 0; k < count; k++) {
        Sample &s = grid[k];
        double h = 1e-7 * (1 + s.r);
        s.value = eq.value(eq.context, s.r, false).value;
        s.left = (s.value - eq.value(eq.context, s.r - h, false).value) / h;
        s.right = (eq.value(eq.context, s.r + h, false).value - s.value) / h;
    }
}

// Sort the roots and merge those that are one: equal, or with the balance between
// them touching zero (the two sides of a double root split by float noise).
void roots_tidy(const RootsEquation &eq, double touch, RootSet &set) {
    std::sort(set.r, set.r + set.count);
    int kept = 0;
    for (int k = 0; k < set.count; k++) {
        double r = set.r[k];
        if (kept > 0) {
            double prev = set.r[kept - 1];
            Sample between = roots_sample(eq, 0.5 * (prev + r));
            if (r == prev || std::fabs(between.value) <= touch * between.size) {
                if (std::fabs(eq.value(eq.context, r, false).value) <
                    std::fabs(eq.value(eq.context, prev, false).value))
                    set.r[kept - 1] = r;
                continue;
            }
        }
        set.r[kept++] = r;
    }
    set.count = kept;
    calc_check(std::is_sorted(set.r, set.r + set.count));
}

// ------------------------------------------------------------------- [flows]

// Return the flows' net present value at r >= 0, their value at the last flow for
// r < 0 (the same sign, and neither overflows), with the gross size of the terms.
// The size only when sized is set: the grid needs the sign alone.
static Balance roots_flows_value(const double *cf, int last, double r, bool sized) {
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
static void roots_flows_sample(const double *cf, int last, Sample &s) {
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
static void roots_flows_fill(const double *cf, int last, Sample *grid, int count) {
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        Sample *s = grid + k;
        bool ahead = s[0].r > 0 && s[1].r > 0 && s[2].r > 0 && s[3].r > 0;
        bool behind = s[0].r < 0 && s[1].r < 0 && s[2].r < 0 && s[3].r < 0;
        if (!ahead && !behind) {
            for (int j = 0; j < 4; j++) roots_flows_sample(cf, last, s[j]);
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
    for (; k < count; k++) roots_flows_sample(cf, last, grid[k]);
}

// Scale flows cf[0..last] (all finite, not all zero) into out, without their
// leading and trailing zeros: those are powers of 1 + r, which change no rate
// but would underflow to false zeros far from zero.
void roots_scale_flows(const double *cf, int last, ScaledFlows &out) {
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

namespace {

// The flows an equation of the search reads.
struct FlowsContext {
    const double *cf;
    int last;
};

} // namespace

// The flows' value at r, as an equation of the search.
static Balance roots_flows_equation(void *context, double r, bool sized) {
    const FlowsContext &c = *static_cast<const FlowsContext *>(context);
    return roots_flows_value(c.cf, c.last, r, sized);
}

// The flows' values and slopes on the grid, as an equation of the search.
static void roots_flows_grid(void *context, Sample *grid, int count) {
    const FlowsContext &c = *static_cast<const FlowsContext *>(context);
    roots_flows_fill(c.cf, c.last, grid, count);
}

// The flows' value at r in long double, for the polish.
static long double roots_flows_proof(void *context, double r) {
    const FlowsContext &c = *static_cast<const FlowsContext *>(context);
    return balance_proof_flows(c.cf, c.last, r).value;
}

// The flows' value and its slope in r, in long double: at period 0 for r >= 0,
// at the last flow below zero, as balance_proof_flows gives the value.
static void roots_flows_slope(const double *cf, int last, long double r, long double *value,
                              long double *slope) {
    long double p = 0, dp = 0;
    if (r >= 0) {
        long double v = 1 / (1 + r);
        for (int k = last; k >= 0; k--) {
            dp = dp * v + p;
            p = p * v + cf[k];
        }
        *slope = -dp * v * v;
    } else {
        long double g = 1 + r;
        for (int k = 0; k <= last; k++) {
            dp = dp * g + p;
            p = p * g + cf[k];
        }
        *slope = dp;
    }
    *value = p;
}

// Move a touching root to where the slope, in long double, changes sign within
// a ten-millionth of it: the bottom of the touch, which the value alone, flat
// there down to the float noise, cannot place. The root stays unless the value
// there is no farther from zero, or within the noise of the sums.
static double roots_flows_touch(const double *cf, int last, double root) {
    long double h = 1e-7L * (1 + std::fabs(root)), a = root - h, b = root + h;
    long double value = 0, sa = 0, sb = 0, at = 0;
    roots_flows_slope(cf, last, a, &value, &sa);
    roots_flows_slope(cf, last, b, &value, &sb);
    if (!((sa < 0 && sb > 0) || (sa > 0 && sb < 0))) return root;
    for (int step = 0; step < refine_steps; step++) {
        long double mid = (a + b) / 2, s = 0;
        if (mid <= a || mid >= b) break;
        roots_flows_slope(cf, last, mid, &value, &s);
        ((s < 0) == (sa < 0) ? a : b) = mid;
    }
    double found = double((a + b) / 2);
    Proof there = balance_proof_flows(cf, last, found);
    long double noise = 8 * (last + 1) * LDBL_EPSILON * there.size; // of the long double sums
    at = fabsl(balance_proof_flows(cf, last, root).value);
    return fabsl(there.value) <= std::max(at, noise) ? found : root;
}

// Find every rate of scaled flows in the grid's reach, ascending, each proved.
// Flows that change sign once have exactly one rate above -100 %: it is
// bracketed between the ends of the reach and zero, without the grid.
void roots_of_flows(const ScaledFlows &flows, RootSet &set) {
    set.count = set.failed = 0;
    FlowsContext context = {flows.cf, flows.last};
    const double *cf = flows.cf;
    int last = flows.last;
    RootsEquation eq = {&context, roots_flows_equation, roots_flows_grid};
    int changes = 0;
    double previous = 0;
    for (int k = 0; k <= last; k++) {
        if (cf[k] == 0) continue;
        if (previous != 0 && (previous < 0) != (cf[k] < 0)) changes++;
        previous = cf[k];
    }
    double touch = roots_touch_share(last);
    if (changes == 1) {
        Sample low = roots_sample(eq, std::expm1(-grid_reach)), zero = roots_sample(eq, 0.0),
               high = roots_sample(eq, std::expm1(grid_reach));
        if (zero.value == 0) {
            roots_add(set, 0.0);
        } else if ((low.value < 0) != (zero.value < 0)) {
            roots_bracket(eq, low, zero, set);
        } else if ((zero.value < 0) != (high.value < 0)) {
            roots_bracket(eq, zero, high, set);
        }
    } else {
        roots_scan(eq, last, touch, set);
        roots_tidy(eq, touch, set);
    }
    int kept = 0;
    for (int k = 0; k < set.count; k++) {
        double r = roots_polish(roots_flows_proof, &context, set.r[k]);
        r = roots_flows_touch(cf, last, r);
        if (balance_proof_rate(balance_proof_flows(cf, last, r))) set.r[kept++] = r;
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
