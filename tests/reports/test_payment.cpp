// The payment amortization schedule: lesson 3's worked loan on the screen, its
// straight-line and rule-of-78's interest, and a table of loans that exercise
// the odd first period, advance payments, subtotal placement, the balloon and
// the accrued-interest mode. Expected figures are worked from the schedule's
// rules by hand and with an independent calculation, not taken from a run.
#include "report_fixture.h"

namespace {

// The screen report in full, 22 lines. Other tests index into this layout: 13 heading lines (0 to
// 12), the loan row at 13, periods 1 to 5 at 14 to 18, the rule at 19, the totals at 20. Each
// row's interest is rounded to the cent before the balance moves, so the loan ends slightly off
// zero: period 5 earns 12 % of 2476.86 = 297.22, leaving 2476.88 of the payment for principal and
// a balance of 0.02. That residue is expected and must not be forced to 0.00.
const std::vector<std::string> lesson3_lines = {
    "Prepared for: Your Banker",
    "Prepared by.: You",
    "Ref./Acct. #: Tutorial",
    "",
    "Number of payments(n).....:           5.00",
    "Periodic Interest Rate (i):          12.00",
    "Loan Amount (pv)..........:      -10000.00",
    "Payment (pmt).............:        2774.10",
    "Balloon Amount (fv).......:           0.00",
    "-----------------------------------------------------------",
    " cf",
    "  #       Payment      Interest     Principal       Balance",
    "---  ------------  ------------  ------------  ------------",
    "  0          0.00          0.00          0.00     -10000.00",
    "  1       2774.10       1200.00       1574.10      -8425.90",
    "  2       2774.10       1011.11       1762.99      -6662.91",
    "  3       2774.10        799.55       1974.55      -4688.36",
    "  4       2774.10        562.60       2211.50      -2476.86",
    "  5       2774.10        297.22       2476.88          0.02",
    "---  ------------  ------------  ------------  ------------",
    "         13870.50       3870.48      10000.02          0.02",
    "===  ============  ============  ============  ============",
};

} // namespace

// Lesson 3's loan in mode 0, as the lesson shows it: every line of the report view.
TEST_F(ReportTest, Lesson3ScheduleOnScreen) {
    lesson3_loan();
    HlScreen first;
    // The returned lines are the report's text, while first receives a captured screen. The two
    // are checked separately because the title appears on the screen but is not among the lines.
    auto lines = screen_report(payment_as_computed, dest_screen, &first);
    // Comparing the whole vector catches a missing, extra or reordered line as well as a wrong
    // figure. The joined text makes a failure readable as a report.
    EXPECT_EQ(lines, lesson3_lines) << join_lines(lines);
    EXPECT_EQ(screen_span(first, 0, 1, 21), "PAYMENT AMORTIZATION");
    // Once the view has ended, nothing of the report may remain: the line buffer is gone and its
    // window is closed. A pointer left here would mean that the report returned without releasing
    // its lines.
    EXPECT_EQ(report_buffer.lines, nullptr);
    EXPECT_EQ(report_window.is_open, 0);
    // The read position has reached the end of the scripted keys, so the viewer consumed exactly
    // the input it was given. A lower position would mean that it left early, with keys still
    // waiting.
    EXPECT_EQ(hl_next, hl_keys.size());
}

