// Interest conversion: a nominal annual rate compounded K times a year (or
// continuously) to the effective annual rate and back. Rates in percent.
#pragma once

// K for continuous compounding.
constexpr double interest_continuous = 0;

// The effective rate of a nominal rate compounded periods times a year (a whole
// number 1 or more, or interest_continuous), checked by the way back. Return 1
// and *effective, or 0 and why.
int interest_effective(double nominal, double periods, double *effective, const char **why);

// The nominal rate compounded periods times a year of an effective rate, checked
// by the way back. Return 1 and *nominal, or 0 and why.
int interest_nominal(double effective, double periods, double *nominal, const char **why);
