// The floor of the command line's schedule: a program that writes the same lines
// as "vornek schedule payment n=480 i=1 pv=-100000" (the headings, the loan
// row, 480 periods, the rules and the totals) with snprintf alone and one write,
// without the calculator state, the solver or the report frame; with --csv, the
// rows of "vornek schedule payment --csv n=30000 i=0.01 pv=-1000000" with one
// printf a row. Both settle the last payment, as the calculator does.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

constexpr int floor_periods = 480;
constexpr double floor_rate = 1;       // percent per period
constexpr double floor_loan = -100000; // pv

// The CSV's loan: 30,000 periods at 0.01 % on 1,000,000.
constexpr int csv_periods = 30000;
constexpr double csv_rate = 0.01;
constexpr double csv_loan = -1000000;

// An amount rounded to cents, as the schedules round it.
double floor_cents(double x) {
    double value = std::round(x * 100) / 100;
    return value == 0 ? 0.0 : value;
}

// Append one formatted line.
__attribute__((format(printf, 2, 3))) void floor_line(std::string &out, const char *format, ...) {
    char line[255];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
    out += '\n';
}

// Write the CSV schedule with one printf a row; the status.
int floor_csv() {
    double r = csv_rate / 100;
    double pmt = -csv_loan * r / (1 - std::pow(1 + r, -csv_periods));
    double b = csv_loan, sum_p = 0, sum_i = 0, sum_r = 0;
    printf("period,payment,interest,principal,balance,kind\n");
    printf("%d,%.2f,%.2f,%.2f,%.2f,row\n", 0, 0.0, 0.0, 0.0, b);
    for (int k = 1; k <= csv_periods; k++) {
        double i = floor_cents(-b * r);
        double p = k == csv_periods ? floor_cents(-b + i) : floor_cents(pmt);
        double principal = k == csv_periods ? -b : p - i;
        b = k == csv_periods ? 0.0 : principal + b;
        sum_p += p;
        sum_i += i;
        sum_r += principal;
        printf("%d,%.2f,%.2f,%.2f,%.2f,row\n", k, p, i, principal, b);
    }
    printf(",%.2f,%.2f,%.2f,%.2f,total\n", sum_p, sum_i, sum_r, b);
    return fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

// Write the schedule's lines (or with --csv its CSV) to standard output.
int main(int count, char **arguments) {
    if (count > 1 && std::string(arguments[1]) == "--csv") return floor_csv();
    double r = floor_rate / 100;
    double pmt = -floor_loan * r / (1 - std::pow(1 + r, -floor_periods));
    const char *col_rule = "---  ------------  ------------  ------------  ------------";
    std::string out;
    out.reserve(40000);
    floor_line(out, "Prepared for: ");
    floor_line(out, "Prepared by.: ");
    floor_line(out, "Ref./Acct. #: ");
    floor_line(out, " ");
    floor_line(out, "Number of payments(n).....: %14.2f", double(floor_periods));
    floor_line(out, "Periodic Interest Rate (i): %14.2f", floor_rate);
    floor_line(out, "Loan Amount (pv)..........: %14.2f", floor_loan);
    floor_line(out, "Payment (pmt).............: %14.2f", pmt);
    floor_line(out, "Balloon Amount (fv).......: %14.2f", 0.0);
    floor_line(out, "-----------------------------------------------------------");
    floor_line(out, " cf");
    floor_line(out, "  #       Payment      Interest     Principal       Balance");
    floor_line(out, "%s", col_rule);
    double b = floor_loan, sum_p = 0, sum_i = 0, sum_r = 0;
    floor_line(out, "%3d  %12.2f  %12.2f  %12.2f  %12.2f", 0, 0.0, 0.0, 0.0, b);
    for (int k = 1; k <= floor_periods; k++) {
        double i = floor_cents(-b * r);
        double p = k == floor_periods ? floor_cents(-b + i) : floor_cents(pmt);
        double principal = k == floor_periods ? -b : p - i;
        b = k == floor_periods ? 0.0 : principal + b;
        sum_p += p;
        sum_i += i;
        sum_r += principal;
        floor_line(out, "%3d  %12.2f  %12.2f  %12.2f  %12.2f", k, p, i, principal, b);
    }
    floor_line(out, "%s", col_rule);
    floor_line(out, "     %12.2f  %12.2f  %12.2f  %12.2f", sum_p, sum_i, sum_r, b);
    floor_line(out, "===  ============  ============  ============  ============");
    fwrite(out.data(), 1, out.size(), stdout);
    return fflush(stdout) == 0 ? 0 : 1;
}