// The worked loan's interest column in the straight-line and rule-of-78's modes.
TEST_F(ReportTest, WorkedLoanInterestByMode) {
    // Both modes fix the loan's total interest first and then share it out. Mode 1 spreads it
    // evenly: 5 x 2774.10 - 10000 = 3870.50, and a fifth is 774.10. Mode 2 weights the periods 5,
    // 4, 3, 2, 1 over 15. Its first figure is 1290.16, not the 1290.17 that a third of 3870.50
    // would round to, so the total has to rest on the payment before it is rounded to cents, about
    // 2774.097.
    struct Case {
        int mode;
        std::vector<std::string> interest; // periods 1 to 5
        // The complete totals row, leading blanks included. In mode 2 the five rounded shares add
        // up to 3870.48, so principal comes to 10000.02 and the balance ends at 0.02; in mode 1
        // the shares add up exactly and it ends at 0.00.
        std::string totals;
    } cases[] = {
        {1,
         {"774.10", "774.10", "774.10", "774.10", "774.10"},
         "         13870.50       3870.50      10000.00          0.00"},
        {2,
         {"1290.16", "1032.13", "774.10", "516.06", "258.03"},
         "         13870.50       3870.48      10000.02          0.02"},
    };
    for (const Case &c : cases) {
        // The cases share one fixture object, so each has to start over here; otherwise settings
        // and output of the previous mode could carry into the next.
        fresh();
        lesson3_loan();
        // Set after the loan, so that the case's mode is the one in force when the report runs,
        // whatever the loan setup stores.
        settings.amort_mode = short(c.mode);
        auto lines = screen_report(payment_as_computed);
        // An ASSERT because the fixed indexes below, up to 20, are valid only if the report has
        // the same number of lines as the mode 0 schedule. The amortization mode changes figures
        // here, not the number of rows.
        ASSERT_EQ(lines.size(), lesson3_lines.size()) << join_lines(lines);
        for (int k = 0; k < 5; k++) {
            // Index 14 is period 1: 13 heading lines and the loan row come before it.
            const std::string &row = lines[14 + k];
            // The interest column starts at 19: three characters of period number, two blanks,
            // twelve of payment and two more blanks. It is twelve wide and right-aligned, so the
            // expected text is padded on the left; "774.10" gets six blanks. Comparing the padded
            // text checks the alignment along with the amount.
            EXPECT_EQ(row.substr(19, 12),
                      std::string(12 - c.interest[k].size(), ' ') + c.interest[k])
                << "mode " << c.mode << "\n"
                << row;
        }
        EXPECT_EQ(lines[20], c.totals) << "mode " << c.mode;
    }
}

// One loan with the settings that shape its schedule and the rows it must print. The rows are kept
// as text, so column widths, rules and rounding are checked together with the arithmetic.
struct PaymentCase {
    const char *name;
    // The rate is a percentage per period, so 1.0 on 10000 earns 100.00. Signs follow the lender's
    // cash flow: the loan goes out as a negative pv, while payments and the balloon come in as
    // positive amounts that raise the balance towards zero.
    double n, i, pv, pmt, fv;
    // Modes 0 and 3 charge interest on the running balance; modes 1 and 2 divide a total worked
    // out beforehand. Mode 3 differs from 0 only when a payment does not cover the interest: the
    // shortfall goes into a fifth amount column instead of the balance.
    int mode;
    // Payments made at the start are taken off the end. With 2 of 800.00, row 0 pays 1600.00 and
    // the last two of twelve periods pay nothing, so the payments still total 12 x 800 = 9600.00.
    double adv_pmts;
    // The period after which the first subtotal block is printed, and the spacing of the following
    // ones: (5, 3) gives blocks after 5, 8 and 11. A frequency of 0 prints none. Each block adds
    // up only the rows since the one before, and its balance is that of its last row.
    int st_beg, st_freq;
    std::vector<std::string> rows; // from the loan row to the "=" rule
};

