// Start-up, the opening screens and shutdown, run whole through the harness.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

// Each string is one screen row of 80 cells, but the frame characters take several bytes each in
// UTF-8, so a row's byte length is not its width. The frame runs from row 2 to row 21 and from
// column 3 to column 77; the colour checks below use those positions, so moving the text means
// changing them too.
const char *const sponsor_golden[25] = {
    "                                                                                ",
    "                                                                                ",
    "   ╔═════════════════════════════════════════════════════════════════════════╗  ",
    "   ║                                                                         ║  ",
    "   ║                       THE VORNEK TUTORIAL                               ║  ",
    "   ║                                                                         ║  ",
    "   ║    This tutorial teaches the financial calculator step by step: its     ║  ",
    "   ║    windows, its keys, and three worked examples of loan and yield       ║  ",
    "   ║    arithmetic, each ending with a real amortization schedule.           ║  ",
    "   ║                                                                         ║  ",
    "   ║    Every lesson waits for the exact keys it names, so you learn the     ║  ",
    "   ║    calculator by using it. A wrong key only sounds the bell.            ║  ",
    "   ║                                                                         ║  ",
    "   ║    Press ESC at any page that says so to leave a lesson and return      ║  ",
    "   ║    to the tutorial menu.                                                ║  ",
    "   ║                                                                         ║  ",
    "   ║    The calculator works in RPN: enter a number, press Enter, enter      ║  ",
    "   ║    the next number, then press the operation.                           ║  ",
    "   ║                                                                         ║  ",
    "   ║                    .... Press any key to continue....                   ║  ",
    "   ║                                                                         ║  ",
    "   ╚═════════════════════════════════════════════════════════════════════════╝  ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
};

// The frame starts at row 2, column 12 and ends at row 19. Blank rows and trailing blanks are part
// of the picture, since rows are compared as whole strings and anything left over from the sponsor
// screen would show as a difference.
const char *const title_golden[25] = {
    "                                                                                ",
    "                                                                                ",
    "            ╔═════════════════════════════════════════════════════╗             ",
    "            ║             THE VORNEK(TM)                          ║             ",
    "            ║                                                     ║             ",
    "            ║ VERSION 1.10A                   IBM PC,XT,AT,PC-JR. ║             ",
    "            ║                                                     ║             ",
    "            ║      An interactive tutorial for the financial      ║             ",
    "            ║      calculator: loans, uneven payments, yields     ║             ",
    "            ║      and their amortization schedules.              ║             ",
    "            ║                                                     ║             ",
    "            ║      Five lessons, about ten minutes each.          ║             ",
    "            ║                                                     ║             ",
    "            ║            PRESS ANY KEY TO CONTINUE...             ║             ",
    "            ║                                                     ║             ",
    "            ║         Lessons wait for the keys they name.        ║             ",
    "            ║   The figures in the examples are real: every       ║             ",
    "            ║   schedule is computed to the cent from the         ║             ",
    "            ║   registers the lesson has set.                     ║             ",
    "            ╚═════════════════════════════════════════════════════╝             ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
};

// Check every row of a screen against a golden picture.
void expect_screen(const HlScreen &s, const char *const golden[25]) {
    auto rows = screen_text(s);
    // A golden[25] parameter is really a plain pointer, so the compiler does not check the length
    // and the caller must pass 25 rows. EXPECT lets the loop go on after a mismatch, so each wrong
    // row is reported, together with the whole screen as drawn.
    for (int r = 0; r < 25; r++)
        EXPECT_EQ(rows[r], golden[r]) << "row " << r << "\n" << join_rows(rows);
}

} // namespace

TEST(Startup, SponsorScreenWholeWithItsColours) {
    RunOptions o;
    // A snapshot is taken where hl_snap stands in the script: the first shows the sponsor screen
    // still waiting, 'x' then dismisses it, and the second is taken on the screen after it.
    o.keys = {hl_snap, 'x', hl_snap, 'y'};
    RunResult r = run_program(o);
    // ASSERT stops the test here, because indexing an empty snapshot list below would be undefined
    // behaviour.
    ASSERT_EQ(r.snaps.size(), 2u);
    const HlScreen &s = r.snaps[0];
    expect_screen(s, sponsor_golden);
    EXPECT_EQ(logical_at(s, 2, 3), attr_error_border); // the frame
    // This is the bottom right corner; with the top left one above, it pins both ends of the
    // frame.
    EXPECT_EQ(logical_at(s, 21, 77), attr_error_border);
    // The heading shares the frame's attribute. Column 10 is a blank in this row, so the check
    // shows that the colour covers the line and not just its letters.
    EXPECT_EQ(logical_at(s, 4, 10), attr_error_border); // the heading group
    EXPECT_EQ(logical_at(s, 8, 10), attr_sponsor_text); // the body
    EXPECT_EQ(logical_at(s, 19, 30), key_hilite);       // the prompt
    EXPECT_EQ(logical_at(s, 1, 10), attr_screen);       // outside the window
    EXPECT_EQ(s.cursor.visible, 0);
}

TEST(Startup, TitleScreenWholeWithItsColours) {
    RunOptions o;
    // Here 'x' comes first to pass the sponsor screen, so the first snapshot is the title screen.
    // The second, after 'y', is not examined, which is why one snapshot is enough below.
    o.keys = {'x', hl_snap, 'y', hl_snap};
    RunResult r = run_program(o);
    ASSERT_GE(r.snaps.size(), 1u);
    const HlScreen &s = r.snaps[0];
    expect_screen(s, title_golden);
    EXPECT_EQ(logical_at(s, 2, 12), attr_error_border);
    EXPECT_EQ(logical_at(s, 3, 20), attr_fin_status);
    // The closing lines change colour between rows 15 and 16: the first has the error text
    // attribute, while rows 16 and 18, the ends of the three-line remark on the figures, have the
    // highlight.
    EXPECT_EQ(logical_at(s, 15, 20), attr_error_text);
    EXPECT_EQ(logical_at(s, 16, 20), key_hilite);
    EXPECT_EQ(logical_at(s, 18, 20), key_hilite);
}

TEST(Startup, MonochromeUsesTheMonoColumn) {
    RunOptions o;
    o.keys = {hl_snap, 'x'};
    // The variable goes into the options of this one run, so the other tests keep their colours.
    o.env.emplace("NO_COLOR", "1");
    RunResult r = run_program(o);
    ASSERT_EQ(r.snaps.size(), 1u);
    // The raw attribute is read here rather than the logical one, because the logical names do not
    // show which column of the colour table was used. The two cells are ones the sponsor test
    // checks by logical attribute. Both come out as 0x70, so this test does not tell the two
    // attributes apart.
    EXPECT_EQ(r.snaps[0].cells[8][10].attr, 0x70); // attr_sponsor_text in mono
    EXPECT_EQ(r.snaps[0].cells[2][3].attr, 0x70);  // attr_error_border in mono
}
