// Bonds against the spreadsheets' published examples of PRICE, YIELD and
// ACCRINT reworked by hand, and against a model written here in long double on
// seeded random bonds: the coupon dates found by stepping months back from
// maturity, the days counted by this file's own day numbers, and the price
// summed coupon by coupon with powl. Then the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "calc/bonds.h"

namespace {

using ld = long double;

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int month_days(int y, int m) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return lengths[m - 1] + (m == 2 && leap(y));
}

// Days from 1583-01-01, counted.
long day_number(const Date &d) {
    long n = 0;
    for (int year = 1583; year < d.year; year++) n += leap(year) ? 366 : 365;
    for (int month = 1; month < d.month; month++) n += month_days(d.year, month);
    return n + d.day - 1;
}

long days_360(const Date &a, const Date &b) {
    int d1 = std::min(a.day, 30);
    int d2 = b.day == 31 && d1 == 30 ? 30 : b.day;
    return 360L * (b.year - a.year) + 30L * (b.month - a.month) + (d2 - d1);
}

// The model's price: coupon dates stepped back a period of months at a time.
ld model_price(const BondInputs &in) {
    int step = 12 / in.freq;
    bool eom = in.maturity.day == month_days(in.maturity.year, in.maturity.month);
    Date next = in.maturity, prev = in.maturity;
    long n = 0;
    for (int k = 1;; k++) {
        int y = in.maturity.year, m = in.maturity.month - step * k;
        while (m < 1) {
            m += 12;
            y--;
        }
        Date d = {y, m, eom ? month_days(y, m) : std::min(in.maturity.day, month_days(y, m))};
        if (day_number(d) <= day_number(in.settle)) {
            prev = d;
            n = k;
            break;
        }
        next = d;
    }
    ld e, a, dsc;
    if (in.basis == date_actual) {
        e = day_number(next) - day_number(prev);
        a = day_number(in.settle) - day_number(prev);
        dsc = day_number(next) - day_number(in.settle);
    } else {
        e = 360.0L / in.freq;
        a = days_360(prev, in.settle);
        dsc = e - a;
    }
    ld c = (ld)in.coupon / in.freq, y = (ld)in.yield / 100 / in.freq, r = in.redemption;
    if (n == 1) return (r + c) / (1 + dsc / e * y) - c * a / e;
    ld price = r / std::pow(1 + y, n - 1 + dsc / e);
    for (long k = 1; k <= n; k++) price += c / std::pow(1 + y, k - 1 + dsc / e);
    return price - c * a / e;
}

BondInputs bond(Date settle, Date maturity, double coupon, int freq = 2, int basis = date_actual) {
    return {settle, maturity, coupon, 0, 0, 100, freq, basis};
}

TEST(Bonds, SpreadsheetExamplesReworked) {
    // PRICE: 2008-02-15 to 2017-11-15, 5.75 %, yield 6.5 %, semiannual, 30/360:
    // 20 coupons of 2.875 at 3.25 % a half-year, the first 90 of 180 days away.
    BondInputs p = bond({2008, 2, 15}, {2017, 11, 15}, 5.75, 2, date_30_360);
    p.yield = 6.5;
    double price = 0;
    const char *why = nullptr;
    ASSERT_TRUE(bond_price(p, &price, &why)) << why;
    EXPECT_NEAR(price, 94.63436162, 5e-9);
    ld v = 1 / 1.0325L, hand = 100 * std::pow(v, 19.5L);
    for (int k = 1; k <= 20; k++) hand += 2.875L * std::pow(v, k - 0.5L);
    EXPECT_NEAR(price, double(hand - 2.875L * 0.5L), 1e-10);

    // YIELD: 2008-02-15 to 2016-11-15 at 95.04287 gives 6.5 % (published rounded).
    BondInputs y = bond({2008, 2, 15}, {2016, 11, 15}, 5.75, 2, date_30_360);
    y.price = 95.04287;
    double ytm = 0;
    ASSERT_TRUE(bond_yield(y, &ytm, &why)) << why;
    EXPECT_NEAR(ytm, 6.5, 5e-5);
    y.yield = ytm;
    ASSERT_TRUE(bond_price(y, &price, &why));
    EXPECT_NEAR(price, 95.04287, 1e-9);

    // ACCRINT: 10 % semiannual, 30/360, 60 days from 2008-03-01 to 2008-05-01
    // of a 180-day period: 5 x 60 / 180 per 100 (16.666667 on 1000).
    BondInputs a = bond({2008, 5, 1}, {2010, 9, 1}, 10, 2, date_30_360);
    double accrued = 0;
    ASSERT_TRUE(bond_accrued(a, &accrued, &why)) << why;
    EXPECT_NEAR(accrued * 10, 16.666667, 5e-7);

    // Actual/actual, maturity at a month's end: coupons on 06-30 and 12-31;
    // 2027-03-15 is 74 days into a period of 181; 3 x 74 / 181.
    BondInputs m = bond({2027, 3, 15}, {2030, 6, 30}, 6);
    ASSERT_TRUE(bond_accrued(m, &accrued, &why)) << why;
    EXPECT_NEAR(accrued, 3.0 * 74 / 181, 1e-13);
    BondPeriod period{};
    ASSERT_TRUE(bond_period(m, &period, &why));
    EXPECT_EQ(period.previous.month, 12);
    EXPECT_EQ(period.previous.day, 31);
    EXPECT_EQ(period.next.day, 30);
    EXPECT_EQ(period.coupons, 7);

    // One coupon left: simple interest to maturity. 2027-05-15 to 2027-11-15,
    // 8 % at 6 %, annual: (100 + 8) / (1 + 184/365 x 0.06) - 8 x 181/365.
    BondInputs one = bond({2027, 5, 15}, {2027, 11, 15}, 8, 1);
    one.yield = 6;
    ASSERT_TRUE(bond_price(one, &price, &why));
    EXPECT_NEAR(price, 108 / (1 + 184.0 / 365 * 0.06) - 8.0 * 181 / 365, 1e-12);
}

