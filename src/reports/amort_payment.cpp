// The payment amortization schedule of a level-payment loan, and the row
// arithmetic it shares with the partial/skipped schedule: splitting n into whole
// periods and an odd first fraction, settling principal, balance and accrued
// interest from a row's payment and interest, recording rows into the totals
// and subtotals, and where subtotal blocks fall. Every payment and interest is
// rounded to cents once, when computed; the rest are sums of rounded amounts.
// A settled schedule (end_settled) has its last payment adjusted to leave a
// balance of exactly zero.
#include <cmath>

#include "calc/state.h"
#include "reports/schedule.h"

double n_int, n_odd;

// How the payment schedule being written ends: a ScheduleEnd.
static int payment_ending;

// Title texts of the four amortization modes.
static const char *const payment_mode_text[4] = {
    "Actuarial ", "Straight Line ", "Rule of 78's ",
    "Actuarial (Interest does not accrue to principal) "};

// ---- Shared loan-row arithmetic -------------------------------------------------------

// Split n into its whole periods and the odd fraction of a first period.
void split_n() {
    n_int = std::trunc(regs.n);
    n_odd = regs.n - n_int;
    if (trace_level >= 4) prn_printf("\nn_odd=%f n_int=%f\n", n_odd, n_int);
}

// The printed title line of a loan schedule in this mode.
void amort_title(char *title, size_t size, int mode) {
    snprintf(title, size, "%sAmortization Schedule", payment_mode_text[mode]);
}

// The amortization mode the schedules work in.
int amort_mode_used() {
    int mode = settings.amort_mode;
    return mode >= 0 && mode <= 3 ? mode : 0;
}

// Add a written row to the running totals and the open subtotal block.
void amort_record(const AmortRow *row, AmortSums *sums, int first) {
    sums->p += row->p;
    sums->i += row->i;
    sums->r += row->r;
    sums->b = row->b;
    sums->a = row->a;
    if (settings.st_freq <= 0) return;
    subtotals[first] += row->p;
    subtotals[first + 1] += row->i;
    subtotals[first + 2] += row->r;
    subtotals[first + 3] = row->b;
    subtotals[first + 4] = row->a;
    subtotal_rows++;
}

// 1 when a subtotal block follows period k; the last one waits for a balloon row.
int amort_block_due(int k) {
    if (settings.st_freq <= 0) return 0;
    int due = (subtotal_rows >= settings.st_freq && k > settings.st_beg) || k == settings.st_beg;
    return due && (k < regs.n || regs.fv == 0);
}

// ---- The payment schedule -------------------------------------------------------------

// Write a row of the payment schedule and record it.
static int payment_row(int report_dest, int mode, int number, const AmortRow *row, AmortSums *sums,
                       int *line_no) {
    double x[5] = {row->p, row->i, row->r, row->b, row->a};
    int ok = rpt_amounts(line_no, report_dest, amounts_row, number, 0, x, mode == 3 ? 5 : 4);
    if (ok) amort_record(row, sums, 0);
    return ok;
}

// Make a row's payment the one that pays what remains with its interest (and,
// accruing, the interest accrued), then settle it to a balance of zero.
static void payment_settle_last(AmortRow *row, int mode) {
    double owed = rpt_neg(row->b) + row->i;
    if (mode == 3 && rpt_neg(row->a) > 0) owed += rpt_neg(row->a);
    row->p = round_cents(owed);
    double before = row->b;
    amort_settle(row, mode);
    // The sums of cents above leave at most rounding noise; the balance is paid.
    if (std::fabs(row->b) < 0.005) {
        row->b = 0.0;
        row->r = rpt_neg(before);
    }
}

