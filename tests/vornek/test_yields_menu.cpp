// The yield menu on the headless screen: the window and its bar over the
// calculator, the keys that move the bar, a tool computed into X and i, the
// list of every IRR, a refusal's error box, ESC and the help. The values are
// the lesson's: its flows' IRR is 5.1677 %, the root of -10000 + 1000 v + 2000
// v^2 + 2000 v^3 + 2000 v^4 + 5000 v^5; at rr = 6 % the returns grow to
// 13011.71 at period 5, a rate of (1.301171)^(1/5) - 1 = 5.4064 %; at 10 % its
// NPV is -2359 / 1.1^5 = -1464.75.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc_runs.h"
#include "tutorial/lesson_runs.h"

using namespace calc_runs;
using calc_runs::operator+;
using lesson_runs::padded;

namespace {

// Flows typed in the cash-flow editor, each followed by Enter, then ESC.
Keys flows(const std::vector<std::string> &values) {
    Keys keys{kc_shift_f1};
    for (const std::string &v : values) keys = keys + type(v) + Keys{kc_enter};
    return keys + Keys{kc_esc};
}

const Keys lesson = flows({"10000s", "1000", "2000", "2000", "2000", "5000"});
const Keys quit = {kc_esc, 'y'};

// The calculator with the menu open over it, the bar on the first tool.
const std::vector<std::string> menu_screen = {
    "┌Financial Display───────┐ ╔══════════════════════╗ ┌Status Display──────────┐  ",
    "│ F1  n=0.00             │ ║   T=0.00             ║ │ k CALC. MODE:RPN       │  ",
    "│ F2  i=0.00             │ ║   Z=0.00             ║ │ d DISPLAY...:2         │  ",
    "│ F3 pv=0.00             │ ║   Y=0.00             ║ │ t TAPE......:OFF       │  ",
    "│ F4pmt=0.00             │ ║   X=0.00             ║ │ a ADV PMTS..:0         │  ",
    "│ F5 fv=0.00             │═╚══════════════════════╝═│ p PMT MODE..:EVEN      │  ",
    "│ F6 rr=0.00             │ ╔══════════════════════╗ │ A AMORT MODE:ACTUARIAL │  ",
    "│ F7sfr=0.00             │ ║              0.00    ║ │ g BEG SUBTTL:0         │  ",
    "│ F8lbr=0.00             │ ╚══════════════════════╝ │ h SUBTL FREQ:0         │  ",
    "└───────────────────╔YIELD MENU:═══════════════════════════╗─────────────────┘  ",
    "                    ║ IRR      internal rate of return     ║                    ",
    "                    ║ NPV      net present value at i      ║                    ",
    "                    ║ NFV      net future value at i       ║                    ",
    "                    ║ PB       payback                     ║                    ",
    "                    ║ MPB      payback discounted at i     ║                    ",
    "                    ║ MISF     multiple inv. sinking fund  ║                    ",
    "                    ║ SF       sinking fund at sfr         ║                    ",
    "                    ║ SFR      sinking fund at sfr and rr  ║                    ",
    "                    ║ RE       reinvestment at rr          ║                    ",
    "                    ║ ORLB     overall rate, rr and lbr    ║                    ",
    "                    ║ All IRRs every rate of return        ║                    ",
    "                    ╚══════════════════════════════════════╝                    ",
    "                                                                                ",
    " ESC=leave menu F10=help ENTER=compute into X HOME=first tool END=last tool     ",
    " ↓=down 1 tool ↑=up 1 tool                                                      ",
};

// The menu row (0 for IRR) the bar is on, or -1: the rows painted in the bar's colour.
int bar_row(const HlScreen &s) {
    int found = -1;
    for (int row = 0; row < 11; row++)
        if (logical_at(s, 10 + row, 30) == attr_error_border) found = found < 0 ? row : -2;
    return found;
}

TEST(YieldsMenu, OpensOverTheCalculator) {
    RunResult r = run_calc(Keys{kc_shift_f3, hl_snap, kc_esc} + quit);
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_EQ(join_rows(screen_text(r.snaps[0])), join_rows(menu_screen));
    // The bar spans the row inside the margins; the other rows keep the menu's colour.
    EXPECT_EQ(logical_at(r.snaps[0], 10, 21), attr_menu);
    for (int col = 22; col < 58; col++)
        EXPECT_EQ(logical_at(r.snaps[0], 10, col), attr_error_border);
    EXPECT_EQ(logical_at(r.snaps[0], 11, 30), attr_menu);
    // The key names of the strip, and only they, in the highlight.
    const std::string names[2] = {
        " ###            ###      #####                ####            ###", " #             #"};
    for (int row = 0; row < 2; row++)
        for (int col = 0; col < 80; col++) {
            bool name = col < int(names[row].size()) && names[row][col] == '#';
            EXPECT_EQ(logical_at(r.snaps[0], 23 + row, col) == key_hilite, name)
                << row << "," << col;
        }
    EXPECT_EQ(r.status, 0);
}

// Up at the top and Down at the bottom ring; Home and End jump.
TEST(YieldsMenu, BarKeys) {
    RunResult r = run_calc(Keys{kc_shift_f3, kc_up, hl_snap, kc_down, kc_down, hl_snap, kc_end,
                                hl_snap, kc_down, kc_up, hl_snap, kc_home, hl_snap, 'q', kc_esc} +
                           quit);
    ASSERT_EQ(r.snaps.size(), 5u);
    EXPECT_EQ(bar_row(r.snaps[0]), 0);
    EXPECT_EQ(bar_row(r.snaps[1]), 2);
    EXPECT_EQ(bar_row(r.snaps[2]), 10);
    EXPECT_EQ(bar_row(r.snaps[3]), 9);
    EXPECT_EQ(bar_row(r.snaps[4]), 0);
    EXPECT_EQ(r.beeps, 3); // Up at the top, Down at the bottom, q
}

// Every showing opens on the first tool, whichever was left or computed before:
// Shift-F3 Enter is always the IRR.
TEST(YieldsMenu, OpensOnTheFirstTool) {
    RunResult r = run_calc(
        lesson +
        Keys{kc_shift_f3, kc_down, kc_down, kc_esc, kc_shift_f3, hl_snap, kc_esc, kc_shift_f3} +
        Keys(5, kc_down) + Keys{kc_enter, 'x', kc_shift_f3, hl_snap, kc_enter, hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(bar_row(r.snaps[0]), 0);
    EXPECT_EQ(bar_row(r.snaps[1]), 0);
    EXPECT_EQ(shown_value(r.snaps[2]), "5.17");
    EXPECT_EQ(fin_line(r.snaps[2], 1), padded("F2  i=5.17", 22));
}

// ESC leaves the screen exactly as it was before the menu.
TEST(YieldsMenu, EscChangesNothing) {
    RunResult r = run_calc(lesson + Keys{hl_snap, kc_shift_f3, kc_down, kc_esc, hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(join_rows(screen_text(r.snaps[1])), join_rows(screen_text(r.snaps[0])));
}

// MISF (the sixth row) of the lesson's flows: one change of sign, so the IRR.
TEST(YieldsMenu, MisfIntoXAndI) {
    RunResult r =
        run_calc(lesson + Keys{kc_shift_f3} + Keys(5, kc_down) + Keys{kc_enter, hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 1u);
    const HlScreen &s = r.snaps[0];
    EXPECT_EQ(shown_value(s), "5.17");
    EXPECT_EQ(fin_line(s, 1), padded("F2  i=5.17", 22));
    EXPECT_EQ(stack_line(s, 3), padded("  X=5.17", 20));
    EXPECT_EQ(screen_span(s, 23, 0, 80),
              padded(" F10=help ESC=quit F9=edit part/skip SHFT-F1=edit cash flows "
                     "SHFT-i=edit rates",
                     80));
    // The menu is gone: the keypad is back under it.
    EXPECT_EQ(screen_span(s, 12, 22, 57), "║   F6  F7  F8  F9 F10  E         ║");
}

// ORLB at rr = 6 %: the stack lifts over the 6 that was stored.
TEST(YieldsMenu, OrlbAtRr) {
    RunResult r =
        run_calc(lesson + Keys{'6', kc_f6, kc_shift_f3, kc_end, kc_up, kc_enter, hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_EQ(shown_value(r.snaps[0]), "5.41");
    EXPECT_EQ(fin_line(r.snaps[0], 1), padded("F2  i=5.41", 22));
    EXPECT_EQ(stack_line(r.snaps[0], 2), padded("  Y=6.00", 20));
}

// NPV at i = 10 %: an amount, so i keeps its 10.
TEST(YieldsMenu, NpvLeavesI) {
    RunResult r =
        run_calc(lesson + type("10") + Keys{kc_f2, kc_shift_f3, kc_down, kc_enter, hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_EQ(shown_value(r.snaps[0]), "-1464.75");
    EXPECT_EQ(fin_line(r.snaps[0], 1), padded("F2  i=10.00", 22));
    EXPECT_EQ(stack_line(r.snaps[0], 2), padded("  Y=10.00", 20));
}

// MPB at 10 %: the discounted flows never pay back; the error box, then X as it was.
TEST(YieldsMenu, RefusalShowsTheErrorBox) {
    RunResult r = run_calc(lesson + type("10") +
                           Keys{kc_f2, kc_shift_f3, kc_down, kc_down, kc_down, kc_down, kc_enter,
                                hl_snap, ' ', hl_snap} +
                           quit);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(screen_span(r.snaps[0], 6, 4, 9), "ERROR");
    EXPECT_EQ(screen_span(r.snaps[0], 7, 5, 23), "Cannot compute MPB");
    EXPECT_EQ(screen_span(r.snaps[0], 8, 5, 20), "never paid back");
    EXPECT_EQ(shown_value(r.snaps[1]), "10.00");
    EXPECT_EQ(stack_line(r.snaps[1], 2), padded("  Y=0.00", 20));
    EXPECT_EQ(fin_line(r.snaps[1], 1), padded("F2  i=10.00", 22));
}

// Every IRR of -100, 230, -132: -100 (1+r)^2 + 230 (1+r) - 132 = 0 at 10 % and 20 %.
TEST(YieldsMenu, AllIrrsWindow) {
    RunResult r = run_calc(flows({"100s", "230", "132s"}) +
                           Keys{kc_shift_f3, kc_end, kc_enter, hl_snap, ' ', hl_snap} + quit);
    ASSERT_EQ(r.snaps.size(), 2u);
    std::vector<std::string> window;
    for (int row = 2; row <= 7; row++) window.push_back(screen_span(r.snaps[0], row, 20, 60));
    const std::vector<std::string> expected = {
        "╔ALL IRRS:═════════════════════════════╗", "║ IRR  1          10.000000 %          ║",
        "║ IRR  2          20.000000 %          ║", "║                                      ║",
        "║    <Press any key>                   ║", "╚══════════════════════════════════════╝",
    };
    EXPECT_EQ(join_rows(window), join_rows(expected));
    EXPECT_EQ(shown_value(r.snaps[1]), "0.00"); // X and i stay
    EXPECT_EQ(fin_line(r.snaps[1], 1), padded("F2  i=0.00", 22));
}

// F10 shows the help at its section on the yield tools; ESC brings the menu back.
TEST(YieldsMenu, HelpAtTheYieldTools) {
    RunResult r =
        run_calc(Keys{kc_shift_f3, kc_down, kc_f10, hl_snap, kc_esc, hl_snap, kc_esc} + quit);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(screen_span(r.snaps[0], 13, 3, 29), "THE YIELD TOOLS (Shift-F3)");
    EXPECT_EQ(screen_span(r.snaps[0], 23, 0, 14), " ESC=exit help");
    std::vector<std::string> back = screen_text(r.snaps[1]);
    std::vector<std::string> expected = menu_screen;
    EXPECT_EQ(join_rows(back), join_rows(expected));
    EXPECT_EQ(bar_row(r.snaps[1]), 1);
}

// With the tape on, the answer is printed with the tool's name.
TEST(YieldsMenu, TapeLine) {
    char dir[] = "/tmp/vk-yields-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/tape";
    RunOptions o;
    o.program = "vornek";
    o.env["VKTUTOR_PRINTER"] = path;
    o.keys = lesson + Keys{'t', kc_shift_f3, kc_down, kc_down, kc_down, kc_enter} + quit;
    RunResult r = run_program(o);
    EXPECT_EQ(r.status, 0);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "      4.60 PB\n");
    remove(path.c_str());
    rmdir(dir);
}

} // namespace
