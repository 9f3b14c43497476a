// The report output frame the three schedule generators share, private to the
// reports: the line under construction and the screen report's buffer, printed
// pages and printer codes, rules and subtotal blocks, rounding to cents, the steps
// of the report skeleton (header, checks after a row, the end on either
// destination), format-checked line writing, the guards on negated and shown
// zeros, and the row arithmetic of the two loan schedules.
#pragma once

#include <cstddef>

#include "calc/range.h"
#include "kit/kit.h"
#include "reports/reports.h"

// ---- Lines, pages and subtotals -----------------------------------------------------

constexpr int page_length = 66;
constexpr int page_body = 54;

extern char report_line[255];
extern char page_title_line[255], page_head1_line[255], page_head2_line[255];
extern int page_no, page_lines;
extern double subtotals[13];
extern int subtotal_rows;
extern double n_int, n_odd;
// 1 while a partial schedule runs: its rows' first amount column is the factor.
extern int report_factored;

int rpt_emit(int *line_no, int report_dest);
void rpt_col_rule(int m, int ch);
void rpt_rule(int length, int ch);
void rpt_clear_subtotals();
int rpt_subtotal(int *line_no, int report_dest, int m);
double round_cents(double x);
void prn_blank_lines(int n);
void prn_new_page(int m);
void prn_end_report();
// The printer codes prn_send_code sends: condensed print for a schedule, then normal.
enum PrinterCode { pcode_condensed = 0, pcode_normal = 1 };
void prn_send_code(int pcode);
void split_n();

// ---- Report frame helpers ---------------------------------------------------------

// Format report_line and emit it; 0 when the report must stop.
int rpt_emitf(int *line_no, int report_dest, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
// Write formatted text to printer_stream (dropped when there is none).
void prn_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// 1 while trace lines are to be written.
int rpt_tracing();
// 1 while a printed or CSV report's checking run goes: prn_printf writes nothing.
int rpt_checking();

// Negate an amount; a zero stays +0 so it never shows as "-0.00".
double rpt_neg(double x);
// The value a "%12.2f" column shows: one that would read "-0.00" shows 0.00.
double rpt_shown(double x);

// 1 when n is finite and a report of this many lines can be produced, else a
// message and 0.
int rpt_fits(double n, double lines);
// A period number as the rows show it, kept within the 16-bit range.
int rpt_period_number(double x);
// Tell the user why a schedule is not produced.
void rpt_refuse(int count, const char *const *lines);

// Skeleton steps 2 and 3: banner, printer code or buffer, name, title, headings.
int rpt_open(int report_dest, const char *name, const char *title, int m, int max_st, int capacity,
             int *line_no);
// Skeleton steps 5 and 6: the plain rule, the two heading lines, the column rule.
int rpt_headings(int report_dest, int m, const char *head1, const char *head2, int *line_no);
// Checks after a period row: ESC stops the report (0), a full page starts the next.
int rpt_row_end(int report_dest, int m);
// Skeleton step 9: end the printed report, or show the screen report and release it.
void rpt_close(int report_dest, const char *screen_title);
// Before the totals: the final subtotal block, or a "-" column rule without subtotals.
int rpt_close_block(int report_dest, int m, int *line_no);
// After the totals: the "=" column rule.
int rpt_end_rule(int report_dest, int m, int *line_no);
// Release a screen report's lines and line table after it stopped early.
void rpt_stop(int report_dest);

// What a line of amounts is: a period's row, a subtotal block's or the totals.
enum AmountLine { amounts_row, amounts_subtotal, amounts_total };

// Write a line of count amounts in the report's columns: a row after its period
// number, a subtotal or total line after blanks (the totals leave the factor
// column of a factored schedule blank). factored: x[0] is a partial schedule's
// factor column. On the screen an amount wider than its column is shown as a
// row of '*'; on dest_csv the line is a CSV record. An amount the report cannot
// hold stops the report (0), and the run refuses it as too large.
int rpt_amounts(int *line_no, int report_dest, int kind, int number, int factored, const double *x,
                int count);

// A schedule's body: writes the whole report to a destination; 0 when it stopped.
typedef int (*ReportBody)(int report_dest, int mode, int max_st, int capacity, int *line_no);

// Run a schedule's body to its destination (a printed or CSV one only after a
// checking run found every amount within what the report holds), then show,
// end or release it; an amount too large is refused. 1 when finished.
int rpt_run(ReportBody body, int report_dest, int mode, int max_st, int capacity,
            const char *screen_title);

// ---- Loan schedule rows -------------------------------------------------------------

// Running totals of a loan schedule.
struct AmortSums {
    double p, i, r; // sums of payment, interest, principal
    double b, a;    // last balance and last accrued interest
};

// The amortization mode in use: 0 to 3; any other value works as 0.
int amort_mode_used();
// The printed title line of a loan schedule: the mode's text and "Amortization Schedule".
void amort_title(char *title, size_t size, int mode);
// Add a written row to the totals and, with subtotals, to subtotals[first..first+4].
void amort_record(const AmortRow *row, AmortSums *sums, int first);
// 1 when a subtotal block is due after period k (held back before a balloon).
int amort_block_due(int k);
