// A range of the payment schedule's periods (see range.h). The rows are the
// schedule's own: the loan at period 0, the payments made in advance, then each
// period's payment and interest rounded to cents once and the principal and
// balance settled from them, in the amortization mode of the status display.
// The last period of a loan without a balloon pays what brings the balance to
// 0.00: its principal is the balance, its payment the balance and the interest.
#include "calc/range.h"

#include <cmath>
#include <cstring>

#include "calc/cents.h"
#include "calc/functions.h"
#include "calc/state.h"

static const char *const range_periods_msg[2] = {"No such periods", "nothing was changed"};
static const char *const range_even_msg[2] = {"Only EVEN payments", "nothing was changed"};

// The most periods a schedule holds (its rows and the lines around them).
constexpr double range_n_max = 32747;

// Amortization modes, as the status display's "A" steps them.

// A zero kept positive, as the schedule negates.
static double range_neg(double x) {
    return x == 0 ? 0.0 : -x;
}

// The one rule of a row, for the schedules and the range alike.
void amort_settle(AmortRow *row, int mode) {
    if (mode != amort_accrued) {
        row->r = row->p - row->i;
        row->a = 0;
        row->b = row->r + row->b;
    } else if (row->i > row->p) {
        // The payment does not cover the interest: the shortfall accrues.
        row->r = 0;
        row->a = (row->p - row->i) + row->a;
    } else if (range_neg(row->a) > 0) {
        // Unpaid interest from earlier periods is paid first.
        double x = row->p - row->i;
        if (x >= range_neg(row->a)) {
            row->r = row->p - (range_neg(row->a) + row->i);
            row->a = 0;
        } else {
            row->r = 0;
            row->a = x + row->a;
        }
        row->b = row->b + row->r;
    } else {
        row->r = row->p - row->i;
        row->a = 0;
        row->b = row->r + row->b;
    }
}

// The range of periods of the registers' schedule.
int range_amortize(double first, double last, RangeSums *sums, const char *const **why) {
    *why = range_periods_msg;
    if (settings.pmt_mode != 0) {
        *why = range_even_msg;
        return 0;
    }
    double n = regs.n, n_int = std::trunc(n), n_odd = n - n_int;
    if (!std::isfinite(n) || first != std::trunc(first) || last != std::trunc(last) || first < 1 ||
        last > n_int || first > last || n_int > range_n_max)
        return 0;
    int mode = settings.amort_mode >= 0 && settings.amort_mode <= 3 ? settings.amort_mode : 0;
    double ti = 0, sli = 0, sod = 0;
    if (mode == amort_straight || mode == amort_rule78) {
        ti = regs.pmt * n_int + regs.fv + regs.pv;
        if (mode == amort_straight && n_int != 0) sli = ti / n_int;
        if (mode == amort_rule78) sod = ((n_int + 1) * n_int) / 2;
    }
    AmortRow row = {0, 0, 0, regs.pv, 0};
    if (settings.adv_pmts != 0) row.b = cents_round(settings.adv_pmts * regs.pmt) + row.b;
    double rate = regs.i / 100, before = row.b;
    RangeSums got = {0, 0, 0};
    for (int k = 1; k <= int(last); k++) {
        if (k == int(first)) before = row.b;
        row.p = k > n - settings.adv_pmts ? 0 : cents_round(regs.pmt);
        double interest;
        if (mode == amort_straight) {
            interest = sli;
        } else if (mode == amort_rule78) {
            interest = ((n_int - (k - 1)) / sod) * ti;
        } else if (k == 1 && n_odd != 0) {
            double x = range_neg(row.b);
            interest = x * (rate * n_odd) + (x * (rate * n_odd) + x) * rate;
        } else {
            interest = range_neg(row.b * rate);
        }
        row.i = cents_round(interest);
        if (k == int(n_int) && regs.fv == 0 && mode != amort_accrued)
            row.p = cents_round(row.i - row.b); // the last payment ends at 0.00
        amort_settle(&row, mode);
        if (k >= int(first)) {
            got.interest += row.i;
            got.principal += row.r;
        }
    }
    got.balance = row.b;
    // Put the answer back: the balance before the range and its principal give the
    // balance after, to the cent of every row.
    double slack = 0.005 * (last - first + 2);
    if (!std::isfinite(got.interest) || !std::isfinite(got.principal) ||
        !std::isfinite(got.balance) ||
        (mode != amort_accrued && std::fabs(before + got.principal - got.balance) > slack)) {
        *why = fn_range_msg;
        return 0;
    }
    got.interest += 0.0; // no "-0.00" in X
    *sums = got;
    return 1;
}

// B on the stack: the first period and the last become the interest, the
// principal and the balance.
EntryResult range_key() {
    entry_end_number();
    double first = 0.0;
    if (!fn_first_number(&first)) return entry_refused;
    double *level = calc_stack.level;
    RangeSums sums = {0, 0, 0};
    const char *const *why = nullptr;
    if (!range_amortize(first, level[0], &sums, &why)) return fn_fail(why);
    double last = level[0];
    tape_line(last, entry_decimals(), "AMORT");
    if (settings.calc_mode) {
        memmove(level + 3, level + 2, sizeof(double) * 7);
    } else {
        entry.pending = 0;
        entry.acc = 0.0;
    }
    level[0] = sums.interest;
    level[1] = sums.principal;
    level[2] = sums.balance;
    entry.last_x = last;
    entry.lift = settings.calc_mode ? 1 : 0;
    entry.operand = settings.calc_mode ? 1 : 0;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    tape_line(sums.interest, entry_decimals(), "INT");
    tape_line(sums.principal, entry_decimals(), "PRIN");
    tape_line(sums.balance, entry_decimals(), "BAL");
    return entry_done;
}
