// Inputs the lessons never give: a cash-flow count or a factor schedule beyond
// the tables, a report too long for a buffer, a number of periods that is not
// finite, amounts beyond what the report holds. Each is refused with a message
// box before anything is written; inputs that are merely odd (a negative n)
// still give a report.
#include <cmath>

#include "report_fixture.h"

struct RefusalCase {
    const char *name;
    void (*generator)(int);
    double n;
    int cf_last, st_freq;
    const char *line0, *line1;
};

const RefusalCase refusal_cases[] = {
    {"cf_last 481", amort_irr, 0, 481, 0, "Cash flow table", "holds flows 0 to 480"},
    {"cf_last -1", amort_irr, 0, -1, 0, "Cash flow table", "holds flows 0 to 480"},
    {"partial n 481", amort_partial, 481, 0, 0, "Partial/skip needs", "n of 480 or less"},
    {"partial n 480.5", amort_partial, 480.5, 0, 0, "Partial/skip needs", "n of 480 or less"},
    {"partial n infinite", amort_partial, INFINITY, 0, 0, "Partial/skip needs", "n of 480 or less"},
    {"partial n NaN", amort_partial, NAN, 0, 0, "Number of periods", "out of range"},
    {"payment n 32748", payment_as_computed, 32748, 0, 0, "Schedule too long:", "over 32767 lines"},
    // Past the most periods anywhere (100,000), refused in the solver's words.
    {"payment n 1e300", payment_as_computed, 1e300, 0, 0,
     "Cannot make schedule:", "too many periods"},
    {"payment n 100001", payment_as_computed, 100001, 0, 0,
     "Cannot make schedule:", "too many periods"},
    {"payment blocks", payment_as_computed, 10000, 0, 1, "Schedule too long:", "over 32767 lines"},
    {"payment n infinite", payment_as_computed, INFINITY, 0, 0, "Number of periods",
     "out of range"},
    {"payment n -infinite", payment_as_computed, -INFINITY, 0, 0, "Number of periods",
     "out of range"},
    {"payment n NaN", payment_as_computed, NAN, 0, 0, "Number of periods", "out of range"},
};

// A refused schedule shows why in the error box, waits for a key and writes nothing.
TEST_F(ReportTest, RefusedSchedules) {
    for (const RefusalCase &c : refusal_cases) {
        for (int dest : {0, 1}) {
            fresh();
            lesson3_loan();
            regs.n = c.n;
            cash_flows.cf_last = short(c.cf_last);
            settings.st_freq = short(c.st_freq);
            hl_reset({hl_snap, 'x'});
            c.generator(dest);
            ASSERT_EQ(hl_snaps.size(), 1u) << c.name;
            const HlScreen &box = hl_snaps[0];
            EXPECT_EQ(screen_span(box, 6, 4, 9), "ERROR") << c.name;
            EXPECT_EQ(rtrim(screen_span(box, 7, 5, 26)), c.line0) << c.name;
            EXPECT_EQ(rtrim(screen_span(box, 8, 5, 26)), c.line1) << c.name;
            EXPECT_EQ(hl_next, 2u) << c.name;
            EXPECT_EQ(hl_beeps, 1) << c.name;
            EXPECT_EQ(printed(), "") << c.name << " " << dest;
            EXPECT_EQ(report_window.is_open, 0) << c.name;
            EXPECT_EQ(report_buffer.lines, nullptr) << c.name;
        }
    }
}

// The longest schedule a buffer holds, 32767 lines, is still built and shown.
TEST_F(ReportTest, LongestScreenScheduleIsShown) {
    lesson3_loan();
    regs.n = 32747;
    regs.i = 0; // at 12 % the balance would pass what the report holds
    regs.pmt = 0.25;
    hl_reset({hl_snap, kc_end, hl_snap, kc_esc});
    amort_payment(dest_screen, end_as_computed);
    ASSERT_EQ(hl_snaps.size(), 2u);
    EXPECT_EQ(view_row(hl_snaps[0], 0), "Prepared for: Your Banker");
    EXPECT_EQ(view_row(hl_snaps[1], 19), "###-bottom-###");
    EXPECT_EQ(view_row(hl_snaps[1], 18),
              "===  ============  ============  ============  ============");
    EXPECT_EQ(view_row(hl_snaps[1], 15).substr(0, 5), "32747");
    EXPECT_EQ(report_buffer.lines, nullptr);
}

// A negative n writes no period rows but still the rest, the balloon numbered by n.
TEST_F(ReportTest, NegativeNumberOfPeriods) {
    lesson3_loan();
    regs.n = -3;
    regs.fv = 100;
    auto lines = screen_report(payment_as_computed);
    ASSERT_EQ(lines.size(), 18u) << join_lines(lines);
    EXPECT_EQ(lines[4], "Number of payments(n).....:          -3.00");
    EXPECT_EQ(lines[13], "  0          0.00          0.00          0.00     -10000.00");
    EXPECT_EQ(lines[14], " -3        100.00          0.00        100.00      -9900.00");
    EXPECT_EQ(lines[16], "           100.00          0.00        100.00      -9900.00");
}

// The partial schedule may run to period 11, the last factor of the table.
TEST_F(ReportTest, PartialScheduleReachesPeriod11) {
    regs.n = 11;
    regs.pv = -1000;
    regs.pmt = 10;
    factors.fac[0] = 0;
    factors.fac[11] = 2;
    auto body = printed_body(printed_report(amort_partial));
    ASSERT_EQ(body.size(), 28u) << join_lines(body);
    EXPECT_EQ(body[24],
              " 11          2.00         20.00          0.00         20.00       -880.00");
}

// Amounts the report cannot hold (1e13 or more, or beyond any number: the
// totals of 1e300 payments pass the largest double) are refused before a line
// is printed or shown; 9,999,999,999,999.99 is still held.
TEST_F(ReportTest, AmountsTooLargeAreRefused) {
    const struct {
        double pv, pmt;
        int refused;
    } cases[] = {{-1e300, 1e300, 1}, {-1e13, 0, 1}, {-9999999999999.99, 0, 0}, {-1e308, 0, 1}};
    for (const auto &c : cases) {
        for (int dest : {dest_screen, dest_printer}) {
            fresh();
            lesson3_loan();
            regs.pv = c.pv;
            regs.pmt = c.pmt;
            regs.i = 0;
            hl_reset({hl_snap, kc_esc});
            payment_as_computed(dest);
            ASSERT_EQ(hl_snaps.size(), dest == dest_printer ? size_t(c.refused) : 1u) << c.pv;
            if (c.refused) {
                EXPECT_EQ(rtrim(screen_span(hl_snaps[0], 7, 5, 26)), "Amounts too large") << c.pv;
                EXPECT_EQ(rtrim(screen_span(hl_snaps[0], 8, 5, 26)), "for the report") << c.pv;
                EXPECT_EQ(printed(), "") << c.pv;
            } else if (dest == dest_printer) {
                EXPECT_NE(printed().find("9999999999999.99"), std::string::npos);
            }
            EXPECT_EQ(report_buffer.lines, nullptr) << c.pv;
        }
    }
}
