// The partial/skipped payment amortization schedule: each period's payment comes
// from the payment-factor table, as a multiple of pmt (factors -5 to 5) or as an
// amount of its own. The table holds periods 0 to 480, so a schedule with n above
// 480 is refused before anything is written rather than read past its end.
#include <cmath>

#include "calc/state.h"
#include "reports/schedule.h"

// The factor table ends at period 480.
static const char *const partial_n_msg[2] = {"Partial/skip needs", "n of 480 or less"};

// The payment of period k: its factor's multiple of pmt, or beyond 5 the factor
// as an amount; with other cash flows (PS W/CF'S), the period's flow added.
static double partial_payment(int k) {
    double f = factors.fac[k];
    double p = f > 5.0 || f < -5.0 ? f : regs.pmt * f;
    return settings.pmt_mode == 2 ? p + cash_flows.cf[k] : p;
}

// Write a row of the partial schedule with its factor and record it.
static int partial_row(int report_dest, int mode, int number, double factor, const AmortRow *row,
                       AmortSums *sums, int *line_no) {
    double x[6] = {factor, row->p, row->i, row->r, row->b, row->a};
    int ok = rpt_amounts(line_no, report_dest, amounts_row, number, 1, x, mode == 3 ? 6 : 5);
    if (ok) amort_record(row, sums, 1);
    return ok;
}

// Build the whole partial/skipped schedule; 0 when it stopped early.
static int partial_report(int report_dest, int mode, int max_st, int capacity, int *line_no) {
    int m = mode == 3 ? 6 : 5;
    AmortSums sums = {};
    page_no = 1;
    page_lines = 0;
    rpt_clear_subtotals();
    split_n();
    double ti = 0, sli = 0, sod = 0;
    if (mode == 1 || mode == 2) {
        double paid = 0;
        for (int k = 0; k <= regs.n; k++) paid += partial_payment(k);
        ti = paid + regs.pv;
        if (mode == 1 && n_int != 0) sli = ti / n_int;
        if (mode == 2) sod = ((n_int + 1) * n_int) / 2;
    }

    char title[96];
    amort_title(title, sizeof title, mode);
    if (!rpt_open(report_dest, "Payment (with Partial Skipped Payment)", title, m, max_st, capacity,
                  line_no))
        return 0;
    if (!rpt_emitf(line_no, report_dest, "Number of payments(n).....: %14.2f", regs.n) ||
        !rpt_emitf(line_no, report_dest, "Periodic Interest Rate (i): %14.2f", regs.i) ||
        !rpt_emitf(line_no, report_dest, "Loan Amount (pv)..........: %14.2f", regs.pv) ||
        !rpt_emitf(line_no, report_dest, "Payment (pmt).............: %14.2f", regs.pmt) ||
        !rpt_emitf(line_no, report_dest, "Balloon Amount (fv).......: %14.2f", regs.fv))
        return 0;
    const char *head2 = mode == 3 ? "  #        Factor       Payment      Interest     Principal"
                                    "       Balance  Accrued Int."
                                  : "  #        Factor       Payment      Interest     Principal"
                                    "       Balance";
    if (!rpt_headings(report_dest, m, " CF       Payment         Total", head2, line_no)) return 0;

    // Opening rows: the loan, then a payment at time 0 when its factor asks for one.
    AmortRow row = {0, 0, 0, 0, 0};
    row.b = regs.pv;
    subtotals[0] = 0;
    if (!partial_row(report_dest, mode, 0, 0.0, &row, &sums, line_no)) return 0;
    if (factors.fac[0] != 0 || (settings.pmt_mode == 2 && cash_flows.cf[0] != 0)) {
        row.p = round_cents(partial_payment(0));
        row.i = 0;
        row.r = row.p;
        row.b = row.p + row.b;
        row.a = 0;
        if (!partial_row(report_dest, mode, 0, factors.fac[0], &row, &sums, line_no)) return 0;
    }
    if (settings.st_beg == 0 && settings.st_freq > 0 && !rpt_subtotal(line_no, report_dest, m))
        return 0;

    // Period rows.
    double rate = regs.i / 100;
    for (int k = 1; k <= regs.n; k++) {
        row.p = round_cents(partial_payment(k));
        double interest = mode == 1   ? sli
                          : mode == 2 ? ((n_int - (k - 1)) / sod) * ti
                                      : rpt_neg(row.b * rate);
        row.i = round_cents(interest);
        amort_settle(&row, mode);
        if (!partial_row(report_dest, mode, k, factors.fac[k], &row, &sums, line_no)) return 0;
        if (amort_block_due(k) && !rpt_subtotal(line_no, report_dest, m)) return 0;
        if (!rpt_row_end(report_dest, m)) return 0;
    }

    // Closing rows: the balloon, the last block, the totals.
    if (regs.fv != 0) {
        row.p = round_cents(regs.fv);
        row.i = 0;
        amort_settle(&row, mode);
        if (!partial_row(report_dest, mode, rpt_period_number(n_int), 1.0, &row, &sums, line_no))
            return 0;
    }
    if (!rpt_close_block(report_dest, m, line_no)) return 0;
    double totals[5] = {sums.p, sums.i, sums.r, sums.b, sums.a};
    return rpt_amounts(line_no, report_dest, amounts_total, 0, 1, totals, m - 1) &&
           rpt_end_rule(report_dest, m, line_no);
}

// Produce the partial/skipped payment schedule on the printer or the screen.
void amort_partial(int report_dest) {
    double n = regs.n;
    if (n > table_last) {
        rpt_refuse(2, partial_n_msg);
        return;
    }
    int mode = amort_mode_used();
    double whole = std::trunc(n), counted = n < 0 ? 0 : n;
    double max_st = settings.st_freq > 0 ? std::trunc((counted / settings.st_freq + 2) * 3) : 0;
    double capacity = (whole < 0 ? 0 : whole) + 20 + max_st;
    if (!rpt_fits(n, capacity)) return;
    report_factored = 1;
    rpt_run(partial_report, report_dest, mode, int(max_st), int(capacity),
            "PAYMENT (WITH PARTIAL/SKIPPED) AMORTIZATION");
}