// Build the whole payment schedule; 0 when it stopped early.
static int payment_report(int report_dest, int mode, int max_st, int capacity, int *line_no) {
    int m = mode == 3 ? 5 : 4;
    AmortSums sums = {};
    page_no = 1;
    page_lines = 0;
    rpt_clear_subtotals();
    split_n();
    double ti = 0, sli = 0, sod = 0;
    if (mode == 1 || mode == 2) {
        ti = regs.pmt * n_int + regs.fv + regs.pv;
        if (mode == 1 && n_int != 0) sli = ti / n_int;
        if (mode == 2) sod = ((n_int + 1) * n_int) / 2;
    }

    char title[96];
    amort_title(title, sizeof title, mode);
    if (!rpt_open(report_dest, "Payment", title, m, max_st, capacity, line_no)) return 0;
    if (!rpt_emitf(line_no, report_dest, "Number of payments(n).....: %14.2f", regs.n) ||
        !rpt_emitf(line_no, report_dest, "Periodic Interest Rate (i): %14.2f", regs.i) ||
        !rpt_emitf(line_no, report_dest, "Loan Amount (pv)..........: %14.2f", regs.pv) ||
        !rpt_emitf(line_no, report_dest, "Payment (pmt).............: %14.2f", regs.pmt) ||
        !rpt_emitf(line_no, report_dest, "Balloon Amount (fv).......: %14.2f", regs.fv))
        return 0;
    const char *head2 = mode == 3 ? "  #       Payment      Interest     Principal       Balance  "
                                    "Accrued Int."
                                  : "  #       Payment      Interest     Principal       Balance";
    if (!rpt_headings(report_dest, m, " cf", head2, line_no)) return 0;

    // Opening rows: the loan, then the payments made in advance.
    AmortRow row = {0, 0, 0, 0, 0};
    row.b = row.b + regs.pv;
    if (!payment_row(report_dest, mode, 0, &row, &sums, line_no)) return 0;
    int settled = payment_ending == end_settled;
    // The period that pays last: the balloon's when there is one, else the last
    // paying period, else (every payment in advance) the advance row.
    double last_paid = regs.fv != 0 ? -1 : std::trunc(regs.n - settings.adv_pmts);
    if (settings.adv_pmts != 0) {
        // Settled, the row is the payment as shown, times the advance payments.
        row.p = round_cents(settings.adv_pmts * (settled ? round_cents(regs.pmt) : regs.pmt));
        row.i = 0;
        row.r = row.p;
        row.b = row.p + row.b;
        row.a = 0;
        if (settled && regs.fv == 0 && last_paid < 1 && std::fabs(row.b) < rpt_amount_max) {
            row.p = round_cents(rpt_neg(row.b - row.p));
            row.r = row.p;
            row.b = 0.0;
        }
        if (!payment_row(report_dest, mode, 0, &row, &sums, line_no)) return 0;
    }
    if (settings.st_beg == 0 && settings.st_freq > 0 && !rpt_subtotal(line_no, report_dest, m))
        return 0;

    // Period rows.
    double rate = regs.i / 100;
    for (int k = 1; k <= regs.n; k++) {
        row.p = k > regs.n - settings.adv_pmts ? 0 : round_cents(regs.pmt);
        double interest;
        if (mode == 1) {
            interest = sli;
        } else if (mode == 2) {
            interest = ((n_int - (k - 1)) / sod) * ti;
        } else if (k == 1 && n_odd != 0) {
            // Simple interest for the odd fraction, then a full period on the grown balance.
            double x = rpt_neg(row.b);
            interest = x * (rate * n_odd) + (x * (rate * n_odd) + x) * rate;
        } else {
            interest = rpt_neg(row.b * rate);
        }
        row.i = round_cents(interest);
        if (settled && k == last_paid)
            payment_settle_last(&row, mode);
        else
            amort_settle(&row, mode);
        if (!payment_row(report_dest, mode, k, &row, &sums, line_no)) return 0;
        if (amort_block_due(k) && !rpt_subtotal(line_no, report_dest, m)) return 0;
        if (!rpt_row_end(report_dest, m)) return 0;
    }

    // Closing rows: the balloon, the last block, the totals.
    if (regs.fv != 0) {
        row.p = round_cents(regs.fv);
        row.i = 0;
        if (settled)
            payment_settle_last(&row, mode);
        else
            amort_settle(&row, mode);
        if (!payment_row(report_dest, mode, rpt_period_number(n_int), &row, &sums, line_no))
            return 0;
    }
    if (!rpt_close_block(report_dest, m, line_no)) return 0;
    double totals[5] = {sums.p, sums.i, sums.r, sums.b, sums.a};
    return rpt_amounts(line_no, report_dest, amounts_total, 0, 0, totals, m) &&
           rpt_end_rule(report_dest, m, line_no);
}

// Produce the payment amortization schedule on the printer or the screen.
void amort_payment(int report_dest, int ending) {
    int mode = amort_mode_used();
    double n = regs.n, whole = std::trunc(n);
    double counted = n < 0 ? 0 : n; // a negative n still writes the header and closing rows
    double max_st = settings.st_freq > 0 ? std::trunc((counted / settings.st_freq + 3) * 3) : 0;
    double capacity = (whole < 0 ? 0 : whole) + 20 + max_st;
    if (!rpt_fits(n, capacity)) return;
    payment_ending = ending;
    rpt_run(payment_report, report_dest, mode, int(max_st), int(capacity), "PAYMENT AMORTIZATION");
}
