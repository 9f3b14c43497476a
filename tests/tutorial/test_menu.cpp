// The tutorial menu run whole through the harness (the opening screens take
// one key each), and the menu engine called directly on a menu of two items
// per row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc/state.h"
#include "harness.h"
#include "tutorial/driver.h"

namespace {

// The keys that pass the sponsor and the title screens.
const std::vector<KeyCode> opening = {'x', 'y'};

std::vector<KeyCode> script(std::vector<KeyCode> keys) {
    keys.insert(keys.begin(), opening.begin(), opening.end());
    return keys;
}

std::vector<KeyCode> downs(int count) {
    return std::vector<KeyCode>(size_t(count), kc_down);
}

std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char *const menu_golden[25] = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│  Below is the Vornek Tutorial Menu.                                         │ ",
    "│  Use the ↓↑ (cursor) keys to move the shaded box over the menu item         │ ",
    "│  you wish to select and then press the ◄──┘ [Enter] key to begin            │ ",
    "│  reviewing the selected tutorial.                                           │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                  ╔TUTORIAL MENU:═══════════════════════════╗                │ ",
    "│                  ║ Overview of the Vornek and the Tutorial ║                │ ",
    "│                  ║ Using the Calculator                    ║                │ ",
    "│                  ║ How to Compute Even Loan Payments       ║                │ ",
    "│                  ║ How to Compute Uneven Loan Payments     ║                │ ",
    "│                  ║ How to Compute Investment Yields        ║                │ ",
    "│                  ║ Exit Tutorial/Enter Main Program        ║                │ ",
    "│                  ╚═════════════════════════════════════════╝                │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};

// Logical attributes: b the tutorial frame, . its text, m the menu, B the bar (in
// the error border's colours), ? anything else.
const char *const menu_attr_golden[25] = {
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "b..................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm................b.",
    "b..................mmBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBmm................b.",
    "b..................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm................b.",
    "b..................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm................b.",
    "b..................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm................b.",
    "b..................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm................b.",
    "b..................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm................b.",
    "b..................mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm................b.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "b.............................................................................b.",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.",
};

std::vector<std::string> attr_rows(const HlScreen &s) {
    std::vector<std::string> rows;
    for (int r = 0; r < screen_rows; r++) {
        std::string row;
        for (int c = 0; c < screen_cols; c++) {
            int a = logical_at(s, r, c);
            row += a == attr_tutorial_text     ? '.'
                   : a == attr_tutorial_border ? 'b'
                   : a == attr_menu            ? 'm'
                   : a == attr_error_border    ? 'B'
                                               : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> golden(const char *const rows[25]) {
    return std::vector<std::string>(rows, rows + 25);
}

// The item under the bar: the one text row of the menu painted as the bar across
// the whole item width; 0 when there is no such row or more than one.
int bar_item(const HlScreen &s) {
    int found = 0;
    for (int item = 1; item <= 6; item++) {
        int r = 9 + item, painted = 0;
        for (int c = 21; c < 60; c++) painted += logical_at(s, r, c) == attr_error_border;
        if (painted == 39 && logical_at(s, r, 20) == attr_menu &&
            logical_at(s, r, 60) == attr_menu) {
            if (found) return 0;
            found = item;
        } else if (painted) {
            return 0;
        }
    }
    return found;
}

} // namespace

// After the opening screens: the explanation, the menu, the bar on item 1.
TEST(TutorialMenu, FirstScreen) {
    RunOptions o;
    o.keys = script({hl_snap});
    RunResult r = run_program(o);
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_EQ(join_rows(screen_text(r.snaps[0])), join_rows(golden(menu_golden)));
    EXPECT_EQ(join_rows(attr_rows(r.snaps[0])), join_rows(golden(menu_attr_golden)));
    EXPECT_EQ(r.snaps[0].cursor.visible, 0);
    EXPECT_EQ(r.beeps, 0);
    EXPECT_EQ(r.out_of_keys, 1);
}

// Each key from a given item: the item the bar ends on and whether it rang.
TEST(TutorialMenu, Keys) {
    struct Case {
        const char *name;
        int from;
        KeyCode key;
        int to, beeps;
    } cases[] = {
        {"Up on 1 stays", 1, kc_up, 1, 0},
        {"Up", 4, kc_up, 3, 0},
        {"Down", 1, kc_down, 2, 0},
        {"Down on 6 stays", 6, kc_down, 6, 0},
        {"Ctrl-PgDn five down", 1, kc_ctrl_pgdn, 6, 0},
        {"Ctrl-PgDn stops at 6", 3, kc_ctrl_pgdn, 6, 0},
        {"Ctrl-PgUp five up", 6, kc_ctrl_pgup, 1, 0},
        {"Ctrl-PgUp stops at 1", 4, kc_ctrl_pgup, 1, 0},
        {"PgUp", 4, kc_pgup, 1, 0},
        {"Home", 6, kc_home, 1, 0},
        {"PgDn", 2, kc_pgdn, 6, 0},
        {"End", 1, kc_end, 6, 0},
        {"Left", 3, kc_left, 3, 0},
        {"Right", 3, kc_right, 3, 0},
        {"Ctrl-Left", 3, kc_ctrl_left, 3, 0},
        {"Ctrl-Right", 3, kc_ctrl_right, 3, 0},
        {"ESC", 3, kc_esc, 3, 1},
        {"letter", 3, 'q', 3, 1},
        {"capital letter", 2, 'Q', 2, 1},
        {"digit", 5, '6', 5, 1},
        {"blank", 1, ' ', 1, 1},
        {"Ctrl-A", 1, 1, 1, 1},
        {"F1", 3, kc_f1, 3, 1},
        {"F10", 6, kc_f10, 6, 1},
        {"Ins", 2, kc_ins, 2, 1},
        {"no code", 2, -1, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions o;
        o.keys = script(downs(c.from - 1) + std::vector<KeyCode>{hl_snap, c.key, hl_snap});
        RunResult r = run_program(o);
        ASSERT_EQ(r.snaps.size(), 2u);
        EXPECT_EQ(bar_item(r.snaps[0]), c.from);
        EXPECT_EQ(bar_item(r.snaps[1]), c.to);
        EXPECT_EQ(r.snaps[1].beeps - r.snaps[0].beeps, c.beeps);
        // The menu's text stays as it is whatever the key.
        EXPECT_EQ(join_rows(screen_text(r.snaps[1])), join_rows(golden(menu_golden)));
        EXPECT_EQ(r.snaps[1].cursor.visible, 0);
        EXPECT_EQ(r.out_of_keys, 1);
    }
}

// The last item ends the program; the screen is blank and the cursor is back
// where it was when the program started.
TEST(TutorialMenu, ExitItemEndsTheProgram) {
    RunOptions o;
    o.keys = script(downs(5) + std::vector<KeyCode>{kc_enter});
    RunResult r = run_program(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out_of_keys, 0);
    EXPECT_EQ(r.crashed, 0);
    EXPECT_EQ(r.beeps, 0);
    EXPECT_EQ(join_rows(screen_text(r.last)),
              join_rows(std::vector<std::string>(25, std::string(80, ' '))));
    EXPECT_EQ(r.last.cursor.row, 0);
    EXPECT_EQ(r.last.cursor.col, 0);
    EXPECT_EQ(r.last.cursor.visible, 1);
}

// After a lesson, finished or left with ESC at its first page, the explanation
// is drawn afresh and the menu comes back with the bar on item 1.
TEST(TutorialMenu, MenuComesBackAfterEachLesson) {
    for (int item = 1; item <= 5; item++) {
        SCOPED_TRACE(item);
        RunOptions o;
        o.keys = script(downs(item - 1) + std::vector<KeyCode>{kc_enter, kc_esc, hl_snap});
        RunResult r = run_program(o);
        ASSERT_EQ(r.snaps.size(), 1u);
        EXPECT_EQ(join_rows(screen_text(r.snaps[0])), join_rows(golden(menu_golden)));
        EXPECT_EQ(join_rows(attr_rows(r.snaps[0])), join_rows(golden(menu_attr_golden)));
        EXPECT_EQ(r.out_of_keys, 1);
    }
}

// The driver fills the report headings and hands the screen back when it ends.
TEST(TutorialDriver, SetsTheReportHeadings) {
    kit_start_headless(1);
    print_info = {};
    strcpy(print_info.prnt_str[3], "\x1b\x0f");
    HlScreen before = hl_capture();
    hl_reset(downs(5) + std::vector<KeyCode>{kc_enter});
    tut_run();
    EXPECT_STREQ(print_info.prnt_str[0], "Your Banker");
    EXPECT_STREQ(print_info.prnt_str[1], "You");
    EXPECT_STREQ(print_info.prnt_str[2], "Tutorial");
    EXPECT_STREQ(print_info.prnt_str[3], "\x1b\x0f");
    EXPECT_STREQ(print_info.prnt_str[4], "");
    EXPECT_EQ(tutorial_window.is_open, 0);
    EXPECT_EQ(menu_window.is_open, 0);
    EXPECT_EQ(join_rows(screen_text(hl_capture())), join_rows(screen_text(before)));
}

namespace {

// A menu of seven items, two per row in columns of ten, in a window of three
// text rows of twenty columns: the view scrolls to reach the last row.
Window small_window;
TextBuffer small_buffer;

void small_menu() {
    kit_start_headless(1);
    wn_clear_screen();
    wn_define(&small_window, 2, 5, 5, 24, border_single);
    small_window.text_attr = 2;
    small_window.border_attr = 2;
    tb_init(&small_buffer, "small", 4, 40);
    tb_set_line("Apples    Pears     Plums to cut off", 0, &small_buffer);
    tb_set_line("Figs      Dates", 1, &small_buffer);
    tb_set_line("Limes     Kiwis", 2, &small_buffer);
    tb_set_line("Melons", 3, &small_buffer);
    small_window.text_buffer = &small_buffer;
}

} // namespace

// The item chosen for a key sequence, from a first item, with the bells rung.
TEST(MenuSelect, TwoItemsPerRow) {
    struct Case {
        const char *name;
        int first;
        std::vector<KeyCode> keys;
        int chosen, beeps;
    } cases[] = {
        {"Enter at once", 1, {}, 1, 0},
        {"first below 1 starts at 1", -3, {}, 1, 0},
        {"Right", 1, {kc_right}, 2, 0},
        {"Right at the row's end stays", 1, {kc_right, kc_right}, 2, 0},
        {"Right then Left", 1, {kc_right, kc_left}, 1, 0},
        {"Ctrl-Right snaps back to the item", 1, {kc_ctrl_right}, 1, 0},
        {"Down", 2, {kc_down}, 4, 0},
        {"Down to the last row scrolls", 1, {kc_down, kc_down, kc_down}, 7, 0},
        {"past the last item falls back on it", 1, {kc_down, kc_down, kc_down, kc_right}, 7, 0},
        {"Down from the right column to a short row", 2, {kc_down, kc_down, kc_down}, 7, 0},
        {"End", 1, {kc_end}, 7, 0},
        {"Home after End", 1, {kc_end, kc_right, kc_home}, 1, 0},
        {"first on a hidden row", 7, {}, 7, 0},
        {"other keys ring", 3, {'q', kc_esc, kc_f1}, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        small_menu();
        wn_goto(3, 4, &screen_window);
        hl_reset(c.keys + std::vector<KeyCode>{kc_enter});
        EXPECT_EQ(menu_select(&small_window, 7, 10, 2, c.first, 31), c.chosen);
        EXPECT_EQ(hl_beeps, c.beeps);
        EXPECT_EQ(show_markers, 1);
        EXPECT_EQ(small_window.is_open, 0);
        EXPECT_EQ(hw_cursor.row, 3);
        EXPECT_EQ(hw_cursor.col, 4);
        EXPECT_EQ(hw_cursor.visible, 1);
    }
}

// The bar covers one column less than the item width when items share a row;
// the view is cut at the window's width and shows no markers.
TEST(MenuSelect, BarAndViewOfASharedRow) {
    small_menu();
    hl_reset({kc_right, hl_snap, kc_end, hl_snap, kc_enter});
    EXPECT_EQ(menu_select(&small_window, 7, 10, 2, 1, 31), 7);
    ASSERT_EQ(hl_snaps.size(), 2u);
    const char *const shown[2][3] = {
        {"Apples    Pears     ", "Figs      Dates     ", "Limes     Kiwis     "},
        {"Figs      Dates     ", "Limes     Kiwis     ", "Melons              "},
    };
    const char *const bars[2][3] = {
        {"..........BBBBBBBBB.", "....................", "...................."},
        {"....................", "....................", "BBBBBBBBB..........."},
    };
    for (int k = 0; k < 2; k++)
        for (int r = 0; r < 3; r++) {
            SCOPED_TRACE(k * 10 + r);
            EXPECT_EQ(screen_span(hl_snaps[k], 3 + r, 7, 27), shown[k][r]);
            std::string bar;
            for (int c = 7; c < 27; c++)
                bar += logical_at(hl_snaps[k], 3 + r, c) == attr_error_border ? 'B' : '.';
            EXPECT_EQ(bar, bars[k][r]);
        }
}

namespace {

// A menu of twelve items, one per row, in a window of six text rows: more items
// than a page, so five items down is not the last item.
Window long_window;
TextBuffer long_buffer;

void long_menu() {
    kit_start_headless(1);
    wn_clear_screen();
    wn_define(&long_window, 2, 5, 8, 20, border_single);
    tb_init(&long_buffer, "long", 12, 16);
    for (int k = 0; k < 12; k++) {
        std::string text = "Item " + std::to_string(k + 1);
        tb_set_line(text.c_str(), k, &long_buffer);
    }
    long_window.text_buffer = &long_buffer;
}

} // namespace

// Ctrl-PgDn and Ctrl-PgUp move five items, stopping at the ends; End and Home
// go to the last and the first item.
TEST(MenuSelect, FiveItemStepsInALongMenu) {
    const KeyCode cdn = kc_ctrl_pgdn, cup = kc_ctrl_pgup;
    struct Case {
        const char *name;
        int first;
        std::vector<KeyCode> keys;
        int chosen;
    } cases[] = {
        {"Ctrl-PgDn", 1, {cdn}, 6},
        {"Ctrl-PgDn twice scrolls", 1, {cdn, cdn}, 11},
        {"Ctrl-PgDn stops at the last item", 1, {cdn, cdn, cdn}, 12},
        {"End", 1, {kc_end}, 12},
        {"Ctrl-PgUp from the last item", 12, {cup}, 7},
        {"Ctrl-PgUp twice", 12, {cup, cup}, 2},
        {"Ctrl-PgUp stops at the first item", 12, {cup, cup, cup}, 1},
        {"Home", 9, {kc_home}, 1},
        // the bar stops on the bottom row and the page moves five lines
        {"Ctrl-PgDn from the middle", 4, {cdn}, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        long_menu();
        hl_reset(c.keys + std::vector<KeyCode>{kc_enter});
        EXPECT_EQ(menu_select(&long_window, 12, 16, 1, c.first, 31), c.chosen);
        EXPECT_EQ(hl_beeps, 0);
    }
}
