// Amortization reports: the output frame shared by the three schedule generators
// (destination, lines, rules, subtotal blocks, printed pages, printer codes,
// rounding to cents, the screen view) and the generators themselves.
#pragma once

#include "kit/kit.h"

constexpr int page_length = 66;
constexpr int page_body = 54;

extern char report_line[255];
extern TextBuffer report_buffer;
extern char page_title_line[255], page_head1_line[255], page_head2_line[255];
extern int page_no, page_lines;
extern double subtotals[13];
extern int subtotal_rows;
extern double n_int, n_odd;

int rpt_emit(int *line_no, int report_dest);
void rpt_col_rule(int m, int ch);
void rpt_rule(int length, int ch);
void rpt_clear_subtotals();
int rpt_subtotal(int *line_no, int report_dest, int m);
double round_cents(double x);
void prn_blank_lines(int n);
void prn_new_page(int m);
void prn_end_report();
void prn_send_code(int pcode);

void split_n();
// Schedules: report_dest 1 prints, any other value shows on the screen.
void amort_payment(int report_dest);
void amort_partial(int report_dest);
void amort_irr(int report_dest);
