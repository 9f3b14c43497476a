// Interest conversion against the spreadsheets' EFFECT and NOMINAL examples
// reworked by hand and against powl and expl on seeded random rates; the round
// trip, continuous compounding and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "calc/interest.h"

namespace {

using ld = long double;

// Rates go in and come out in percent. Each conversion returns nonzero on success and writes
// through its pointer, so e and j are read only after the ASSERT has passed.
TEST(Interest, SpreadsheetExamplesReworked) {
    double e = 0, j = 0;
    const char *why = nullptr;
    // EFFECT(5.25 %, 4): 1.013125^4 - 1 = 5.354266737 %.
    ASSERT_TRUE(interest_effective(5.25, 4, &e, &why)) << why;
    EXPECT_NEAR(e, 100 * (std::pow(1.013125, 4) - 1), 1e-12);
    // The line above checks the formula to rounding error; this one checks digits worked by hand,
    // so an error in the formula itself would show too.
    EXPECT_NEAR(e, 5.3542667, 1e-7);
    // NOMINAL(5.3543 %, 4): 4 (1.053543^(1/4) - 1) = 5.250032 %.
    ASSERT_TRUE(interest_nominal(5.3543, 4, &j, &why)) << why;
    EXPECT_NEAR(j, 5.2500319, 1e-7);
    // Continuous: e^0.05 - 1, and back log(1.05).
    ASSERT_TRUE(interest_effective(5, interest_continuous, &e, &why));
    EXPECT_NEAR(e, 100 * std::expm1(0.05), 1e-13);
    ASSERT_TRUE(interest_nominal(5, interest_continuous, &j, &why));
    EXPECT_NEAR(j, 100 * std::log(1.05), 1e-13);
    // Once a year the two are the same; 12 % monthly is 12.6825 %.
    ASSERT_TRUE(interest_effective(7.5, 1, &e, &why));
    EXPECT_DOUBLE_EQ(e, 7.5);
    ASSERT_TRUE(interest_effective(12, 12, &e, &why));
    EXPECT_NEAR(e, 12.682503013197, 1e-10);
}

TEST(Interest, RandomRatesAgreeWithPowl) {
    std::mt19937 rng(5);
    // Even at one period a year the lowest rate leaves 1 - 0.50 = 0.5, a positive base, so no draw
    // may be refused.
    std::uniform_real_distribution<double> rate(-50, 60);
    const double periods[] = {1, 2, 4, 12, 52, 365, 1e6, interest_continuous};
    for (int k = 0; k < 400; k++) {
        // The index k % 8 gives each of the eight period counts 50 rates.
        double j = rate(rng), K = periods[k % 8], e = 0, back = 0;
        const char *why = nullptr;
        ASSERT_TRUE(interest_effective(j, K, &e, &why)) << why;
        // The cast to ld selects the long double overloads; the continuous case is picked out
        // before anything divides by K.
        ld model = K == interest_continuous ? std::exp((ld)j / 100) - 1
                                            : std::pow(1 + (ld)j / 100 / K, (ld)K) - 1;
        // The tolerance grows with the result: 1e-11 at 0 %, 1.01e-9 at 100 %.
        EXPECT_NEAR(e, double(100 * model), 1e-11 * (1 + std::fabs(e))) << j << " " << K;
        ASSERT_TRUE(interest_nominal(e, K, &back, &why)) << why;
        EXPECT_NEAR(back, j, 1e-11 * (1 + std::fabs(j)));
    }
}

// Limits are refused at the boundary itself: -400 with K = 4 is exactly -100K. The last case
// overflows, as e^10000 is far beyond a double.
TEST(Interest, Refusals) {
    struct Case {
        int to_effective;
        double rate, periods;
        const char *why;
    } cases[] = {
        {1, 5, 2.5, "periods whole 0 to 1e9"},
        {1, 5, -1, "periods whole 0 to 1e9"},
        {1, -400, 4, "nominal must be > -100K"},
        {0, -100, 4, "effective must be > -100"},
        {0, NAN, 4, "rate not finite"},
        {1, 1e6, interest_continuous, "result out of range"},
    };
    for (const Case &c : cases) {
        double out = 0;
        const char *why = nullptr;
        int ok = c.to_effective ? interest_effective(c.rate, c.periods, &out, &why)
                                : interest_nominal(c.rate, c.periods, &out, &why);
        EXPECT_FALSE(ok) << c.rate;
        EXPECT_STREQ(why, c.why) << c.rate;
    }
}

} // namespace
