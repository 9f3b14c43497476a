// Lesson 2 run through the whole program: the keypad built and toured group by
// group with its pointers, the two calculations key by key with the bell for
// wrong keys, ESC at the any-key prompts, and the keypad taken down at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "harness.h"
#include "lesson_runs.h"

namespace {

using namespace lesson_runs;

using Screen = std::vector<std::string>;

// A snapshot of each of the pages 1 to 8 of the keypad tour, each then turned.
Keys tour_keys() {
    // Snapshot k - 1 is page k. The last space leaves page 8, so a test that also wants page 9
    // adds one more snapshot after these keys.
    Keys keys;
    for (int page = 1; page <= 8; page++) add(keys, {hl_snap, ' '});
    return keys;
}

// The right keys of pages 9 to 14, the two calculations and the last pages.
const Keys calculation_keys = {'c', '5', kc_enter, '6', '+', ' ', ' ', 'c',
                               '1', '2', kc_enter, '3', '/', ' ', ' '};

// The logical attribute of a cell of keypad_window's text area.
int key_attr(const HlScreen &s, int row, int col) {
    // The keypad window's text area starts at screen row 6, column 24. Key cell 3,2, the 'F' of
    // F1, is therefore screen row 9, column 26, as the pictures below show.
    return logical_at(s, 6 + row, 24 + col);
}

// What show_x puts in the display line for a value.
std::string shown(double x) {
    // The format gives 17 characters, a blank and a field of 16, and three more blanks fill the 20
    // cells of the display line. For 4.0 that is 13 blanks, "4.00" and 3 blanks; the blanks
    // matter, because they show that an earlier, longer number has been wiped.
    char text[32];
    snprintf(text, sizeof text, " %16.2lf", x);
    return std::string(text) + std::string(20 - 17, ' ');
}

// The menu as it first comes up, for comparing with the screen after a lesson.
HlScreen menu_screen() {
    RunResult r = run({'x', 'y', hl_snap});
    // An ASSERT cannot be used in a function that returns a value, so at() does the guarding: it
    // throws if the run made no snapshot, and the calling test fails.
    return r.snaps.at(0);
}

// A position relative to the keypad window, which key_attr turns into a screen position.
struct KeyCell {
    int row, col;
};

// The key groups of the picture, in keypad_window text coordinates.
const std::vector<KeyCell> function_keys = {
    {3, 2}, {3, 3}, {3, 6}, {3, 7},  {3, 10}, {3, 11}, {3, 14}, {3, 15}, {3, 18}, {3, 19}, {6, 2},
    {6, 3}, {6, 6}, {6, 7}, {6, 10}, {6, 11}, {6, 14}, {6, 15}, {6, 17}, {6, 18}, {6, 19}};
// One letter of each name is lit: the 'C' of Clr, the 'x' of Clx, the 'f' of Clf and the 's' of
// Chs. The four arrowheads of page 3 stand under exactly these letters.
const std::vector<KeyCell> clear_keys = {{9, 2}, {9, 8}, {9, 12}, {9, 16}};
// The word ENTER, written downwards with one letter on each of five rows.
const std::vector<KeyCell> enter_strip = {{3, 22}, {4, 22}, {5, 22}, {6, 22}, {7, 22}};
// The list follows the area that is painted and not just the key names, so it includes blank cells
// such as 7,30 and 9,24. It also holds '*' at 3,30 and '/' at 9,22, which have pages of their own
// later in the tour.
const std::vector<KeyCell> number_pad = {
    {3, 24}, {3, 26}, {3, 28}, {3, 30}, {5, 24}, {5, 26}, {5, 28}, {5, 30}, {7, 24}, {7, 26},
    {7, 28}, {7, 30}, {8, 30}, {9, 22}, {9, 24}, {9, 25}, {9, 26}, {9, 28}, {9, 30}};

// Page 1. The display line carries a label in place of a number, and its explanation and arrow
// stand to the left of the keypad.
const Screen page1 = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│  Welcome to the calculator tutorial!                                        │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                     ╔═════════════════════════════════╗                     │ ",
    "│                     ║    ╔══════════════════════╗     ║                     │ ",
    "│ This ══════════════►║    ║   Display Window     ║     ║                     │ ",
    "│ is the display line.║    ╚══════════════════════╝     ║                     │ ",
    "│ Numbers you enter   ║   F1  F2  F3  F4  F5  E 7 8 9 * ║                     │ ",
    "│ appear here while   ║   n   i   pv pmt  fv  N         ║                     │ ",
    "│ you type them, and  ║                       T 4 5 6 - ║                     │ ",
    "│ the calculator shows║   F6  F7  F8  F9 F10  E         ║                     │ ",
    "│ its results and     ║   rr  sf lbr p/s Hlp  R 1 2 3   ║                     │ ",
    "│ messages here too.  ║                               + ║                     │ ",
    "│                     ║   Clr Clx Clf Chs     /  0  .   ║                     │ ",
    "│                     ╚═════════════════════════════════╝                     │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│  ... press any key to continue (or ESC to exit)...                          │ ",
    "│                                                                             │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};
// Page 3. The display line now shows X, the text at the left of page 1 is gone, and the pointer
// comes from below, with arrowheads in screen columns 26, 32, 36 and 40.
const Screen page3 = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│  Welcome to the calculator tutorial!                                        │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                     ╔═════════════════════════════════╗                     │ ",
    "│                     ║    ╔══════════════════════╗     ║                     │ ",
    "│                     ║    ║              0.00    ║     ║                     │ ",
    "│                     ║    ╚══════════════════════╝     ║                     │ ",
    "│                     ║   F1  F2  F3  F4  F5  E 7 8 9 * ║                     │ ",
    "│                     ║   n   i   pv pmt  fv  N         ║                     │ ",
    "│                     ║                       T 4 5 6 - ║                     │ ",
    "│                     ║   F6  F7  F8  F9 F10  E         ║                     │ ",
    "│                     ║   rr  sf lbr p/s Hlp  R 1 2 3   ║                     │ ",
    "│                     ║                               + ║                     │ ",
    "│                     ║   Clr Clx Clf Chs     /  0  .   ║                     │ ",
    "│                     ╚═════════════════════════════════╝                     │ ",
    "│                         ▲     ▲   ▲   ▲                                     │ ",
    "│                  ┌──────┴─────┴───┴───┘                                     │ ",
    "│                  These keys clear the calculator, the x register and the    │ ",
    "│                  financial registers, and change the sign of x.             │ ",
    "│                                                                             │ ",
    "│  ... press any key to continue (or ESC to exit)...                          │ ",
    "│                                                                             │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};
// Page 8, the last of the tour. The pointer runs from the text at the right down and under the
// keypad to '/' in column 46. The explanation below is indented differently from page 3's, so
// leftovers of earlier text would show.
const Screen page8 = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│  Welcome to the calculator tutorial!                                        │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                     ╔═════════════════════════════════╗                     │ ",
    "│                     ║    ╔══════════════════════╗     ║                     │ ",
    "│                     ║    ║              0.00    ║     ║                     │ ",
    "│                     ║    ╚══════════════════════╝     ║                     │ ",
    "│                     ║   F1  F2  F3  F4  F5  E 7 8 9 * ║   ┌ This is the     │ ",
    "│                     ║   n   i   pv pmt  fv  N         ║   │ divide key.     │ ",
    "│                     ║                       T 4 5 6 - ║   │ Find it on your │ ",
    "│                     ║   F6  F7  F8  F9 F10  E         ║   │ keyboard: it is │ ",
    "│                     ║   rr  sf lbr p/s Hlp  R 1 2 3   ║   │ the slash [/],  │ ",
    "│                     ║                               + ║   │ on the number   │ ",
    "│                     ║   Clr Clx Clf Chs     /  0  .   ║   │ pad or beside   │ ",
    "│                     ╚═════════════════════════════════╝   │ the Shift key.  │ ",
    "│                                             ▲             │                 │ ",
    "│                                             └─────────────┘                 │ ",
    "│            The [/] key works like the divide key of a regular               │ ",
    "│            calculator: it divides the first number by the second.           │ ",
    "│                                                                             │ ",
    "│  ... press any key to continue (or ESC to exit)...                          │ ",
    "│                                                                             │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};

} // namespace

