// The IRR yield amortization: the worked investment, lesson 5's as the lesson
// shows it, the two subtotal placements, mode 3 as mode 0, a rate other than the
// IRR, the straight-line and rule-of-78's interest, and flows with fractions of
// a cent, which count rounded.
#include "report_fixture.h"

namespace {

// The worked four-flow investment at its IRR of 7.955304 %.
void worked_flows() {
    // The first flow is the outlay, so the balance starts at -1000.00 and the positive flows lift
    // it towards zero. Interest is charged on the size of the balance: 1000.00 at 7.955304 % is
    // 79.55, which leaves 170.45 of the 250.00 as principal and a balance of -829.55.
    const double flows[5] = {-1000, 250, 350, 450, 150};
    for (int k = 0; k < 5; k++) cash_flows.cf[k] = flows[k];
    // The index of the last flow, not the number of flows: five values are stored and the rows run
    // from 0 to 4. A 5 here would ask for a flow this function never writes.
    cash_flows.cf_last = 4;
    regs.i = 7.955304;
}

// Row 0 carries the outlay in the balance column alone, so the totals leave it out: 250 + 350 +
// 450 + 150 = 1200.00. The balance in the totals repeats the last row's and is not a sum. It ends
// at 0.01 because interest is rounded to cents row by row: 138.94 earns 11.05, so the last flow
// returns 138.95, a cent more than was owed.
const std::vector<std::string> worked_lines = {
    "Prepared for: Your Banker",
    "Prepared by.: You",
    "Ref./Acct. #: Tutorial",
    "",
    "Internal Rate of Return (IRR)=7.955304",
    "-----------------------------------------------------------",
    " cf",
    "  #      Cashflow      Interest     Principal       Balance",
    "---  ------------  ------------  ------------  ------------",
    "  0          0.00          0.00          0.00      -1000.00",
    "  1        250.00         79.55        170.45       -829.55",
    "  2        350.00         65.99        284.01       -545.54",
    "  3        450.00         43.40        406.60       -138.94",
    "  4        150.00         11.05        138.95          0.01",
    "---  ------------  ------------  ------------  ------------",
    "          1200.00        199.99       1000.01          0.01",
    "===  ============  ============  ============  ============"};

} // namespace

// The worked investment, line for line, on the screen.
TEST_F(ReportTest, WorkedIrrScheduleOnScreen) {
    worked_flows();
    HlScreen first;
    auto lines = screen_report(amort_irr, dest_screen, &first);
    EXPECT_EQ(lines, worked_lines) << join_lines(lines);
    // The title is not among the returned lines, so it is read from the captured screen. Column 43
    // is one past the end: the 42 characters fill columns 1 to 42.
    EXPECT_EQ(screen_span(first, 0, 1, 43), "INTERNAL RATE OF RETURN YIELD AMORTIZATION");
    // A null pointer shows that the report has released its line buffer by the time the view has
    // closed.
    EXPECT_EQ(report_buffer.lines, nullptr);
}

// Lesson 5's schedule, headed with the brother-in-law as the lesson sets it.
TEST_F(ReportTest, Lesson5ScheduleOnScreen) {
    lesson5_flows();
    // Each interest is taken on the balance printed in the row above: 4754.32 at 5.167683 % is
    // 245.69, so the last 5000.00 returns 4754.31 and one cent stays owed. The totals agree:
    // -10000.00 plus 9999.99 of principal is -0.01.
    const std::vector<std::string> expected = {
        "Prepared for: Your Brother-In-Law",
        "Prepared by.: You",
        "Ref./Acct. #: Tutorial",
        "",
        "Internal Rate of Return (IRR)=5.167683",
        "-----------------------------------------------------------",
        " cf",
        "  #      Cashflow      Interest     Principal       Balance",
        "---  ------------  ------------  ------------  ------------",
        "  0          0.00          0.00          0.00     -10000.00",
        "  1       1000.00        516.77        483.23      -9516.77",
        "  2       2000.00        491.80       1508.20      -8008.57",
        "  3       2000.00        413.86       1586.14      -6422.43",
        "  4       2000.00        331.89       1668.11      -4754.32",
        "  5       5000.00        245.69       4754.31         -0.01",
        "---  ------------  ------------  ------------  ------------",
        "         12000.00       2000.01       9999.99         -0.01",
        "===  ============  ============  ============  ============"};
    auto lines = screen_report(amort_irr);
    EXPECT_EQ(lines, expected) << join_lines(lines);
}

