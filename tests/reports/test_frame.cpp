// The report frame: printer control codes, rounding to cents, rules, subtotal
// blocks, the end-of-report fill, a line that cannot be stored, the trace lines,
// and ESC while a report is built.
#include <cmath>

#include "report_fixture.h"
#include "reports/schedule.h"

// Control-code texts as the bytes they send and the beeps they cost.
TEST_F(ReportTest, PrinterCodeTokens) {
    struct Case {
        const char *code;
        std::string bytes;
        int beeps;
    } cases[] = {
        {"27,15", std::string("\x1b\x0f"), 0},
        {",5", std::string("\x00\x05", 2), 0},
        {"27,,15", std::string("\x1b\x1b\x0f"), 0},
        {"1234", "", 1},
        {"1234,5", std::string("\x7b\x05"), 1},
        {"", "", 0},
        {"300", std::string("\x2c"), 0},         // low eight bits of 300
        {"a7,9", std::string("\x00\x09", 2), 0}, // no leading digits: 0
    };
    for (const Case &c : cases) {
        fresh();
        strcpy(print_info.prnt_str[3], c.code);
        strcpy(print_info.prnt_str[4], "99");
        prn_send_code(pcode_condensed);
        EXPECT_EQ(printed(), c.bytes) << c.code;
        EXPECT_EQ(hl_beeps, c.beeps) << c.code;
    }
}

// A non-zero pcode sends the normal code; a 24-character text stops after position 23.
TEST_F(ReportTest, PrinterCodeChoiceAndLength) {
    strcpy(print_info.prnt_str[3], "1");
    strcpy(print_info.prnt_str[4], "2,3");
    prn_send_code(pcode_normal);
    EXPECT_EQ(printed(), std::string("\x02\x03"));
    fresh();
    strcpy(print_info.prnt_str[4], "1,2,3,4,5,6,7,8,9,10,11,"); // 24 characters
    strcpy(print_info.prnt_str[3], "1,2,3,4,5,6,7,8,9,10,1,2"); // the last token is cut off
    prn_send_code(pcode_condensed);
    EXPECT_EQ(printed(), std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x01"));
}

// Rounding reads back what two-decimal formatting shows, and never gives -0.
TEST_F(ReportTest, RoundCents) {
    struct Case {
        double x, expected;
    } cases[] = {
        {1200.0, 1200.0},
        {1011.1092, 1011.11},
        {0.125, 0.12},
        {2.675, 2.67},
        {1.005, 1.0},
        {-2.675, -2.67},
        {0.0049, 0.0},
        {-0.004, 0.0},
        {1078.2401465, 1078.24},
        {-774.0973190, -774.1},
        {1e15 + 0.375, 1e15 + 0.38},
    };
    for (const Case &c : cases) {
        double v = round_cents(c.x);
        EXPECT_EQ(v, c.expected) << c.x;
        if (c.expected == 0) {
            EXPECT_FALSE(std::signbit(v)) << c.x;
        }
    }
    EXPECT_TRUE(std::isinf(round_cents(INFINITY)));
    EXPECT_EQ(round_cents(1e300), 1e300);
}

// Over many amounts, near half cents above all, rounding gives exactly the number that
// "%-12.2lf" shows read back with strtod.
TEST_F(ReportTest, RoundCentsMatchesTheFormattedText) {
    std::vector<double> values;
    for (int k = -200000; k <= 200000; k++) {
        values.push_back(k / 1000.0);
        double half = (k + 0.5) / 100;
        values.push_back(half);
        values.push_back(std::nextafter(half, 1e300));
        values.push_back(std::nextafter(half, -1e300));
    }
    uint64_t seed = 88172645463325252ull;
    for (int k = 0; k < 200000; k++) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        double unit = double(seed >> 11) / 9007199254740992.0;
        values.push_back((unit - 0.5) * std::pow(10.0, double(k % 16) - 3));
    }
    for (double edge : {1099511627776.0 / 100, 1099511627776.0 / 100 + 0.005, 1e13, 5e-324})
        for (double sign : {1.0, -1.0}) values.push_back(sign * edge);
    int mismatches = 0;
    for (double x : values) {
        char text[400];
        snprintf(text, sizeof text, "%-12.2lf", x);
        double expected = strtod(text, nullptr);
        if (expected == 0) expected = 0.0;
        double v = round_cents(x);
        if (memcmp(&v, &expected, sizeof v) != 0 && mismatches++ < 5)
            ADD_FAILURE() << "x=" << x << " text=" << text << " got " << v;
    }
    EXPECT_EQ(mismatches, 0);
}

