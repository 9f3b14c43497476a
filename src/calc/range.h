// Amortizing a range of periods (B): the interest, the principal and the balance
// of periods first to last of the payment schedule, each cent-rounded per period
// exactly as the schedule rounds its rows, so they equal its subtotals. The
// financial registers stay as they were.
#pragma once

#include "calc/calc.h"

// One row of a loan schedule, in the schedule's signs; b and a carry over from
// row to row. The payment schedule and the range share it, so that they agree.
struct AmortRow {
    double p; // payment
    double i; // interest
    double r; // principal
    double b; // balance after the row
    double a; // accrued interest (mode 3)
};

// The amortization modes of a loan schedule.
enum AmortMode { amort_actuarial, amort_straight, amort_rule78, amort_accrued };

// Principal, balance and accrued interest of a row from its payment and interest.
void amort_settle(AmortRow *row, int mode);

// What a range of periods comes to, in the schedule's signs.
struct RangeSums {
    double interest;  // the interest column's sum over the range
    double principal; // the principal column's sum over the range
    double balance;   // the balance after the range's last period
};

// The range first to last of the schedule of the registers and settings as they
// stand: 1 with the sums, or 0 with why[0..1] for the error box.
int range_amortize(double first, double last, RangeSums *sums, const char *const **why);

// B: the first period in Y (in 10 KEY, the running result of the waiting
// operation) and the last in X become the interest in X, the principal in Y and
// the balance in Z; the stack above lifts one level.
EntryResult range_key();
