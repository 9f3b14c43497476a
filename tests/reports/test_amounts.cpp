// Amounts in the reports: the line of amounts against the C library's "%12.2f"
// on awkward and on seeded random values, the screen's mark for an amount wider
// than its column, the calculator's settled schedule beside the lesson's, and
// the CSV written from the calculator state straight to a stream.
#include <cmath>
#include <cstdio>
#include <random>

#include "report_fixture.h"

namespace {

// The printed line of amounts as "%3d" and "  %12.2f" each make it.
std::string printf_line(int number, const double *x, int count) {
    char text[400];
    int used = snprintf(text, sizeof text, "%3d", number);
    for (int k = 0; k < count; k++) {
        // No column reads "-0.00": a negative zero or tiny amount is a zero.
        double shown = x[k] < 0 && x[k] > -0.005 ? 0.0 : x[k] + 0.0;
        used += snprintf(text + used, sizeof text - size_t(used), "  %12.2f", shown);
    }
    return text;
}

} // namespace

// Awkward amounts (halves of a cent, the edges of the fast path at 2^40 cents,
// the largest amount held, tiny negatives) and 20,000 seeded ones of every size
// up to the largest come out as printf writes them.
TEST_F(ReportTest, AmountsAsPrintfWritesThem) {
    std::vector<double> values = {0.005,
                                  -0.005,
                                  0.015,
                                  1.005,
                                  2.675,
                                  -0.004,
                                  -0.0,
                                  1e-300,
                                  10995116277.755,
                                  10995116277.76,
                                  10995116277.765,
                                  -10995116277.755,
                                  9999999999999.99,
                                  -9999999999999.99,
                                  123456789.125,
                                  0.125,
                                  -2476.855};
    std::mt19937_64 rng(20270103);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int k = 0; k < 20000; k++) {
        double x = unit(rng) * std::pow(10.0, (k % 26) / 2.0);
        values.push_back(k % 3 == 0 ? std::round(x * 100) / 100 : x);
    }
    std::string want, got;
    for (size_t k = 0; k + 4 <= values.size(); k += 4) {
        want += printf_line(int(k % 1000), &values[k], 4) + "\n";
        int line_no = 0;
        ASSERT_TRUE(
            rpt_amounts(&line_no, dest_printer, amounts_row, int(k % 1000), 0, &values[k], 4));
    }
    got = printed();
    EXPECT_EQ(got, want);
}

// The calculator's schedule of a 1e12 loan on the screen: every amount wider
// than its column is a row of '*', and the report says where to read it whole.
TEST_F(ReportTest, WideAmountsMarkedOnTheScreen) {
    regs.n = 3;
    regs.i = 0.5;
    regs.pv = -1e12;
    regs.pmt = 336672208356.48;
    HlScreen first;
    auto lines = screen_report(payment_settled, dest_screen, &first);
    const std::vector<std::string> want = {
        "Prepared for: Your Banker",
        "Prepared by.: You",
        "Ref./Acct. #: Tutorial",
        "",
        "Number of payments(n).....:           3.00",
        "Periodic Interest Rate (i):           0.50",
        "Loan Amount (pv)..........: -1000000000000.00",
        "Payment (pmt).............: 336672208356.48",
        "Balloon Amount (fv).......:           0.00",
        "-----------------------------------------------------------",
        " cf",
        "  #       Payment      Interest     Principal       Balance",
        "---  ------------  ------------  ------------  ------------",
        "  0          0.00          0.00          0.00  ************",
        "  1  ************  ************  ************  ************",
        "  2  ************  ************  ************  ************",
        "  3  ************  ************  ************          0.00",
        "---  ------------  ------------  ------------  ------------",
        "     ************  ************  ************          0.00",
        "===  ============  ============  ============  ============",
        "Amounts shown as **** are too wide: print it or use CSV.",
    };
    EXPECT_EQ(lines, want) << join_lines(lines);
    EXPECT_EQ(screen_span(first, 0, 0, 21), "┌PAYMENT AMORTIZATION");
    // The widest amounts a column shows are still shown: 999,999,999.99 and
    // -99,999,999.99; one cent more each is marked.
    fresh();
    regs.n = 1;
    regs.i = 0;
    regs.pv = -99999999.99;
    regs.pmt = 99999999.99;
    lines = screen_report(payment_settled);
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[13], "  0          0.00          0.00          0.00  -99999999.99");
    EXPECT_EQ(lines.back(), "===  ============  ============  ============  ============");
    fresh();
    regs.n = 1;
    regs.i = 0;
    regs.pv = -100000000.00;
    regs.pmt = 100000000.00;
    lines = screen_report(payment_settled);
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[13], "  0          0.00          0.00          0.00  ************");
    EXPECT_EQ(lines[14], "  1  100000000.00          0.00  100000000.00          0.00");
}

// Lesson 3's loan as the calculator settles it: the rows of the lesson up to
// the last, which pays the 2,476.86 left and its 297.22 of interest.
TEST_F(ReportTest, SettledBesideTheLesson) {
    lesson3_loan();
    auto lesson = screen_report(payment_as_computed);
    fresh();
    lesson3_loan();
    auto settled = screen_report(payment_settled);
    ASSERT_EQ(settled.size(), lesson.size());
    ASSERT_EQ(settled.size(), 22u);
    for (size_t k = 0; k < settled.size(); k++) {
        if (k == 18 || k == 20) continue;
        EXPECT_EQ(settled[k], lesson[k]) << k;
    }
    EXPECT_EQ(lesson[18], "  5       2774.10        297.22       2476.88          0.02");
    EXPECT_EQ(settled[18], "  5       2774.08        297.22       2476.86          0.00");
    EXPECT_EQ(settled[20], "         13870.48       3870.48      10000.00          0.00");
}

// The CSV straight from the calculator state to a stream: the header and the
// rows, formatted once; a refused schedule writes nothing and shows why.
TEST_F(ReportTest, CsvToAStream) {
    lesson3_loan();
    char *data = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&data, &size);
    hl_reset({});
    EXPECT_EQ(rpt_csv(out, schedule_of_payments, end_settled), 1);
    fflush(out);
    EXPECT_EQ(std::string(data, size), "period,payment,interest,principal,balance,kind\n"
                                       "0,0.00,0.00,0.00,-10000.00,row\n"
                                       "1,2774.10,1200.00,1574.10,-8425.90,row\n"
                                       "2,2774.10,1011.11,1762.99,-6662.91,row\n"
                                       "3,2774.10,799.55,1974.55,-4688.36,row\n"
                                       "4,2774.10,562.60,2211.50,-2476.86,row\n"
                                       "5,2774.08,297.22,2476.86,0.00,row\n"
                                       ",13870.48,3870.48,10000.00,0.00,total\n");
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(report_buffer.lines, nullptr);
    rewind(out);
    regs.pv = -1e13;
    hl_reset({hl_snap, kc_esc});
    EXPECT_EQ(rpt_csv(out, schedule_of_payments, end_settled), 0);
    fflush(out);
    EXPECT_EQ(ftell(out), 0);
    ASSERT_EQ(hl_snaps.size(), 1u);
    EXPECT_EQ(rtrim(screen_span(hl_snaps[0], 7, 5, 26)), "Amounts too large");
    fclose(out);
    free(data);
}
