// The table editors at both edges of their tables, run in the real calculator:
// deleting at entry 0 never leaves fewer than one flow in use, inserting at entry
// 480 never more than the table holds, and End goes to the last entry in use
// however the edits left it. Then the command line's solve at its edges: every
// number it prints reads back as the same double, and the refusals users met.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/solver.h"
#include "calc/solve_state.h"
#include "calc/state.h"
#include "calc_runs.h"
#include "cli_runs.h"

using namespace calc_runs;
using calc_runs::operator+;
using cli_runs::cli_call;
using cli_runs::CliOutcome;

namespace {

// A row of the cash-flow editor (screen rows from 10, columns 58 to 75).
std::string cf_row(const HlScreen &s, int row) {
    return screen_span(s, 10 + row, 58, 75);
}

// A row of the factor editor.
std::string fac_row(const HlScreen &s, int row) {
    return screen_span(s, 10 + row, 3, 20);
}

// The whole screen as one text.
std::string whole_screen(const HlScreen &s) {
    std::string all;
    for (int row = 0; row < screen_rows; row++) all += screen_span(s, row, 0, screen_cols) + "\n";
    return all;
}

// Del at entry 0, again and again, keeps one flow in use: the yield then says the
// table has only one flow, not that its count is bad.
TEST(EditorEdges, DeleteAtTheFirstFlowKeepsOne) {
    Keys keys = Keys{kc_shift_f1} + type("1000s") + Keys{kc_enter} + type("600") +
                Keys{kc_home, kc_del,      kc_del,  kc_del, kc_end, hl_snap,
                     kc_esc,  kc_shift_f2, hl_snap, kc_esc, kc_esc, 'y'};
    RunResult r = run_calc(keys);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(cf_row(r.snaps[0], 0), "  0          0.00");
    EXPECT_EQ(logical_at(r.snaps[0], 10, 58), 6); // End stays at entry 0
    std::string all = whole_screen(r.snaps[1]);
    EXPECT_NE(all.find("only one cash flow"), std::string::npos) << all;
    EXPECT_EQ(all.find("bad cash flow count"), std::string::npos) << all;
}

// Del on an empty table and c (answered y) both leave entry 0 the last in use.
TEST(EditorEdges, ClearedTablesEndAtTheFirstEntry) {
    Keys keys = Keys{kc_shift_f1, kc_del, kc_end, hl_snap} + type("5") + Keys{kc_enter, kc_down} +
                type("7") + Keys{kc_enter,    'c',     'y',    kc_end, hl_snap, kc_esc,
                                 kc_shift_f2, hl_snap, kc_esc, kc_esc, 'y'};
    RunResult r = run_calc(keys);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(logical_at(r.snaps[0], 10, 58), 6);
    EXPECT_EQ(logical_at(r.snaps[1], 10, 58), 6);
    EXPECT_EQ(cf_row(r.snaps[1], 2), "  2          0.00");
    std::string all = whole_screen(r.snaps[2]);
    EXPECT_NE(all.find("only one cash flow"), std::string::npos) << all;
}

// With a flow at entry 480, Ins is refused (a box, then nothing changed): End
// still goes to 480, which keeps its flow, and the yield reads 481 flows.
TEST(EditorEdges, InsertAtTheLastFlowKeepsTheTable) {
    Keys keys = {kc_shift_f1};
    for (int k = 0; k < table_last; k++) keys.push_back(kc_down);
    keys = keys + type("7") + Keys{kc_enter, kc_ins,      kc_enter, kc_home, kc_end, hl_snap,
                                   kc_esc,   kc_shift_f2, hl_snap,  kc_esc,  kc_esc, 'y'};
    RunResult r = run_calc(keys);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(cf_row(r.snaps[0], 11), "480          7.00");
    EXPECT_EQ(logical_at(r.snaps[0], 21, 58), 6); // End at entry 480
    // The 7 stays the one flow at 480, after 480 zeros.
    std::string all = whole_screen(r.snaps[1]);
    EXPECT_NE(all.find("flows all one sign"), std::string::npos) << all;
}

// Ins within the flows in use moves the last one down a row, Del back; Del
// below the last flow changes nothing of it.
TEST(EditorEdges, InsertAndDeleteMoveTheLastFlow) {
    Keys keys = Keys{kc_shift_f1} + type("1000s") + Keys{kc_enter} + type("600") +
                Keys{kc_enter, kc_home, kc_ins,  kc_end, hl_snap, kc_home, kc_del, kc_end, hl_snap,
                     kc_down,  kc_down, kc_down, kc_del, kc_end,  hl_snap, kc_esc, kc_esc, 'y'};
    RunResult r = run_calc(keys);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(cf_row(r.snaps[0], 2), "  2        600.00");
    EXPECT_EQ(logical_at(r.snaps[0], 12, 58), 6); // the last flow is entry 2
    EXPECT_EQ(logical_at(r.snaps[1], 11, 58), 6); // and entry 1 again
    EXPECT_EQ(logical_at(r.snaps[2], 11, 58), 6);
}

// The factor editor's End: entry 0 with the start-up factors (0 at period 0,
// 1 after), entry 480 with the last factor changed.
TEST(EditorEdges, FactorEndAtBothEdges) {
    Keys keys = {kc_f9, kc_down, kc_down, kc_end, hl_snap};
    for (int k = 0; k < table_last; k++) keys.push_back(kc_down);
    keys = keys + type("0") + Keys{kc_enter, kc_home, kc_end, hl_snap, kc_esc, kc_esc, 'y'};
    RunResult r = run_calc(keys);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(fac_row(r.snaps[0], 0), "  0          0.00");
    EXPECT_EQ(logical_at(r.snaps[0], 10, 3), 6);
    EXPECT_EQ(fac_row(r.snaps[1], 11), "480          0.00");
    EXPECT_EQ(logical_at(r.snaps[1], 21, 3), 6);
}

// ---- solve at its edges ------------------------------------------------------------

// Every answer solve prints reads back as the double the core computes, however
// many digits that takes (these need 16 or 17 significant digits).
TEST(SolveEdges, PrintedAnswersReadBackBitForBit) {
    struct Case {
        std::vector<std::string> args;
        int reg;
        double n, i, pv, pmt, fv;
    } cases[] = {
        {{"solve", "pmt", "n=5", "i=12", "pv=-10000"}, solve_pmt, 5, 12, -10000, 0, 0},
        {{"solve", "i", "n=360", "pv=-200000", "pmt=1199.1"}, solve_i, 360, 0, -200000, 1199.1, 0},
        {{"solve", "fv", "n=7", "i=0.1", "pv=-1", "pmt=0.1"}, solve_fv, 7, 0.1, -1, 0.1, 0},
        {{"solve", "pv", "n=3", "i=7", "pmt=100"}, solve_pv, 3, 7, 0, 100, 0},
    };
    for (const Case &c : cases) {
        calc_defaults();
        regs = {c.n, c.i, c.pv, c.pmt, c.fv, 0, 0, 0};
        double expected = 0;
        const char *why[2] = {};
        ASSERT_EQ(state_solve(c.reg, &expected, why), 1) << c.args[1];
        CliOutcome o = cli_call(c.args);
        ASSERT_EQ(o.status, 0) << c.args[1] << ": " << o.err;
        double read = strtod(o.out.c_str(), nullptr);
        EXPECT_EQ(memcmp(&read, &expected, sizeof read), 0)
            << c.args[1] << " printed " << o.out << " for " << expected;
        EXPECT_EQ(o.out.back(), '\n');
    }
}

// The refusals and notes users met, on standard error with status 1.
TEST(SolveEdges, RefusalsAndNotes) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *out; // the answer printed, or "" for none
        const char *err; // a part of the message, or "" for none
    } cases[] = {
        {{"solve", "n", "i=20", "pv=-1000", "pmt=200"}, 1, "", "loan never paid off"},
        {{"solve", "n", "i=1", "pv=-10000", "pmt=100"}, 1, "", "loan never paid off"},
        {{"solve", "n", "i=1", "pv=-1000", "pmt=300", "adv=5"}, 0, "5\n", ""},
        {{"solve", "pmt", "n=3", "i=1", "pv=1000", "adv=5"}, 1, "", "adv pmts exceed n"},
        {{"solve", "irr", "cf=-5e-324,1e-323"}, 0, "100\n", ""},
        {{"solve", "irr", "cf=1,-2.2005,1.21055"}, 0, "", "several rates fit"},
        {{"solve", "i", "n=2", "pv=-100", "pmt=230", "fv=-362"}, 0, "10\n", "several rates fit"},
        // Past 2^31 periods, and past the most periods.
        {{"solve", "fv", "n=3e9", "i=0", "pv=1000", "pmt=-1e-7"}, 1, "", "fv: too many periods"},
        {{"solve", "pv", "n=1e10", "i=0.5", "pmt=-5"}, 1, "", "pv: too many periods"},
        {{"solve", "pmt", "n=2e9", "i=0.01", "pv=-1"}, 1, "", "pmt: too many periods"},
        {{"solve", "n", "i=0", "pv=-100000", "pmt=1"}, 0, "100000\n", ""},
        // Whole answers print as their digits, as far as every digit is exact.
        {{"solve", "pv", "n=360", "i=0", "pmt=-1000"}, 0, "360000\n", ""},
        {{"solve", "pv", "n=1", "i=0", "pmt=-1e20"}, 0, "1e+20\n", ""},
        {{"solve", "n", "i=0", "pv=-100001", "pmt=1"}, 1, "", "n: too many periods"},
        {{"schedule", "payment", "--csv", "n=100001", "i=0.5", "pv=-1000", "pmt=5.1"},
         1,
         "",
         "n: Cannot make schedule: too many periods"},
        // 0.004 above the interest of 10: 1000.4 - 0.4 * 1.01^n reaches half a cent at 786.3.
        {{"solve", "n", "i=1", "pv=1000", "pmt=-10.004"}, 0, "787\n", ""},
        {{"solve", "n", "i=1", "pv=-100000", "pmt=1000.0040050310263"}, 0, "1249\n", ""},
        {{"solve", "i", "n=1", "pv=-100", "pmt=100", "adv=1"}, 1, "", "i: rate not unique"},
    };
    for (const Case &c : cases) {
        CliOutcome o = cli_call(c.args);
        std::string what = c.args[1] + " " + c.args[2];
        EXPECT_EQ(o.status, c.status) << what << ": " << o.err;
        if (*c.out || c.status) {
            EXPECT_EQ(o.out, c.out) << what;
        }
        if (*c.err) {
            EXPECT_NE(o.err.find(c.err), std::string::npos) << what << ": " << o.err;
        } else {
            EXPECT_EQ(o.err, "") << what;
        }
    }
}

} // namespace

