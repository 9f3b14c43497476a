// The report output frame: the line under construction and where it goes (the
// printer at once, or report_buffer for the screen), rules and subtotal blocks,
// rounding to cents, and the skeleton steps every schedule generator runs.
//
// A screen report owns report_buffer's lines and line table from tb_init until
// the user leaves the view; every way out of a screen report (done, ESC, a line
// that cannot be stored) releases both and leaves report_buffer.lines null.
// report_line always holds a terminated text of at most 254 characters.
// In batch (rpt_batch) nothing here touches the terminal: no banner, no ESC
// check, no view, no error box; a finished screen report keeps its lines for
// the caller, and a refusal is recorded in rpt_refusal.
// Every amount goes through rpt_amounts, which holds it to rpt_amount_max and
// writes it as "%.2f" would; a printed or CSV report runs first to dest_check,
// where nothing is written, so that a refusal leaves its destination untouched.
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>

#include "face/face.h"
#include "calc/solver.h"
#include "calc/cents.h"
#include "calc/state.h"
#include "reports/schedule.h"

char report_line[255];
TextBuffer report_buffer;
char page_title_line[255], page_head1_line[255], page_head2_line[255];
int page_no, page_lines;
double subtotals[13];
int subtotal_rows;
int rpt_batch = batch_off;
const char *rpt_refusal[2];
RptViewKey rpt_view_key;
int report_factored;

// The run of one report.
static struct {
    int too_large;      // 1: an amount passed rpt_amount_max, or was not finite
    int marked;         // 1: the screen shows an amount as a row of '*'
    int finished;       // 1: the last rpt_run finished its report
    int checking;       // 1 while the checking run goes: nothing reaches the printer
    FILE *csv;          // where dest_csv writes
    char csv_head[128]; // the CSV header line, written when the real run opens
} rpt_state;

// An amount too large for the report's columns.
const char *const rpt_too_large_msg[2] = {"Amounts too large", "for the report"};
// Said at the end of a screen report that marked an amount.
static const char marked_note[] = "Amounts shown as **** are too wide: print it or use CSV.";
// The width of an amount column, and its mark when the amount is wider.
constexpr int amount_width = 12;
static const char amount_mark[] = "************";

// A report needs more lines than a buffer (and the row counter) can hold.
static const char *const too_long_msg[2] = {"Schedule too long:", "over 32767 lines"};
// The number of periods is not a number or is infinite.
static const char *const bad_n_msg[2] = {"Number of periods", "out of range"};
// More periods than any part of the calculator takes.
static const char *const too_many_msg[2] = {"Cannot make schedule:", solve_periods_why};

// ---- Lines -------------------------------------------------------------------------

// 1 for a destination that writes nothing of the report's text lines.
static int rpt_silent(int report_dest) {
    return report_dest == dest_csv || report_dest == dest_check;
}

// 1 for the screen report (any destination that is no other).
static int rpt_on_screen(int report_dest) {
    return report_dest != dest_printer && !rpt_silent(report_dest);
}

// Write report_line as the next line of the report; 0 when it must stop.
int rpt_emit(int *line_no, int report_dest) {
    if (rpt_silent(report_dest)) return 1;
    if (report_dest == dest_printer) {
        prn_printf("%s\n", report_line);
        page_lines++;
        return 1;
    }
    if (!tb_set_line(report_line, *line_no, &report_buffer) &&
        !tb_set_line(report_line, *line_no, &report_buffer)) {
        tb_clear(&report_buffer);
        return 0;
    }
    (*line_no)++;
    return 1;
}

// Format report_line and emit it.
int rpt_emitf(int *line_no, int report_dest, const char *format, ...) {
    if (rpt_silent(report_dest)) return 1;
    va_list args;
    va_start(args, format);
    vsnprintf(report_line, sizeof report_line, format, args);
    va_end(args);
    return rpt_emit(line_no, report_dest);
}

// Keep a count of repeated characters inside report_line.
static int line_room(int count, int used) {
    int room = int(sizeof report_line) - 1 - used;
    return count < 0 ? 0 : count > room ? room : count;
}

// Fill report_line with a rule that follows the columns of m amounts.
void rpt_col_rule(int m, int ch) {
    int len = 0;
    int n = line_room(3, len);
    memset(report_line + len, ch, size_t(n));
    len += n;
    for (int k = 0; k < m && len + 14 < int(sizeof report_line); k++) {
        memset(report_line + len, ' ', 2);
        memset(report_line + len + 2, ch, 12);
        len += 14;
    }
    report_line[len] = 0;
}

