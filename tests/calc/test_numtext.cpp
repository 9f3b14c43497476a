// The conversion of doubles to and from text against the C++ library's own
// (std::to_chars and std::from_chars, which the programs used before): for
// thousands of seeded random doubles of every kind and the edges (-0, the
// denormals, the largest, the whole numbers past 2^53) the text is the same
// and reads back bit for bit; every form of number text reads as from_chars
// reads it; and the state file's numbers come back with the same bits.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/numtext.h"
#include "calc/persist_text.h"
#include "calc/state.h"

namespace {

// Seeded, so that a failure repeats.
constexpr unsigned numtext_seed = 20261225;
constexpr int random_count = 20000;

double from_bits(uint64_t bits) {
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

uint64_t bits_of(double value) {
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The text std::to_chars gives.
std::string old_text(double value) {
    char text[numtext_room];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(text, end);
}

// The text numtext_shortest gives.
std::string new_text(double value) {
    char text[numtext_room];
    char *end = numtext_shortest(text, text + sizeof text, value);
    if (!end) return "<no room>";
    return std::string(text, end);
}

// The same text as before, and it reads back to the same bits.
::testing::AssertionResult same_and_back(double value) {
    std::string want = old_text(value), got = new_text(value);
    if (got != want)
        return ::testing::AssertionFailure()
               << "bits " << std::hex << bits_of(value) << ": got " << got << ", want " << want;
    double back = 0;
    NumtextRead r = numtext_read(got.data(), got.data() + got.size(), &back);
    if (r.status != numtext_ok || r.end != got.data() + got.size() ||
        bits_of(back) != bits_of(value))
        return ::testing::AssertionFailure() << got << " does not read back";
    return ::testing::AssertionSuccess();
}

// The doubles that matter at the edges.
std::vector<double> edge_values() {
    using limits = std::numeric_limits<double>;
    std::vector<double> values = {0.0,
                                  -0.0,
                                  limits::denorm_min(),
                                  -limits::denorm_min(),
                                  limits::min(),
                                  limits::max(),
                                  -limits::max(),
                                  1e308,
                                  1e-308,
                                  1e22,
                                  1e21,
                                  1e23,
                                  9007199254740992.0,
                                  9007199254740993.0,
                                  1.2345678901234568e20,
                                  0.1,
                                  0.2,
                                  0.3,
                                  1e-4,
                                  1e-5,
                                  1e-3,
                                  123456.0,
                                  1234567.0,
                                  100000.0,
                                  1e15,
                                  1e16,
                                  1e17,
                                  2.5e-5,
                                  5e-324,
                                  2.2250738585072009e-308,
                                  4.9406564584124654e-324};
    // Every power of two, where the shortest text is hardest to find.
    for (int e = -1074; e <= 1023; e++) values.push_back(std::ldexp(1.0, e));
    // Every power of ten a double holds, and its neighbours.
    for (int e = -323; e <= 308; e++) {
        double p = std::pow(10.0, e);
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0));
        values.push_back(std::nextafter(p, limits::infinity()));
    }
    return values;
}

TEST(NumText, EdgesAsBeforeAndBack) {
    for (double value : edge_values()) {
        EXPECT_TRUE(same_and_back(value));
        EXPECT_TRUE(same_and_back(-value));
    }
    EXPECT_EQ(new_text(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(new_text(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(new_text(std::nan("")), old_text(std::nan("")));
    EXPECT_EQ(new_text(-std::nan("")), old_text(-std::nan("")));
}

TEST(NumText, RandomDoublesAsBeforeAndBack) {
    std::mt19937_64 random(numtext_seed);
    int failures = 0;
    for (int k = 0; k < random_count && failures < 10; k++) {
        // Any bit pattern: every exponent, the denormals among them.
        double any = from_bits(random());
        if (std::isfinite(any)) failures += !same_and_back(any);
        // Money-like: a whole number of cents, up to billions.
        double cents = double(int64_t(random() % 100000000000ULL)) / 100.0;
        failures += !same_and_back(cents);
        // A rate: a short decimal fraction.
        double rate = double(random() % 1000000) / std::pow(10.0, double(random() % 12));
        failures += !same_and_back(rate);
        // Whole numbers past 2^53 up to 1e23, written out in full when that is shorter.
        double big = std::ldexp(double(random() >> 11), int(random() % 24));
        failures += !same_and_back(big);
        // Tiny and huge ones near the ends of the range.
        double tiny = from_bits(random() % 0x0010000000000000ULL);
        failures += !same_and_back(tiny);
    }
    EXPECT_EQ(failures, 0);
}

// Texts that are numbers in part, in whole, or not at all: read as from_chars
// reads them (what is used of the text, the status, the bits).
TEST(NumText, ReadsAsFromChars) {
    const char *texts[] = {"0",
                           "-0",
                           "1",
                           "+1",
                           "-",
                           ".",
                           ".5",
                           "-.5",
                           "1.",
                           "1.5e-5x",
                           "1e",
                           "1e+",
                           "1e-",
                           "1E5",
                           "1e+05",
                           "0x10",
                           " 1",
                           "1 ",
                           "inf",
                           "-inf",
                           "INF",
                           "infinity",
                           "infinit",
                           "Infinity",
                           "nan",
                           "-nan",
                           "NaN",
                           "nan(abc)",
                           "nan(",
                           "nan(a b)",
                           "1e400",
                           "-1e400",
                           "1e-400",
                           "4e-320",
                           "3e-324",
                           "2e-324",
                           "0e99999",
                           "0.000e-9999",
                           "1e-99999",
                           "00012.50",
                           "123456789012345678901234567890",
                           "1.7976931348623157e308",
                           "1.7976931348623159e308",
                           "2.4703282292062328e-324",
                           "2.4703282292062327e-324",
                           "12a",
                           "e5",
                           "--1",
                           "",
                           "1..2",
                           "0.1e-1.5",
                           "9007199254740993",
                           "1,5"};
    for (const char *t : texts) {
        SCOPED_TRACE(t);
        const char *last = t + strlen(t);
        double want = -7, got = -7;
        auto [want_end, ec] = std::from_chars(t, last, want);
        NumtextRead r = numtext_read(t, last, &got);
        NumtextStatus want_status = ec == std::errc()                      ? numtext_ok
                                    : ec == std::errc::result_out_of_range ? numtext_out_of_range
                                                                           : numtext_invalid;
        EXPECT_EQ(r.status, want_status);
        if (want_status != numtext_invalid) {
            EXPECT_EQ(r.end - t, want_end - t);
        }
        if (want_status == numtext_ok) {
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_EQ(bits_of(got), bits_of(want));
        } else {
            EXPECT_EQ(bits_of(got), bits_of(-7.0)) << "left as it was";
        }
    }
}

// The state file's numbers: thousands of random doubles through the file's
// text and back, every bit kept; NaN is refused.
TEST(NumText, StateFileKeepsEveryBit) {
    std::mt19937_64 random(numtext_seed + 1);
    std::vector<double> values = edge_values();
    for (int k = 0; k < random_count; k++) {
        double any = from_bits(random());
        if (std::isfinite(any)) values.push_back(any);
    }
    for (size_t at = 0; at < values.size(); at += 10) {
        persist_defaults();
        for (int level = 0; level < 10; level++)
            calc_stack.level[level] = values[(at + size_t(level)) % values.size()];
        CalcStack want = calc_stack;
        std::string text = persist_format();
        PersistRead r = persist_parse(text);
        ASSERT_TRUE(r.ok) << r.why;
        for (int level = 0; level < 10; level++)
            ASSERT_EQ(bits_of(calc_stack.level[level]), bits_of(want.level[level])) << text;
    }
    persist_defaults();
    PersistRead r = persist_parse("vornek-state 1\nstack[0] = nan\nend\n");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.defaulted, std::vector<std::string>{"stack[0]"});
}

} // namespace
