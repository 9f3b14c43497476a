// The tools and statistics menus on the headless screen: the tools menu over
// the calculator, the date form with its dates typed in the date order and
// shown as dates, a date into X, the days between two dates from the stack, a
// bond's price from its form, depreciation from the registers, refusals in the
// error box, the conversions from X and Y, and pairs added with z with a
// statistic from the menu. The values are worked by hand (the dates with
// Python's calendar): 2027-03-15 plus 120 days is Tuesday 2027-07-13.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calc_runs.h"
#include "tutorial/lesson_runs.h"

using namespace calc_runs;
using calc_runs::operator+;
using lesson_runs::padded;

namespace {

const Keys quit = {kc_esc, 'y'};

// The calculator's top rows, as every screen here shows them with X at 0.
const std::vector<std::string> top_rows = {
    "┌Financial Display───────┐ ╔══════════════════════╗ ┌Status Display──────────┐  ",
    "│ F1  n=0.00             │ ║   T=0.00             ║ │ k CALC. MODE:RPN       │  ",
    "│ F2  i=0.00             │ ║   Z=0.00             ║ │ d DISPLAY...:2         │  ",
    "│ F3 pv=0.00             │ ║   Y=0.00             ║ │ t TAPE......:OFF       │  ",
    "│ F4pmt=0.00             │ ║   X=0.00             ║ │ a ADV PMTS..:0         │  ",
    "│ F5 fv=0.00             │═╚══════════════════════╝═│ p PMT MODE..:EVEN      │  ",
    "│ F6 rr=0.00             │ ╔══════════════════════╗ │ A AMORT MODE:ACTUARIAL │  ",
    "│ F7sfr=0.00             │ ║              0.00    ║ │ g BEG SUBTTL:0         │  ",
    "│ F8lbr=0.00             │ ╚══════════════════════╝ │ h SUBTL FREQ:0         │  ",
};

std::vector<std::string> with_top(const std::vector<std::string> &rest) {
    std::vector<std::string> rows = top_rows;
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

const std::vector<std::string> menu_screen = with_top({
    "└────────────────────────┘F1  F2  F3  F4  F5  E 7 8 └────────────────────────┘  ",
    "                    ╔TOOLS MENU:═══════════════════════════╗                    ",
    "                    ║ Days     between two dates           ║                    ",
    "                    ║ Date     a date plus days            ║                    ",
    "                    ║ Price    a bond's clean price        ║                    ",
    "                    ║ Yield    a bond's yield to maturity  ║                    ",
    "                    ║ Accrued  a bond's accrued interest   ║                    ",
    "                    ║ SL       straight-line depreciation  ║                    ",
    "                    ║ SOYD     sum of the years' digits    ║                    ",
    "                    ║ DB       declining balance           ║                    ",
    "                    ║ Effect   effective of nominal X      ║                    ",
    "                    ║ Nominal  nominal of effective X      ║                    ",
    "                    ╚══════════════════════════════════════╝                    ",
    "                                                                                ",
    " ESC=leave menu F10=help ENTER=compute into X HOME=first tool END=last tool     ",
    " ↓=down 1 tool ↑=up 1 tool                                                      ",
});

// The keypad's lower rows under a form.
const std::vector<std::string> keypad_rows = {
    "└────────────────────────┘F1  F2  F3  F4  F5  E 7 8 └────────────────────────┘  ",
    "                      ║   n   i   pv pmt  fv  N         ║                       ",
    "                      ║                       T 4 5 6 - ║                       ",
    "                      ║   F6  F7  F8  F9 F10  E         ║                       ",
    "                      ║   rr  sf lbr p/s Hlp  R 1 2 3   ║                       ",
    "                      ║                               + ║                       ",
    "                      ║   Clr Clx Clf Chs     /  0  .   ║                       ",
    "                      ╚═════════════════════════════════╝                       ",
};

// Rows first to last of a form's window (columns 18 to 61).
std::vector<std::string> form_rows(const HlScreen &s, int first, int last) {
    std::vector<std::string> rows;
    for (int row = first; row <= last; row++) rows.push_back(screen_span(s, row, 18, 62));
    return rows;
}

// A form's window row holding text.
std::string form_row(const std::string &text) {
    return "║" + padded(text, 42) + "║";
}

TEST(ToolsMenu, OpensOverTheCalculator) {
    RunResult r = run_calc(Keys{kc_shift_f4, hl_snap, kc_esc, hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(join_rows(screen_text(r.snaps[0])), join_rows(menu_screen));
    EXPECT_EQ(logical_at(r.snaps[0], 11, 30), attr_error_border); // the bar on Days
    EXPECT_EQ(logical_at(r.snaps[0], 12, 30), attr_menu);
    EXPECT_EQ(screen_span(r.snaps[1], 23, 0, 19), " F10=help ESC=quit ");
    EXPECT_EQ(r.beeps, 0);
}

// The date form with the date typed as 3.152027 (month.dayyear) and shown as a
// date; the days typed; then Enter on the last field puts the date into X.
TEST(ToolsMenu, DateFormIntoX) {
    RunResult r = run_calc(Keys{kc_shift_f4, kc_down, kc_enter} + type("3.152027") +
                           Keys{kc_enter} + type("120") +
                           Keys{kc_up, hl_snap, kc_enter, kc_enter, hl_snap, '1', hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 3u);
    std::vector<std::string> form = keypad_rows;
    form.insert(
        form.end(),
        {
            "                  ╔DATE (dates MM.DDYYYY):═══════════════════╗                  ",
            "                  ║  From date    2027-03-15                 ║                  ",
            "                  ║  Days         120                        ║                  ",
            "                  ║                                          ║                  ",
            "                  ║  = 2027-07-13 Tuesday                    ║                  ",
            "                  ╚══════════════════════════════════════════╝                  ",
            " ESC=leave form F10=help ENTER=store, next field F2=compute into X              ",
            " ↓=down 1 field ↑=up 1 field BKSP=delete a digit s=change sign                  ",
        });
    EXPECT_EQ(join_rows(screen_text(r.snaps[0])), join_rows(with_top(form)));
    // The field typed into is in the display line's colour.
    EXPECT_EQ(logical_at(r.snaps[0], 18, 25), attr_display_line);
    EXPECT_EQ(logical_at(r.snaps[0], 19, 25), attr_editor);
    // The date shows as a date in the display line, X holds it as month.dayyear.
    EXPECT_EQ(display_line(r.snaps[1]), " 2027-07-13 Tuesday ");
    EXPECT_EQ(stack_line(r.snaps[1], 3), padded("  X=7.13", 20));
    EXPECT_EQ(stack_line(r.snaps[2], 2), padded("  Y=7.13", 20)); // lifted by the next number
}

// The help's example: the date from Y and the days from X, Enter twice.
TEST(ToolsMenu, DateFromTheStack) {
    RunResult r =
        run_calc(type("3.152027") + Keys{kc_enter} + type("120") +
                 Keys{kc_shift_f4, kc_down, kc_enter, kc_enter, kc_enter, hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_EQ(display_line(r.snaps[0]), " 2027-07-13 Tuesday ");
    EXPECT_EQ(stack_line(r.snaps[0], 3), padded("  X=7.13", 20));
    EXPECT_EQ(stack_line(r.snaps[0], 2), padded("  Y=120.00", 20));
}

// o turns the order to day.monthyear; Y and X are two dates: 120 days apart.
TEST(ToolsMenu, DaysFromTheStackInDayOrder) {
    RunResult r =
        run_calc(Keys{'o', hl_snap} + type("15.032027") + Keys{kc_enter} + type("13.072027") +
                 Keys{kc_shift_f4, kc_enter, hl_snap, kc_f2, hl_snap, 'o'} + quit);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(display_line(r.snaps[0]), padded(" DATES DD.MMYYYY", 20));
    const std::vector<std::string> days = {
        "╔DAYS (dates DD.MMYYYY):═══════════════════╗",
        form_row("  From date    2027-03-15"),
        form_row("  To date      2027-07-13"),
        form_row("  Basis 0/1    0 actual"),
        form_row(""),
        form_row("  = 120 days"),
    };
    EXPECT_EQ(join_rows(form_rows(r.snaps[1], 16, 21)), join_rows(days));
    EXPECT_EQ(shown_value(r.snaps[2]), "120.00");
    EXPECT_EQ(stack_line(r.snaps[2], 2), padded("  Y=13.07", 20));
}

// The bond's form: 2008-02-15 to 2017-11-15, 5.75 % at 6.5 %, 30/360: 94.634 (20
// coupons of 2.875 at 3.25 % a half-year, the first half a period away).
TEST(ToolsMenu, BondPriceFromItsForm) {
    Keys keys = Keys{'d'} + Keys{kc_shift_f4, kc_down, kc_down, kc_enter} + type("2.152008") +
                Keys{kc_enter} + type("11.152017") + Keys{kc_enter} + type("5.75") +
                Keys{kc_enter} + type("6.5") + Keys{kc_enter, kc_enter} + type("1") +
                Keys{kc_enter, hl_snap, kc_enter, hl_snap};
    // Six decimals first: 6 d.
    RunResult r = run_calc(type("6") + keys + quit);
    ASSERT_EQ(r.snaps.size(), 2u);
    const std::vector<std::string> price = {
        "╔PRICE (dates MM.DDYYYY):══════════════════╗",
        form_row("  Settlement   2008-02-15"),
        form_row("  Maturity     2017-11-15"),
        form_row("  Coupon %     5.750000"),
        form_row("  Yield %      6.500000"),
        form_row("  Coupons/yr   2"),
        form_row("  Basis 0/1    1 30/360"),
        form_row("  Redemption   100.000000"),
        form_row(""),
        form_row("  = 94.634362"),
    };
    EXPECT_EQ(join_rows(form_rows(r.snaps[0], 12, 21)), join_rows(price));
    EXPECT_EQ(shown_value(r.snaps[1]), "94.634362");
}

// Cost in pv, salvage in fv, life in n, the year in X: DDB(2400, 300, 10, 2) = 384,
// the book 1536 in Y.
TEST(ToolsMenu, DepreciationFromTheRegisters) {
    RunResult r =
        run_calc(type("2400") + Keys{kc_f3} + type("300") + Keys{kc_f5} + type("10") + Keys{kc_f1} +
                 type("2") +
                 Keys{kc_shift_f4, kc_end, kc_up, kc_up, kc_enter, hl_snap, kc_f2, hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 2u);
    const std::vector<std::string> db = {
        "╔DB (dates MM.DDYYYY):═════════════════════╗",
        form_row("  Cost         2400.00"),
        form_row("  Salvage      300.00"),
        form_row("  Life, years  10"),
        form_row("  Year         2"),
        form_row("  Factor %     200.00"),
        form_row(""),
        form_row("  = 384.00, book 1536.00"),
    };
    EXPECT_EQ(join_rows(form_rows(r.snaps[0], 14, 21)), join_rows(db));
    EXPECT_EQ(shown_value(r.snaps[1]), "384.00");
    EXPECT_EQ(stack_line(r.snaps[1], 2), padded("  Y=1536.00", 20));
}

// An impossible date is not taken: the error box says which part; the field
// keeps its value. A year past the life is refused when computed.
TEST(ToolsMenu, RefusalsInTheErrorBox) {
    RunResult r =
        run_calc(Keys{kc_shift_f4, kc_down, kc_enter} + type("2.292027") +
                 Keys{kc_enter, hl_snap, ' ', kc_esc, kc_shift_f4, kc_end, kc_up, kc_up, kc_up,
                      kc_up, kc_enter} +
                 type("100") + Keys{kc_enter} + type("10") + Keys{kc_enter} + type("5") +
                 Keys{kc_enter} + type("6") + Keys{kc_enter, hl_snap, ' ', hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(screen_span(r.snaps[0], 6, 4, 9), "ERROR");
    EXPECT_EQ(screen_span(r.snaps[0], 7, 5, 14), "Not taken");
    EXPECT_EQ(screen_span(r.snaps[0], 8, 5, 25), "day past month's end");
    EXPECT_EQ(screen_span(r.snaps[1], 7, 5, 22), "Cannot compute SL");
    EXPECT_EQ(screen_span(r.snaps[1], 8, 5, 23), "year not 1 to life");
    EXPECT_EQ(shown_value(r.snaps[2]), "0.00"); // X as it was
}

// Effect: 12 in Y, 12 % in X: 1.01^12 - 1; Nominal back gives 12 again.
TEST(ToolsMenu, ConversionsFromXAndY) {
    RunResult r = run_calc(type("12") + Keys{kc_enter} + type("12") +
                           Keys{kc_shift_f4, kc_end, kc_up, kc_enter, hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 1u);
    char expected[32];
    snprintf(expected, sizeof expected, "%.2f", 100 * (std::pow(1.01, 12) - 1));
    EXPECT_EQ(shown_value(r.snaps[0]), expected);
    EXPECT_EQ(stack_line(r.snaps[0], 2), padded("  Y=12.00", 20));
}

// Pairs (1, 2), (2, 4), (3, 5) typed y Enter x z; the slope 1.5 from the menu;
// Z takes the last out.
TEST(ToolsMenu, StatisticsFromPairs) {
    Keys keys = type("2") + Keys{kc_enter} + type("1") + Keys{'z'} + type("4") + Keys{kc_enter} +
                type("2") + Keys{'z'} + type("5") + Keys{kc_enter} + type("3") +
                Keys{'z', hl_snap, kc_shift_f5, hl_snap} + Keys(6, kc_down) +
                Keys{kc_enter, hl_snap} + type("5") + Keys{kc_enter} + type("3") +
                Keys{'Z', hl_snap};
    RunResult r = run_calc(keys + quit);
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_EQ(shown_value(r.snaps[0]), "3.00");
    EXPECT_EQ(screen_span(r.snaps[1], 8, 20, 60), "╔STATISTICS MENU:══════════════════════╗");
    EXPECT_EQ(screen_span(r.snaps[1], 9, 20, 60), "║ n        pairs added                 ║");
    EXPECT_EQ(screen_span(r.snaps[1], 20, 20, 60), "║ Clear    forget every pair           ║");
    EXPECT_EQ(shown_value(r.snaps[2]), "1.50");
    EXPECT_EQ(shown_value(r.snaps[3]), "2.00");
}

} // namespace

namespace {

// F10 in the menu shows the help at the tools' section; ESC brings the menu back.
TEST(ToolsMenu, HelpAtTheTools) {
    RunResult r = run_calc(Keys{kc_shift_f4, kc_f10, hl_snap, kc_esc, hl_snap, kc_esc} + quit);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(screen_span(r.snaps[0], 13, 3, 36), "THE TOOLS (Shift-F4 and Shift-F5)");
    EXPECT_EQ(join_rows(screen_text(r.snaps[1])), join_rows(menu_screen));
}

// Clear forgets the pairs once asked with y; n is then 0 and a mean is refused.
TEST(ToolsMenu, ClearForgetsThePairs) {
    RunResult r =
        run_calc(type("4") + Keys{kc_enter} + type("2") +
                 Keys{'z', kc_shift_f5, kc_end, kc_enter, hl_snap, 'y', kc_shift_f5, kc_home,
                      kc_down, kc_enter, hl_snap, ' ', kc_shift_f5, kc_home, kc_enter, hl_snap} +
                 quit);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(screen_span(r.snaps[0], 12, 28, 52), "Forget every pair? (y/n)");
    EXPECT_EQ(screen_span(r.snaps[1], 7, 5, 17), "No statistic");
    EXPECT_EQ(screen_span(r.snaps[1], 8, 5, 12), "no data");
    EXPECT_EQ(shown_value(r.snaps[2]), "0.00");
}

} // namespace
