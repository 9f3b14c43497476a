// The calculator's one- and two-number functions beyond the four operations:
// percent change (D), percent of a total (P), the natural logarithm (L) and the
// exponential (E), and the refusals these keys, the storage registers and the
// range of periods share. A refused key changes nothing and says so.
#pragma once

#include "calc/calc.h"

// The error boxes of a refused key: nothing was changed by it.
extern const char *const fn_by_zero_msg[2];
extern const char *const fn_range_msg[2];
extern const char *const fn_no_real_msg[2];

// Fail a key with these two lines in entry_why.
EntryResult fn_fail(const char *const *lines);

// Put a key's result in X in place of X: the X before becomes the last X, the
// next number lifts the stack; with the tape on, X, the mark and the result.
void fn_put_x(double value, const char *mark);

// The first number of a two-number key and where it comes from: Y in RPN; in
// 10 KEY the running result of the waiting operation, which the key then ends.
// 0 when there is none (10 KEY with no operation waiting).
int fn_first_number(double *value);

// The key D, P, L or E on X (and Y).
EntryResult fn_key(KeyCode key);