// The keypad is built without its display text, labelled in 33; each page of the
// tour shows its pointer beside the picture.
TEST(Lesson2, TourScreensWhole) {
    Keys keys = menu_item(2);
    add(keys, tour_keys());
    RunResult r = run(keys);
    ASSERT_EQ(r.snaps.size(), 8u);
    EXPECT_EQ(join_rows(screen_text(r.snaps[0])), join_rows(page1));
    EXPECT_EQ(join_rows(screen_text(r.snaps[2])), join_rows(page3));
    EXPECT_EQ(join_rows(screen_text(r.snaps[7])), join_rows(page8));
    // Columns 29 to 48 of screen row 7 are the 20 cells of the display line, the same width that
    // shown() fills. The label's attribute here must give way to the line's own on page 2, which
    // the second loop checks.
    for (int c = 29; c < 49; c++) EXPECT_EQ(logical_at(r.snaps[0], 7, c), attr_key_lit) << c;
    // Page 2 shows X in the display line's own attribute.
    EXPECT_EQ(display_line(r.snaps[1]), shown(0.0));
    for (int c = 29; c < 49; c++) EXPECT_EQ(logical_at(r.snaps[1], 7, c), attr_display_line) << c;
}

// Each page lights the keys it talks about in 33 and leaves every other key name in 28.
TEST(Lesson2, KeyGroupsLitPageByPage) {
    // The enum names what a page lights. Pages 5 and 6 both light the number pad, and the entry
    // for page 9 checks that the last key of the tour goes back to its normal attribute.
    enum Lit { none, function, clear, enter, pad, star, slash };
    const Lit lit_on_page[9] = {none, function, clear, enter, pad, pad, star, slash, none};
    Keys keys = menu_item(2);
    add(keys, tour_keys());
    keys.push_back(hl_snap); // page 9
    RunResult r = run(keys);
    ASSERT_EQ(r.snaps.size(), 9u);
    struct Group {
        Lit lit;
        const std::vector<KeyCell> &cells;
    } groups[] = {
        {function, function_keys}, {clear, clear_keys}, {enter, enter_strip}, {pad, number_pad}};
    for (int page = 1; page <= 9; page++) {
        const HlScreen &s = r.snaps[page - 1];
        Lit lit = lit_on_page[page - 1];
        for (const Group &g : groups)
            for (const KeyCell &k : g.cells) {
                // The '*' and '/' cells belong to the number pad group, so they are lit with the
                // whole pad on pages 5 and 6 and alone on pages 7 and 8. On page 7 cell 3,30 is on
                // while 3,24 is off. No group has the value none, so on pages 1 and 9 nothing is
                // expected to be lit.
                bool on = g.lit == lit || (lit == star && k.row == 3 && k.col == 30) ||
                          (lit == slash && k.row == 9 && k.col == 22);
                EXPECT_EQ(key_attr(s, k.row, k.col), on ? attr_key_lit : key_hilite)
                    << "page " << page << " key cell " << k.row << "," << k.col;
            }
        // The labels under the function keys are never painted.
        EXPECT_EQ(key_attr(s, 4, 2), attr_plain) << "page " << page;
        // Cell 4,2 is the 'n' under F1 and cell 7,18 lies in 'Hlp' under F10, so both rows of
        // labels are sampled.
        EXPECT_EQ(key_attr(s, 7, 18), attr_plain) << "page " << page;
    }
}

