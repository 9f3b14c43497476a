// Placeholders until the report frame and generators are written.
#include "reports/reports.h"

// Supplies the storage and entry points report code links against; no function here reads or
// writes these globals, so calls leave them unchanged.
char report_line[255];
TextBuffer report_buffer;
char page_title_line[255], page_head1_line[255], page_head2_line[255];
int page_no, page_lines;
double subtotals[13];
int subtotal_rows;
double n_int, n_odd;

int rpt_emit(int *, int) { return 0; }
void rpt_col_rule(int, int) {}
void rpt_rule(int, int) {}
void rpt_clear_subtotals() {}
int rpt_subtotal(int *, int, int) { return 0; }
// Hands x back unrounded: 2.345 stays 2.345.
double round_cents(double x) { return x; }
void prn_blank_lines(int) {}
void prn_new_page(int) {}
void prn_end_report() {}
void prn_send_code(int) {}
void split_n() {}
// Returns at once, so the even-payments lesson goes straight on to its last page.
void amort_payment(int) {}
void amort_partial(int) {}
void amort_irr(int) {}
