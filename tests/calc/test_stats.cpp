// Statistics against values worked by hand and against a two-pass model in
// long double written here, on seeded random data far from zero (1e9 plus small
// values) where plain sums of squares lose every digit; pairs removed again
// leave what the others alone give. Then the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "calc/stats.h"

namespace {

using ld = long double;

// A refusal comes back as NAN, which fails EXPECT_NEAR and every other comparison made here, so an
// unexpected refusal cannot pass as a result. The reason text is dropped; the refusal test calls
// stat_result itself to see it.
double result(const StatSums &s, int what, double arg = 0) {
    double v = NAN;
    const char *why = nullptr;
    if (!stat_result(s, what, arg, &v, &why)) return NAN;
    return v;
}

// Adds the pairs in list order to empty sums. y is indexed by x's length, so it must hold at least
// as many values. A refused pair marks the test failed but the loop goes on.
StatSums of(const std::vector<double> &x, const std::vector<double> &y) {
    StatSums s{};
    const char *why = nullptr;
    for (size_t k = 0; k < x.size(); k++) EXPECT_TRUE(stat_add(s, x[k], y[k], &why));
    return s;
}

TEST(Stats, WorkedByHand) {
    // x 1..5, y 2 4 5 4 5: Sxx = 10, Syy = 6, Sxy = 6; sum xy = 66, sum y = 20.
    StatSums s = of({1, 2, 3, 4, 5}, {2, 4, 5, 4, 5});
    struct Case {
        int what;
        // arg is read as x for stat_y_hat and as y for stat_x_hat: 2.2 + 0.6 * 6 = 5.8, and (5 -
        // 2.2) / 0.6 = 2.8 / 0.6. The weighted mean takes y as the weights: 66 / 20 = 3.3.
        double arg, value;
    } cases[] = {
        {stat_count, 0, 5},
        {stat_mean_x, 0, 3},
        {stat_mean_y, 0, 4},
        {stat_s_x, 0, std::sqrt(10.0 / 4)},
        {stat_s_y, 0, std::sqrt(6.0 / 4)},
        {stat_r, 0, 6 / std::sqrt(60.0)},
        {stat_slope, 0, 0.6},
        {stat_intercept, 0, 2.2},
        {stat_y_hat, 6, 5.8},
        {stat_x_hat, 5, 2.8 / 0.6},
        {stat_weighted, 0, 3.3},
    };
    for (const Case &c : cases) EXPECT_NEAR(result(s, c.what, c.arg), c.value, 1e-14) << c.what;
    // 2 4 4 4 5 5 7 9: mean 5, squares 32, sample deviation sqrt(32/7).
    StatSums t = of({2, 4, 4, 4, 5, 5, 7, 9}, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_DOUBLE_EQ(result(t, stat_mean_x), 5);
    EXPECT_NEAR(result(t, stat_s_x), std::sqrt(32.0 / 7), 1e-15);
}

// The same results from the values by two passes in long double.
struct Model {
    ld n, mx, my, sxx, syy, sxy;
};
// The means must be complete before the second loop starts. Subtracting them first keeps the
// squares small: the square of 1e9 is 1e18, where neighbouring doubles lie 128 apart. The lists
// must not be empty, as the means divide by n.
Model two_pass(const std::vector<double> &x, const std::vector<double> &y) {
    Model m{ld(x.size()), 0, 0, 0, 0, 0};
    for (size_t k = 0; k < x.size(); k++) {
        m.mx += x[k];
        m.my += y[k];
    }
    m.mx /= m.n;
    m.my /= m.n;
    for (size_t k = 0; k < x.size(); k++) {
        m.sxx += (x[k] - m.mx) * (x[k] - m.mx);
        m.syy += (y[k] - m.my) * (y[k] - m.my);
        m.sxy += (x[k] - m.mx) * (y[k] - m.my);
    }
    return m;
}

TEST(Stats, LargeOffsetAgreesWithTwoPasses) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> small(0, 1);
    for (int round = 0; round < 20; round++) {
        std::vector<double> x, y;
        // From 2 to 952 pairs; 2 is the least for which the division by n - 1 works.
        int count = 2 + round * 50;
        for (int k = 0; k < count; k++) {
            double u = small(rng);
            x.push_back(1e9 + u);
            // y follows x through the shared u with noise of its own, so the slope is near 3 and,
            // beyond two pairs, r stays short of 1.
            y.push_back(5e8 + 3 * u + small(rng));
        }
        StatSums s = of(x, y);
        Model m = two_pass(x, y);
        // The tolerance is a share of the wanted value: 1e-15 of a mean near 1e9 allows 1e-6,
        // about eight steps between doubles there.
        auto near = [](double got, ld want, double share) {
            return std::fabs(got - want) <= share * std::fabs(want);
        };
        EXPECT_TRUE(near(result(s, stat_mean_x), m.mx, 1e-15));
        EXPECT_TRUE(near(result(s, stat_s_x), std::sqrt(m.sxx / (m.n - 1)), 1e-12)) << round;
        EXPECT_TRUE(near(result(s, stat_s_y), std::sqrt(m.syy / (m.n - 1)), 1e-12)) << round;
        EXPECT_TRUE(near(result(s, stat_r), m.sxy / std::sqrt(m.sxx * m.syy), 1e-12)) << round;
        EXPECT_TRUE(near(result(s, stat_slope), m.sxy / m.sxx, 1e-12)) << round;
        // Sxy is the sum of xy less n * mx * my, so adding that back gives the plain sum the
        // weighted mean needs.
        ld sum_y = m.n * m.my, sum_xy = m.sxy + m.n * m.mx * m.my;
        EXPECT_TRUE(near(result(s, stat_weighted), sum_xy / sum_y, 1e-15)) << round;
    }
}

TEST(Stats, RemovedPairsLeaveTheOthers) {
    // The offsets are binary fractions, so each x is held exactly even beside 1e9.
    std::vector<double> x = {1e9 + 0.25, 1e9 + 0.5, 1e9 + 2, 1e9 + 0.125, 1e9 + 7};
    std::vector<double> y = {3, 1, 4, 1, 5};
    StatSums s = of(x, y);
    const char *why = nullptr;
    ASSERT_TRUE(stat_remove(s, x[4], y[4], &why));
    ASSERT_TRUE(stat_remove(s, x[0], y[0], &why));
    StatSums rest = of({x[1], x[2], x[3]}, {y[1], y[2], y[3]});
    for (int what : {stat_count, stat_mean_x, stat_s_x, stat_mean_y, stat_s_y, stat_r, stat_slope})
        EXPECT_NEAR(result(s, what), result(rest, what), 1e-9 * std::fabs(result(rest, what)))
            << what;
    // Emptying the sums brings the count back to exactly 0, which the next removal must then
    // refuse.
    for (int k = 1; k <= 3; k++) ASSERT_TRUE(stat_remove(s, x[k], y[k], &why));
    EXPECT_EQ(result(s, stat_count), 0);
    EXPECT_FALSE(stat_remove(s, 1, 1, &why));
    EXPECT_STREQ(why, "no data to remove");
}

TEST(Stats, Refusals) {
    struct Case {
        std::vector<double> x, y;
        int what;
        const char *why;
    } cases[] = {
        {{}, {}, stat_mean_x, "no data"},
        {{4}, {1}, stat_s_x, "needs two values"},
        {{4, 4, 4}, {1, 2, 3}, stat_slope, "x values do not vary"},
        {{1, 2, 3}, {5, 5, 5}, stat_r, "x or y do not vary"},
        {{1, 2, 3}, {5, 5, 5}, stat_x_hat, "the line is level"},
        {{1, 2}, {1, -1}, stat_weighted, "weights sum to 0"},
    };
    // Each list is accepted by stat_add, so the refusal comes from the result asked for.
    for (const Case &c : cases) {
        StatSums s = of(c.x, c.y);
        double v = 0;
        const char *why = nullptr;
        EXPECT_FALSE(stat_result(s, c.what, 0, &v, &why));
        EXPECT_STREQ(why, c.why);
    }
    StatSums s{};
    const char *why = nullptr;
    EXPECT_FALSE(stat_add(s, INFINITY, 0, &why));
    EXPECT_STREQ(why, "value not finite");
    // The refused pair must not have been counted.
    EXPECT_EQ(s.n, 0);
}

} // namespace
