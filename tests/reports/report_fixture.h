// Shared set-up for the report tests: the kit on the headless backend with the
// windows and the calculator state as start-up leaves them, the tutorial's report
// headings, and the printer stream captured in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "face/face.h"
#include "calc/state.h"
#include "harness.h"
#include "kit/headless.h"
#include "reports/schedule.h"
#include "tutorial/driver.h"

// Split text into lines at line feeds (a final line feed ends the last line).
inline std::vector<std::string> split_lines(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A line without its trailing blanks.
inline std::string rtrim(const std::string &s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

inline std::string join_lines(const std::vector<std::string> &lines) {
    std::string out;
    for (const auto &l : lines) out += l + "\n";
    return out;
}

// The payment schedule as the lessons run it, every payment the shown one.
inline void payment_as_computed(int report_dest) {
    amort_payment(report_dest, end_as_computed);
}

// The payment schedule as the calculator runs it, settled to a zero balance.
inline void payment_settled(int report_dest) {
    amort_payment(report_dest, end_settled);
}

class ReportTest : public ::testing::Test {
  protected:
    char *printed_data = nullptr;
    size_t printed_size = 0;

    void SetUp() override {
        kit_start_headless();
        face_defaults(); // no display line until a case draws the keypad
        calc_defaults();
        tut_headings();
        trace_level = 0;
        printer_stream = open_memstream(&printed_data, &printed_size);
    }

    void TearDown() override {
        if (printer_stream) fclose(printer_stream);
        printer_stream = nullptr;
        free(printed_data);
        printed_data = nullptr;
        printed_size = 0;
    }

    // Start a case of a table afresh.
    void fresh() {
        TearDown();
        SetUp();
    }

    // Everything written to the printer so far.
    std::string printed() {
        fflush(printer_stream);
        return std::string(printed_data, printed_size);
    }

    // Lesson 3's loan: 5 payments at 12 % on 10000.
    static void lesson3_loan() {
        regs.n = 5;
        regs.i = 12;
        regs.pv = -10000;
        regs.pmt = 2774.097319;
    }

    // Lesson 4's loan with its skipped, half and 3000 payments.
    static void lesson4_loan() {
        regs.n = 10;
        regs.i = 12;
        regs.pv = -10000;
        regs.pmt = 2156.480293;
        factors.fac[0] = factors.fac[1] = 0;
        factors.fac[2] = 0.5;
        factors.fac[3] = 3000;
        for (int k = 4; k <= 10; k++) factors.fac[k] = 1;
        settings.pmt_mode = 1;
    }

    // Lesson 5's investment at its IRR, prepared for the brother-in-law.
    static void lesson5_flows() {
        const double flows[6] = {-10000, 1000, 2000, 2000, 2000, 5000};
        for (int k = 0; k < 6; k++) cash_flows.cf[k] = flows[k];
        cash_flows.cf_last = 5;
        regs.i = 5.167683;
        strcpy(print_info.prnt_str[0], "Your Brother-In-Law");
    }

    // The text-area row r of the report window on a screen, without trailing blanks.
    static std::string view_row(const HlScreen &s, int r) {
        return rtrim(screen_span(s, 1 + r, 2, 77));
    }

    // Run a screen report, scrolling the view line by line to read every line it holds
    // (each cut to the view's 75 columns, trailing blanks dropped). first_page gets the
    // screen as the view first shows it.
    std::vector<std::string> screen_report(void (*generator)(int), int report_dest = dest_screen,
                                           HlScreen *first_page = nullptr) {
        std::vector<KeyCode> keys = {hl_snap};
        for (int k = 0; k < 19; k++) keys.push_back(kc_down);
        keys.push_back(hl_snap);
        for (int k = 0; k < 200; k++) {
            keys.push_back(kc_down);
            keys.push_back(hl_snap);
        }
        keys.push_back(kc_esc);
        hl_reset(keys);
        generator(report_dest);
        std::vector<std::string> lines;
        if (hl_snaps.empty()) return lines;
        if (first_page) *first_page = hl_snaps[0];
        for (int r = 0; r < 20; r++) {
            std::string row = view_row(hl_snaps[0], r);
            if (row == "###-bottom-###") return lines;
            lines.push_back(row);
        }
        for (size_t k = 2; k < hl_snaps.size(); k++) {
            std::string row = view_row(hl_snaps[k], 19);
            if (row == "###-bottom-###") break;
            lines.push_back(row);
        }
        return lines;
    }

    // Run a printed report and return its lines.
    std::vector<std::string> printed_report(void (*generator)(int)) {
        hl_reset({});
        generator(dest_printer);
        return split_lines(printed());
    }

    // The lines of a one-page printed report between its name and title lines and
    // its end-of-report line, trailing blanks dropped, as the screen shows them.
    static std::vector<std::string> printed_body(const std::vector<std::string> &lines) {
        std::vector<std::string> body;
        for (size_t k = 8; k < lines.size() && lines[k] != " * * END OF REPORT * * "; k++)
            body.push_back(rtrim(lines[k]));
        return body;
    }
};
