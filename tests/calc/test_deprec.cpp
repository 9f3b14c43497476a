// Depreciation against the spreadsheets' published SLN, SYD and DDB examples
// reworked by hand, and every method on seeded random assets against a model
// written here: each year's amount from its definition in long double, the book
// the cost less the amounts so far. Then the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "calc/deprec.h"

namespace {

using ld = long double;

DepAnswer run(int method, DepInputs in) {
    DepAnswer a{NAN, NAN};
    const char *why = nullptr;
    EXPECT_TRUE(dep_compute(method, in, &a, &why)) << why;
    return a;
}

TEST(Deprec, SpreadsheetExamplesReworked) {
    struct Case {
        int method;
        DepInputs in;
        double amount, book;
    } cases[] = {
        // SLN(30000, 7500, 10): 22500 / 10.
        {dep_sl, {30000, 7500, 10, 1, 0}, 2250, 27750},
        {dep_sl, {30000, 7500, 10, 10, 0}, 2250, 7500},
        // SYD(30000, 7500, 10, 1): 22500 x 10 / 55; year 10: 22500 x 1 / 55.
        {dep_soyd, {30000, 7500, 10, 1, 0}, 22500.0 * 10 / 55, 30000 - 22500.0 * 10 / 55},
        {dep_soyd, {30000, 7500, 10, 10, 0}, 22500.0 / 55, 7500},
        // DDB(2400, 300, 10, 1) = 480; year 2: 1920 x 0.2 = 384.
        {dep_db, {2400, 300, 10, 1, 200}, 480, 1920},
        {dep_db, {2400, 300, 10, 2, 200}, 384, 1536},
        // DDB(2400, 300, 10, 2, 1.5): 360 then 2040 x 0.15 = 306.
        {dep_db, {2400, 300, 10, 2, 150}, 306, 1734},
        // DDB(2400, 300, 10, 10) = 22.1225472: the book 2400 x 0.8^9 = 322.12 would
        // lose 64.42, but only down to the salvage.
        {dep_db, {2400, 300, 10, 10, 200}, 2400 * std::pow(0.8, 9) - 300, 300},
        // The book stops at salvage: 1000 at 200 % over 2 years, salvage 100.
        {dep_db, {1000, 100, 2, 1, 200}, 900, 100},
        {dep_db, {1000, 100, 2, 2, 200}, 0, 100},
    };
    for (const Case &c : cases) {
        DepAnswer a = run(c.method, c.in);
        EXPECT_NEAR(a.amount, c.amount, 1e-9) << c.method << " " << c.in.year;
        EXPECT_NEAR(a.book, c.book, 1e-9) << c.method << " " << c.in.year;
    }
}

TEST(Deprec, RandomAssetsAgreeWithTheModel) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> cost(0, 1e7), share(0, 1), factor(50, 300);
    std::uniform_int_distribution<int> life(1, 60);
    for (int k = 0; k < 300; k++) {
        DepInputs in = {cost(rng), 0, life(rng), 1, factor(rng)};
        in.salvage = in.cost * share(rng) * 0.5;
        in.year = 1 + int(share(rng) * in.life) % in.life;
        int method = k % dep_count;
        ld book = in.cost, amount = 0, base = (ld)in.cost - in.salvage;
        for (int y = 1; y <= in.year; y++) {
            if (method == dep_sl) amount = base / in.life;
            if (method == dep_soyd)
                amount = base * (in.life - y + 1) / (in.life * (in.life + 1) / 2.0L);
            if (method == dep_db) {
                amount = std::min(book * in.factor / (100 * in.life), book - in.salvage);
                amount = std::max(amount, 0.0L);
            }
            book -= amount;
        }
        DepAnswer a = run(method, in);
        EXPECT_NEAR(a.amount, double(amount), 1e-9 * in.cost + 1e-9) << k;
        EXPECT_NEAR(a.book, double(book), 1e-9 * in.cost + 1e-9) << k;
        EXPECT_GE(a.book, in.salvage);
    }
}

TEST(Deprec, Refusals) {
    struct Case {
        int method;
        DepInputs in;
        const char *why;
    } cases[] = {
        {dep_sl, {1000, 100, 0, 1, 0}, "life not 1 to 9999"},
        {dep_sl, {1000, 100, 5, 6, 0}, "year not 1 to life"},
        {dep_sl, {1000, 100, 5, 0, 0}, "year not 1 to life"},
        {dep_soyd, {1000, 1100, 5, 1, 0}, "salvage above cost"},
        {dep_soyd, {-1, 0, 5, 1, 0}, "cost must be >= 0"},
        {dep_db, {1000, 100, 5, 1, 0}, "factor must be > 0"},
        {dep_db, {1000, -1, 5, 1, 200}, "salvage must be >= 0"},
    };
    for (const Case &c : cases) {
        DepAnswer a{};
        const char *why = nullptr;
        EXPECT_FALSE(dep_compute(c.method, c.in, &a, &why));
        EXPECT_STREQ(why, c.why);
    }
}

} // namespace
