// The two table editors: inserting and deleting over the whole 481-entry table,
// and the editors run in the real calculator: typing, moving, inserting,
// deleting, repeating, clearing, scrolling to entry 480, and the schedules that
// then read the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/persist_text.h"
#include "calc/state.h"
#include "calc_runs.h"
#include "tutorial/lesson_runs.h"
#include "vornek/vornek.h"

using namespace calc_runs;
using calc_runs::operator+;

namespace {

// Insert and delete keep every other entry, in order, over the whole table.
TEST(EditorTable, InsertAndDelete) {
    double t[table_entries];
    for (int k = 0; k < table_entries; k++) t[k] = k;
    ed_insert(t, 2, -1);
    EXPECT_EQ(t[1], 1);
    EXPECT_EQ(t[2], -1);
    EXPECT_EQ(t[3], 2);
    EXPECT_EQ(t[table_last], table_last - 1); // the old last entry is gone
    ed_delete(t, 2, -7);
    for (int k = 0; k < table_last; k++) EXPECT_EQ(t[k], k) << k;
    EXPECT_EQ(t[table_last], -7);
    ed_insert(t, table_last, 5);
    EXPECT_EQ(t[table_last], 5);
    ed_delete(t, 0, 9);
    EXPECT_EQ(t[0], 1);
    EXPECT_EQ(t[table_last], 9);
}

// The last factor in use is the highest period whose factor is not 1.
TEST(EditorTable, LastFactorInUse) {
    calc_defaults();
    EXPECT_EQ(ed_factor_last(), 0);
    factors.fac[7] = 0.5;
    factors.fac[3] = 0;
    EXPECT_EQ(ed_factor_last(), 7);
    factors.fac[table_last] = 2;
    EXPECT_EQ(ed_factor_last(), table_last);
}

// A row of the factor editor (column 3 to 20 of the screen, rows from 10).
std::string fac_row(const HlScreen &s, int row) {
    return screen_span(s, 10 + row, 3, 20);
}

// A row of the cash-flow editor.
std::string cf_row(const HlScreen &s, int row) {
    return screen_span(s, 10 + row, 58, 75);
}

// The factor editor opens on period 1, period 0 (a payment at the loan's start)
// showing 0 above it.
TEST(EditorScreen, FactorEditorKeys) {
    Keys keys =
        Keys{kc_f9, hl_snap, '0', kc_enter, '.', '5', hl_snap, kc_enter} + type("3000") +
        Keys{kc_enter, hl_snap, kc_up,   kc_ins, hl_snap, // a full payment inserted at entry 3
             kc_del,   hl_snap,                           // and deleted again
             kc_down,  'r',     hl_snap, // entry 4 repeats entry 3, the cursor goes on
             kc_up,    'x',     hl_snap, // entry 4 cleared to a full payment
             kc_end,   hl_snap,          // the last entry in use: 3
             kc_esc,   hl_snap, kc_esc,  'y'};
    RunResult r = run_calc(keys);
    ASSERT_EQ(r.snaps.size(), 9u);
    EXPECT_EQ(screen_span(r.snaps[0], 9, 2, 18), "Edit Pmt Factors");
    EXPECT_EQ(shown_value(r.snaps[0]), "EDIT PMT FACTORS");
    EXPECT_EQ(screen_span(r.snaps[0], 23, 0, 26), " ESC=exit edit p/s factors");
    EXPECT_EQ(fac_row(r.snaps[0], 0), "  0          0.00");
    EXPECT_EQ(fac_row(r.snaps[0], 1), "  1          1.00");
    EXPECT_EQ(logical_at(r.snaps[0], 10, 3), attr_editor);
    EXPECT_EQ(logical_at(r.snaps[0], 11, 3), attr_display_line); // the current entry
    EXPECT_EQ(fac_row(r.snaps[1], 2).substr(0, 7), "  2  .5");
    const char *after_typing[5] = {"  0          0.00", "  1          0.00", "  2          0.50",
                                   "  3       3000.00", "  4          1.00"};
    for (int k = 0; k < 5; k++) EXPECT_EQ(fac_row(r.snaps[2], k), after_typing[k]) << k;
    EXPECT_EQ(logical_at(r.snaps[2], 14, 3), attr_display_line);
    EXPECT_EQ(fac_row(r.snaps[3], 3), "  3          1.00");
    EXPECT_EQ(fac_row(r.snaps[3], 4), "  4       3000.00");
    EXPECT_EQ(fac_row(r.snaps[4], 3), "  3       3000.00");
    EXPECT_EQ(fac_row(r.snaps[4], 4), "  4          1.00");
    EXPECT_EQ(fac_row(r.snaps[5], 4), "  4       3000.00");
    EXPECT_EQ(logical_at(r.snaps[5], 15, 3), attr_display_line); // entry 5 is current
    EXPECT_EQ(fac_row(r.snaps[6], 4), "  4          1.00");
    EXPECT_EQ(logical_at(r.snaps[7], 13, 3), attr_display_line);
    // ESC: the window and its strip gone, the calculator's own strip back.
    EXPECT_EQ(screen_span(r.snaps[8], 23, 0, 9), " F10=help");
    EXPECT_EQ(screen_span(r.snaps[8], 9, 2, 18), "────────────────");
    EXPECT_EQ(r.beeps, 0);
}

// Down scrolls the window over all 481 entries and stops at entry 480.
TEST(EditorScreen, ScrollsToTheLastEntry) {
    Keys keys = {kc_shift_f1};
    for (int k = 0; k < 485; k++) keys.push_back(kc_down);
    keys = keys + type("7") +
           Keys{kc_enter, hl_snap, kc_home, hl_snap, kc_end, hl_snap, kc_esc, kc_esc, 'y'};
    RunResult r = run_calc(keys);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(cf_row(r.snaps[0], 11), "480          7.00");
    EXPECT_EQ(cf_row(r.snaps[0], 10), "479          0.00");
    EXPECT_EQ(logical_at(r.snaps[0], 21, 58), 6);
    EXPECT_EQ(cf_row(r.snaps[1], 0), "  0          0.00");
    // Storing entry 480 made it the last flow in use.
    EXPECT_EQ(cf_row(r.snaps[2], 11), "480          7.00");
    EXPECT_EQ(logical_at(r.snaps[2], 21, 58), 6);
}

// The flows typed are the ones the yield and its schedule then read.
TEST(EditorScreen, ScheduleReadsTheEditedFlows) {
    Keys keys = Keys{kc_shift_f1} + type("1000s") + Keys{kc_enter} + type("600") +
                Keys{kc_enter, 'r',    kc_esc,  kc_shift_f2, hl_snap, kc_alt_f2,
                     hl_snap,  kc_esc, hl_snap, kc_esc,      'y'};
    RunResult r = run_calc(keys);
    ASSERT_EQ(r.snaps.size(), 3u);
    // -1000, 600, 600: 1000 = 600/(1+r) + 600/(1+r)^2 gives r = 13.0662386 %.
    EXPECT_EQ(shown_value(r.snaps[0]), "13.07");
    std::string all;
    for (int row = 0; row < 22; row++) all += screen_span(r.snaps[1], row, 0, 79) + "\n";
    EXPECT_NE(all.find("Internal Rate of Return (IRR)=13.066239"), std::string::npos) << all;
    EXPECT_NE(all.find("  2        600.00"), std::string::npos) << all;
    EXPECT_EQ(all.find("  3        "), std::string::npos) << all;
}

} // namespace