TEST(Bonds, RandomBondsAgreeWithTheModel) {
    std::mt19937 rng(33);
    std::uniform_int_distribution<int> year(1990, 2040), month(1, 12), day(1, 31), years(0, 30);
    std::uniform_real_distribution<double> coupon(0, 12), yield(-2, 18);
    const int freqs[3] = {1, 2, 4};
    int checked = 0;
    for (int k = 0; k < 300; k++) {
        Date s = {year(rng), month(rng), day(rng)};
        Date m = {s.year + years(rng), month(rng), day(rng)};
        s.day = std::min(s.day, month_days(s.year, s.month));
        m.day = std::min(m.day, month_days(m.year, m.month));
        if (day_number(s) >= day_number(m)) continue;
        BondInputs in = bond(s, m, coupon(rng), freqs[k % 3], k % 2 ? date_actual : date_30_360);
        in.yield = yield(rng);
        double price = 0, ytm = 0;
        const char *why = nullptr;
        ASSERT_TRUE(bond_price(in, &price, &why)) << why;
        ld model = model_price(in);
        EXPECT_NEAR(price, double(model), 1e-11 * double(model)) << k;
        in.price = double(model);
        ASSERT_TRUE(bond_yield(in, &ytm, &why)) << why << " " << k;
        EXPECT_NEAR(ytm, in.yield, 1e-7) << k;
        checked++;
    }
    EXPECT_GT(checked, 200);
}

TEST(Bonds, Refusals) {
    struct Case {
        BondInputs in;
        const char *why;
    } cases[] = {
        {bond({2027, 11, 15}, {2027, 11, 15}, 5), "settle not before mat."},
        {bond({2028, 1, 1}, {2027, 11, 15}, 5), "settle not before mat."},
        {bond({2027, 2, 29}, {2030, 11, 15}, 5), "day past month's end"},
        {bond({2027, 1, 1}, {2030, 13, 15}, 5), "month not 1 to 12"},
        {bond({2027, 1, 1}, {2030, 11, 15}, 5, 3), "freq must be 1, 2 or 4"},
        {bond({2027, 1, 1}, {2030, 11, 15}, -1), "coupon must be >= 0"},
    };
    for (const Case &c : cases) {
        double value = 0;
        const char *why = nullptr;
        EXPECT_FALSE(bond_accrued(c.in, &value, &why));
        EXPECT_STREQ(why, c.why);
    }
    // One coupon left, half its period to run: (100 + 2.5) / (1 - s (1 - v)) stays
    // below 2 x 102.5 whatever the yield, so no yield gives 1000.
    BondInputs in = bond({2030, 8, 15}, {2030, 11, 15}, 5, 2);
    in.price = 1000;
    double ytm = 0;
    const char *why = nullptr;
    EXPECT_FALSE(bond_yield(in, &ytm, &why));
    EXPECT_STREQ(why, "no yield gives price");
    in.price = -5;
    EXPECT_FALSE(bond_yield(in, &ytm, &why));
    EXPECT_STREQ(why, "price must be > 0");
    in.yield = -250;
    double price = 0;
    EXPECT_FALSE(bond_price(in, &price, &why));
    EXPECT_STREQ(why, "yield must be > -100f");
}

} // namespace
