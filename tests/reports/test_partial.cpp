// The partial/skipped payment schedule: lesson 4's loan as the lesson shows it,
// and a table of factor tables that exercise the payment rule, skipped
// payments in the actuarial and accrued-interest modes, the time-0 payment, the
// straight-line and rule-of-78's interest without the balloon, and subtotals.
#include "report_fixture.h"

// Lesson 4's schedule: no time-0 row, period 1 skipped, half a payment, then 3000.00.
TEST_F(ReportTest, Lesson4ScheduleOnScreen) {
    lesson4_loan();
    // A factor of up to 5 multiplies the payment, so 0.50 pays 1078.24; 3000.00 is above that
    // limit and is paid as it stands. A payment below the interest turns the principal negative
    // and the debt grows: 1078.24 - 1344.00 = -265.76 takes the balance from -11200.00 to
    // -11465.76, and period 3 is charged 1375.89 on that. The totals line leaves the factor column
    // blank.
    const std::vector<std::string> expected = {
        "Prepared for: Your Banker",
        "Prepared by.: You",
        "Ref./Acct. #: Tutorial",
        "",
        "Number of payments(n).....:          10.00",
        "Periodic Interest Rate (i):          12.00",
        "Loan Amount (pv)..........:      -10000.00",
        "Payment (pmt).............:        2156.48",
        "Balloon Amount (fv).......:           0.00",
        "-------------------------------------------------------------------------",
        " CF       Payment         Total",
        "  #        Factor       Payment      Interest     Principal       Balance",
        "---  ------------  ------------  ------------  ------------  ------------",
        "  0          0.00          0.00          0.00          0.00     -10000.00",
        "  1          0.00          0.00       1200.00      -1200.00     -11200.00",
        "  2          0.50       1078.24       1344.00       -265.76     -11465.76",
        "  3       3000.00       3000.00       1375.89       1624.11      -9841.65",
        "  4          1.00       2156.48       1181.00        975.48      -8866.17",
        "  5          1.00       2156.48       1063.94       1092.54      -7773.63",
        "  6          1.00       2156.48        932.84       1223.64      -6549.99",
        "  7          1.00       2156.48        786.00       1370.48      -5179.51",
        "  8          1.00       2156.48        621.54       1534.94      -3644.57",
        "  9          1.00       2156.48        437.35       1719.13      -1925.44",
        " 10          1.00       2156.48        231.05       1925.43         -0.01",
        "---  ------------  ------------  ------------  ------------  ------------",
        "                       19173.60       9173.61       9999.99         -0.01",
        "===  ============  ============  ============  ============  ============"};
    HlScreen first;
    auto lines = screen_report(amort_partial, dest_screen, &first);
    EXPECT_EQ(lines, expected) << join_lines(lines);
    // The end column is exclusive: the title's 43 characters fill columns 1 to 43 of the top row,
    // which the returned lines do not include.
    EXPECT_EQ(screen_span(first, 0, 1, 44), "PAYMENT (WITH PARTIAL/SKIPPED) AMORTIZATION");
    EXPECT_EQ(report_buffer.lines, nullptr);
}

// The printed report's name and title lines.
TEST_F(ReportTest, PartialPrintedNameAndTitle) {
    lesson4_loan();
    auto lines = printed_report(amort_partial);
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[6], "Payment (with Partial Skipped Payment)");
    EXPECT_EQ(lines[7], "Actuarial Amortization Schedule");
}

struct PartialCase {
    const char *name;
    // i is a percentage per period. pv is negative for a loan while pmt and fv are positive, so
    // payments lift the balance towards zero. A non-zero fv is a balloon with a row of its own
    // after the last period, numbered n again and free of interest, like the 200.00 in the second
    // row 3 of StraightLineBalloonLeftOut.
    double n, i, pv, pmt, fv;
    int mode, st_beg, st_freq;
    // fac[k] belongs to period k and fac[0] to time 0, where a zero adds no row. Entries beyond n
    // have no effect: with n at 3, the 1.0 values from fac[4] on only complete the table.
    double fac[12];
    std::vector<std::string> rows; // from the loan row to the "=" rule
};

