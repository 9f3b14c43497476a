// Bonds paying a coupon 1, 2 or 4 times a year: the clean price from a yield,
// the yield to maturity from a price, and the interest accrued since the last
// coupon. Coupon dates run back from maturity by 12/freq months, the day cut to
// the month's length (every one the month's last day when maturity is). Rates
// in percent a year, prices and redemption per 100 of face value.
#pragma once

#include "calc/dates.h"

constexpr int bond_freq_default = 2;
constexpr double bond_redemption_default = 100;

struct BondInputs {
    Date settle;       // the day the buyer pays, before maturity
    Date maturity;     // the last coupon and the redemption
    double coupon;     // coupon rate, percent a year, 0 or more
    double yield;      // yield to maturity, percent a year (price reads it)
    double price;      // clean price per 100 (ytm reads it)
    double redemption; // paid at maturity per 100, above 0
    int freq;          // coupons a year: 1, 2 or 4
    int basis;         // DateBasis: date_actual (actual/actual) or date_30_360
};

// Where settlement falls among the coupons.
struct BondPeriod {
    Date previous, next; // the coupon dates around settlement
    long coupons;        // N, the coupons from next to maturity
    double e;            // E, days of the coupon period holding settlement
    double a;            // A, days from its start to settlement
    double dsc;          // DSC, days from settlement to the next coupon
};

// Find the coupon period of settlement. Return 1 and *out, or 0 and why.
int bond_period(const BondInputs &in, BondPeriod *out, const char **why);

// The clean price at in.yield. Return 1 and *price, or 0 and why.
int bond_price(const BondInputs &in, double *price, const char **why);

// The yield to maturity giving in.price, put back into the price. Return 1 and
// *yield, or 0 and why (also when no yield gives that price).
int bond_yield(const BondInputs &in, double *yield, const char **why);

// The interest accrued from the last coupon to settlement, per 100.
int bond_accrued(const BondInputs &in, double *accrued, const char **why);
