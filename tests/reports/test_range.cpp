// The range of periods (B) against the payment schedule itself: with subtotal
// blocks set to the range, the block's interest and principal and the balance of
// its last row are what the range gives, in each amortization mode, with an odd
// first period and with payments in advance. The last period is left out: the
// range ends a loan at 0.00 there.
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/range.h"
#include "report_fixture.h"

namespace {

using RangeSchedule = ReportTest;

// The amounts of a subtotal line ("   " then columns of 14).
std::vector<double> amounts_of(const std::string &line) {
    std::vector<double> out;
    const char *p = line.c_str();
    char *end = nullptr;
    for (double v = strtod(p, &end); end != p; v = strtod(p, &end)) {
        out.push_back(v);
        p = end;
    }
    return out;
}

// The subtotal lines of the screen schedule as it stands: the lines of amounts
// between two "-" rules whose first word is an amount, not a period.
std::vector<std::vector<double>> subtotal_blocks() {
    rpt_batch = batch_view;
    amort_payment(dest_screen, end_settled);
    rpt_batch = batch_off;
    std::vector<std::vector<double>> blocks;
    for (int k = 1; k + 1 < report_buffer.count; k++) {
        std::string before = report_buffer.lines[k - 1], after = report_buffer.lines[k + 1];
        std::string line = report_buffer.lines[k];
        if (before.find("---") != std::string::npos && after.find("---") != std::string::npos &&
            line.find_first_not_of(" -0123456789.") == std::string::npos &&
            line.find('.') != std::string::npos &&
            line.find('.') < line.find_first_of(" ", line.find_first_not_of(' ')))
            blocks.push_back(amounts_of(line));
    }
    rpt_release();
    return blocks;
}

TEST_F(RangeSchedule, EqualsTheSubtotalBlocks) {
    struct Case {
        double n, i, pv, pmt, adv;
        int mode, first, last;
    } cases[] = {
        {360, 0.5, 200000, -1199.10, 0, 0, 13, 24}, // year 2 of a mortgage
        {360, 0.5, 200000, -1199.10, 0, 0, 121, 132},
        {48, 1, -15000, 395.01, 0, 1, 13, 24}, // straight line
        {48, 1, -15000, 395.01, 0, 2, 25, 36}, // rule of 78's
        {48, 1, -15000, 395.01, 0, 3, 13, 24}, // interest does not accrue
        {36.5, 1, -8000, 265.72, 0, 0, 1, 12}, // an odd first period
        {24, 1, -5000, 235.37, 2, 0, 13, 18},  // two payments in advance
    };
    for (const Case &c : cases) {
        fresh();
        regs.n = c.n;
        regs.i = c.i;
        regs.pv = c.pv;
        regs.pmt = c.pmt;
        settings.adv_pmts = c.adv;
        settings.amort_mode = short(c.mode);
        settings.st_beg = short(c.first - 1);
        settings.st_freq = short(c.last - c.first + 1);
        std::vector<std::vector<double>> blocks = subtotal_blocks();
        // The block of the range is the second: the first holds the rows before it
        // (period 0's alone when the range starts at 1).
        size_t which = 1;
        ASSERT_GT(blocks.size(), which) << c.n << " " << c.mode;
        const std::vector<double> &block = blocks[which];
        ASSERT_GE(block.size(), 4u);
        RangeSums sums = {0, 0, 0};
        const char *const *why = nullptr;
        ASSERT_TRUE(range_amortize(c.first, c.last, &sums, &why)) << c.n << " " << c.mode;
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " mode " << c.mode);
        EXPECT_NEAR(sums.interest, block[1], 0.001);
        EXPECT_NEAR(sums.principal, block[2], 0.001);
        EXPECT_NEAR(sums.balance, block[3], 0.001);
    }
}

} // namespace