// Modes 0 and 3 treat unpaid interest differently. In ZeroFactorActuarial the 100.00 of period 1
// joins the balance, so period 2 is charged 110.00 on 1100.00. In ZeroFactorAccrues it waits in
// its own column and period 2 is charged 100.00 on 1000.00; paying 150.00 of the 200.00 due leaves
// 50.00. Period 3 clears that and its own 100.00 first, so only 150.00 of its 300.00 reduces the
// principal. In StraightLineBalloonLeftOut 200 / 3 becomes 66.67, so three rows charge 200.01 and
// the balance before the balloon is -0.01.
const PartialCase partial_cases[] = {
    // factors 5 and -5 multiply pmt; 5.01 is an amount of its own
    {"FactorLimits",
     3.0,
     1.0,
     -1000.0,
     100.0,
     0.0,
     0,
     0,
     0,
     {0.0, 5.0, -5.0, 5.01, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
     {"  0          0.00          0.00          0.00          0.00      -1000.00",
      "  1          5.00        500.00         10.00        490.00       -510.00",
      "  2         -5.00       -500.00          5.10       -505.10      -1015.10",
      "  3          5.01          5.01         10.15         -5.14      -1020.24",
      "---  ------------  ------------  ------------  ------------  ------------",
      "                           5.01         25.25        -20.24      -1020.24",
      "===  ============  ============  ============  ============  ============"}},
    // a zero factor pays nothing: the principal is minus the interest and the balance grows
    {"ZeroFactorActuarial",
     4.0,
     10.0,
     -1000.0,
     300.0,
     0.0,
     0,
     0,
     0,
     {0.0, 0.0, 0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
     {"  0          0.00          0.00          0.00          0.00      -1000.00",
      "  1          0.00          0.00        100.00       -100.00      -1100.00",
      "  2          0.50        150.00        110.00         40.00      -1060.00",
      "  3          1.00        300.00        106.00        194.00       -866.00",
      "  4          1.00        300.00         86.60        213.40       -652.60",
      "---  ------------  ------------  ------------  ------------  ------------",
      "                         750.00        402.60        347.40       -652.60",
      "===  ============  ============  ============  ============  ============"}},
    // mode 3: period 1 accrues, period 2 pays part of the accrued interest, period 3 pays it off
    {"ZeroFactorAccrues",
     4.0,
     10.0,
     -1000.0,
     300.0,
     0.0,
     3,
     0,
     0,
     {0.0, 0.0, 0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
     {"  0          0.00          0.00          0.00          0.00      -1000.00          0.00",
      "  1          0.00          0.00        100.00          0.00      -1000.00       -100.00",
      "  2          0.50        150.00        100.00          0.00      -1000.00        -50.00",
      "  3          1.00        300.00        100.00        150.00       -850.00          0.00",
      "  4          1.00        300.00         85.00        215.00       -635.00          0.00",
      "---  ------------  ------------  ------------  ------------  ------------  ------------",
      "                         750.00        385.00        365.00       -635.00          0.00",
      "===  ============  ============  ============  ============  ============  ============"}},
    // fac[0] of 1: a row numbered 0 pays a full payment before period 1
    {"TimeZeroPayment",
     3.0,
     1.0,
     -1000.0,
     250.0,
     0.0,
     0,
     0,
     0,
     {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
     {"  0          0.00          0.00          0.00          0.00      -1000.00",
      "  0          1.00        250.00          0.00        250.00       -750.00",
      "  1          1.00        250.00          7.50        242.50       -507.50",
      "  2          1.00        250.00          5.08        244.92       -262.58",
      "  3          1.00        250.00          2.63        247.37        -15.21",
      "---  ------------  ------------  ------------  ------------  ------------",
      "                        1000.00         15.21        984.79        -15.21",
      "===  ============  ============  ============  ============  ============"}},
    // mode 1 with a balloon: TI = 3 x 400 - 1000 = 200 leaves the balloon out
    {"StraightLineBalloonLeftOut",
     3.0,
     10.0,
     -1000.0,
     400.0,
     200.0,
     1,
     0,
     0,
     {0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
     {"  0          0.00          0.00          0.00          0.00      -1000.00",
      "  1          1.00        400.00         66.67        333.33       -666.67",
      "  2          1.00        400.00         66.67        333.33       -333.34",
      "  3          1.00        400.00         66.67        333.33         -0.01",
      "  3          1.00        200.00          0.00        200.00        199.99",
      "---  ------------  ------------  ------------  ------------  ------------",
      "                        1400.00        200.01       1199.99        199.99",
      "===  ============  ============  ============  ============  ============"}},
    // mode 2 with a balloon: TI = 4 x 300 - 1000 = 200 spread 4/10, 3/10, 2/10, 1/10
    {"RuleOf78BalloonLeftOut",
     4.0,
     10.0,
     -1000.0,
     300.0,
     150.0,
     2,
     0,
     0,
     {0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
     {"  0          0.00          0.00          0.00          0.00      -1000.00",
      "  1          1.00        300.00         80.00        220.00       -780.00",
      "  2          1.00        300.00         60.00        240.00       -540.00",
      "  3          1.00        300.00         40.00        260.00       -280.00",
      "  4          1.00        300.00         20.00        280.00          0.00",
      "  4          1.00        150.00          0.00        150.00        150.00",
      "---  ------------  ------------  ------------  ------------  ------------",
      "                        1350.00        200.00       1150.00        150.00",
      "===  ============  ============  ============  ============  ============"}},
    // subtotals (0, 2): the factor column of a block stays 0.00
    {"SubtotalsFromStart",
     5.0,
     1.0,
     -1000.0,
     200.0,
     0.0,
     0,
     0,
     2,
     {0.0, 0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
     {"  0          0.00          0.00          0.00          0.00      -1000.00",
      "---  ------------  ------------  ------------  ------------  ------------",
      "             0.00          0.00          0.00          0.00      -1000.00",
      "---  ------------  ------------  ------------  ------------  ------------",
      "  1          0.50        100.00         10.00         90.00       -910.00",
      "  2          1.00        200.00          9.10        190.90       -719.10",
      "---  ------------  ------------  ------------  ------------  ------------",
      "             0.00        300.00         19.10        280.90       -719.10",
      "---  ------------  ------------  ------------  ------------  ------------",
      "  3          1.00        200.00          7.19        192.81       -526.29",
      "  4          1.00        200.00          5.26        194.74       -331.55",
      "---  ------------  ------------  ------------  ------------  ------------",
      "             0.00        400.00         12.45        387.55       -331.55",
      "---  ------------  ------------  ------------  ------------  ------------",
      "  5          1.00        200.00          3.32        196.68       -134.87",
      "---  ------------  ------------  ------------  ------------  ------------",
      "             0.00        200.00          3.32        196.68       -134.87",
      "---  ------------  ------------  ------------  ------------  ------------",
      "                         900.00         34.87        865.13       -134.87",
      "===  ============  ============  ============  ============  ============"}},

};

// Each factor table's rows, blocks and totals, printed (mode 3 is wider than the view).
TEST_F(ReportTest, PartialScheduleCases) {
    for (const PartialCase &c : partial_cases) {
        fresh();
        regs.n = c.n;
        regs.i = c.i;
        regs.pv = c.pv;
        regs.pmt = c.pmt;
        regs.fv = c.fv;
        settings.amort_mode = short(c.mode);
        settings.st_beg = short(c.st_beg);
        settings.st_freq = short(c.st_freq);
        // The cases reach period 5 at most, well inside the twelve entries copied, so no factor
        // left by the fixture enters a schedule.
        for (int k = 0; k < 12; k++) factors.fac[k] = c.fac[k];
        auto body = printed_body(printed_report(amort_partial));
        ASSERT_GE(body.size(), 13u) << c.name;
        // Thirteen lines come before the loan row: four of heading, five for n, i, pv, pmt and fv,
        // a rule, two lines of column headings and another rule. The IRR report has only nine, as
        // its single rate line stands in place of these five.
        std::vector<std::string> rows(body.begin() + 13, body.end());
        EXPECT_EQ(rows, c.rows) << c.name << "\n" << join_lines(rows);
    }
}

// Mode 3 widens the partial report to six columns with the accrued interest.
TEST_F(ReportTest, PartialAccruedModeHeadings) {
    lesson4_loan();
    settings.amort_mode = 3;
    auto lines = printed_report(amort_partial);
    // The column headings end with the rule at index 20, so this also asks for a first schedule
    // row below them.
    ASSERT_GT(lines.size(), 21u);
    // Three characters for the row number and six columns of two blanks and twelve characters: 3 +
    // 6 x 14 = 87, against 73 with five columns. That is more than the 80 columns of the screen,
    // so the report is printed here. The rule is at index 9 in a screen report; the printout puts
    // eight lines ahead of it.
    EXPECT_EQ(lines[17], std::string(87, '-'));
    EXPECT_EQ(lines[18], " CF       Payment         Total");
    EXPECT_EQ(lines[19],
              "  #        Factor       Payment      Interest     Principal       Balance  "
              "Accrued Int.");
}

// With other cash flows (PS W/CF'S) each period's flow joins its factored
// payment, the time-0 flow included; PART/SKIP ignores them.
TEST_F(ReportTest, PartialWithOtherCashFlows) {
    regs.n = 3;
    regs.i = 10;
    regs.pv = -1000;
    regs.pmt = 300;
    // A flow at time 0 brings a row of its own even though fac[0] is 0: the loan row is followed
    // by a second row 0 that pays 20.00 without interest, and period 1 is then charged on 980.00.
    cash_flows.cf[0] = 20;
    cash_flows.cf[1] = 100;
    // cf[2] is not set, and period 2 shows the plain payment of 300.00; period 3 pays 300.00 +
    // 50.50 = 350.50.
    cash_flows.cf[3] = 50.5;
    cash_flows.cf[4] = 999; // beyond n: never read
    // Only the time-0 factor is set; the 1.00 in rows 1 to 3 comes from the fixture's table, so
    // each of those periods starts from a full payment of 300.00 before its flow is added.
    factors.fac[0] = 0;
    // The factor scales the payment but not the flow: at time 0 a factor of 0.00 still pays the
    // whole 20.00.
    settings.pmt_mode = 2;
    auto lines = screen_report(amort_partial, 0, nullptr);
    // By hand: 1000 - 20 = 980 owed after time 0; 98.00 interest, 400 paid; ...
    const std::vector<std::string> rows = {
        "  0          0.00          0.00          0.00          0.00      -1000.00",
        "  0          0.00         20.00          0.00         20.00       -980.00",
        "  1          1.00        400.00         98.00        302.00       -678.00",
        "  2          1.00        300.00         67.80        232.20       -445.80",
        "  3          1.00        350.50         44.58        305.92       -139.88",
    };
    // The slice from 13 up to 18 holds the loan row, the time-0 row and three periods, and is
    // valid only with at least 18 lines.
    ASSERT_GE(lines.size(), 18u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 13, lines.begin() + 18), rows)
        << join_lines(lines);
    // Only the payment mode changes and fresh() is not called, so the flows are still in the table
    // for the second report; if they are missing from its payments, the mode alone is the cause.
    settings.pmt_mode = 1;
    lines = screen_report(amort_partial, 0, nullptr);
    // Index 14 held the time-0 row in the first report. With the flows ignored and fac[0] at 0
    // that row is gone, so period 1 moves up, and its interest is 100.00 on the full 1000.00
    // instead of 98.00 on 980.00.
    EXPECT_EQ(lines[14],
              "  1          1.00        300.00        100.00        200.00       -800.00");
}
