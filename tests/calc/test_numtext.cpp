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

#include "calc/calc.h"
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

// A locale whose decimal point is a comma, set for the whole program: one the
// system has, or de_DE.UTF-8 made with localedef in a directory of its own
// (LOCPATH then names it). Empty when none can be had; the directory made, if
// any, in *made.
std::string comma_locale(std::string *made) {
    for (const char *name :
         {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"})
        if (setlocale(LC_ALL, name) && !strcmp(localeconv()->decimal_point, ",")) return name;
    char dir[] = "/tmp/vk-numtext-locale-XXXXXX";
    if (!mkdtemp(dir)) return "";
    *made = dir;
    std::string command = "localedef -i de_DE -f UTF-8 " + *made + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (system(command.c_str()) != 0) return "";
    setenv("LOCPATH", dir, 1);
    if (setlocale(LC_ALL, "de_DE.UTF-8") && !strcmp(localeconv()->decimal_point, ","))
        return "de_DE.UTF-8";
    return "";
}

// Under a decimal comma the core's numbers are read and written as in the "C"
// locale: the state text says 1234.5, "1.5" reads as 1.5, the displays show
// 1234.50 and a typed "1.5" is 1.5.
TEST(NumText, DecimalCommaLocaleChangesNothing) {
    std::string made;
    std::string name = comma_locale(&made);
    struct Restore {
        std::string dir;
        ~Restore() {
            setlocale(LC_ALL, "C");
            unsetenv("LOCPATH");
            if (!dir.empty()) {
                std::string command = "rm -rf '" + dir + "'";
                if (system(command.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
            }
        }
    } restore{made};
    if (name.empty())
        GTEST_SKIP() << "no locale with a decimal comma here, and localedef could not make one";
    // The C library itself now writes a comma: the locale is in force.
    char probe[32];
    snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << name;

    double v = -7;
    const char *text = "1.5";
    NumtextRead r = numtext_read(text, text + 3, &v);
    EXPECT_EQ(r.status, numtext_ok);
    EXPECT_EQ(r.end, text + 3);
    EXPECT_EQ(v, 1.5);
    const char *big = "-1234.5e-3x";
    r = numtext_read(big, big + strlen(big), &v);
    EXPECT_EQ(r.end, big + 10);
    EXPECT_EQ(v, -1.2345);

    persist_defaults();
    regs.n = 1234.5;
    regs.i = 0.1;
    calc_stack.level[0] = -2.5e-10;
    std::string state = persist_format();
    EXPECT_NE(state.find("\nn = 1234.5\n"), std::string::npos) << state;
    EXPECT_NE(state.find("\ni = 0.10000000000000001\n"), std::string::npos) << state;
    EXPECT_NE(state.find("\nstack[0] = -2.5000000000000002e-10\n"), std::string::npos) << state;
    EXPECT_EQ(state.find(','), std::string::npos) << state;
    persist_defaults();
    ASSERT_TRUE(persist_parse(state).ok);
    EXPECT_EQ(regs.n, 1234.5);
    EXPECT_EQ(regs.i, 0.1);
    EXPECT_EQ(calc_stack.level[0], -2.5e-10);

    char out[numtext_room];
    char *end = numtext_shortest(out, out + sizeof out, 0.1);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(std::string(out, end), "0.1");
    char shown[64];
    numtext_shown(shown, sizeof shown, 1234.5, 2, 10, 20);
    EXPECT_STREQ(shown, "   1234.50");
    numtext_shown(shown, sizeof shown, 1.25e-7, 2, -10, 20);
    EXPECT_STREQ(shown, "1.25e-07  ");
    numtext_printf(shown, sizeof shown, "%.3e|%g", 1234.5, 0.25);
    EXPECT_STREQ(shown, "1.234e+03|0.25");

    calc_defaults();
    entry_reset();
    for (KeyCode k : {'1', '.', '5', 'e', '1'}) ASSERT_EQ(entry_key(k), entry_done);
    EXPECT_EQ(calc_stack.level[0], 15);
    entry_end_number();
    entry_display(shown, sizeof shown);
    EXPECT_STREQ(shown, "            15.00");
    double typed = 0;
    ASSERT_TRUE(typed_value("-0.25", &typed));
    EXPECT_EQ(typed, -0.25);
}

} // namespace