// In every case amounts are rounded to cents row by row and the balance is carried from the
// rounded figures, so the last row keeps any drift: twelve shares of 66.67 make 800.04 rather than
// 800, and the straight-line loan ends at -0.04. On the totals row the payment, interest and
// principal columns are sums, but balance and accrued interest repeat the closing values: accruals
// of -9.09 and then -18.18 end as -18.18. A balloon gets a row of its own, without interest, under
// the last period's number.
const PaymentCase payment_cases[] = {
    // n 12.5: twelve period rows; period 1 earns the half period simply, then a full period on the
    // grown balance (50.00 + 100.50)
    {"OddPeriodActuarial",
     12.5,
     1.0,
     -10000.0,
     900.0,
     0.0,
     0,
     0.0,
     0,
     0,
     {"  0          0.00          0.00          0.00     -10000.00",
      "  1        900.00        150.50        749.50      -9250.50",
      "  2        900.00         92.50        807.50      -8443.00",
      "  3        900.00         84.43        815.57      -7627.43",
      "  4        900.00         76.27        823.73      -6803.70",
      "  5        900.00         68.04        831.96      -5971.74",
      "  6        900.00         59.72        840.28      -5131.46",
      "  7        900.00         51.31        848.69      -4282.77",
      "  8        900.00         42.83        857.17      -3425.60",
      "  9        900.00         34.26        865.74      -2559.86",
      " 10        900.00         25.60        874.40      -1685.46",
      " 11        900.00         16.85        883.15       -802.31",
      " 12        900.00          8.02        891.98         89.67",
      "---  ------------  ------------  ------------  ------------",
      "         10800.00        710.33      10089.67         89.67",
      "===  ============  ============  ============  ============"}},
    // n 12.5 in mode 1: the fraction is ignored; TI = 12 x 900 - 10000 = 800 spread evenly
    {"OddPeriodStraightLine",
     12.5,
     1.0,
     -10000.0,
     900.0,
     0.0,
     1,
     0.0,
     0,
     0,
     {"  0          0.00          0.00          0.00     -10000.00",
      "  1        900.00         66.67        833.33      -9166.67",
      "  2        900.00         66.67        833.33      -8333.34",
      "  3        900.00         66.67        833.33      -7500.01",
      "  4        900.00         66.67        833.33      -6666.68",
      "  5        900.00         66.67        833.33      -5833.35",
      "  6        900.00         66.67        833.33      -5000.02",
      "  7        900.00         66.67        833.33      -4166.69",
      "  8        900.00         66.67        833.33      -3333.36",
      "  9        900.00         66.67        833.33      -2500.03",
      " 10        900.00         66.67        833.33      -1666.70",
      " 11        900.00         66.67        833.33       -833.37",
      " 12        900.00         66.67        833.33         -0.04",
      "---  ------------  ------------  ------------  ------------",
      "         10800.00        800.04       9999.96         -0.04",
      "===  ============  ============  ============  ============"}},
    // n 12.5 in mode 2: SOD 78, period k gets (13 - k) / 78 of 800
    {"OddPeriodRuleOf78",
     12.5,
     1.0,
     -10000.0,
     900.0,
     0.0,
     2,
     0.0,
     0,
     0,
     {"  0          0.00          0.00          0.00     -10000.00",
      "  1        900.00        123.08        776.92      -9223.08",
      "  2        900.00        112.82        787.18      -8435.90",
      "  3        900.00        102.56        797.44      -7638.46",
      "  4        900.00         92.31        807.69      -6830.77",
      "  5        900.00         82.05        817.95      -6012.82",
      "  6        900.00         71.79        828.21      -5184.61",
      "  7        900.00         61.54        838.46      -4346.15",
      "  8        900.00         51.28        848.72      -3497.43",
      "  9        900.00         41.03        858.97      -2638.46",
      " 10        900.00         30.77        869.23      -1769.23",
      " 11        900.00         20.51        879.49       -889.74",
      " 12        900.00         10.26        889.74          0.00",
      "---  ------------  ------------  ------------  ------------",
      "         10800.00        800.00      10000.00          0.00",
      "===  ============  ============  ============  ============"}},
    // two payments in advance: row 0 pays 1600.00; periods 11 and 12 pay nothing and their interest
    // grows the balance
    {"AdvancePaymentsActuarial",
     12.0,
     1.0,
     -10000.0,
     800.0,
     0.0,
     0,
     2.0,
     0,
     0,
     {"  0          0.00          0.00          0.00     -10000.00",
      "  0       1600.00          0.00       1600.00      -8400.00",
      "  1        800.00         84.00        716.00      -7684.00",
      "  2        800.00         76.84        723.16      -6960.84",
      "  3        800.00         69.61        730.39      -6230.45",
      "  4        800.00         62.30        737.70      -5492.75",
      "  5        800.00         54.93        745.07      -4747.68",
      "  6        800.00         47.48        752.52      -3995.16",
      "  7        800.00         39.95        760.05      -3235.11",
      "  8        800.00         32.35        767.65      -2467.46",
      "  9        800.00         24.67        775.33      -1692.13",
      " 10        800.00         16.92        783.08       -909.05",
      " 11          0.00          9.09         -9.09       -918.14",
      " 12          0.00          9.18         -9.18       -927.32",
      "---  ------------  ------------  ------------  ------------",
      "          9600.00        527.32       9072.68       -927.32",
      "===  ============  ============  ============  ============"}},
    // the same in mode 3: the unpaid interest of periods 11 and 12 accrues and the balance stays
    {"AdvancePaymentsAccrue",
     12.0,
     1.0,
     -10000.0,
     800.0,
     0.0,
     3,
     2.0,
     0,
     0,
     {"  0          0.00          0.00          0.00     -10000.00          0.00",
      "  0       1600.00          0.00       1600.00      -8400.00          0.00",
      "  1        800.00         84.00        716.00      -7684.00          0.00",
      "  2        800.00         76.84        723.16      -6960.84          0.00",
      "  3        800.00         69.61        730.39      -6230.45          0.00",
      "  4        800.00         62.30        737.70      -5492.75          0.00",
      "  5        800.00         54.93        745.07      -4747.68          0.00",
      "  6        800.00         47.48        752.52      -3995.16          0.00",
      "  7        800.00         39.95        760.05      -3235.11          0.00",
      "  8        800.00         32.35        767.65      -2467.46          0.00",
      "  9        800.00         24.67        775.33      -1692.13          0.00",
      " 10        800.00         16.92        783.08       -909.05          0.00",
      " 11          0.00          9.09          0.00       -909.05         -9.09",
      " 12          0.00          9.09          0.00       -909.05        -18.18",
      "---  ------------  ------------  ------------  ------------  ------------",
      "          9600.00        527.23       9090.95       -909.05        -18.18",
      "===  ============  ============  ============  ============  ============"}},
    // i 0: no interest, every payment is principal
    {"ZeroRate",
     4.0,
     0.0,
     -1000.0,
     250.0,
     0.0,
     0,
     0.0,
     0,
     0,
     {"  0          0.00          0.00          0.00      -1000.00",
      "  1        250.00          0.00        250.00       -750.00",
      "  2        250.00          0.00        250.00       -500.00",
      "  3        250.00          0.00        250.00       -250.00",
      "  4        250.00          0.00        250.00          0.00",
      "---  ------------  ------------  ------------  ------------",
      "          1000.00          0.00       1000.00          0.00",
      "===  ============  ============  ============  ============"}},
    // subtotals (0, 3): a block after the opening rows, after 3 and 6, a final block for period 7
    {"SubtotalsFromStart",
     7.0,
     12.0,
     -10000.0,
     2191.177,
     0.0,
     0,
     0.0,
     0,
     3,
     {"  0          0.00          0.00          0.00     -10000.00",
      "---  ------------  ------------  ------------  ------------",
      "             0.00          0.00          0.00     -10000.00",
      "---  ------------  ------------  ------------  ------------",
      "  1       2191.18       1200.00        991.18      -9008.82",
      "  2       2191.18       1081.06       1110.12      -7898.70",
      "  3       2191.18        947.84       1243.34      -6655.36",
      "---  ------------  ------------  ------------  ------------",
      "          6573.54       3228.90       3344.64      -6655.36",
      "---  ------------  ------------  ------------  ------------",
      "  4       2191.18        798.64       1392.54      -5262.82",
      "  5       2191.18        631.54       1559.64      -3703.18",
      "  6       2191.18        444.38       1746.80      -1956.38",
      "---  ------------  ------------  ------------  ------------",
      "          6573.54       1874.56       4698.98      -1956.38",
      "---  ------------  ------------  ------------  ------------",
      "  7       2191.18        234.77       1956.41          0.03",
      "---  ------------  ------------  ------------  ------------",
      "          2191.18        234.77       1956.41          0.03",
      "---  ------------  ------------  ------------  ------------",
      "         15338.26       5338.23      10000.03          0.03",
      "===  ============  ============  ============  ============"}},
    // subtotals (5, 3): the first block follows period 5 and holds the loan row; then 8, 11, and a
    // final block
    {"SubtotalsFromPeriod5",
     12.0,
     1.0,
     -10000.0,
     888.49,
     0.0,
     0,
     0.0,
     5,
     3,
     {"  0          0.00          0.00          0.00     -10000.00",
      "  1        888.49        100.00        788.49      -9211.51",
      "  2        888.49         92.12        796.37      -8415.14",
      "  3        888.49         84.15        804.34      -7610.80",
      "  4        888.49         76.11        812.38      -6798.42",
      "  5        888.49         67.98        820.51      -5977.91",
      "---  ------------  ------------  ------------  ------------",
      "          4442.45        420.36       4022.09      -5977.91",
      "---  ------------  ------------  ------------  ------------",
      "  6        888.49         59.78        828.71      -5149.20",
      "  7        888.49         51.49        837.00      -4312.20",
      "  8        888.49         43.12        845.37      -3466.83",
      "---  ------------  ------------  ------------  ------------",
      "          2665.47        154.39       2511.08      -3466.83",
      "---  ------------  ------------  ------------  ------------",
      "  9        888.49         34.67        853.82      -2613.01",
      " 10        888.49         26.13        862.36      -1750.65",
      " 11        888.49         17.51        870.98       -879.67",
      "---  ------------  ------------  ------------  ------------",
      "          2665.47         78.31       2587.16       -879.67",
      "---  ------------  ------------  ------------  ------------",
      " 12        888.49          8.80        879.69          0.02",
      "---  ------------  ------------  ------------  ------------",
      "           888.49          8.80        879.69          0.02",
      "---  ------------  ------------  ------------  ------------",
      "         10661.88        661.86      10000.02          0.02",
      "===  ============  ============  ============  ============"}},
    // balloon with n whole: the block due after period 6 waits, the final block holds 4 to 6 and
    // the balloon
    {"BalloonHoldsBackLastBlock",
     6.0,
     1.0,
     -10000.0,
     900.0,
     4785.0,
     0,
     0.0,
     0,
     3,
     {"  0          0.00          0.00          0.00     -10000.00",
      "---  ------------  ------------  ------------  ------------",
      "             0.00          0.00          0.00     -10000.00",
      "---  ------------  ------------  ------------  ------------",
      "  1        900.00        100.00        800.00      -9200.00",
      "  2        900.00         92.00        808.00      -8392.00",
      "  3        900.00         83.92        816.08      -7575.92",
      "---  ------------  ------------  ------------  ------------",
      "          2700.00        275.92       2424.08      -7575.92",
      "---  ------------  ------------  ------------  ------------",
      "  4        900.00         75.76        824.24      -6751.68",
      "  5        900.00         67.52        832.48      -5919.20",
      "  6        900.00         59.19        840.81      -5078.39",
      "  6       4785.00          0.00       4785.00       -293.39",
      "---  ------------  ------------  ------------  ------------",
      "          7485.00        202.47       7282.53       -293.39",
      "---  ------------  ------------  ------------  ------------",
      "         10185.00        478.39       9706.61       -293.39",
      "===  ============  ============  ============  ============"}},
    // n below 1: no period rows; the loan row, the balloon numbered 0, the rule and the totals
    {"LessThanOnePeriod",
     0.5,
     1.0,
     -10000.0,
     900.0,
     100.0,
     0,
     0.0,
     0,
     0,
     {"  0          0.00          0.00          0.00     -10000.00",
      "  0        100.00          0.00        100.00      -9900.00",
      "---  ------------  ------------  ------------  ------------",
      "           100.00          0.00        100.00      -9900.00",
      "===  ============  ============  ============  ============"}},
    // mode 3 with a payment below the interest: nothing goes to principal and the shortfall accrues
    {"AccruedWhenPaymentShort",
     4.0,
     10.0,
     -10000.0,
     900.0,
     0.0,
     3,
     0.0,
     0,
     0,
     {"  0          0.00          0.00          0.00     -10000.00          0.00",
      "  1        900.00       1000.00          0.00     -10000.00       -100.00",
      "  2        900.00       1000.00          0.00     -10000.00       -200.00",
      "  3        900.00       1000.00          0.00     -10000.00       -300.00",
      "  4        900.00       1000.00          0.00     -10000.00       -400.00",
      "---  ------------  ------------  ------------  ------------  ------------",
      "          3600.00       4000.00          0.00     -10000.00       -400.00",
      "===  ============  ============  ============  ============  ============"}},

};

