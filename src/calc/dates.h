// Calendar dates on the proleptic Gregorian calendar from 1583-01-01 to
// 9999-12-31: a date checked part by part, its day number and weekday, the days
// between two dates (actual and 30/360) and a date plus or minus days. Dates are
// also read from and written as the numbers the calculator's keys hold: month.ddyyyy
// or day.mmyyyy, by the date order setting. No state: every routine reads only
// what it is given.
#pragma once

constexpr int date_year_first = 1583;
constexpr int date_year_last = 9999;

struct Date {
    int year;  // 1583 to 9999
    int month; // 1 to 12
    int day;   // 1 to the month's length
};

// How two dates count the days between them.
enum DateBasis { date_actual, date_30_360 };

// How a date is typed as a number: 3.152027 or 15.032027 for 2027-03-15.
enum DateOrder { date_month_day, date_day_month };

// English weekday names, Monday first.
extern const char *const date_weekday_names[7];

// Days in a month of a year (1 to 12).
int date_month_days(int year, int month);

// Why a date cannot be used (the year, month or day part, at most 21
// characters), or null.
const char *date_check(const Date &d);

// The day number of a valid date: 0 on 1583-01-01, one more each day.
long date_number(const Date &d);

// The date of a day number, which must lie within the calendar's range.
Date date_of_number(long number);

// The weekday of a valid date: 0 Monday to 6 Sunday.
int date_weekday(const Date &d);

// The days from one date to another, counted by the basis: negative when to is
// earlier. Return 1 and *days, or 0 and why.
int date_days(const Date &from, const Date &to, int basis, long *days, const char **why);

// A date plus (or minus) a number of days, counted back to check. Return 1 and
// *out, or 0 and why.
int date_add(const Date &from, long days, Date *out, const char **why);

// Read "YYYY-MM-DD" filling the whole text. Return 1 and *out, or 0 and why
// (not a date of that shape, or which part is wrong).
int date_parse(const char *text, Date *out, const char **why);

// Write a date as "YYYY-MM-DD" into out (at least 11 bytes).
void date_text(const Date &d, char *out);

// Read a date from the number the keys hold in the order given. Return 1 and
// *out, or 0 and why.
int date_from_value(double value, int order, Date *out, const char **why);

// The number that holds a date in the order given.
double date_value(const Date &d, int order);