// Mode 3 gives mode 0's report, printed title line included.
TEST_F(ReportTest, IrrAccruedModeIsActuarial) {
    worked_flows();
    auto actuarial = printed_report(amort_irr);
    // The second run starts over, printed text included, so the flows are entered again and the
    // mode is set after this call, not before it.
    fresh();
    worked_flows();
    settings.amort_mode = 3;
    auto accrued = printed_report(amort_irr);
    // Comparing the complete printouts also shows that no accrued-interest column appears here,
    // unlike in the partial payment schedule, where mode 3 adds one.
    EXPECT_EQ(accrued, actuarial);
    ASSERT_GT(accrued.size(), 8u);
    EXPECT_EQ(accrued[6], "Internal Rate of Return");
    EXPECT_EQ(accrued[7], "Actuarial Amortization Schedule");
}

// The printed title line of each mode.
TEST_F(ReportTest, IrrTitleByMode) {
    // Indexed by amort_mode, so the order matters; entry 3 repeats entry 0, as this report has no
    // accrued-interest title of its own.
    const char *titles[4] = {
        "Actuarial Amortization Schedule", "Straight Line Amortization Schedule",
        "Rule of 78's Amortization Schedule", "Actuarial Amortization Schedule"};
    for (int mode = 0; mode < 4; mode++) {
        fresh();
        worked_flows();
        settings.amort_mode = short(mode);
        auto lines = printed_report(amort_irr);
        ASSERT_GT(lines.size(), 8u);
        EXPECT_EQ(lines[7], titles[mode]) << mode;
    }
}

struct IrrCase {
    const char *name;
    double i;
    // st_beg and st_freq place the subtotal blocks: one closes after row st_beg and then after
    // every st_freq rows, and rows before st_beg get a block of their own, so (3, 2) closes after
    // rows 2, 3 and 5. A frequency of 0 gives no blocks, only the totals. cf_last is the index of
    // the last flow.
    int mode, st_beg, st_freq, cf_last;
    // Room for flows 0 to 5; a case that lists fewer leaves the rest to aggregate initialization,
    // which makes them 0.0.
    double cf[6];
    std::vector<std::string> rows; // from row 0 to the "=" rule
};

