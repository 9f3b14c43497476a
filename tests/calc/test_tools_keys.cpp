// The tools' keys over the calculator state: pairs added from X and Y and taken
// out again, n in X and the next number typed replacing it; a result lifting the
// stack into X; a refusal leaving everything as it was; the conversion reading
// X and Y; and the sums and the date order kept in the state file's text, a file
// written before they were kept still read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/calc.h"
#include "calc/dates.h"
#include "calc/persist_text.h"
#include "calc/state.h"
#include "calc/tools.h"

namespace {

struct ToolKeys : ::testing::Test {
    void SetUp() override {
        persist_defaults();
        entry_reset();
    }
};

// Type a number into X as the keys do.
void type(const char *digits) {
    for (const char *p = digits; *p; p++) entry_key(KeyCode(*p));
}

TEST_F(ToolKeys, PairsFromXAndY) {
    // (x, y) = (1, 2), (2, 4), (3, 5): typed y Enter x, then z.
    const char *pairs[3][2] = {{"2", "1"}, {"4", "2"}, {"5", "3"}};
    for (auto &p : pairs) {
        type(p[0]);
        entry_key(kc_enter);
        type(p[1]);
        ASSERT_EQ(tool_stat_key(0), entry_done);
    }
    EXPECT_EQ(calc_stack.level[0], 3);
    // The next number replaces n rather than lifting it.
    type("9");
    EXPECT_EQ(calc_stack.level[0], 9);
    EXPECT_EQ(calc_stack.level[1], 5); // the last y stays in Y
    ASSERT_EQ(tool_stat_result_key(stat_mean_y), entry_done);
    EXPECT_NEAR(calc_stack.level[0], 11.0 / 3, 1e-15);
    EXPECT_EQ(calc_stack.level[1], 9); // lifted
    // Slope of (1,2) (2,4) (3,5): Sxy = 3, Sxx = 2.
    ASSERT_EQ(tool_stat_result_key(stat_slope), entry_done);
    EXPECT_NEAR(calc_stack.level[0], 1.5, 1e-15);
    // Take (3, 5) out: the mean of y is 3.
    type("5");
    entry_key(kc_enter);
    type("3");
    ASSERT_EQ(tool_stat_key(1), entry_done);
    EXPECT_EQ(calc_stack.level[0], 2);
    ASSERT_EQ(tool_stat_result_key(stat_mean_y), entry_done);
    EXPECT_NEAR(calc_stack.level[0], 3, 1e-15);
}

TEST_F(ToolKeys, RefusalChangesNothing) {
    type("7");
    CalcStack before = calc_stack;
    ASSERT_EQ(tool_stat_result_key(stat_s_x), entry_failed);
    EXPECT_STREQ(entry_why[1], "no data");
    ASSERT_EQ(tool_stat_key(1), entry_failed);
    EXPECT_STREQ(entry_why[1], "no data to remove");
    for (int k = 0; k < 10; k++) EXPECT_EQ(calc_stack.level[k], before.level[k]);
    EXPECT_EQ(tools_state.stats.n, 0);
}

TEST_F(ToolKeys, ConversionReadsXAndY) {
    // 12 periods in Y, 12 % in X: 1.01^12 - 1.
    type("12");
    entry_key(kc_enter);
    type("12");
    ASSERT_EQ(tool_convert_key(1), entry_done);
    EXPECT_NEAR(calc_stack.level[0], 100 * (std::pow(1.01, 12) - 1), 1e-12);
    EXPECT_EQ(calc_stack.level[1], 12);
    // 0 in Y: continuous.
    entry_key('c');
    type("0");
    entry_key(kc_enter);
    type("10");
    ASSERT_EQ(tool_convert_key(0), entry_done);
    EXPECT_NEAR(calc_stack.level[0], 100 * std::log(1.1), 1e-12);
}

TEST_F(ToolKeys, KeptInTheStateText) {
    const char *why = nullptr;
    ASSERT_TRUE(stat_add(tools_state.stats, 1e9 + 0.5, 3, &why));
    ASSERT_TRUE(stat_add(tools_state.stats, 1e9 + 0.75, -2, &why));
    tool_date_order_step();
    StatSums kept = tools_state.stats;
    std::string text = persist_format();
    EXPECT_NE(text.find("stat_n = 2\n"), std::string::npos);
    EXPECT_NE(text.find("date_order = 1\n"), std::string::npos);
    tools_state = {};
    PersistRead r = persist_parse(text);
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_TRUE(r.defaulted.empty());
    EXPECT_EQ(tools_state.date_order, date_day_month);
    EXPECT_STREQ(tool_date_order_name(), "DD.MMYYYY");
    double got = 0, want = 0;
    ASSERT_TRUE(stat_result(tools_state.stats, stat_s_x, 0, &got, &why));
    ASSERT_TRUE(stat_result(kept, stat_s_x, 0, &want, &why));
    EXPECT_EQ(got, want);
    EXPECT_EQ(tools_state.stats.sxy, kept.sxy);
    // A file from before: no such lines, no statistics, month first.
    r = persist_parse("vornek-state 1\nn = 12\nend\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(tools_state.stats.n, 0);
    EXPECT_EQ(tools_state.date_order, date_month_day);
    // A count that is not whole is named and left at its default.
    r = persist_parse("vornek-state 1\nstat_n = 2.5\nend\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.defaulted.size(), 1u);
    EXPECT_EQ(r.defaulted[0], "stat_n");
}

} // namespace