// The two rules fill report_line exactly.
TEST_F(ReportTest, Rules) {
    rpt_col_rule(4, '-');
    EXPECT_STREQ(report_line, "---  ------------  ------------  ------------  ------------");
    rpt_col_rule(1, '=');
    EXPECT_STREQ(report_line, "===  ============");
    rpt_col_rule(0, '-');
    EXPECT_STREQ(report_line, "---");
    rpt_rule(5, '-');
    EXPECT_STREQ(report_line, "-----");
    rpt_rule(0, '-');
    EXPECT_STREQ(report_line, "");
    rpt_rule(400, '-');
    EXPECT_EQ(strlen(report_line), 254u);
    rpt_col_rule(40, '-');
    EXPECT_LE(strlen(report_line), 254u);
}

// A subtotal block is three printed lines; the block's sums start again after it.
TEST_F(ReportTest, SubtotalBlock) {
    int line_no = 0;
    subtotals[0] = 6573.54;
    subtotals[1] = -0.001;
    subtotals[2] = 12.5;
    subtotals[3] = 99; // beyond m: not shown
    subtotal_rows = 3;
    page_lines = 10;
    ASSERT_EQ(rpt_subtotal(&line_no, dest_printer, 3), 1);
    EXPECT_EQ(printed(), "---  ------------  ------------  ------------\n"
                         "          6573.54          0.00         12.50\n"
                         "---  ------------  ------------  ------------\n");
    EXPECT_EQ(page_lines, 13);
    EXPECT_EQ(line_no, 0);
    EXPECT_EQ(subtotal_rows, 0);
    for (double s : subtotals) EXPECT_EQ(s, 0.0);
}

// The end-of-report line and the fill to 66 lines, numbered only when the fill reaches line 63.
TEST_F(ReportTest, EndOfReportFill) {
    struct Case {
        int lines_before;
        int page_number_line; // 1-based line of the page, 0 for none
    } cases[] = {{20, 63}, {60, 63}, {61, 63}, {62, 0}, {65, 0}};
    for (const Case &c : cases) {
        fresh();
        page_no = 3;
        page_lines = c.lines_before;
        prn_end_report();
        auto lines = split_lines(printed());
        ASSERT_EQ(int(lines.size()), 66 - c.lines_before) << c.lines_before;
        EXPECT_EQ(lines[0], " * * END OF REPORT * * ");
        for (size_t k = 1; k < lines.size(); k++) {
            int page_line = c.lines_before + 1 + int(k);
            EXPECT_EQ(lines[k], page_line == c.page_number_line ? "page # 3" : "")
                << c.lines_before << " line " << page_line;
        }
        EXPECT_EQ(page_lines, 66);
    }
}

// A line beyond the buffer's capacity stops the report and releases its lines.
TEST_F(ReportTest, LineThatCannotBeStored) {
    ASSERT_EQ(tb_init(&report_buffer, "fc_help.gen", 2, 20), 1);
    int line_no = 0;
    EXPECT_EQ(rpt_emitf(&line_no, dest_screen, "first"), 1);
    EXPECT_EQ(rpt_emitf(&line_no, dest_screen, "a line longer than twenty characters"), 1);
    EXPECT_STREQ(report_buffer.lines[1], "a line longer than t");
    EXPECT_EQ(line_no, 2);
    EXPECT_EQ(rpt_emitf(&line_no, dest_screen, "third"), 0);
    EXPECT_EQ(line_no, 2);
    EXPECT_EQ(report_buffer.count, 0);
    EXPECT_EQ(report_buffer.lines[0], nullptr);
    rpt_stop(dest_screen);
    EXPECT_EQ(report_buffer.lines, nullptr);
}

// Trace level 2: the subtotal sizing line and every rounding, on the printer stream.
TEST_F(ReportTest, TraceLinesOfAScreenReport) {
    struct Case {
        int level;
        std::string expected;
    } cases[] = {
        {1, ""},
        {2, "st_beg=0\nst_freq=1\nmax_st=12"
            "the sprintf str is =112.00       \n"
            "the rounded value the number is =112.000000 \n"
            "the sprintf str is =12.00        \n"
            "the rounded value the number is =12.000000 \n"},
        {4, "\nn_odd=0.000000 n_int=1.000000\n"
            "st_beg=0\nst_freq=1\nmax_st=12"
            "the sprintf str is =112.00       \n"
            "the rounded value the number is =112.000000 \n"
            "the sprintf str is =12.00        \n"
            "the rounded value the number is =12.000000 \n"},
    };
    for (const Case &c : cases) {
        fresh();
        trace_level = c.level;
        regs.n = 1;
        regs.i = 12;
        regs.pv = -100;
        regs.pmt = 112;
        settings.st_freq = 1;
        auto lines = screen_report(payment_as_computed);
        EXPECT_EQ(lines.size(), 23u) << c.level;
        EXPECT_EQ(printed(), c.expected) << c.level;
    }
}

