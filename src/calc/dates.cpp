// Calendar dates (see dates.h). Day numbers count from 1583-01-01 by whole
// 400-year cycles of 146097 days, with the year taken from March so that the
// leap day ends it. Every answer is counted back before it is returned: a day
// number turned into a date gives the same number again, a date plus days is
// that many days from the first.
#include "calc/dates.h"

#include <cmath>
#include <cstdlib>

const char *const date_weekday_names[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday"};

namespace {

constexpr long cycle_days = 146097;  // days in 400 Gregorian years
constexpr int epoch_weekday = 5;     // 1583-01-01 was a Saturday (0 Monday)
constexpr double value_scale = 1e6;  // six digits after the point: ddyyyy or mmyyyy
constexpr double value_slack = 1e-9; // how far from six digits a typed date may be, over the scale
constexpr int days_360_month = 30;   // the 30/360 month and year
constexpr int days_360_year = 360;

// Days from 0000-03-01 to a date.
constexpr long days_from_march(const Date &d) {
    long y = d.month <= 2 ? d.year - 1 : d.year;
    long era = y / 400;
    long yoe = y - era * 400;
    long mp = (d.month + 9) % 12;
    long doy = (153 * mp + 2) / 5 + d.day - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * cycle_days + doe;
}

constexpr long epoch_shift = days_from_march({date_year_first, 1, 1}); // 0000-03-01 to 1583-01-01

// The day number of the last day of the calendar.
long last_number() {
    return days_from_march({date_year_last, 12, 31}) - epoch_shift;
}

// The 30/360 days from an earlier date to a later one.
long days_360(const Date &a, const Date &b) {
    int d1 = a.day < days_360_month ? a.day : days_360_month;
    int d2 = b.day == 31 && d1 == days_360_month ? days_360_month : b.day;
    return long(days_360_year) * (b.year - a.year) + long(days_360_month) * (b.month - a.month) +
           (d2 - d1);
}

} // namespace

// A leap year is one divisible by 4 and not by 100, or by 400.
int date_month_days(int year, int month) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return lengths[month - 1] + (month == 2 && leap);
}

// Check the year, then the month, then the day.
const char *date_check(const Date &d) {
    if (d.year < date_year_first || d.year > date_year_last) return "year not 1583 to 9999";
    if (d.month < 1 || d.month > 12) return "month not 1 to 12";
    if (d.day < 1) return "day must be 1 or more";
    if (d.day > date_month_days(d.year, d.month)) return "day past month's end";
    return nullptr;
}

// Days since 1583-01-01.
long date_number(const Date &d) {
    return days_from_march(d) - epoch_shift;
}

// The civil date of a day number, by the cycles backwards.
Date date_of_number(long number) {
    long z = number + epoch_shift;
    long era = z / cycle_days;
    long doe = z - era * cycle_days;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    int day = int(doy - (153 * mp + 2) / 5 + 1);
    int month = int(mp < 10 ? mp + 3 : mp - 9);
    int year = int(yoe + era * 400 + (month <= 2));
    return {year, month, day};
}

// Seven days a week from a Saturday.
int date_weekday(const Date &d) {
    return int((date_number(d) + epoch_weekday) % 7);
}

// Actual days are the difference of the day numbers, checked by adding them
// back; 30/360 days follow the rule from the earlier date to the later.
int date_days(const Date &from, const Date &to, int basis, long *days, const char **why) {
    const char *bad = date_check(from);
    if (!bad) bad = date_check(to);
    if (!bad && basis != date_actual && basis != date_30_360) bad = "unknown day basis";
    if (bad) {
        *why = bad;
        return 0;
    }
    long a = date_number(from), b = date_number(to);
    if (basis == date_actual) {
        Date back = date_of_number(a + (b - a));
        if (back.year != to.year || back.month != to.month || back.day != to.day) {
            *why = "answer fails check";
            return 0;
        }
        *days = b - a;
        return 1;
    }
    long d = b >= a ? days_360(from, to) : -days_360(to, from);
    // Each 30/360 month lies within two days of an actual month, whose length is 28 to 31.
    long months = std::labs(b - a) / 28 + 1;
    if (std::labs(d - (b - a)) > 3 * months) {
        *why = "answer fails check";
        return 0;
    }
    *days = d;
    return 1;
}

// Add the days to the day number, then count from the first date to the answer.
int date_add(const Date &from, long days, Date *out, const char **why) {
    const char *bad = date_check(from);
    if (bad) {
        *why = bad;
        return 0;
    }
    long a = date_number(from);
    if (days > last_number() - a || days < -a) {
        *why = "date past 1583 to 9999";
        return 0;
    }
    Date d = date_of_number(a + days);
    if (date_check(d) || date_number(d) - a != days) {
        *why = "answer fails check";
        return 0;
    }
    *out = d;
    return 1;
}

// Four digits, '-', two digits, '-', two digits.
int date_parse(const char *text, Date *out, const char **why) {
    static const int shape[] = {4, 2, 2};
    int parts[3] = {0, 0, 0};
    const char *p = text;
    for (int k = 0; k < 3; k++) {
        for (int n = 0; n < shape[k]; n++, p++) {
            if (*p < '0' || *p > '9') {
                *why = "not a date YYYY-MM-DD";
                return 0;
            }
            parts[k] = parts[k] * 10 + (*p - '0');
        }
        if (k < 2 && *p++ != '-') {
            *why = "not a date YYYY-MM-DD";
            return 0;
        }
    }
    if (*p) {
        *why = "not a date YYYY-MM-DD";
        return 0;
    }
    Date d = {parts[0], parts[1], parts[2]};
    const char *bad = date_check(d);
    if (bad) {
        *why = bad;
        return 0;
    }
    *out = d;
    return 1;
}

// The date with its zeros.
void date_text(const Date &d, char *out) {
    unsigned y = unsigned(d.year) % 10000, m = unsigned(d.month) % 100, day = unsigned(d.day) % 100;
    const unsigned digits[8] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10,
                                m / 10,   m % 10,       day / 10,    day % 10};
    static const int places[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int k = 0; k < 8; k++) out[places[k]] = char('0' + digits[k]);
    out[4] = out[7] = '-';
    out[10] = 0;
}

// The whole part is the month (or day), the six digits after the point the day
// (or month) and the year.
int date_from_value(double value, int order, Date *out, const char **why) {
    if (!std::isfinite(value) || value < 1 || value >= 100) {
        *why = order == date_day_month ? "type a date dd.mmyyyy" : "type a date mm.ddyyyy";
        return 0;
    }
    double scaled = value * value_scale;
    double whole = std::round(scaled);
    if (std::fabs(scaled - whole) > value_slack * value_scale) {
        *why = "six digits after point";
        return 0;
    }
    long digits = long(whole);
    int first = int(digits / 1000000), second = int(digits / 10000 % 100),
        year = int(digits % 10000);
    Date d = order == date_day_month ? Date{year, second, first} : Date{year, first, second};
    const char *bad = date_check(d);
    if (bad) {
        *why = bad;
        return 0;
    }
    *out = d;
    return 1;
}

// The date's digits after the point as ddyyyy or mmyyyy.
double date_value(const Date &d, int order) {
    int first = order == date_day_month ? d.day : d.month;
    int second = order == date_day_month ? d.month : d.day;
    return (double(first) * 1000000 + double(second) * 10000 + d.year) / value_scale;
}
