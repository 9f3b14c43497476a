// Depreciation over whole years 1 to life: straight line, the sum of the
// years' digits and the declining balance at a factor in percent. Each gives
// the year's amount and the book value left after it.
#pragma once

enum DepMethod { dep_sl, dep_soyd, dep_db, dep_count };

constexpr double dep_factor_default = 200; // double declining balance
constexpr int dep_life_max = 9999;

struct DepInputs {
    double cost;    // 0 or more
    double salvage; // 0 to cost
    int life;       // years, 1 to dep_life_max
    int year;       // 1 to life
    double factor;  // declining balance only: percent, above 0
};

struct DepAnswer {
    double amount; // the year's depreciation
    double book;   // the book value at the year's end
};

// The amount of a year and the book value after it, the book checked against
// the cost less every year's amount so far. Return 1 and *out, or 0 and why.
int dep_compute(int method, const DepInputs &in, DepAnswer *out, const char **why);
