// Interest conversion (see interest.h): effective = (1 + j/K)^K - 1 and
// nominal = K ((1 + e)^(1/K) - 1), or e^j - 1 and log(1 + e) when continuous,
// through expm1 and log1p so that small rates keep their digits. Each answer is
// converted back and must give the rate it came from.
#include "calc/interest.h"

#include <cmath>

namespace {

constexpr double check_share = 1e-12; // the round trip's rest allowed, relative
constexpr double periods_max = 1e9;   // most compounding periods a year

// Why a count of compounding periods cannot be used, or null.
const char *periods_unusable(double k) {
    if (!std::isfinite(k) || k != std::trunc(k) || k < 0 || k > periods_max)
        return "periods whole 0 to 1e9";
    return nullptr;
}

// (1 + j/K)^K - 1 in long double, j and the answer as fractions.
long double to_effective(long double j, double k) {
    if (k == interest_continuous) return std::expm1(j);
    return std::expm1(k * std::log1p(j / k));
}

// K ((1 + e)^(1/K) - 1), or log(1 + e).
long double to_nominal(long double e, double k) {
    if (k == interest_continuous) return std::log1p(e);
    return k * std::expm1(std::log1p(e) / k);
}

// The round trip gives back the rate within its share.
bool trip_fits(long double back, double rate) {
    return back == rate || std::fabs(back - rate) <= check_share * std::fabs(rate);
}

// Give why and 0.
int fail(const char **why, const char *text) {
    *why = text;
    return 0;
}

} // namespace

// Nominal to effective, then back to the nominal rate.
int interest_effective(double nominal, double periods, double *effective, const char **why) {
    const char *bad = periods_unusable(periods);
    if (bad) return fail(why, bad);
    if (!std::isfinite(nominal)) return fail(why, "rate not finite");
    if (periods != interest_continuous && !(nominal > -100.0 * periods))
        return fail(why, "nominal must be > -100K");
    double e = double(100 * to_effective((long double)nominal / 100, periods));
    if (!std::isfinite(e)) return fail(why, "result out of range");
    if (!(e > -100) || !trip_fits(100 * to_nominal((long double)e / 100, periods), nominal))
        return fail(why, "answer fails check");
    *effective = e + 0.0;
    return 1;
}

// Effective to nominal, then back to the effective rate.
int interest_nominal(double effective, double periods, double *nominal, const char **why) {
    const char *bad = periods_unusable(periods);
    if (bad) return fail(why, bad);
    if (!std::isfinite(effective)) return fail(why, "rate not finite");
    if (!(effective > -100)) return fail(why, "effective must be > -100");
    double j = double(100 * to_nominal((long double)effective / 100, periods));
    if (!std::isfinite(j)) return fail(why, "result out of range");
    if (!trip_fits(100 * to_effective((long double)j / 100, periods), effective))
        return fail(why, "answer fails check");
    *nominal = j + 0.0;
    return 1;
}
