// Printed reports: empty lines, page ends with their number and the continued
// page's header, the end-of-report fill, and the printer's control codes.
// page_lines counts the lines written on the current 66-line page; the page
// number line is always line 63 of a page that has one. Printer writes are not
// checked; without a printer stream they are dropped.
#include <cstdarg>

#include "calc/state.h"
#include "reports/schedule.h"

// Write formatted text to the printer.
void prn_printf(const char *format, ...) {
    if (!printer_stream || rpt_checking()) return;
    va_list args;
    va_start(args, format);
    vfprintf(printer_stream, format, args);
    va_end(args);
}

// Write n empty lines.
void prn_blank_lines(int n) {
    for (int k = 0; k < n; k++) prn_printf("\n");
    if (n > 0) page_lines += n;
}

// End the page with its number and begin the next with the continued-page header.
void prn_new_page(int m) {
    for (int k = page_length - page_lines - 4; k > 0; k--) prn_printf("\n");
    prn_printf("page # %d\n\n\n\n", page_no);
    page_no++;
    page_lines = 0;
    prn_blank_lines(6);
    prn_printf("%s\n", page_title_line);
    rpt_rule(3 + 14 * m, '-');
    prn_printf("%s\n", report_line);
    prn_printf("%s\n", page_head1_line);
    prn_printf("%s\n", page_head2_line);
    rpt_col_rule(m, '-');
    prn_printf("%s\n", report_line);
    page_lines += 5;
}

// Write the end-of-report line and fill the last page, numbering it if the fill reaches line 63.
void prn_end_report() {
    prn_printf(" * * END OF REPORT * * \n");
    page_lines++;
    while (page_lines < page_length) {
        if (page_lines == page_length - 4) {
            prn_printf("page # %d\n", page_no);
            page_lines++;
        }
        prn_printf("\n");
        page_lines++;
    }
}

// The value of a token's leading decimal digits, 0 when it has none.
static int prn_token_value(const char *token) {
    int value = 0;
    for (; *token >= '0' && *token <= '9'; token++) value = value * 10 + (*token - '0');
    return value;
}

// Send one byte of a control code.
static void prn_send_byte(int value) {
    if (printer_stream) fputc(value & 0xFF, printer_stream);
}

// Send the condensed or normal printer code, a text of comma-separated byte values.
void prn_send_code(int pcode) {
    int ae = pcode == pcode_condensed ? 3 : 4;
    char code3[25], code4[25];
    snprintf(code3, sizeof code3, "%.24s", print_info.prnt_str[3]);
    snprintf(code4, sizeof code4, "%.24s", print_info.prnt_str[4]);
    const char *code = ae == 3 ? code3 : code4;
    if (rpt_tracing()) {
        prn_printf("\n pcode a=%d\n", pcode);
        prn_printf("\n ae =%d\n", ae);
        prn_printf("\n 3=%s \n 4=%s\n", code3, code4);
    }
    char token[4] = "";
    int k = 0;
    for (int pos = 0; pos < 24; pos++) {
        char ch = code[pos];
        if (ch == 0) {
            if (k > 0) prn_send_byte(prn_token_value(token));
            break;
        }
        if (ch == ',') {
            if (rpt_tracing()) prn_printf("\n %s\n", token);
            int value = prn_token_value(token);
            if (rpt_tracing()) prn_printf("\n b =%d\n", value);
            prn_send_byte(value);
            k = 0;
        } else if (k < 3) {
            token[k] = ch;
            token[k + 1] = 0;
            k++;
        } else {
            if (!rpt_batch) beep();
            k = 0;
        }
    }
    if (printer_stream) fflush(printer_stream);
}
