// Statistics of x values or (x, y) pairs, accumulated one at a time and
// removed again: the count, the means, the sample standard deviations, the
// correlation, the least-squares line and its estimates, and the mean of x
// weighted by y. The sums are shifted: each x and y less the first pair's, so
// that data far from zero (1e9 plus small values) keeps its digits, and a pair
// is taken out again by subtracting what it added.
#pragma once

struct StatSums {
    double n;       // pairs accumulated
    double shift_x; // the first pair's x and y, taken from every pair after
    double shift_y;
    double sx;  // sum of x - shift_x
    double sy;  // sum of y - shift_y
    double sxx; // sum of (x - shift_x)^2
    double syy; // sum of (y - shift_y)^2
    double sxy; // sum of (x - shift_x)(y - shift_y)
};

// What can be asked of the sums, in the order of the statistics menu.
enum StatResult {
    stat_count,
    stat_mean_x,
    stat_s_x,
    stat_mean_y,
    stat_s_y,
    stat_r,
    stat_slope,
    stat_intercept,
    stat_y_hat, // the line's y for an x
    stat_x_hat, // the line's x for a y
    stat_weighted,
    stat_results
};

// Each result's short name, as the command line prints it: "n", "mean_x", ...
extern const char *const stat_names[stat_results];

// Add a pair (x alone: y = 0). Return 1, or 0 and why when a value is not finite.
int stat_add(StatSums &s, double x, double y, const char **why);

// Remove a pair added before. Return 1, or 0 and why (no data, not finite).
int stat_remove(StatSums &s, double x, double y, const char **why);

// One result; arg is the x of stat_y_hat or the y of stat_x_hat. Return 1 and
// *value, or 0 and why (too few values, no spread, ...).
int stat_result(const StatSums &s, int what, double arg, double *value, const char **why);