// Each loan's rows, subtotal blocks and totals, printed.
TEST_F(ReportTest, PaymentScheduleCases) {
    for (const PaymentCase &c : payment_cases) {
        // Starting over matters more here than in a single-loan test, since the printed output is
        // read back whole and text left by the previous loan would shift the rows.
        fresh();
        // All five registers are assigned, zeros included, so a loan never depends on what a
        // register held before.
        regs.n = c.n;
        regs.i = c.i;
        regs.pv = c.pv;
        regs.pmt = c.pmt;
        regs.fv = c.fv;
        settings.amort_mode = short(c.mode);
        settings.adv_pmts = c.adv_pmts;
        // Both subtotal settings are written even for loans without blocks, where 0 and 0 keep the
        // schedule free of them.
        settings.st_beg = short(c.st_beg);
        settings.st_freq = short(c.st_freq);
        // The printed form is used here, cut down to the part the screen would also show, so the
        // row positions agree with those of the on-screen schedule.
        auto body = printed_body(printed_report(payment_as_computed));
        // Guards the iterator arithmetic below: begin() + 13 on a shorter vector is undefined
        // behaviour. Being an ASSERT, it also ends the whole test, so later loans are not run
        // after such a failure.
        ASSERT_GE(body.size(), 13u) << c.name;
        // Drops the 13 heading lines, from "Prepared for" to the rule under the column names,
        // leaving the loan row first. The registers' echo in the headings is therefore not checked
        // by these cases.
        std::vector<std::string> rows(body.begin() + 13, body.end());
        // The vectors must agree in length too, so a stray row after the closing "=" rule fails as
        // surely as a wrong amount.
        EXPECT_EQ(rows, c.rows) << c.name << "\n" << join_lines(rows);
    }
}