// A subtotal block adds up its own rows but repeats the last balance. In SubtotalsFromRow3 row 5
// already closes a block, so the totals follow without an empty one. Modes 1 and 2 get a rate too,
// yet their interest does not depend on it. The last two cases tell rounded flows from raw ones by
// their totals: five raw flows of 10.006 would add up to 50.03 and not 50.05, three of 400.006 to
// 1200.02 and not 1200.03.
const IrrCase irr_cases[] = {
    // subtotals (0, 2): blocks after rows 0, 2 and 4, and a final block holding row 5
    {"SubtotalsFromRow0",
     5.167683,
     0,
     0,
     2,
     5,
     {-10000.0, 1000.0, 2000.0, 2000.0, 2000.0, 5000.0},
     {"  0          0.00          0.00          0.00     -10000.00",
      "---  ------------  ------------  ------------  ------------",
      "             0.00          0.00          0.00     -10000.00",
      "---  ------------  ------------  ------------  ------------",
      "  1       1000.00        516.77        483.23      -9516.77",
      "  2       2000.00        491.80       1508.20      -8008.57",
      "---  ------------  ------------  ------------  ------------",
      "          3000.00       1008.57       1991.43      -8008.57",
      "---  ------------  ------------  ------------  ------------",
      "  3       2000.00        413.86       1586.14      -6422.43",
      "  4       2000.00        331.89       1668.11      -4754.32",
      "---  ------------  ------------  ------------  ------------",
      "          4000.00        745.75       3254.25      -4754.32",
      "---  ------------  ------------  ------------  ------------",
      "  5       5000.00        245.69       4754.31         -0.01",
      "---  ------------  ------------  ------------  ------------",
      "          5000.00        245.69       4754.31         -0.01",
      "---  ------------  ------------  ------------  ------------",
      "         12000.00       2000.01       9999.99         -0.01",
      "===  ============  ============  ============  ============"}},
    // subtotals (3, 2): blocks after rows 2, 3 and 5; the block after row 3 holds one row
    {"SubtotalsFromRow3",
     5.167683,
     0,
     3,
     2,
     5,
     {-10000.0, 1000.0, 2000.0, 2000.0, 2000.0, 5000.0},
     {"  0          0.00          0.00          0.00     -10000.00",
      "  1       1000.00        516.77        483.23      -9516.77",
      "  2       2000.00        491.80       1508.20      -8008.57",
      "---  ------------  ------------  ------------  ------------",
      "          3000.00       1008.57       1991.43      -8008.57",
      "---  ------------  ------------  ------------  ------------",
      "  3       2000.00        413.86       1586.14      -6422.43",
      "---  ------------  ------------  ------------  ------------",
      "          2000.00        413.86       1586.14      -6422.43",
      "---  ------------  ------------  ------------  ------------",
      "  4       2000.00        331.89       1668.11      -4754.32",
      "  5       5000.00        245.69       4754.31         -0.01",
      "---  ------------  ------------  ------------  ------------",
      "          7000.00        577.58       6422.42         -0.01",
      "---  ------------  ------------  ------------  ------------",
      "         12000.00       2000.01       9999.99         -0.01",
      "===  ============  ============  ============  ============"}},
    // at 6 % instead of the IRR the last balance is the shortfall carried to period 5
    {"RateBelowTheFlows",
     6.0,
     0,
     0,
     0,
     5,
     {-10000.0, 1000.0, 2000.0, 2000.0, 2000.0, 5000.0},
     {"  0          0.00          0.00          0.00     -10000.00",
      "  1       1000.00        600.00        400.00      -9600.00",
      "  2       2000.00        576.00       1424.00      -8176.00",
      "  3       2000.00        490.56       1509.44      -6666.56",
      "  4       2000.00        399.99       1600.01      -5066.55",
      "  5       5000.00        303.99       4696.01       -370.54",
      "---  ------------  ------------  ------------  ------------",
      "         12000.00       2370.54       9629.46       -370.54",
      "===  ============  ============  ============  ============"}},
    // mode 1: TI = 1200 - 1000 = 200 spread evenly over the four flows
    {"StraightLine",
     7.955304,
     1,
     0,
     0,
     4,
     {-1000.0, 250.0, 350.0, 450.0, 150.0},
     {"  0          0.00          0.00          0.00      -1000.00",
      "  1        250.00         50.00        200.00       -800.00",
      "  2        350.00         50.00        300.00       -500.00",
      "  3        450.00         50.00        400.00       -100.00",
      "  4        150.00         50.00        100.00          0.00",
      "---  ------------  ------------  ------------  ------------",
      "          1200.00        200.00       1000.00          0.00",
      "===  ============  ============  ============  ============"}},
    // mode 2: SOD 10, flow k gets (5 - k) / 10 of 200
    {"RuleOf78",
     7.955304,
     2,
     0,
     0,
     4,
     {-1000.0, 250.0, 350.0, 450.0, 150.0},
     {"  0          0.00          0.00          0.00      -1000.00",
      "  1        250.00         80.00        170.00       -830.00",
      "  2        350.00         60.00        290.00       -540.00",
      "  3        450.00         40.00        410.00       -130.00",
      "  4        150.00         20.00        130.00          0.00",
      "---  ------------  ------------  ------------  ------------",
      "          1200.00        200.00       1000.00          0.00",
      "===  ============  ============  ============  ============"}},
    // flows of 10.006 count as 10.01 each: the balance gains a cent a row
    {"FlowsRoundedToCents",
     0.0,
     0,
     0,
     0,
     5,
     {-50.0, 10.006, 10.006, 10.006, 10.006, 10.006},
     {"  0          0.00          0.00          0.00        -50.00",
      "  1         10.01          0.00         10.01        -39.99",
      "  2         10.01          0.00         10.01        -29.98",
      "  3         10.01          0.00         10.01        -19.97",
      "  4         10.01          0.00         10.01         -9.96",
      "  5         10.01          0.00         10.01          0.05",
      "---  ------------  ------------  ------------  ------------",
      "            50.05          0.00         50.05          0.05",
      "===  ============  ============  ============  ============"}},
    // at 10 %: 100.00, 69.999 and 36.998 of interest on the balances of rounded flows
    {"RoundedFlowsEarnInterest",
     10.0,
     0,
     0,
     0,
     3,
     {-1000.0, 400.006, 400.006, 400.006},
     {"  0          0.00          0.00          0.00      -1000.00",
      "  1        400.01        100.00        300.01       -699.99",
      "  2        400.01         70.00        330.01       -369.98",
      "  3        400.01         37.00        363.01         -6.97",
      "---  ------------  ------------  ------------  ------------",
      "          1200.03        207.00        993.03         -6.97",
      "===  ============  ============  ============  ============"}},
};