// The pointers are drawn with their exact characters and taken away with blanks.
TEST(Lesson2, PointerCharactersAtTheirCells) {
    // The characters are compared by code, as they are stored in the screen: 205 is the double
    // line and 16 the arrowhead of page 1. A blank entry names a cell that an earlier page drew
    // in, as 8,15 holds 213 on page 2 and must be empty on page 3.
    struct Cell {
        int page, row, col, ch; // row and column of tutorial_window's text area
    } cells[] = {
        {1, 6, 0, 'T'},   {1, 6, 5, 205},   {1, 6, 18, 205},  {1, 6, 19, 16},   {2, 6, 0, ' '},
        {2, 6, 19, ' '},  {2, 8, 15, 213},  {2, 8, 16, 205},  {2, 8, 18, 205},  {2, 8, 19, 16},
        {2, 9, 15, 179},  {2, 10, 15, 179}, {2, 11, 15, 212}, {2, 11, 18, 205}, {2, 11, 19, 16},
        {2, 13, 0, ' '},  {2, 9, 16, ' '},  {3, 8, 15, ' '},  {3, 8, 19, ' '},  {3, 9, 15, ' '},
        {3, 11, 19, ' '}, {3, 16, 24, 30},  {3, 16, 30, 30},  {3, 16, 34, 30},  {3, 16, 38, 30},
        {3, 17, 17, 218}, {3, 17, 18, 196}, {3, 17, 24, 193}, {3, 17, 30, 193}, {3, 17, 34, 193},
        {3, 17, 38, 217}, {3, 17, 39, ' '}, {4, 16, 24, ' '}, {4, 17, 17, ' '}, {4, 17, 38, ' '},
        {4, 18, 17, ' '}, {4, 8, 55, 17},   {4, 8, 56, 205},  {4, 8, 57, 205},  {4, 8, 58, 184},
        {4, 9, 58, 179},  {4, 10, 58, 179}, {4, 11, 58, 179}, {4, 12, 55, 17},  {4, 12, 57, 205},
        {4, 12, 58, 190}, {4, 13, 58, ' '}, {5, 12, 55, ' '}, {5, 12, 57, ' '}, {5, 12, 58, 179},
        {5, 13, 58, 179}, {5, 14, 55, 17},  {5, 14, 56, 205}, {5, 14, 58, 190}, {5, 8, 58, 184},
        {7, 8, 55, 17},   {7, 8, 58, 205},  {7, 9, 58, ' '},  {7, 12, 58, ' '}, {7, 14, 58, ' '},
        {7, 14, 55, ' '}, {8, 8, 55, ' '},  {8, 8, 57, ' '},  {8, 8, 58, 218},  {8, 9, 58, 179},
        {8, 16, 58, 179}, {8, 17, 58, 217}, {8, 17, 44, 192}, {8, 17, 45, 196}, {8, 17, 57, 196},
        {8, 16, 44, 30},  {9, 8, 58, ' '},  {9, 12, 58, ' '}, {9, 16, 58, ' '}, {9, 16, 44, ' '},
        {9, 8, 60, ' '},  {9, 15, 60, ' '},
    };
    Keys keys = menu_item(2);
    add(keys, tour_keys());
    keys.push_back(hl_snap);
    RunResult r = run(keys);
    ASSERT_EQ(r.snaps.size(), 9u);
    for (const Cell &c : cells)
        EXPECT_EQ(tut_char(r.snaps[c.page - 1], c.row, c.col), c.ch)
            << "page " << c.page << " at " << c.row << "," << c.col;
    // On page 9 nothing is left of any pointer beside or below the keypad.
    for (int row = 3; row <= 20; row++)
        for (int col = 0; col < 75; col++)
            if (col < 20 || col > 54 || row > 15) {
                // The keypad with its frame takes text columns 20 to 54 down to row 15, and the
                // condition leaves it out because its frame is made of line characters too. The
                // lines of the pointers have codes from 128 up; arrowheads have lower codes, so
                // the one below '/' has its own page 9 entry in the table.
                EXPECT_LT(tut_char(r.snaps[8], row, col), 128) << row << "," << col;
            }
}