// (g - 1.02)(g - 1.29)(g - 1.61)^2 (g - 1.63)^2, its coefficients times 10^12:
// every rate, the two touching ones too, one a line.
TEST(SolveEdges, EveryRateWithTouchingRoots) {
    CliOutcome o = cli_call({"solve", "irr", "--all",
                             "cf=1000000000000,-8790000000000,32030800000000,-61905570000000,"
                             "66888422290000,-38284645163100,9061849454742"});
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<double> rates;
    for (const char *p = o.out.c_str(); *p;) {
        char *end = nullptr;
        rates.push_back(strtod(p, &end));
        ASSERT_EQ(*end, '\n') << o.out;
        p = end + 1;
    }
    const std::vector<double> want = {2, 29, 61, 63};
    ASSERT_EQ(rates.size(), want.size()) << o.out;
    for (size_t k = 0; k < want.size(); k++) EXPECT_NEAR(rates[k], want[k], 1e-9) << o.out;
}

// The full-screen calculator's register keys go through the same solver: n past
// the most periods refused in the error box, n of a payment just above the
// interest, and i where every rate fits.
TEST(SolveEdges, RegisterKeysAtTheEdges) {
    const Keys quit = {kc_esc, 'y'};
    RunResult r =
        run_calc(type("1e10") + Keys{kc_f1} + type("0.5") + Keys{kc_f2} + type("5s") +
                 Keys{kc_f4, kc_f3, hl_snap, ' '} + type("1") + Keys{kc_f2} + type("1000") +
                 Keys{kc_f3} + type("10.004s") + Keys{kc_f4, kc_f1, hl_snap} + type("1a1") +
                 Keys{kc_f1} + type("0") + Keys{kc_f5} + type("100s") + Keys{kc_f3} + type("100") +
                 Keys{kc_f4, kc_f2, hl_snap, ' '} + quit);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(screen_span(r.snaps[0], 6, 4, 9), "ERROR");
    EXPECT_EQ(screen_span(r.snaps[0], 7, 5, 22), "Cannot compute pv");
    EXPECT_EQ(screen_span(r.snaps[0], 8, 5, 21), "too many periods");
    EXPECT_EQ(shown_value(r.snaps[1]), "787.00");
    EXPECT_EQ(screen_span(r.snaps[2], 7, 5, 21), "Cannot compute i");
    EXPECT_EQ(screen_span(r.snaps[2], 8, 5, 20), "rate not unique");
}