namespace {

// Shift-i edits the three rates that are only ever entered.
TEST(EditorScreen, RatesEditor) {
    RunResult r =
        run_calc(Keys{'I', hl_snap} + type("3.5") + Keys{kc_enter, '2', kc_enter, '7', 's'} +
                 Keys{hl_snap, kc_up, 's', hl_snap, kc_esc, hl_snap, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_EQ(screen_span(r.snaps[0], 9, 57, 67), "Edit Rates");
    EXPECT_EQ(screen_span(r.snaps[0], 10, 58, 76), "rr =          0.00");
    EXPECT_EQ(logical_at(r.snaps[0], 10, 58), 6);
    EXPECT_EQ(screen_span(r.snaps[1], 12, 58, 65), "lbr= -7");
    EXPECT_EQ(screen_span(r.snaps[2], 11, 58, 76), "sfr=         -2.00");
    EXPECT_EQ(fin_line(r.snaps[3], 5), lesson_runs::padded("F6 rr=3.50", 22));
    EXPECT_EQ(fin_line(r.snaps[3], 6), lesson_runs::padded("F7sfr=-2.00", 22));
    EXPECT_EQ(fin_line(r.snaps[3], 7), lesson_runs::padded("F8lbr=-7.00", 22));
    EXPECT_EQ(screen_span(r.snaps[3], 23, 0, 9), " F10=help");
}

} // namespace

namespace {

// The screen's rows as text, with rows first..last put in place of another
// screen's: what a box over an unchanged screen must leave.
std::vector<std::string> with_rows(const HlScreen &under, int first,
                                   const std::vector<std::string> &rows) {
    std::vector<std::string> text = screen_text(under);
    for (size_t k = 0; k < rows.size(); k++) text[size_t(first) + k] = rows[k];
    return text;
}

// "c" asks in a box over the editor before clearing all 481 entries: "n" (or
// any key but "y") gives the screen back as it was, "y" clears.
TEST(EditorScreen, ClearingTheTableAsksFirst) {
    struct Case {
        const char *what;
        KeyCode editor;
        std::vector<std::string> box; // screen rows 10 to 14 with the box up
        const char *row0, *row1;      // entries 0 and 1 once cleared
    };
    const Case cases[] = {
        {"cash flows",
         kc_shift_f1,
         {"                      ┌──────────────────────────────────┐  0          5.00  ║  ",
          "                      │                                  │  1          7.00  ║  ",
          "                      │  Clear all 481 cash flows?  y/n  │  2          0.00  ║  ",
          "                      │                                  │  3          0.00  ║  ",
          "                      └──────────────────────────────────┘  4          0.00  ║  "},
         "  0          0.00",
         "  1          0.00"},
        {"factors",
         kc_f9,
         {" ║   0          5.00  ║┌───────────────────────────────┐║                       ",
          " ║   1          7.00  ║│                               │║                       ",
          " ║   2          1.00  ║│  Clear all 481 factors?  y/n  │║                       ",
          " ║   3          1.00  ║│                               │║                       ",
          " ║   4          1.00  ║└───────────────────────────────┘║                       "},
         "  0          0.00",
         "  1          1.00"},
    };
    for (const Case &c : cases) {
        RunResult r = run_calc(Keys{c.editor, kc_home, '5', kc_enter, '7', kc_enter, hl_snap, 'c',
                                    hl_snap, 'n', hl_snap, 'c', 'y', hl_snap, kc_esc, kc_esc, 'y'});
        ASSERT_EQ(r.snaps.size(), 4u) << c.what;
        EXPECT_EQ(join_rows(screen_text(r.snaps[1])), join_rows(with_rows(r.snaps[0], 10, c.box)))
            << c.what << "\n"
            << join_rows(screen_text(r.snaps[1]));
        EXPECT_TRUE(lesson_runs::same_screen(r.snaps[2], r.snaps[0])) << c.what;
        int col = c.editor == kc_f9 ? 3 : 58;
        EXPECT_EQ(screen_span(r.snaps[3], 10, col, col + 17), c.row0) << c.what;
        EXPECT_EQ(screen_span(r.snaps[3], 11, col, col + 17), c.row1) << c.what;
        EXPECT_EQ(r.beeps, 2) << c.what; // the box rings as it asks
    }
}

// PgDn and PgUp turn the window a whole window of rows (12), within the table.
TEST(EditorScreen, PagingTurnsAWindowOfRows) {
    Keys keys = {kc_shift_f1, kc_pgdn, hl_snap};
    for (int k = 0; k < 45; k++) keys.push_back(kc_pgdn);
    keys = keys + Keys{hl_snap, kc_pgup, hl_snap, kc_home, kc_pgup, hl_snap, kc_esc, kc_esc, 'y'};
    RunResult r = run_calc(keys);
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_EQ(cf_row(r.snaps[0], 0), " 12          0.00");
    EXPECT_EQ(logical_at(r.snaps[0], 10, 58), attr_display_line);
    // The last window: entries 469 to 480, the current one the last.
    EXPECT_EQ(cf_row(r.snaps[1], 0), "469          0.00");
    EXPECT_EQ(cf_row(r.snaps[1], 11), "480          0.00");
    EXPECT_EQ(logical_at(r.snaps[1], 21, 58), attr_display_line);
    EXPECT_EQ(cf_row(r.snaps[2], 0), "457          0.00");
    EXPECT_EQ(logical_at(r.snaps[2], 21, 58), attr_display_line); // entry 468
    EXPECT_EQ(cf_row(r.snaps[2], 11), "468          0.00");
    EXPECT_EQ(cf_row(r.snaps[3], 0), "  0          0.00");
    EXPECT_EQ(logical_at(r.snaps[3], 10, 58), attr_display_line);
    EXPECT_EQ(r.beeps, 0);
}

// An insert that would push entry 480 off the table rings with a box and
// changes nothing; one with room left still inserts.
TEST(EditorScreen, InsertIntoAFullTableRefused) {
    Keys keys = {kc_shift_f1};
    for (int k = 0; k < 41; k++) keys.push_back(kc_pgdn);
    keys = keys + Keys{'7', kc_enter, kc_home, '3',     kc_enter, kc_home, kc_ins, hl_snap,
                       ' ', hl_snap,  kc_end,  hl_snap, kc_esc,   kc_esc,  'y'};
    RunResult r = run_calc(keys);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(screen_span(r.snaps[0], 6, 4, 9), "ERROR");
    EXPECT_EQ(screen_span(r.snaps[0], 7, 5, 25), "Entry 480 is in use:");
    EXPECT_EQ(screen_span(r.snaps[0], 8, 5, 21), "nothing inserted");
    EXPECT_EQ(cf_row(r.snaps[1], 0), "  0          3.00");
    EXPECT_EQ(cf_row(r.snaps[1], 1), "  1          0.00");
    EXPECT_EQ(cf_row(r.snaps[2], 11), "480          7.00");
    EXPECT_EQ(r.beeps, 1);
}

// Period 0 of the factors: 0 at the start, reached with Up, and "x" there sets 0.
TEST(EditorScreen, FactorOfPeriodZero) {
    RunResult r = run_calc(Keys{kc_f9, kc_up, '5', kc_enter, kc_up, hl_snap, 'x', hl_snap, kc_down,
                                'x', hl_snap, kc_esc, kc_esc, 'y'});
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(fac_row(r.snaps[0], 0), "  0          5.00");
    EXPECT_EQ(logical_at(r.snaps[0], 10, 3), attr_display_line);
    EXPECT_EQ(fac_row(r.snaps[1], 0), "  0          0.00");
    EXPECT_EQ(fac_row(r.snaps[2], 1), "  1          1.00"); // past period 0, x is a full payment
}

// The calculator's start-up factor of period 0 is 0, the tutorial's 1; kept
// in the state file, 0 reads back as 0, and a file with no fac[0] line reads as
// any field left out does, as its default 0: the writing leaves out only that.
TEST(EditorTable, FactorOfPeriodZeroKept) {
    calc_defaults();
    EXPECT_EQ(factors.fac[0], 1.0);
    persist_defaults();
    EXPECT_EQ(factors.fac[0], 0.0);
    EXPECT_EQ(factors.fac[1], 1.0);
    std::string text = persist_format();
    EXPECT_EQ(text.find("fac[0]"), std::string::npos) << text;
    factors.fac[0] = 7;
    ASSERT_TRUE(persist_parse(text).ok);
    EXPECT_EQ(factors.fac[0], 0.0);

    // Each value written and read back; only the default is left out.
    for (double fac0 : {1.0, 0.5, -0.0, 250.0}) {
        persist_defaults();
        factors.fac[0] = fac0;
        text = persist_format();
        EXPECT_NE(text.find("\nfac[0] = "), std::string::npos) << text;
        factors.fac[0] = 7;
        ASSERT_TRUE(persist_parse(text).ok);
        EXPECT_EQ(factors.fac[0], fac0);
        EXPECT_EQ(std::signbit(factors.fac[0]), std::signbit(fac0));
    }

    // A script's file that says nothing of fac[0]: the default, as the manual says.
    PersistRead script = persist_parse("vornek-state 1\nn = 5\nfac[2] = 0.5\nend\n");
    ASSERT_TRUE(script.ok);
    EXPECT_EQ(factors.fac[0], 0.0);
    EXPECT_EQ(factors.fac[1], 1.0);
    EXPECT_EQ(factors.fac[2], 0.5);

    PersistRead bad = persist_parse("vornek-state 1\nfac[0] = many\nend\n");
    ASSERT_TRUE(bad.ok);
    EXPECT_EQ(factors.fac[0], 0.0);
    ASSERT_EQ(bad.defaulted.size(), 1u);
    EXPECT_EQ(bad.defaulted[0], "fac[0]");

    // A file that cannot be read at all leaves the start-up 0.
    EXPECT_FALSE(persist_parse("not a state file\n").ok);
    EXPECT_EQ(factors.fac[0], 0.0);
}

} // namespace