// Only the named key in its turn is taken; after each one the display line shows
// what the calculator would, and every other key sounds the bell.
TEST(Lesson2, CalculationsKeyByKey) {
    const char *any_key = " ...press any key to continue (or ESC to exit)...    ";
    // The blanks at the end are part of what is checked: they show that a shorter prompt has wiped
    // out the rest of a longer one. This prompt follows the any-key prompt in the steps below.
    const char *press_c = " ... press [c] to continue...                           ";
    const char *press_add = " ... press [5],[Enter],[6],[+] to continue...     ";
    const char *press_div = " ...press [12],[Enter],[3],[/] to continue...";
    // A refused key must leave both the number and the prompt as they were. With '1' expected, '2'
    // rings the bell and X stays 0.00; then '1' gives 1.00 and '2' extends it to 12.00. ESC is
    // refused in the same way while a named key is awaited, although it leaves the lesson at an
    // any-key prompt.
    struct Step {
        KeyCode key;
        double x;           // the display line after the key
        int bell;           // 1: the key was refused with the bell
        const char *prompt; // the prompt on row 21 after the key
    } steps[] = {
        {'C', 0.0, 1, press_c},      {kc_esc, 0.0, 1, press_c}, {'c', 0.0, 0, press_add},
        {'5', 5.0, 0, press_add},    {'6', 5.0, 1, press_add},  {kc_enter, 5.0, 0, press_add},
        {kc_esc, 5.0, 1, press_add}, {'6', 6.0, 0, press_add},  {'+', 11.0, 0, any_key},
        {' ', 11.0, 0, any_key},     {' ', 11.0, 0, press_c},   {'C', 11.0, 1, press_c},
        {'c', 0.0, 0, press_div},    {'2', 0.0, 1, press_div},  {'1', 1.0, 0, press_div},
        {'2', 12.0, 0, press_div},   {'/', 12.0, 1, press_div}, {kc_enter, 12.0, 0, press_div},
        {'3', 3.0, 0, press_div},    {'*', 3.0, 1, press_div},  {'/', 4.0, 0, any_key},
    };
    Keys keys = menu_item(2);
    for (int page = 1; page <= 8; page++) keys.push_back(' ');
    // This snapshot, taken on page 9 before any step, is what the first step is compared with, so
    // there is one snapshot more than there are steps.
    keys.push_back(hl_snap);
    for (const Step &s : steps) add(keys, {s.key, hl_snap});
    RunResult r = run(keys);
    ASSERT_EQ(r.snaps.size(), std::size(steps) + 1);
    for (size_t k = 0; k < std::size(steps); k++) {
        const HlScreen &before = r.snaps[k], &after = r.snaps[k + 1];
        const Step &s = steps[k];
        EXPECT_EQ(display_line(after), shown(s.x)) << "step " << k;
        // The bell count keeps growing during a run, so a single step is judged by the difference
        // between two snapshots.
        EXPECT_EQ(after.beeps - before.beeps, s.bell) << "step " << k;
        EXPECT_EQ(screen_span(after, 22, 2, 2 + int(strlen(s.prompt))), s.prompt) << "step " << k;
    }
    // The sum and the quotient are explained on rows 17 to 19 below the keypad.
    EXPECT_NE(screen_span(r.snaps[9], 18, 9, 69).find("11.00"), std::string::npos);
    // The last snapshot follows the '/' that completes 12 / 3. The sum is looked for in snapshot
    // 9, after the step with index 8, the '+'; inserting a step before it would shift that index.
    EXPECT_NE(screen_span(r.snaps.back(), 18, 9, 69).find("4.00"), std::string::npos);
}

