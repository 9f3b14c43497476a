// The storage, percent, logarithm and range keys on the full-screen calculator:
// what S asks in the display line, the registers window (V) as a whole screen
// region, the clear (C) that asks first, B's three answers on the stack display,
// and the CSV key in a schedule's view, whose text is the command line's.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/state.h"
#include "calc/storage.h"
#include "calc_runs.h"
#include "tutorial/lesson_runs.h"
#include "vornek/cli.h"
#include "vornek/persist.h"

using namespace calc_runs;
using calc_runs::operator+;

namespace {

// S asks for an operation or a register, then for the register after the
// operation; the digit stores and the display line shows X again.
TEST(MoreKeysScreen, StorePrompts) {
    RunResult r = run_calc(type("5S") + Keys{hl_snap, '+', hl_snap, '3', hl_snap, 'R', hl_snap} +
                           Keys{'3', hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 5u);
    EXPECT_EQ(display_line(r.snaps[0]), " STO  0-9 or + - * /");
    EXPECT_EQ(shown_value(r.snaps[1]), "STO+ 0 to 9");
    EXPECT_EQ(shown_value(r.snaps[2]), "5.00");
    EXPECT_EQ(shown_value(r.snaps[3]), "RCL  F1-F8 or 0-9");
    EXPECT_EQ(shown_value(r.snaps[4]), "5.00"); // register 3 held 0 + 5
    EXPECT_EQ(stack_line(r.snaps[4], 2), lesson_runs::padded("  Y=5.00", 20));
    EXPECT_EQ(r.beeps, 0);
}

// The registers window lists all ten, at the display's decimals, over the
// keypad; any key takes it down and the face is as before.
TEST(MoreKeysScreen, RegistersWindow) {
    RunResult r = run_calc(type("1234.5S0 2sS9 3d 1es9S4") +
                           Keys{hl_snap, 'V', hl_snap, 'x', hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 3u);
    const std::vector<std::string> window = {
        "╔Storage Registers═════════════╗", "║  R0                 1234.500 ║",
        "║  R1                    0.000 ║", "║  R2                    0.000 ║",
        "║  R3                    0.000 ║", "║  R4                1.000e-09 ║",
        "║  R5                    0.000 ║", "║  R6                    0.000 ║",
        "║  R7                    0.000 ║", "║  R8                    0.000 ║",
        "║  R9                   -2.000 ║", "║      <Press any key>         ║",
        "╚══════════════════════════════╝",
    };
    // The whole screen: the face as it was, the window over it.
    std::vector<std::string> want, got = rows_of(r.snaps[1], 0, screen_rows - 1);
    for (int row = 0; row < screen_rows; row++) {
        const HlScreen &face = r.snaps[0];
        if (row < 9 || row >= 22)
            want.push_back(screen_span(face, row, 0, screen_cols));
        else
            want.push_back(screen_span(face, row, 0, 24) + window[size_t(row - 9)] +
                           screen_span(face, row, 56, screen_cols));
    }
    EXPECT_EQ(got, want) << join_rows(got);
    EXPECT_TRUE(lesson_runs::same_screen(r.snaps[2], r.snaps[0]));
}

// C asks first: n keeps the registers, y clears them.
TEST(MoreKeysScreen, ClearAsksFirst) {
    RunResult r = run_calc(type("7S1C") + Keys{hl_snap, 'n', 'V', hl_snap, 'x', 'C', 'y', 'V',
                                               hl_snap, 'x', kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(screen_span(r.snaps[0], 12, 22, 58), " Clear storage registers 0-9? (y/n) ");
    EXPECT_EQ(screen_span(r.snaps[1], 11, 24, 56), "║  R1                     7.00 ║");
    EXPECT_EQ(screen_span(r.snaps[2], 11, 24, 56), "║  R1                     0.00 ║");
}

// B on lesson 3's loan: periods 2 and 3 worked by hand (interest 1011.11 and
// 799.55, principal 1762.99 and 1974.55, 4688.36 owed after), on the display
// line and the stack display; the registers are left as they were.
TEST(MoreKeysScreen, RangeOnTheStack) {
    RunResult r = run_calc(type("f5") + Keys{kc_f1} + type("12") + Keys{kc_f2} + type("10000s") +
                           Keys{kc_f3, kc_f4} + type("2") + Keys{kc_enter, '3', 'B', hl_snap} +
                           Keys{kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 1u);
    const HlScreen &s = r.snaps[0];
    EXPECT_EQ(shown_value(s), "1810.66");
    EXPECT_EQ(stack_line(s, 1), lesson_runs::padded("  Z=-4688.36", 20));
    EXPECT_EQ(stack_line(s, 2), lesson_runs::padded("  Y=3737.54", 20));
    EXPECT_EQ(stack_line(s, 3), lesson_runs::padded("  X=1810.66", 20));
    EXPECT_EQ(fin_line(s, 0), lesson_runs::padded("F1  n=5.00", 22));
    EXPECT_EQ(fin_line(s, 3), lesson_runs::padded("F4pmt=2774.10", 22));
}

// A refused range leaves the stack and says that nothing was changed.
TEST(MoreKeysScreen, RangeRefusedBox) {
    RunResult r = run_calc(type("f5") + Keys{kc_f1} + type("0") +
                           Keys{kc_enter, '9', 'B', hl_snap} + Keys{' ', hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 2u);
    std::string box = join_rows(rows_of(r.snaps[0], 6, 12));
    EXPECT_NE(box.find("No such periods"), std::string::npos) << box;
    EXPECT_NE(box.find("nothing was changed"), std::string::npos) << box;
    EXPECT_EQ(stack_line(r.snaps[1], 2), lesson_runs::padded("  Y=0.00", 20));
    EXPECT_EQ(stack_line(r.snaps[1], 3), lesson_runs::padded("  X=9.00", 20));
}

// The schedule's view offers its CSV key with the file's name; the tutorial's
// views never do.
TEST(MoreKeysScreen, ScheduleViewNamesTheFile) {
    RunResult r = run_calc(type("f5") + Keys{kc_f1} + type("12") + Keys{kc_f2} + type("10000s") +
                           Keys{kc_f3, kc_f4, kc_alt_f4, hl_snap, kc_esc, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_EQ(screen_span(r.snaps[0], 24, 58, 77), "w=write payment.csv");
    EXPECT_EQ(logical_at(r.snaps[0], 24, 58), key_hilite);
    EXPECT_EQ(logical_at(r.snaps[0], 24, 59), attr_plain);
}

// The CSV of the calculator's schedule is the command line's for the same
// registers, settings and tables, byte for byte: a loan with subtotals, the
// accrued-interest mode with its extra column, lesson 4's partial payments
// and lesson 5's flows at their yield.
TEST(MoreKeysScreen, CsvIsTheCommandLines) {
    struct Case {
        int schedule; // 0 payment, 1 partial, 2 irr
        std::vector<std::string> words;
        void (*state)();
    } cases[] = {
        {0,
         {"payment", "n=24", "i=1", "pv=-5000", "pmt=235.37", "subtotals=0,12"},
         [] {
             regs = {24, 1, -5000, 235.37, 0, 0, 0, 0};
             settings.st_beg = 0;
             settings.st_freq = 12;
         }},
        {0,
         {"payment", "n=12", "i=2", "pv=-1000", "pmt=80", "amort=accrued"},
         [] {
             regs = {12, 2, -1000, 80, 0, 0, 0, 0};
             settings.amort_mode = 3;
         }},
        {1,
         {"partial", "n=10", "i=12", "pv=-10000", "pmt=2156.480293", "fac=0,0,0.5,3000,1*7"},
         [] {
             regs = {10, 12, -10000, 2156.480293, 0, 0, 0, 0};
             settings.pmt_mode = 1;
             const double fac[11] = {0, 0, 0.5, 3000, 1, 1, 1, 1, 1, 1, 1};
             for (int k = 0; k < 11; k++) factors.fac[k] = fac[k];
         }},
        {2,
         {"irr", "cf=-10000,1000,2000,2000,2000,5000", "i=5.167683"},
         [] {
             regs.i = 5.167683;
             const double cf[6] = {-10000, 1000, 2000, 2000, 2000, 5000};
             for (int k = 0; k < 6; k++) cash_flows.cf[k] = cf[k];
             cash_flows.cf_last = 5;
         }},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"vornek", "schedule"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        args.push_back("--csv");
        std::vector<char *> argv;
        for (std::string &a : args) argv.push_back(a.data());
        char *cli_text = nullptr, *cli_err = nullptr;
        size_t cli_size = 0, cli_err_size = 0;
        FILE *out = open_memstream(&cli_text, &cli_size);
        FILE *err = open_memstream(&cli_err, &cli_err_size);
        ASSERT_EQ(cli_main(int(argv.size()), argv.data(), out, err), 0) << c.words[0];
        fclose(out);
        fclose(err);

        // The same typed into the calculator's state.
        persist_defaults();
        c.state();
        char *text = nullptr, *why = nullptr;
        size_t size = 0, why_size = 0;
        out = open_memstream(&text, &size);
        err = open_memstream(&why, &why_size);
        EXPECT_EQ(cli_schedule_csv(c.schedule, out, err), 0) << c.words[0];
        fclose(out);
        fclose(err);
        EXPECT_EQ(std::string(text, size), std::string(cli_text, cli_size)) << c.words[0];
        EXPECT_GT(size, 100u) << c.words[0];
        free(text);
        free(why);
        free(cli_text);
        free(cli_err);
    }
}

} // namespace