// Trace level 2 on a printed report: the control-code lines around it.
TEST_F(ReportTest, TraceLinesOfPrinterCodes) {
    trace_level = 2;
    strcpy(print_info.prnt_str[3], "27,15");
    prn_send_code(pcode_condensed);
    EXPECT_EQ(printed(), std::string("\n pcode a=0\n"
                                     "\n ae =3\n"
                                     "\n 3=27,15 \n 4=\n"
                                     "\n 27\n"
                                     "\n b =27\n"
                                     "\x1b\x0f"));
    fresh();
    trace_level = 2;
    strcpy(print_info.prnt_str[4], "7");
    prn_send_code(pcode_normal);
    EXPECT_EQ(printed(), "\n pcode a=1\n\n ae =4\n\n 3= \n 4=7\n\x07");
}

// Around the view: the report strip below it, the resting display text after it, the
// hardware cursor hidden and the screen beneath the report window given back.
TEST_F(ReportTest, ScreenReportViewAndAfter) {
    open_display_line();
    show_display_text();
    HlScreen before = hl_capture();
    lesson3_loan();
    hl_reset({hl_snap, kc_esc});
    amort_payment(dest_screen, end_as_computed);
    ASSERT_EQ(hl_snaps.size(), 1u);
    EXPECT_EQ(rtrim(screen_span(hl_snaps[0], 23, 0, 80)),
              " ESC=exit amortization HOME=upper left END=lower left CNTL-→=tab→ CNTL-←=tab←");
    HlScreen after = hl_capture();
    EXPECT_EQ(screen_span(after, 7, 29, 34), " 0.00");
    for (int r = 0; r < 22; r++) EXPECT_EQ(hl_row(after, r), hl_row(before, r)) << r;
    EXPECT_EQ(after.cursor.visible, 0);
}

// A report stopped by ESC leaves the preparing banner in the display line.
TEST_F(ReportTest, StoppedReportLeavesPreparingBanner) {
    open_display_line();
    lesson3_loan();
    hl_reset({kc_esc});
    amort_payment(dest_screen, end_as_computed);
    EXPECT_EQ(screen_span(hl_capture(), 7, 29, 45), "PREPARING AMORT.");
}

// ESC waiting while the rows are built stops the report: nothing shown, nothing more printed.
TEST_F(ReportTest, EscapeStopsTheReport) {
    struct Case {
        void (*generator)(int);
        const char *last_printed; // the row after which the first check runs
    } cases[] = {
        {payment_as_computed, "  1       2774.10       1200.00       1574.10      -8425.90"},
        {amort_partial,
         "  1          1.00       2774.10       1200.00       1574.10      -8425.90"},
        {amort_irr, "  0          0.00          0.00          0.00     -10000.00"},
    };
    for (const Case &c : cases) {
        for (int dest : {0, 1}) {
            fresh();
            lesson3_loan();
            factors.fac[0] = 0;
            cash_flows.cf[0] = -10000;
            cash_flows.cf_last = 3;
            HlScreen before = hl_capture();
            hl_reset({kc_esc});
            c.generator(dest);
            EXPECT_EQ(hl_next, 1u) << "the ESC is taken";
            EXPECT_TRUE(hl_snaps.empty());
            EXPECT_EQ(report_window.is_open, 0);
            EXPECT_EQ(report_buffer.lines, nullptr);
            HlScreen after = hl_capture();
            for (int r = 0; r < 22; r++) EXPECT_EQ(hl_row(after, r), hl_row(before, r)) << r;
            auto lines = split_lines(printed());
            if (dest == 1) {
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines.back(), c.last_printed);
            } else {
                EXPECT_TRUE(lines.empty());
            }
        }
    }
}

// Another waiting key does not stop the report; it stays for the view, which ignores it.
TEST_F(ReportTest, OtherKeyDoesNotStopTheReport) {
    lesson3_loan();
    hl_reset({'q', hl_snap, kc_esc});
    amort_payment(dest_screen, end_as_computed);
    ASSERT_EQ(hl_snaps.size(), 1u);
    EXPECT_EQ(view_row(hl_snaps[0], 0), "Prepared for: Your Banker");
    EXPECT_EQ(view_row(hl_snaps[0], 19),
              "---  ------------  ------------  ------------  ------------");
    EXPECT_EQ(hl_next, 3u);
    EXPECT_EQ(report_buffer.lines, nullptr);
}
