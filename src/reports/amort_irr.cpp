// The IRR yield amortization: row 0 sets the balance to the initial cash flow,
// each later flow splits into the interest earned on the balance at rate i and
// the capital it returns. The cash-flow table holds flows 0 to 480, so a cf_last
// outside that range is refused before anything is written.
#include "calc/state.h"
#include "reports/schedule.h"

// cf_last must index the cash-flow table.
static const char *const irr_count_msg[2] = {"Cash flow table", "holds flows 0 to 480"};

// Title texts of the modes; mode 3 works and prints as mode 0.
static const char *const irr_mode_text[3] = {"Actuarial ", "Straight Line ", "Rule of 78's "};

// Build the whole yield schedule; 0 when it stopped early.
static int irr_report(int report_dest, int mode, int max_st, int capacity, int *line_no) {
    const int m = 4;
    int last = cash_flows.cf_last;
    const double *cf = cash_flows.cf;
    double sum_f = 0, sum_i = 0, sum_r = 0, last_b = 0;
    page_no = 1;
    page_lines = 0;
    rpt_clear_subtotals();
    double ti = 0, sli = 0;
    int sod = 0;
    if (mode == 1 || mode == 2) {
        double later = 0;
        for (int k = 1; k <= last; k++) later += cf[k];
        ti = later + cf[0];
        if (mode == 1 && last != 0) sli = ti / last;
        if (mode == 2) sod = (last * (last + 1)) / 2;
    }

    char title[64];
    snprintf(title, sizeof title, "%sAmortization Schedule", irr_mode_text[mode]);
    if (!rpt_open(report_dest, "Internal Rate of Return", title, m, max_st, capacity, line_no))
        return 0;
    if (!rpt_emitf(line_no, report_dest, "Internal Rate of Return (IRR)=%f", regs.i)) return 0;
    if (!rpt_headings(report_dest, m, " cf",
                      "  #      Cashflow      Interest     Principal       Balance", line_no))
        return 0;

    double rate = regs.i / 100, b = 0;
    for (int k = 0; k <= last; k++) {
        double f = k == 0 ? 0 : round_cents(cf[k]);
        double interest = mode == 0   ? rpt_neg(b * rate)
                          : k == 0    ? 0
                          : mode == 1 ? sli
                                      : (double(last - (k - 1)) / sod) * ti;
        interest = round_cents(interest);
        double r = 0;
        if (k == 0) {
            b = cf[0];
        } else {
            r = f - interest;
            b = r + b;
        }
        double x[4] = {f, interest, r, b};
        if (!rpt_amounts(line_no, report_dest, amounts_row, k, 0, x, m)) return 0;
        sum_f += f;
        sum_i += interest;
        sum_r += r;
        last_b = b;
        if (settings.st_freq > 0) {
            subtotals[0] += f;
            subtotals[1] += interest;
            subtotals[2] += r;
            subtotals[3] = b;
            if (k > 0) subtotal_rows++;
            if ((subtotal_rows >= settings.st_freq || k == settings.st_beg) &&
                !rpt_subtotal(line_no, report_dest, m))
                return 0;
        }
        if (!rpt_row_end(report_dest, m)) return 0;
    }

    if (!rpt_close_block(report_dest, m, line_no)) return 0;
    double totals[4] = {sum_f, sum_i, sum_r, last_b};
    if (!rpt_amounts(line_no, report_dest, amounts_total, 0, 0, totals, m)) return 0;
    return rpt_end_rule(report_dest, m, line_no);
}

// Produce the IRR yield amortization of the cash flows on the printer or the screen.
void amort_irr(int report_dest) {
    int last = cash_flows.cf_last;
    if (last < 0 || last > table_last) {
        rpt_refuse(2, irr_count_msg);
        return;
    }
    int mode = amort_mode_used();
    if (mode == 3) mode = 0;
    int st_freq = settings.st_freq;
    int max_st = st_freq > 0 ? (last / st_freq + 2) * 3 : 0;
    int capacity = last + 14 + max_st;
    rpt_run(irr_report, report_dest, mode, max_st, capacity,
            "INTERNAL RATE OF RETURN YIELD AMORTIZATION");
}