// Fill report_line with length copies of ch.
void rpt_rule(int length, int ch) {
    int n = line_room(length, 0);
    memset(report_line, ch, size_t(n));
    report_line[n] = 0;
}

// ---- Subtotal blocks ----------------------------------------------------------------

// Start a new subtotal block.
void rpt_clear_subtotals() {
    for (double &s : subtotals) s = 0.0;
    subtotal_rows = 0;
}

// Write the subtotals of the rows since the last block between two rules.
int rpt_subtotal(int *line_no, int report_dest, int m) {
    if (m > 13) m = 13;
    rpt_col_rule(m, '-');
    if (!rpt_emit(line_no, report_dest)) return 0;
    if (!rpt_amounts(line_no, report_dest, amounts_subtotal, 0, report_factored, subtotals, m))
        return 0;
    rpt_col_rule(m, '-');
    if (!rpt_emit(line_no, report_dest)) return 0;
    rpt_clear_subtotals();
    return 1;
}

// ---- Amounts ---------------------------------------------------------------------------

// Round an amount to cents as its two-decimal text shows it.
double round_cents(double x) {
    if (!rpt_tracing()) return cents_round(x);
    char text[400]; // the widest double in "%-12.2lf" takes 312 characters
    snprintf(text, sizeof text, "%-12.2lf", x);
    double value = strtod(text, nullptr);
    if (value == 0) value = 0.0; // "-0.00" reads back as a plain zero
    prn_printf("the sprintf str is =%s \n", text);
    prn_printf("the rounded value the number is =%lf \n", value);
    return value;
}

// Negate an amount, keeping a zero positive.
double rpt_neg(double x) {
    return x == 0 ? 0.0 : -x;
}

// The value to format in an amount column, so that no column reads "-0.00".
double rpt_shown(double x) {
    return x < 0 && x > -0.005 ? 0.0 : x + 0.0;
}

// Write "%.2f" of x at p, as printf would, for |x| below rpt_amount_max; the end.
static char *rpt_cents_text(char *p, double x) {
    double cents = x * 100;
    // As in round_cents: below 2^40 cents and away from a half cent the nearest
    // whole number of cents is the one the formatting rounds to.
    if (!(std::fabs(cents) < 1099511627776.0 && std::fabs(cents - std::floor(cents) - 0.5) > 0.001))
        return p + snprintf(p, 40, "%.2f", x);
    long long whole = std::llround(cents);
    if (whole < 0 || (whole == 0 && std::signbit(x))) *p++ = '-';
    unsigned long long magnitude = whole < 0 ? 0ULL - static_cast<unsigned long long>(whole)
                                             : static_cast<unsigned long long>(whole);
    p = std::to_chars(p, p + 20, magnitude / 100).ptr;
    unsigned part = unsigned(magnitude % 100);
    *p++ = '.';
    *p++ = char('0' + part / 10);
    *p++ = char('0' + part % 10);
    return p;
}

// Write one CSV record of a line of amounts to the report's CSV stream.
static int rpt_csv_record(int kind, int number, int factored, const double *x, int count) {
    char text[400];
    char *p = text;
    if (kind == amounts_row) p = std::to_chars(p, p + 8, number).ptr;
    int k = 0;
    if (factored) {
        *p++ = ',';
        if (kind == amounts_row) p = rpt_cents_text(p, x[0]);
        if (kind != amounts_total) k = 1; // a subtotal's factor column is left empty
    }
    for (; k < count; k++) {
        *p++ = ',';
        p = rpt_cents_text(p, x[k]);
    }
    static const char *const kinds[3] = {",row\n", ",subtotal\n", ",total\n"};
    size_t length = strlen(kinds[kind]);
    memcpy(p, kinds[kind], length);
    p += length;
    fwrite(text, 1, size_t(p - text), rpt_state.csv);
    return 1;
}