// Each case's rows, blocks and totals, printed.
TEST_F(ReportTest, IrrScheduleCases) {
    for (const IrrCase &c : irr_cases) {
        fresh();
        regs.i = c.i;
        settings.amort_mode = short(c.mode);
        settings.st_beg = short(c.st_beg);
        settings.st_freq = short(c.st_freq);
        cash_flows.cf_last = short(c.cf_last);
        for (int k = 0; k < 6; k++) cash_flows.cf[k] = c.cf[k];
        // The body lines up with the screen report, so row 0 is at index 9: four heading lines,
        // the IRR line, a rule, two lines of column headings and another rule come first.
        auto body = printed_body(printed_report(amort_irr));
        // Keeps begin() + 9 within the vector; a body of exactly nine lines passes here and fails
        // in the comparison as an empty list.
        ASSERT_GE(body.size(), 9u) << c.name;
        std::vector<std::string> rows(body.begin() + 9, body.end());
        EXPECT_EQ(rows, c.rows) << c.name << "\n" << join_lines(rows);
    }
}

// A table of one flow: row 0 alone, in every mode.
TEST_F(ReportTest, IrrSingleFlow) {
    // Modes 1 and 2 are the telling ones: with cf_last at 0 there are no later flows to share
    // interest among, and the sum of the digits is 0. The amounts must still print as 0.00, not as
    // the result of a division by zero.
    for (int mode = 0; mode < 4; mode++) {
        fresh();
        cash_flows.cf[0] = -500;
        cash_flows.cf_last = 0;
        regs.i = 5;
        settings.amort_mode = short(mode);
        auto body = printed_body(printed_report(amort_irr));
        // Nine heading lines, row 0, a rule, the totals and the closing "=" rule make 13, so an
        // extra row or a subtotal block fails here.
        ASSERT_EQ(body.size(), 13u) << mode << "\n" << join_lines(body);
        EXPECT_EQ(body[9], "  0          0.00          0.00          0.00       -500.00") << mode;
        // The totals leave the row number blank and repeat row 0's balance; the -500.00 is not
        // counted as a cashflow.
        EXPECT_EQ(body[11], "             0.00          0.00          0.00       -500.00") << mode;
    }
}