// Mode 3 adds the accrued-interest column to the headings and widens the rules.
TEST_F(ReportTest, AccruedModeHeadings) {
    lesson3_loan();
    // The loan itself is unchanged; only the mode decides that the extra column appears.
    settings.amort_mode = 3;
    auto lines = printed_report(payment_as_computed);
    // Index 20 is the highest one read below.
    ASSERT_GT(lines.size(), 21u);
    // A printed line sits 8 places further down than the same line on the screen, because the top
    // margin, the report name and this title come first. The rule at 9 on the screen is thus at 17
    // here, and the column names move from 11 to 19.
    EXPECT_EQ(lines[7], "Actuarial (Interest does not accrue to principal) Amortization Schedule");
    // The width is 3 for the period number plus 14 for each of five amount columns, 3 + 5 x 14 =
    // 73. With the usual four columns it is 59.
    EXPECT_EQ(lines[17], std::string(73, '-'));
    EXPECT_EQ(lines[19],
              "  #       Payment      Interest     Principal       Balance  Accrued Int.");
    EXPECT_EQ(lines[20],
              "---  ------------  ------------  ------------  ------------  ------------");
}

// Only dest_printer prints; every other value builds the report for the screen.
TEST_F(ReportTest, OnlyThePrinterDestinationPrints) {
    // The values 7 and -1 pin down the direction of the choice: the code has to ask whether the
    // destination is the printer, not whether it is the screen, or these two would print.
    struct Case {
        int dest;
        int printed;
    } cases[] = {{dest_printer, 1}, {dest_screen, 0}, {7, 0}, {-1, 0}};
    for (const Case &c : cases) {
        fresh();
        lesson3_loan();
        // The same helper is used for the printer destination; it then returns no lines, and the
        // text is found in the printed output instead.
        auto lines = screen_report(payment_as_computed, c.dest);
        // Together with the next check this requires exactly one output per destination: printed
        // text with no screen lines, or screen lines with nothing printed.
        EXPECT_EQ(printed().empty(), !c.printed) << c.dest;
        EXPECT_EQ(lines.empty(), bool(c.printed)) << c.dest;
        // For the screen cases it is not enough that some lines exist; an unlisted destination
        // must give the same full schedule as dest_screen.
        if (!c.printed) {
            EXPECT_EQ(lines, lesson3_lines) << c.dest;
        }
    }
}