// Write a line of amounts in the report's columns, or as a CSV record.
int rpt_amounts(int *line_no, int report_dest, int kind, int number, int factored, const double *x,
                int count) {
    double shown[8];
    if (count > 8) count = 8;
    for (int k = 0; k < count; k++) {
        if (!(std::fabs(x[k]) < rpt_amount_max)) {
            rpt_state.too_large = 1;
            return 0;
        }
        shown[k] = rpt_shown(x[k]);
    }
    if (report_dest == dest_check) return 1;
    if (report_dest == dest_csv) return rpt_csv_record(kind, number, factored, shown, count);
    char *p = report_line;
    if (kind == amounts_row) {
        char digits[8];
        char *end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        for (long pad = 3 - (end - digits); pad > 0; pad--) *p++ = ' ';
        memcpy(p, digits, size_t(end - digits));
        p += end - digits;
    } else {
        memcpy(p, "   ", 3);
        p += 3;
    }
    if (kind == amounts_total && factored) {
        memset(p, ' ', 2 + amount_width); // the factor column has no total
        p += 2 + amount_width;
    }
    for (int k = 0; k < count; k++) {
        char cell[40];
        int length = int(rpt_cents_text(cell, shown[k]) - cell);
        memcpy(p, "  ", 2);
        p += 2;
        if (length > amount_width && rpt_on_screen(report_dest)) {
            rpt_state.marked = 1;
            memcpy(cell, amount_mark, amount_width);
            length = amount_width;
        }
        for (int pad = amount_width - length; pad > 0; pad--) *p++ = ' ';
        memcpy(p, cell, size_t(length));
        p += length;
    }
    *p = 0;
    return rpt_emit(line_no, report_dest);
}

// 1 while a report's checking run goes.
int rpt_checking() {
    return rpt_state.checking;
}

// 1 while the command line asked for trace lines.
int rpt_tracing() {
    return trace_level >= 2;
}

// A period number within the range of the row counter.
int rpt_period_number(double x) {
    return x < -32768 ? -32768 : x > 32767 ? 32767 : int(x);
}

// ---- Refusals ----------------------------------------------------------------------------

// Tell the user why a schedule is not produced.
void rpt_refuse(int count, const char *const *lines) {
    if (!rpt_batch) {
        show_error(count, lines);
        return;
    }
    rpt_refusal[0] = count > 0 ? lines[0] : "";
    rpt_refusal[1] = count > 1 ? lines[1] : "";
}

// Refuse a report on a non-finite n, or one whose line count passes 32767.
// More periods than the solver allows anywhere are refused in its words.
int rpt_fits(double n, double lines) {
    if (!std::isfinite(n)) {
        rpt_refuse(2, bad_n_msg);
        return 0;
    }
    if (!solve_periods_fit(n)) {
        rpt_refuse(2, too_many_msg);
        return 0;
    }
    if (lines <= 32767) return 1;
    rpt_refuse(2, too_long_msg);
    return 0;
}

// ---- Skeleton ----------------------------------------------------------------------------

// Begin the report on its destination and write the prepared-for lines.
int rpt_open(int report_dest, const char *name, const char *title, int m, int max_st, int capacity,
             int *line_no) {
    if (report_dest == dest_printer) {
        if (!rpt_batch) banner_printing();
        prn_send_code(pcode_condensed);
        prn_blank_lines(6);
        if (!rpt_emitf(line_no, report_dest, "%s", name)) return 0;
        if (!rpt_emitf(line_no, report_dest, "%s", title)) return 0;
        snprintf(page_title_line, sizeof page_title_line, "%.241s Continued...", title);
    } else if (report_dest == dest_csv) {
        if (!rpt_state.csv) return 0; // only rpt_csv gives the stream
        fputs(rpt_state.csv_head, rpt_state.csv);
    } else if (rpt_on_screen(report_dest)) {
        if (!rpt_batch) banner_preparing();
        if (settings.st_freq > 0 && rpt_tracing())
            prn_printf("st_beg=%d\nst_freq=%d\nmax_st=%d", settings.st_beg, settings.st_freq,
                       max_st);
        int width = 6 + 14 * m; // a period number of up to six characters, -32768
        if (!tb_init(&report_buffer, "fc_help.gen", capacity, width)) {
            tb_clear(&report_buffer);
            return 0;
        }
    }
    const char(*texts)[25] = print_info.prnt_str;
    return rpt_emitf(line_no, report_dest, "Prepared for: %.24s", texts[0]) &&
           rpt_emitf(line_no, report_dest, "Prepared by.: %.24s", texts[1]) &&
           rpt_emitf(line_no, report_dest, "Ref./Acct. #: %.24s", texts[2]) &&
           rpt_emitf(line_no, report_dest, " ");
}

// Write the rule above the headings, the headings (saved for later pages) and their rule.
int rpt_headings(int report_dest, int m, const char *head1, const char *head2, int *line_no) {
    rpt_rule(3 + 14 * m, '-');
    if (!rpt_emit(line_no, report_dest)) return 0;
    snprintf(page_head1_line, sizeof page_head1_line, "%s", head1);
    snprintf(page_head2_line, sizeof page_head2_line, "%s", head2);
    if (!rpt_emitf(line_no, report_dest, "%s", head1)) return 0;
    if (!rpt_emitf(line_no, report_dest, "%s", head2)) return 0;
    rpt_col_rule(m, '-');
    return rpt_emit(line_no, report_dest);
}

