// The status letters: the stepping settings go through their values in turn,
// the ones that take X accept whole numbers in their range and refuse the rest.
#include <gtest/gtest.h>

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
        short *field;
        std::vector<short> values; // after each press, from the default
        int item;
    };
    const Step steps[] = {
        {'p', &settings.pmt_mode, {1, 2, 0, 1}, 6},
        {'A', &settings.amort_mode, {1, 2, 3, 0}, 8},
        {'k', &settings.calc_mode, {0, 1, 0}, 1},
        {'t', &settings.tape, {1, 0, 1}, 3},
    };
    for (const Step &s : steps) {
        calc_defaults();
        for (short v : s.values) {
            int item = 0;
            EXPECT_EQ(setting_key(s.key, &item), entry_done) << char(s.key);
            EXPECT_EQ(*s.field, v) << char(s.key);
            EXPECT_EQ(item, s.item) << char(s.key);
        }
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
        {'d', 0, 1, 0},   {'d', 6, 1, 6},   {'d', 7, 0, 2},         {'d', -1, 0, 2},
        {'d', 2.5, 0, 2}, {'a', 2, 1, 2},   {'a', 5, 1, 5},         {'a', 6, 0, 0},
        {'a', 1.5, 0, 0}, {'g', 12, 1, 12}, {'g', 32767, 1, 32767}, {'g', -3, 0, 0},
        {'h', 12, 1, 12}, {'h', 0, 1, 0},   {'h', 40000, 0, 0},     {'h', 1e300, 0, 0},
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
    EXPECT_STREQ(disp_fmt, "%-16.4lf");
    calc_stack.level[0] = 3.14159265;
    char text[64];
    entry_display(text, sizeof text);
    EXPECT_STREQ(text, "           3.1416");
    calc_stack.level[0] = 0;
    ASSERT_EQ(setting_key('d', &item), entry_done);
    EXPECT_STREQ(disp_fmt, "%-16.0lf");
}

} // namespace
