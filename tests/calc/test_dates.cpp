// Dates against two models from outside the code: a table of day counts and
// weekdays made with Python's datetime (proleptic Gregorian), and a day number
// written again here by counting whole years and months, on seeded random dates.
// Then the 30/360 rule worked by hand, dates as the keys' numbers, and the
// refusals, each naming the part of the date that is wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "calc/dates.h"

namespace {

// Days from 1583-01-01, counted year by year and month by month.
long counted_number(int y, int m, int d) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A century counts as leap only when 400 divides it: 1900 has 365 days, 2000 has 366.
    auto leap = [](int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; };
    long n = 0;
    // Whole years before y. The count starts at 1583, so a year below that would add nothing and
    // give a wrong number.
    for (int year = 1583; year < y; year++) n += leap(year) ? 366 : 365;
    // Whole months before m, with February's extra day added once it has been passed: for
    // 2000-03-01 this adds 31 + 28 + 1 = 60, for 1900-03-01 it adds 59.
    for (int month = 1; month < m; month++) n += lengths[month - 1] + (month == 2 && leap(y));
    // The first day counts as 0, so 1583-01-01 gives 0 and 1583-02-01 gives 31.
    return n + d - 1;
}

// The day count is signed: negative when b is the earlier date, as in the last row, where 366 days
// of 2024 less one give -365.
struct PythonCase {
    Date a, b;
    long days;          // (b - a).days
    int wday_a, wday_b; // weekday(), Monday 0
};

// From datetime.date: seeded random pairs, both ends of the range, leap days.
const PythonCase python_cases[] = {
    {{5301, 10, 9}, {3315, 4, 18}, -725546, 6, 3},
    {{6116, 12, 31}, {9058, 1, 30}, 1074208, 3, 5},
    {{2137, 7, 2}, {2414, 10, 30}, 101292, 1, 3},
    {{7736, 11, 11}, {2663, 12, 15}, -1852842, 6, 1},
    {{5782, 6, 6}, {8275, 7, 7}, 910580, 3, 2},
    {{2249, 1, 14}, {7410, 3, 13}, 1885074, 6, 1},
    {{4048, 7, 5}, {2013, 8, 2}, -743241, 6, 4},
    {{2569, 12, 25}, {6562, 10, 26}, 1458353, 0, 1},
    {{6385, 2, 16}, {2385, 3, 11}, -1460947, 5, 0},
    {{4346, 9, 6}, {2624, 9, 17}, -628936, 4, 4},
    {{7911, 1, 6}, {6458, 1, 5}, -530697, 4, 5},
    {{2261, 10, 20}, {8076, 6, 13}, 2123757, 6, 5},
    {{3004, 9, 11}, {4146, 8, 4}, 417069, 1, 3},
    {{8824, 11, 11}, {8788, 3, 14}, -13391, 0, 0},
    {{8277, 11, 29}, {2293, 5, 26}, -2185798, 3, 4},
    {{8210, 3, 25}, {8307, 2, 18}, 35393, 6, 0},
    {{1583, 1, 1}, {9999, 12, 31}, 3074245, 5, 4},
    {{2000, 2, 28}, {2000, 3, 1}, 2, 0, 2},
    {{1900, 2, 28}, {1900, 3, 1}, 1, 2, 3},
    {{2024, 12, 31}, {2024, 1, 1}, -365, 1, 0},
};