// ESC at an any-key prompt, or the last page's key, brings the menu back with
// the keypad and display line gone.
TEST(Lesson2, LeavingBringsTheMenuBack) {
    // Eight spaces pass the tour and the keys of the first calculation follow, which ends at an
    // any-key prompt. The longer list goes on from there through the second calculation to the
    // prompt after the quotient.
    Keys to_page10 = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 'c', '5', kc_enter, '6', '+'};
    Keys to_page13 = to_page10;
    add(to_page13, {' ', ' ', 'c', '1', '2', kc_enter, '3', '/'});
    struct Case {
        const char *name;
        Keys keys;
    } cases[] = {
        {"ESC on page 1", {kc_esc}},
        {"ESC on page 5", {' ', ' ', ' ', ' ', kc_esc}},
        {"ESC on page 8", {' ', ' ', ' ', ' ', ' ', ' ', ' ', kc_esc}},
        {"ESC on page 10", to_page10},
        {"ESC on page 13", to_page13},
        {"the last page's key", calculation_keys},
    };
    // The two shared lists still lack their ESC, and the calculation keys lack the eight spaces of
    // the tour. These lines pick the cases by position, so they have to be adjusted if the table
    // is reordered.
    cases[3].keys.push_back(kc_esc);
    cases[4].keys.push_back(kc_esc);
    cases[5].keys.insert(cases[5].keys.begin(), 8, ' ');
    HlScreen menu = menu_screen();
    for (const Case &c : cases) {
        Keys keys = menu_item(2);
        add(keys, c.keys);
        RunResult r = run(keys);
        // Each case is a run of its own that gives no exit keys, so it should stop at the menu for
        // want of a key. A lesson still waiting for a key would end the run in the same way, and
        // the screen comparison tells the two apart.
        EXPECT_EQ(r.out_of_keys, 1) << c.name;
        expect_same_screen(r.last, menu, c.name);
    }
}

// A second run shows on page 2 the X the first run left (4.00).
TEST(Lesson2, PageTwoShowsTheXLeftBefore) {
    Keys keys = menu_item(2);
    for (int page = 1; page <= 8; page++) keys.push_back(' ');
    add(keys, calculation_keys);
    // The menu comes back on its first item, so one step down and Enter start lesson 2 again. The
    // space turns page 1, where the display line still carries its label, and the snapshot then
    // catches page 2 with X in it.
    add(keys, {kc_down, kc_enter, ' ', hl_snap});
    RunResult r = run(keys);
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_EQ(display_line(r.snaps[0]), shown(4.0));
}