// The screen report holds the printed report's lines without its name and title
// lines, and those lines are the loan's.
TEST_F(ReportTest, ScreenMatchesPrintedBody) {
    // This loan is chosen to produce every kind of row at once: the loan row, periods, subtotal
    // blocks after 5, 8 and 11, a final block, the balloon of 100 and the totals. A difference
    // between the two outputs in any of them would show.
    regs.n = 12;
    regs.i = 1;
    regs.pv = -10000;
    regs.pmt = 888.49;
    regs.fv = 100;
    settings.st_beg = 5;
    settings.st_freq = 3;
    // Both reports run from the registers and settings entered once above. The first run must
    // therefore leave them as they were, or the second schedule would come out different.
    auto body = printed_body(printed_report(payment_as_computed));
    auto lines = screen_report(payment_as_computed);
    EXPECT_EQ(lines, body) << join_lines(lines);
    // And both hold the loan's rows as worked by hand: period 1 pays 1 % of 10000
    // in interest, 888.49 - 100.00 off the loan, leaving 10000 - 788.49.
    std::string first;
    // Finds the row of period 1 by its right-aligned number. Searching backwards from position 0
    // can match only at the start of the line, and periods 10 to 12 begin with a single blank, so
    // they do not match.
    for (const std::string &line : lines)
        if (line.rfind("  1 ", 0) == 0) first = line;
    // Equality alone would also hold for two empty or equally wrong reports; this ties both to a
    // known figure. If no row was found, first is still empty and the check fails.
    EXPECT_EQ(first, "  1        888.49        100.00        788.49      -9211.51")
        << join_lines(lines);
}
