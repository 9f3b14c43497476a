// The solver's root search: the rates at which an equation is zero on
// (-100 %, 1e10 %), shared by i of the time-value equation, the rate of return
// and every rate of a list of flows. A grid of rates, dense near zero, finds the
// exact zeros, the sign changes (refined by Brent's method) and the valleys of
// |balance| that reach or touch zero (golden sections, then parabolas). Internal
// to the core.
//
// Invariants: an equation is evaluated only through the RootsEquation it comes
// with; nothing here keeps state between calls but the RootSet it fills.
#pragma once

#include "calc/balance.h"

// A rate and the balance there.
struct Sample {
    double r, value, size;
    double left, right; // on the grid: the slope in r toward lower and higher rates
};

// An equation in r: its balance (with the gross size of its terms when sized is
// set), and optionally a faster fill of grid samples' values and slopes.
struct RootsEquation {
    void *context;
    Balance (*value)(void *context, double r, bool sized);
    void (*fill)(void *context, Sample *grid, int count); // null: by differences of value
};

// The roots of one equation: ascending after roots_tidy.
struct RootSet {
    int count;                   // roots kept
    int failed;                  // roots found whose proof did not hold, dropped
    double r[table_entries + 1]; // the roots, in r
};

// Flows scaled by a power of two so the largest is near one, exactly.
struct ScaledFlows {
    double cf[table_entries];
    int last;
};

// The share of its amounts below which a balance over this many periods counts
// as touching zero: the float noise of its sums.
double roots_touch_share(double periods);

// Walk the grid of rates (its density near zero on the scale of one over the
// periods), collecting every root found into set.
void roots_scan(const RootsEquation &eq, double periods, double touch, RootSet &set);

// Sort the roots and merge those that are one.
void roots_tidy(const RootsEquation &eq, double touch, RootSet &set);

// Return the double, of those a few units in the last place around a root, at
// which g (a balance in long double) is nearest zero.
double roots_polish(long double (*g)(void *context, double r), void *context, double root);

// Return the index of the root nearest zero.
int roots_nearest(const RootSet &set);

// Scale flows cf[0..last] (all finite, not all zero) into out, without their
// leading and trailing zeros.
void roots_scale_flows(const double *cf, int last, ScaledFlows &out);

// Find every rate of scaled flows in the grid's reach, ascending, each proved.
void roots_of_flows(const ScaledFlows &flows, RootSet &set);
