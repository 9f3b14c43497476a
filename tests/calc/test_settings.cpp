// The status letters: the stepping settings go through their values in turn,
// the ones that take X accept whole numbers in their range and refuse the rest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "calc/state.h"
#include "calc/calc.h"

namespace {

class Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        calc_defaults();
        entry_reset();
    }
};

// p: EVEN, PART/SKIP, PS W/CF'S and back; A: the four amortization modes.
TEST_F(Settings, SteppingLetters) {
    struct Step {
        KeyCode key;
        short CalcSettings::*field;
        std::vector<short> values; // after each press, from the default
    };
    const Step steps[] = {
        {'p', &CalcSettings::pmt_mode, {1, 2, 0, 1}},
        {'A', &CalcSettings::amort_mode, {1, 2, 3, 0}},
        {'k', &CalcSettings::calc_mode, {0, 1, 0}},
        {'t', &CalcSettings::tape, {1, 0, 1}},
    };
    for (const Step &s : steps) {
        calc_defaults();
        CalcSettings before = settings;
        for (short v : s.values) {
            int item = 0;
            EXPECT_EQ(setting_key(s.key, &item), entry_done) << char(s.key);
            EXPECT_EQ(settings.*s.field, v) << char(s.key);
        }
        // Only the letter's own setting moved.
        before.*s.field = settings.*s.field;
        EXPECT_EQ(memcmp(&settings, &before, sizeof before), 0) << char(s.key);
    }
}

// d, a, g and h take X when it is a whole number in range, else change nothing.
TEST_F(Settings, LettersThatTakeX) {
    struct Take {
        KeyCode key;
        double x;
        int accepted;
        double expect; // the setting afterwards
    };
    const Take takes[] = {
        {'d', 0, 1, 0},     {'d', 6, 1, 6},   {'d', 9, 1, 9},   {'d', 10, 0, 2},
        {'d', -1, 0, 2},    {'d', 2.5, 0, 2}, {'a', 2, 1, 2},   {'a', 5, 1, 5},
        {'a', 6, 0, 0},     {'a', 1.5, 0, 0}, {'g', 12, 1, 12}, {'g', 32767, 1, 32767},
        {'g', -3, 0, 0},    {'h', 12, 1, 12}, {'h', 0, 1, 0},   {'h', 40000, 0, 0},
        {'h', 1e300, 0, 0},
    };
    for (const Take &t : takes) {
        calc_defaults();
        calc_stack.level[0] = t.x;
        int item = 0;
        EntryResult r = setting_key(t.key, &item);
        EXPECT_EQ(r, t.accepted ? entry_done : entry_failed) << char(t.key) << " " << t.x;
        double now = t.key == 'd'   ? settings.disp_dec
                     : t.key == 'a' ? settings.adv_pmts
                     : t.key == 'g' ? settings.st_beg
                                    : settings.st_freq;
        EXPECT_EQ(now, t.expect) << char(t.key) << " " << t.x;
        if (!t.accepted) {
            EXPECT_NE(entry_why[0], nullptr);
        }
    }
}

// The display decimals govern the displays' format and the display line.
TEST_F(Settings, DecimalsGovernTheDisplays) {
    calc_stack.level[0] = 4;
    int item = 0;
    ASSERT_EQ(setting_key('d', &item), entry_done);
    char text[64];
    // The displays' format: pi to four places, left-aligned in 16 columns.
    snprintf(text, sizeof text, disp_fmt, 3.14159265);
    EXPECT_STREQ(text, "3.1416          ");
    calc_stack.level[0] = 3.14159265;
    entry_display(text, sizeof text);
    EXPECT_STREQ(text, "           3.1416");
    calc_stack.level[0] = 0;
    ASSERT_EQ(setting_key('d', &item), entry_done);
    snprintf(text, sizeof text, disp_fmt, 2.5);
    EXPECT_STREQ(text, "2               ");
}

// Decimals out of range (a state from elsewhere) show as two, in the displays'
// format and the display line alike.
TEST_F(Settings, DecimalsOutOfRangeShowTwo) {
    for (short decimals : {-1, 10, 32767}) {
        settings.disp_dec = decimals;
        disp_format_set();
        char text[64];
        snprintf(text, sizeof text, disp_fmt, 1.0 / 3);
        EXPECT_STREQ(text, "0.33            ") << decimals;
        calc_stack.level[0] = 1.0 / 3;
        entry_display(text, sizeof text);
        EXPECT_STREQ(text, "             0.33") << decimals;
    }
}

} // namespace
