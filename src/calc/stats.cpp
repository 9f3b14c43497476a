// Statistics (see stats.h). A pair adds its shifted values, squares and product
// to the sums and a removal subtracts them; with every pair removed the sums
// start again from zero. The deviation sums come from the shifted sums (a sum of
// squares left below zero by rounding is zero). The correlation is checked to lie
// within -1 to 1, and each estimate is put back into the line.
#include "calc/stats.h"

#include <cmath>

const char *const stat_names[stat_results] = {"n",     "mean_x", "s_x",          "mean_y",
                                              "s_y",   "r",      "slope",        "intercept",
                                              "y_hat", "x_hat",  "weighted_mean"};

namespace {

constexpr double check_share = 1e-9; // an estimate's rest allowed, as a share of its terms
constexpr double r_slack = 1e-12;    // how far beyond 1 rounding may carry r

// Give why and 0.
int fail(const char **why, const char *text) {
    *why = text;
    return 0;
}

// The sums with a pair's shifted terms added (sign 1) or taken out (-1).
int shifted_step(StatSums &s, double x, double y, double sign, const char **why) {
    if (!std::isfinite(x) || !std::isfinite(y)) return fail(why, "value not finite");
    StatSums t = s;
    if (t.n == 0) {
        t = {};
        t.shift_x = x;
        t.shift_y = y;
    }
    double dx = x - t.shift_x, dy = y - t.shift_y;
    t.n += sign;
    t.sx += sign * dx;
    t.sy += sign * dy;
    t.sxx += sign * dx * dx;
    t.syy += sign * dy * dy;
    t.sxy += sign * dx * dy;
    if (!std::isfinite(t.sxx) || !std::isfinite(t.syy) || !std::isfinite(t.sxy))
        return fail(why, "result out of range");
    s = t.n > 0 ? t : StatSums{};
    return 1;
}

// The sum of squared (or crossed) deviations from the means.
double deviations(double sab, double sa, double sb, double n) {
    return sab - sa * sb / n;
}

} // namespace

// A pair's terms added to the sums.
int stat_add(StatSums &s, double x, double y, const char **why) {
    return shifted_step(s, x, y, 1, why);
}

// A pair's terms taken out of the sums, once there is one.
int stat_remove(StatSums &s, double x, double y, const char **why) {
    if (!(s.n >= 1)) return fail(why, "no data to remove");
    return shifted_step(s, x, y, -1, why);
}

// Each result from the sums.
int stat_result(const StatSums &s, int what, double arg, double *value, const char **why) {
    if (what == stat_count) {
        *value = s.n;
        return 1;
    }
    if (!(s.n >= 1)) return fail(why, "no data");
    double n = s.n;
    double mean_x = s.shift_x + s.sx / n, mean_y = s.shift_y + s.sy / n;
    double m2x = std::fmax(0.0, deviations(s.sxx, s.sx, s.sx, n));
    double m2y = std::fmax(0.0, deviations(s.syy, s.sy, s.sy, n));
    double cxy = deviations(s.sxy, s.sx, s.sy, n);
    double v = 0;
    switch (what) {
    case stat_mean_x:
        v = mean_x;
        break;
    case stat_mean_y:
        v = mean_y;
        break;
    case stat_s_x:
    case stat_s_y:
        if (n < 2) return fail(why, "needs two values");
        v = std::sqrt((what == stat_s_x ? m2x : m2y) / (n - 1));
        break;
    case stat_r:
        if (!(m2x > 0) || !(m2y > 0)) return fail(why, "x or y do not vary");
        v = cxy / std::sqrt(m2x * m2y);
        if (!(std::fabs(v) <= 1 + r_slack)) return fail(why, "answer fails check");
        v = std::fmax(-1.0, std::fmin(1.0, v));
        break;
    case stat_slope:
    case stat_intercept:
    case stat_y_hat:
    case stat_x_hat: {
        if (!(m2x > 0)) return fail(why, "x values do not vary");
        double slope = cxy / m2x;
        if (what == stat_slope) v = slope;
        if (what == stat_intercept) v = mean_y - slope * mean_x;
        if (what == stat_y_hat) v = mean_y + slope * (arg - mean_x);
        if (what == stat_x_hat) {
            if (slope == 0) return fail(why, "the line is level");
            v = mean_x + (arg - mean_y) / slope;
        }
        if (what == stat_y_hat || what == stat_x_hat) {
            // Put the pair back into the line through the means.
            double ex = what == stat_y_hat ? arg : v, ey = what == stat_y_hat ? v : arg;
            long double rise = (long double)slope * ((long double)ex - mean_x);
            long double rest = (long double)ey - mean_y - rise;
            long double gross = std::fabs(ey) + std::fabs(mean_y) + std::fabs(rise);
            if (!(std::fabs(rest) <= check_share * gross)) return fail(why, "answer fails check");
        }
        break;
    }
    case stat_weighted: {
        double sum_y = n * mean_y;
        if (sum_y == 0) return fail(why, "weights sum to 0");
        v = mean_x + cxy / sum_y;
        break;
    }
    default:
        return fail(why, "unknown result");
    }
    if (!std::isfinite(v)) return fail(why, "result out of range");
    *value = v + 0.0;
    return 1;
}