// After a period row: stop at a waiting ESC, and start a new page when this one is full.
int rpt_row_end(int report_dest, int m) {
    if (!rpt_batch && !rpt_silent(report_dest) && key_peek() == kc_esc) {
        key_get();
        return 0;
    }
    if (report_dest == dest_printer && page_lines >= page_body + 3) prn_new_page(m);
    return 1;
}

// Write the final subtotal block, or the column rule that stands for it.
int rpt_close_block(int report_dest, int m, int *line_no) {
    if (settings.st_freq > 0 && subtotal_rows > 0) return rpt_subtotal(line_no, report_dest, m);
    if (settings.st_freq == 0) {
        rpt_col_rule(m, '-');
        return rpt_emit(line_no, report_dest);
    }
    return 1;
}

// Write the double rule under the totals.
int rpt_end_rule(int report_dest, int m, int *line_no) {
    rpt_col_rule(m, '=');
    return rpt_emit(line_no, report_dest);
}

// Release what a screen report holds.
void rpt_stop(int report_dest) {
    if (rpt_on_screen(report_dest)) rpt_release();
}

// Release a screen report's lines and line table.
void rpt_release() {
    tb_clear(&report_buffer);
    wn_free(report_buffer.lines);
    report_buffer.lines = nullptr;
    report_buffer.capacity = 0;
}

// Finish the report: the end of a printed one, or the view of a screen one.
void rpt_close(int report_dest, const char *screen_title) {
    if (report_dest == dest_printer) {
        prn_end_report();
        prn_send_code(pcode_normal);
        if (printer_stream) fflush(printer_stream);
        return;
    }
    if (rpt_silent(report_dest) || rpt_batch)
        return; // the caller writes the lines out and releases them
    report_window.title = screen_title;
    report_window.text_buffer = &report_buffer;
    banner_reviewing();
    strip_report();
    if (!rpt_view_key.key) {
        tb_view(kc_esc, &report_window);
    } else {
        strip_report_more(rpt_view_key.label);
        while (tb_view_keys(kc_esc, rpt_view_key.key, &report_window) == rpt_view_key.key) {
            rpt_view_key.act();
            banner_reviewing();
            strip_report();
            strip_report_more(rpt_view_key.label);
        }
    }
    wn_cursor_hide();
    show_display_text();
    rpt_stop(report_dest);
}

// Run a report: a printed or CSV one checked first, a too large one refused.
int rpt_run(ReportBody body, int report_dest, int mode, int max_st, int capacity,
            const char *screen_title) {
    rpt_state.too_large = rpt_state.marked = 0;
    int line_no = 0;
    int ok = 1;
    if (report_dest == dest_printer || report_dest == dest_csv) {
        rpt_state.checking = 1;
        ok = body(dest_check, mode, max_st, capacity, &line_no);
        rpt_state.checking = 0;
    }
    line_no = 0;
    if (ok) ok = body(report_dest, mode, max_st, capacity, &line_no);
    if (ok && rpt_state.marked) ok = rpt_emitf(&line_no, report_dest, "%s", marked_note);
    if (ok)
        rpt_close(report_dest, screen_title);
    else
        rpt_stop(report_dest);
    if (rpt_state.too_large) rpt_refuse(2, rpt_too_large_msg);
    report_factored = 0;
    rpt_state.finished = ok;
    return ok;
}

// Write a schedule as CSV: the header, then its records as the generator makes them.
int rpt_csv(FILE *out, int schedule, int ending) {
    int accrued = amort_mode_used() == 3 && schedule != schedule_of_irr;
    snprintf(rpt_state.csv_head, sizeof rpt_state.csv_head,
             "period,%s%s,interest,principal,balance%s,kind\n",
             schedule == schedule_of_partials ? "factor," : "",
             schedule == schedule_of_irr ? "cash_flow" : "payment",
             accrued ? ",accrued_interest" : "");
    rpt_state.csv = out;
    rpt_state.finished = 0;
    if (schedule == schedule_of_payments)
        amort_payment(dest_csv, ending);
    else if (schedule == schedule_of_partials)
        amort_partial(dest_csv);
    else
        amort_irr(dest_csv);
    rpt_state.csv = nullptr;
    return rpt_state.finished;
}