bool same(const Date &a, const Date &b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Each row is checked both ways: the difference from a to b must match the table, and adding that
// difference to a must land on b again.
TEST(Dates, AgreeWithPythonsCalendar) {
    for (const PythonCase &c : python_cases) {
        long days = 0;
        const char *why = nullptr;
        // For the row spanning the whole range: 8417 years of 365 days and 2041 leap days, less
        // one because the last day itself is not passed, make 3074245.
        ASSERT_TRUE(date_days(c.a, c.b, date_actual, &days, &why)) << why;
        EXPECT_EQ(days, c.days) << c.a.year << "-" << c.a.month << "-" << c.a.day;
        EXPECT_EQ(date_weekday(c.a), c.wday_a);
        EXPECT_EQ(date_weekday(c.b), c.wday_b);
        Date back{};
        ASSERT_TRUE(date_add(c.a, c.days, &back, &why)) << why;
        EXPECT_TRUE(same(back, c.b));
    }
}

TEST(Dates, RandomDatesAgreeWithCountedDays) {
    std::mt19937 rng(20270315);
    std::uniform_int_distribution<int> year(1583, 9999), month(1, 12), day(1, 31);
    for (int k = 0; k < 400; k++) {
        // A braced list is evaluated left to right, so year, month and day are drawn in that order
        // and the seed gives the same sequence.
        Date d = {year(rng), month(rng), day(rng)};
        // The day is drawn up to 31 whatever the month, so draws such as 30 February are dropped
        // here; counted_number assumes a real date.
        if (date_check(d)) continue;
        long n = counted_number(d.year, d.month, d.day);
        EXPECT_EQ(date_number(d), n);
        // The inverse is fed the model's number, so an error shared by date_number and
        // date_of_number cannot cancel out.
        Date back = date_of_number(n);
        EXPECT_TRUE(same(back, d));
        // 1583-01-01 was a Saturday (5, Monday 0).
        EXPECT_EQ(date_weekday(d), int((n + 5) % 7));
    }
}

TEST(Dates, PlusDaysGivesTheExamplesDate) {
    struct Case {
        Date from;
        // Negative counts go back: 15 days of March, 28 of February and 31 of January make the 74
        // that lead to 31 December.
        long days;
        Date to;
        int weekday;
    } cases[] = {
        {{2027, 3, 15}, 120, {2027, 7, 13}, 1},  // a Tuesday
        {{2027, 3, 15}, -74, {2026, 12, 31}, 3}, // back over the year's end
        {{2024, 2, 28}, 1, {2024, 2, 29}, 3},    {{9999, 12, 30}, 1, {9999, 12, 31}, 4},
        {{1583, 1, 2}, -1, {1583, 1, 1}, 5},
    };
    // First row traced: 16 days are left in March and April to June take 91, so 120 days end on 13
    // July.
    for (const Case &c : cases) {
        Date out{};
        const char *why = nullptr;
        ASSERT_TRUE(date_add(c.from, c.days, &out, &why)) << why;
        EXPECT_TRUE(same(out, c.to)) << out.year << "-" << out.month << "-" << out.day;
        EXPECT_EQ(date_weekday(out), c.weekday);
        EXPECT_STREQ(date_weekday_names[date_weekday(out)], date_weekday_names[c.weekday]);
    }
    // The loop compares two entries of the same table; this literal ties index 1 to its name.
    EXPECT_STREQ(date_weekday_names[1], "Tuesday");
}

// D1 = min(d1, 30); D2 = 30 when d2 = 31 and D1 = 30; 360 dy + 30 dm + (D2 - D1).
TEST(Dates, ThirtyThreeSixtyByTheRule) {
    struct Case {
        Date a, b;
        long days;
    } cases[] = {
        {{2011, 1, 30}, {2011, 12, 31}, 330}, // 30 11 + (30 - 30)
        {{2011, 1, 1}, {2011, 1, 31}, 30},    // D1 = 1, so D2 stays 31
        {{2011, 1, 31}, {2011, 3, 31}, 60},   // D1 = 30, D2 = 30
        {{2027, 2, 28}, {2027, 3, 31}, 33},   // February's end is 28: 30 + (31 - 28)
        {{2008, 2, 15}, {2017, 11, 15}, 3510},
        {{2011, 12, 31}, {2011, 1, 30}, -330}, // the earlier second: minus the other way
    };
    // The row from 2008 to 2017 has equal days, so only years and months count: 360 x 9 + 30 x 9 =
    // 3510.
    for (const Case &c : cases) {
        long days = 0;
        const char *why = nullptr;
        ASSERT_TRUE(date_days(c.a, c.b, date_30_360, &days, &why)) << why;
        EXPECT_EQ(days, c.days);
    }
}

TEST(Dates, ImpossibleDatesSayWhichPart) {
    struct Case {
        // Text of the wrong shape, with a missing digit, a trailing character or nothing in it,
        // gets one general reason; well-formed text gets the reason for its wrong part.
        const char *text;
        const char *why;
    } cases[] = {
        {"2027-02-29", "day past month's end"},  {"2027-13-01", "month not 1 to 12"},
        {"2027-00-10", "month not 1 to 12"},     {"2027-04-31", "day past month's end"},
        {"2027-04-00", "day must be 1 or more"}, {"1582-12-31", "year not 1583 to 9999"},
        {"2027-3-15", "not a date YYYY-MM-DD"},  {"2027-03-15x", "not a date YYYY-MM-DD"},
        {"", "not a date YYYY-MM-DD"},
    };
    for (const Case &c : cases) {
        Date d{};
        const char *why = nullptr;
        EXPECT_FALSE(date_parse(c.text, &d, &why)) << c.text;
        EXPECT_STREQ(why, c.why) << c.text;
    }
    Date d{};
    const char *why = nullptr;
    // The accepted counterpart: 400 divides 2000, so its 29 February exists.
    ASSERT_TRUE(date_parse("2000-02-29", &d, &why));
    EXPECT_TRUE(same(d, Date{2000, 2, 29}));
    char text[16];
    date_text(d, text);
    EXPECT_STREQ(text, "2000-02-29");
    // The last date of the range has no successor, so one more day is refused.
    EXPECT_FALSE(date_add({9999, 12, 31}, 1, &d, &why));
    EXPECT_STREQ(why, "date past 1583 to 9999");
    long days = 0;
    // A day that does not exist must be refused as an end of a span, not rolled over into 1 March.
    EXPECT_FALSE(date_days({2027, 2, 29}, {2027, 3, 1}, date_actual, &days, &why));
    EXPECT_STREQ(why, "day past month's end");
}

TEST(Dates, AsTheKeysNumbers) {
    struct Case {
        // The whole part is the month or day that comes first, the next two decimals the other,
        // the last four the year: 15.032027 is day 15, month 03, year 2027.
        double value;
        int order;
        Date date;
    } cases[] = {
        {3.152027, date_month_day, {2027, 3, 15}},
        {15.032027, date_day_month, {2027, 3, 15}},
        {12.311999, date_month_day, {1999, 12, 31}},
        {1.011583, date_day_month, {1583, 1, 1}},
    };
    for (const Case &c : cases) {
        Date d{};
        const char *why = nullptr;
        // These decimals have no exact double, so the digits must be recovered from a value very
        // slightly off.
        ASSERT_TRUE(date_from_value(c.value, c.order, &d, &why)) << c.value << " " << why;
        EXPECT_TRUE(same(d, c.date)) << c.value;
        // The way back is compared within a few units in the last place, since the number is
        // rebuilt by arithmetic.
        EXPECT_DOUBLE_EQ(date_value(c.date, c.order), c.value);
    }
    Date d{};
    const char *why = nullptr;
    EXPECT_FALSE(date_from_value(2.292027, date_month_day, &d, &why));
    EXPECT_STREQ(why, "day past month's end");
    // The same impossible 29 February 2027 in the other order, so the reason must not change.
    EXPECT_FALSE(date_from_value(29.022027, date_day_month, &d, &why));
    EXPECT_STREQ(why, "day past month's end");
    // Read day first this would be 13 January; read month first, 13 is no month.
    EXPECT_FALSE(date_from_value(13.012027, date_month_day, &d, &why));
    EXPECT_STREQ(why, "month not 1 to 12");
    // A seventh decimal is refused rather than rounded away, though the first six spell a real
    // date.
    EXPECT_FALSE(date_from_value(3.1520271, date_month_day, &d, &why));
    EXPECT_STREQ(why, "six digits after point");
    EXPECT_FALSE(date_from_value(-3.152027, date_month_day, &d, &why));
}

} // namespace
