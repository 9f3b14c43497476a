// Depreciation (see deprec.h). Straight line: (cost - salvage) / life a year;
// sum of the years' digits: (cost - salvage) (life - year + 1) / (life (life +
// 1) / 2); declining balance: min(book x factor / (100 life), book - salvage),
// book the cost less the earlier years' amounts. The book value of straight
// line and the digits comes in closed form and is checked against the years'
// amounts summed in long double; the declining balance is walked year by year
// and checked against the same walk in long double.
#include "calc/deprec.h"

#include <cmath>

namespace {

constexpr double check_share = 1e-9; // a book value's rest allowed, as a share of the cost

// The amount of one year by the straight line or the digits, in long double.
long double year_amount(int method, const DepInputs &in, int year) {
    long double base = (long double)in.cost - in.salvage;
    if (method == dep_sl) return base / in.life;
    long double digits = (long double)in.life * (in.life + 1) / 2;
    return base * (in.life - year + 1) / digits;
}

// Why the inputs cannot be used, or null.
const char *inputs_unusable(int method, const DepInputs &in) {
    if (method < 0 || method >= dep_count) return "unknown method";
    if (!std::isfinite(in.cost) || in.cost < 0) return "cost must be >= 0";
    if (!std::isfinite(in.salvage) || in.salvage < 0) return "salvage must be >= 0";
    if (in.salvage > in.cost) return "salvage above cost";
    if (in.life < 1 || in.life > dep_life_max) return "life not 1 to 9999";
    if (in.year < 1 || in.year > in.life) return "year not 1 to life";
    if (method == dep_db && (!std::isfinite(in.factor) || !(in.factor > 0)))
        return "factor must be > 0";
    return nullptr;
}

} // namespace

// Compute, then check the book against the amounts.
int dep_compute(int method, const DepInputs &in, DepAnswer *out, const char **why) {
    const char *bad = inputs_unusable(method, in);
    if (bad) {
        *why = bad;
        return 0;
    }
    double amount = 0, book = 0;
    long double sum = 0;
    if (method == dep_db) {
        double rate = in.factor / (100.0 * in.life);
        long double exact = in.cost;
        book = in.cost;
        for (int y = 1; y <= in.year; y++) {
            amount = std::fmin(book * rate, book - in.salvage);
            if (amount < 0) amount = 0;
            book -= amount;
            long double a = std::fmin(exact * in.factor / (100.0L * in.life), exact - in.salvage);
            exact -= a < 0 ? 0 : a;
        }
        sum = in.cost - exact;
    } else {
        double base = in.cost - in.salvage;
        if (method == dep_sl) {
            amount = base / in.life;
            book = in.cost - base * in.year / in.life;
        } else {
            double digits = double(in.life) * (in.life + 1) / 2;
            amount = base * (in.life - in.year + 1) / digits;
            double used = double(in.year) * (2.0 * in.life - in.year + 1) / 2;
            book = in.cost - base * used / digits;
        }
        for (int y = 1; y <= in.year; y++) sum += year_amount(method, in, y);
    }
    if (book < in.salvage) book = in.salvage;
    long double rest = (long double)in.cost - sum - book;
    if (!std::isfinite(amount) || !std::isfinite(book) ||
        std::fabs(rest) > check_share * (in.cost + 1)) {
        *why = "answer fails check";
        return 0;
    }
    *out = {amount + 0.0, book + 0.0};
    return 1;
}
