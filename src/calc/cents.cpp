// Rounding to cents (see cents.h): the shortcut of a hundredfold rounded where
// it is sure to agree with the formatting, the formatting itself elsewhere.
#include "calc/cents.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Below this many cents a hundredfold is within 2^-13 of the exact one.
constexpr double cents_exact_below = 1099511627776.0; // 2^40
// How far from a half cent the shortcut still agrees with the formatting.
constexpr double cents_half_margin = 0.001;

// Round to cents as the two-decimal text shows the amount.
double cents_round(double x) {
    // Below 2^40 cents x * 100 is within 2^-13 of the exact hundredfold, so away
    // from a half cent its nearest whole number is the one the formatting rounds
    // to, and that number over 100 is the double the text reads back as.
    double cents = x * 100;
    if (std::fabs(cents) < cents_exact_below &&
        std::fabs(cents - std::floor(cents) - 0.5) > cents_half_margin) {
        double value = std::round(cents) / 100;
        return value == 0 ? 0.0 : value;
    }
    char text[400]; // the widest double in "%-12.2lf" takes 312 characters
    snprintf(text, sizeof text, "%-12.2lf", x);
    double value = strtod(text, nullptr);
    return value == 0 ? 0.0 : value; // "-0.00" reads back as a plain zero
}
