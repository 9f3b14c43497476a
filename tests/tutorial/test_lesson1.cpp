// Lesson 1 run through the whole program: its 32 pages in order with a few
// screens checked whole, ESC on every page, the help view and the error window,
// and a run after lesson 2; and, called in this process, the calculator state
// and the windows as they were after the lesson.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "face/face.h"
#include "frame/frame.h"
#include "calc/state.h"
#include "harness.h"
#include "lesson_runs.h"
#include "tutorial/driver.h"

namespace {

using namespace lesson_runs;

using Screen = std::vector<std::string>;

// The key that turns page p (1 to 32): ESC ends the help view of page 8.
KeyCode turn_key(int page) {
    // Pages are counted from 1 here, while the snapshot vectors in the tests count from 0. Sending
    // a space on page 8 would leave the key lists out of step with the pages, because every helper
    // that goes past that page counts on the ESC.
    return page == 8 ? kc_esc : ' ';
}

// Lesson 1 from its first page to page last, a snapshot before each page's key
// when snaps is set: snapshot k - 1 is page k. Without snapshots one still follows
// the ESC of the help view, which would otherwise take a second ESC waiting
// behind it as a repeat of the same key.
Keys lesson1_keys(int last, bool snaps) {
    // A last page of 0 gives an empty list, which the ESC test relies on for page 1. With snaps
    // set, lesson1_keys(2, true) is snapshot, space, snapshot, space, so both pages are captured
    // before they are turned.
    Keys keys;
    for (int page = 1; page <= last; page++) {
        if (snaps) keys.push_back(hl_snap);
        keys.push_back(turn_key(page));
        // This snapshot lands in RunResult::snaps like any other, so a list built without snaps
        // but reaching page 8 or beyond still yields one. A test that counts snapshots has to
        // allow for it.
        if (!snaps && page == 8) keys.push_back(hl_snap);
    }
    return keys;
}

// Down to the exit item of the menu and choose it.
const Keys exit_item = {kc_down, kc_down, kc_down, kc_down, kc_down, kc_enter};

// Page 5 as 25 rows of 80 columns, the blank last column included. The tutorial frame takes
// columns 0 to 78, and its text area starts at screen row 1, column 2, which is why the tests add
// 1 and 2 to text coordinates.
const Screen keypad_page = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│  This is the calculator. You will see it most of the time while you         │ ",
    "│  work, with the display line at its top.                                    │ ",
    "│                                                                             │ ",
    "│                     ╔═════════════════════════════════╗                     │ ",
    "│                     ║    ╔══════════════════════╗     ║                     │ ",
    "│                     ║    ║  0.00                ║     ║                     │ ",
    "│                     ║    ╚══════════════════════╝     ║                     │ ",
    "│                     ║   F1  F2  F3  F4  F5  E 7 8 9 * ║                     │ ",
    "│                     ║   n   i   pv pmt  fv  N         ║                     │ ",
    "│                     ║                       T 4 5 6 - ║                     │ ",
    "│                     ║   F6  F7  F8  F9 F10  E         ║                     │ ",
    "│                     ║   rr  sf lbr p/s Hlp  R 1 2 3   ║                     │ ",
    "│                     ║                               + ║                     │ ",
    "│                     ║   Clr Clx Clf Chs     /  0  .   ║                     │ ",
    "│                     ╚═════════════════════════════════╝                     │ ",
    "│                                                                             │ ",
    "│  The keypad reminds you of the function of each key, and the display line   │ ",
    "│  shows the results of your calculations, messages and other information.    │ ",
    "│  You need not call it up or put it away: the calculator shows it when it    │ ",
    "│  is needed and removes it when another window needs the room.               │ ",
    "│                                                                             │ ",
    "│  ... press any key to continue (or ESC to exit)...                          │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};
// Page 6. The strip takes screen rows 23 and 24 over the full width, so the frame's bottom border
// is missing and the prompt moves up to screen row 21, which is text row 20 in the prompt table.
const Screen main_strip_page = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│  At the bottom of the screen is the valid-key strip. The calculator always  │ ",
    "│  shows it, to remind you which function is on which key. For example,       │ ",
    "│  ESC=quit means that the ESC key leaves what you are doing, and F10=help    │ ",
    "│  means that F10 brings up the help window. A combination such as            │ ",
    "│  ALT-F1 means: hold down the Alt key and press F1.                          │ ",
    "│  The strip has room only for the keys you need most often. The help         │ ",
    "│  window lists every key, and the manual describes each of them in           │ ",
    "│  detail.                                                                    │ ",
    "│                                                                             │ ",
    "│  The keys on the strip change with what you are doing. While you edit       │ ",
    "│  cash flows, review an amortization schedule or read the help text, the     │ ",
    "│  strip lists the keys that work there and nothing else.                     │ ",
    "│  Press a key now to see the strip that is shown while you edit a memo       │ ",
    "│  or a note.                                                                 │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│  ... press any key to continue (or ESC to exit)...                          │ ",
    "│                                                                             │ ",
    " F10=help ESC=quit F9=edit part/skip SHFT-F1=edit cash flows SHFT-i=edit rates  ",
    " ALT-F1=fin. window(on/off) ALT-F3=stack window ALT-F5=status window m=memo     ",
};
// Page 7. Its strip takes the same two rows as the one on page 6 but names other keys, so both
// rows must have been replaced whole. The prompt is higher again, at text row 17.
const Screen memo_strip_page = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│  This is the strip shown while you edit a memo. Compare it with the         │ ",
    "│  strip on the previous page: it names the keys of the memo editor.          │ ",
    "│  Not every function of the editor fits on the strip; the help window        │ ",
    "│  (F10) lists the rest.                                                      │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│  ... press any key to continue (or ESC to exit)...                          │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    " ESC=exit memo F10=help F1=print CTRL-PGDN=clear memo CTRL-END=clear to eol     ",
    " ↓=down ↑=up →=right ←=left HOME=upper left END=lower left                      ",
};
// Page 9, with the error window at screen rows 6 to 12 and columns 3 to 27. Two tests use this
// screen: one arrives from the help view with a plain ESC, the other after moving down in that
// view first, and both must see the same picture.
const Screen error_page = {
    "┌The Vornek Tutorial──────────────────────────────────────────────────────────┐ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│  ┌ERROR──────────────────┐                                                  │ ",
    "│  │ Division by Zero      │                                                  │ ",
    "│  │ result set to zero    │                                                  │ ",
    "│  │                       │                                                  │ ",
    "│  │    <Press any key>    │                                                  │ ",
    "│  │                       │                                                  │ ",
    "│  └───────────────────────┘                                                  │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│  Above is the error window. It comes up whenever the calculator detects     │ ",
    "│  an error; here it shows the message you would see after dividing a         │ ",
    "│  number by zero. The error window tells you what happened and what to       │ ",
    "│  do next: follow its instructions, which usually means pressing any key     │ ",
    "│  to put it away and carry on.                                               │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│  ... press any key to continue (or ESC to exit)...                          │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};
// Page 13, the third of the eight register pages 11 to 18. The financial display lies over the
// upper left corner of the tutorial window and hides its title, and the label with its arrow
// stands on the same row as the register it explains.
const Screen pv_tour_page = {
    "┌Financial Display───────┐────────────────────────────────────────────────────┐ ",
    "│ F1  n=0.00             │                                                    │ ",
    "│ F2  i=0.00             │                                                    │ ",
    "│ F3 pv=0.00             │ ◄==This is the 'pv' (present value) register.      │ ",
    "│ F4pmt=0.00             │                                                    │ ",
    "│ F5 fv=0.00             │                                                    │ ",
    "│ F6 rr=0.00             │                                                    │ ",
    "│ F7sfr=0.00             │                                                    │ ",
    "│ F8lbr=0.00             │                                                    │ ",
    "└────────────────────────┘                                                    │ ",
    "│                                                                             │ ",
    "│  The 'pv' register holds the present value: the value today of money        │ ",
    "│  that is paid or received now or in the future.                             │ ",
    "│  For a loan it is the amount borrowed; for an investment it is the          │ ",
    "│  initial cash flow, the amount paid in at the start; for a series of        │ ",
    "│  future payments it is what they are worth today.                           │ ",
    "│  Money paid out and money received have opposite signs: the tutorial        │ ",
    "│  enters a loan as a negative 'pv'. Use the F3 key for the present value.    │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│  ... press any key to continue (or ESC to exit)...                          │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};
// Page 24, the fourth of the eight settings pages 21 to 28. It mirrors the register pages: the
// display is at the right, in columns 52 to 77, the label is to its left, and the arrow in column
// 51 touches its border.
const Screen advance_tour_page = {
    "┌The Vornek Tutorial────────────────────────────────┌Status Display──────────┐┐ ",
    "│                                                   │ k CALC. MODE:RPN       ││ ",
    "│                                                   │ d DISPLAY...:2         ││ ",
    "│                                                   │ t TAPE......:OFF       ││ ",
    "│ This is the # of 'Advance Payments' status: =====►│ a ADV PMTS..:0         ││ ",
    "│                                                   │ p PMT MODE..:EVEN      ││ ",
    "│                                                   │ A AMORT MODE:ACTUARIAL ││ ",
    "│                                                   │ g BEG SUBTTL:0         ││ ",
    "│                                                   │ h SUBTL FREQ:0         ││ ",
    "│                                                   └────────────────────────┘│ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│  Some loans and leases require one or more payments to be made in           │ ",
    "│  advance, at the inception of the loan (period zero), instead of at the     │ ",
    "│  end of the first periods.                                                  │ ",
    "│  This setting tells the calculator how many payments are made in            │ ",
    "│  advance. To change it, press the [a] key and then a number from 0 to 5.    │ ",
    "│  The default is 0: no payments in advance.                                  │ ",
    "│  The number is shown after 'ADV PMTS' in the status display.                │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│                                                                             │ ",
    "│  ... press any key to continue (or ESC to exit)...                          │ ",
    "└─────────────────────────────────────────────────────────────────────────────┘ ",
};

} // namespace

// The leading blank belongs to the prompt: it fills text column 0, and the dots begin in text
// column 1. Being a const pointer at namespace scope, the name stays private to this file,
// although it stands outside the unnamed namespace.
const char *const any_key = " ... press any key to continue (or ESC to exit)...";

// The pages come in order, each with its prompt where it belongs, and the lesson
// ends on the last page's key with the menu back.
TEST(Lesson1, PagesInOrderWithTheirPrompts) {
    // Rows and columns are those of the tutorial window's text area. The ranges cover pages 1 to
    // 32 without a gap, so a page added to the lesson needs its place here as well as a new total
    // in the key lists. Page 30 is the one whose prompt starts further right, at text column 23,
    // screen column 25.
    struct Prompt {
        int first, last, row, col; // pages first to last
        const char *text;
    } prompts[] = {
        {1, 1, 19, 0, " Now, press any key to continue (or ESC to exit)..."},
        {2, 2, 13, 0, any_key},
        {3, 5, 22, 0, any_key},
        {6, 6, 20, 0, any_key},
        {7, 7, 17, 0, any_key},
        {8, 8, 10, 0, "                   ... press the [Esc] key to continue ..."},
        {9, 18, 22, 0, any_key},
        {19, 19, 14, 0, any_key},
        {20, 20, 20, 0, any_key},
        {21, 28, 22, 0, any_key},
        {29, 29, 10, 0, any_key},
        {30, 30, 10, 23, any_key},
        {31, 32, 6, 0, any_key},
    };
    Keys keys = menu_item(1);
    add(keys, lesson1_keys(32, true));
    // The exit keys follow page 32's key directly. They reach the menu, and the program ends with
    // status 0, if the lesson has finished on exactly that key.
    add(keys, exit_item);
    RunResult r = run(keys);
    EXPECT_EQ(r.status, 0);
    // This has to be an ASSERT: the loop below indexes up to snapshot 31, and a shorter vector
    // would be read past its end.
    ASSERT_EQ(r.snaps.size(), 32u);
    for (const Prompt &p : prompts)
        for (int page = p.first; page <= p.last; page++)
            EXPECT_EQ(screen_span(r.snaps[page - 1], p.row + 1, p.col + 2,
                                  p.col + 2 + int(strlen(p.text))),
                      p.text)
                << "page " << page;
    // The end column of screen_span is exclusive: columns 21 to 57 are 36 characters, the length
    // of the expected text with its closing blank.
    EXPECT_EQ(screen_span(r.snaps[0], 3, 21, 57), "Welcome to The Vornek(tm) Tutorial. ");
    EXPECT_EQ(screen_span(r.snaps[2], 2, 2, 35), " WHAT CAN YOU DO WITH THE VORNEK?");
    // Page 8 is the help view over the lesson's text.
    EXPECT_EQ(screen_span(r.snaps[7], 12, 1, 17), "Help Information");
}

// The keypad, strip, error window and tour pages, whole.
TEST(Lesson1, ScreensWhole) {
    // No exit keys are needed here, because the checks look at the snapshots and not at how the
    // run ended.
    Keys keys = menu_item(1);
    add(keys, lesson1_keys(32, true));
    RunResult r = run(keys);
    ASSERT_EQ(r.snaps.size(), 32u);
    // The pages refer to the screens above instead of copying them. A page number is one more than
    // the index of its snapshot, so page 24 is r.snaps[23].
    struct Page {
        int page;
        const Screen &screen;
    } pages[] = {{5, keypad_page}, {6, main_strip_page}, {7, memo_strip_page},
                 {9, error_page},  {13, pv_tour_page},   {24, advance_tour_page}};
    // Joining the rows turns the screen into a single string, so a difference in any row gives one
    // failure that shows the screen with its page number. The text alone says nothing about
    // colours, which is why separate attribute checks follow.
    for (const Page &p : pages)
        EXPECT_EQ(join_rows(screen_text(r.snaps[p.page - 1])), join_rows(p.screen))
            << "page " << p.page;
    // The lesson's text is in the tutorial window's attribute, beside the displays.
    EXPECT_EQ(tut_char(r.snaps[23], 3, 49), 16);
    // Two coordinate systems meet here: logical_at takes screen positions, tut_char positions in
    // the tutorial window's text area. The arrow at text cell 3,49 is therefore the same cell as
    // screen 4,51, and this line and the next look at both ends of the label.
    EXPECT_EQ(logical_at(r.snaps[23], 4, 2), attr_tutorial_text);
    EXPECT_EQ(logical_at(r.snaps[23], 4, 51), attr_tutorial_text);
    EXPECT_EQ(logical_at(r.snaps[23], 4, 54), key_hilite); // the status display's own key letter
    // Text cell 2,25 is screen row 3, column 27, where the left-pointing arrow of page 13 stands,
    // one blank away from the display's border.
    EXPECT_EQ(tut_char(r.snaps[12], 2, 25), 17);
    EXPECT_EQ(logical_at(r.snaps[12], 3, 2), key_hilite); // the financial display's own key name
}

// Each tour page points at its own line and leaves nothing of the page before.
TEST(Lesson1, ToursPointAtEachLine) {
    // The labels leave out the arrow, which is checked by its character code. The first two have
    // one '=' behind the arrow and the others two, so the length of each label has to be taken
    // from the string itself.
    const char *registers[8] = {
        "=This is the 'n' register.",
        "=This is the 'i' register.",
        "==This is the 'pv' (present value) register.",
        "==This is the 'pmt' (payment) register.",
        "==This is the 'fv' (future value) register.",
        "==This is the 'rr' (reinvestment rate) register.",
        "==This is the 'sfr' (sinking fund rate) register.",
        "==This is the 'lbr' register.",
    };
    // These labels end where the arrow begins, at text column 49. The first is 50 characters long,
    // one more than fits before the arrow, so the test cuts each to 49 before comparing.
    const char *settings_labels[8] = {
        "This is the 'Calculation mode' status ============",
        "The number of decimal places to 'display:'=======",
        "This is the 'Tape on/off:' status ===============",
        "This is the # of 'Advance Payments' status: =====",
        "This is the 'Payment Computation' status: =======",
        "This is the 'Amortization Mode' status:==========",
        "This is the 'Begin subtotals after' status: =====",
        "This is the 'Subtotal Frequency' status: ========",
    };
    const int register_keys[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Keys keys = menu_item(1);
    add(keys, lesson1_keys(32, true));
    RunResult r = run(keys);
    ASSERT_EQ(r.snaps.size(), 32u);
    for (int k = 0; k < 8; k++) {
        // Register k is on page 11 + k, which is snapshot 10 + k: the 'pv' page has k = 2 and is
        // r.snaps[12].
        const HlScreen &s = r.snaps[10 + k];
        std::string label = registers[k];
        EXPECT_EQ(tut_char(s, k, 25), 17) << k;
        EXPECT_EQ(screen_span(s, k + 1, 28, 28 + int(label.size())), label) << k;
        // The rest of the row must be blank up to column 77, exclusive, and 77 - 28 leaves 49
        // cells for label and blanks. The 'n' label has 26 characters, so 23 blanks follow. A
        // longer label left from the page before would show up here.
        EXPECT_EQ(screen_span(s, k + 1, 28 + int(label.size()), 77),
                  std::string(49 - label.size(), ' '))
            << k;
        for (int row = 0; row < 8; row++)
            if (row != k) {
                // On the seven other rows the span starts at column 27 and not 28, so that it
                // takes in the arrow's cell too: an arrow left behind from an earlier page fails
                // the test.
                EXPECT_EQ(screen_span(s, row + 1, 27, 77), std::string(50, ' ')) << k;
            }
        // The explanation names the register's key and nothing stays below it.
        Screen rows = screen_text(s);
        // Screen rows 11 to 19 hold the explanation; the second iterator points one past the last
        // row taken. Joining them lets the key be found wherever the wording puts it.
        std::string text = join_rows(Screen(rows.begin() + 11, rows.begin() + 20));
        EXPECT_NE(text.find("F" + std::to_string(register_keys[k]) + " key"), std::string::npos)
            << text;
        // Row 21 is just below the explanation, so the tail of a longer text from an earlier page
        // would be seen here. Columns 1 to 77 make 77 blanks, the frame's inside width.
        EXPECT_EQ(screen_span(s, 21, 1, 78), std::string(77, ' ')) << k;
    }
    for (int k = 0; k < 8; k++) {
        // Setting k is on page 21 + k, snapshot 20 + k, and its line in the status display is
        // screen row k + 1.
        const HlScreen &s = r.snaps[20 + k];
        std::string label = std::string(settings_labels[k]).substr(0, 49);
        EXPECT_EQ(screen_span(s, k + 1, 2, 51), label) << k;
        EXPECT_EQ(tut_char(s, k, 49), 16) << k;
        for (int row = 0; row < 8; row++)
            if (row != k) {
                // Columns 2 to 51 are the 49 cells of a label and the one of its arrow, so both
                // must be gone from the rows that are not being explained.
                EXPECT_EQ(screen_span(s, row + 1, 2, 52), std::string(50, ' ')) << k;
            }
        // Snapshot 19 is page 20, the page before this tour. The first line of the status display
        // must read as it did there, which shows that drawing labels and arrows beside it has not
        // run over into the display.
        EXPECT_EQ(screen_span(s, 1, 52, 78), screen_span(r.snaps[19], 1, 52, 78)) << k;
    }
}

// ESC on any page but the help view leaves the lesson with no calculator window
// left: the menu comes back exactly as it first came up.
TEST(Lesson1, EscLeavesFromEveryPage) {
    // The reference screen comes from a run of its own that stops at the menu without starting a
    // lesson, so nothing a lesson does can have affected it.
    RunResult first = run({'x', 'y', hl_snap});
    ASSERT_EQ(first.snaps.size(), 1u);
    for (int page = 1; page <= 32; page++) {
        // On page 8 ESC ends the help view and the lesson goes on, so the menu would not come
        // back. HelpViewAndErrorWindowGoOn covers that page.
        if (page == 8) continue;
        Keys keys = menu_item(1);
        // The pages before this one are turned normally, then ESC is pressed. For page 9 the ESC
        // that ended the help view comes just before this one, and the snapshot that lesson1_keys
        // puts between them keeps the two from being taken as a repeat.
        add(keys, lesson1_keys(page - 1, false));
        keys.push_back(kc_esc);
        RunResult r = run(keys);
        // No exit keys were given, so the run should end for want of another key, with the menu
        // waiting. The screen to compare is r.last and not a snapshot, because the number of
        // snapshots differs with the page.
        EXPECT_EQ(r.out_of_keys, 1) << "page " << page;
        expect_same_screen(r.last, first.snaps[0], "ESC on page " + std::to_string(page));
    }
}

// ESC in the help view only ends the view; any key but ESC in the error window
// goes on to the financial display.
TEST(Lesson1, HelpViewAndErrorWindowGoOn) {
    Keys keys = menu_item(1);
    // Stopping at page 7 leaves the help view to the keys below and adds no snapshot, so the two
    // snapshots of this run are exactly pages 9 and 10.
    add(keys, lesson1_keys(7, false));
    add(keys, {kc_down, kc_down, kc_esc, hl_snap, 'q', hl_snap});
    RunResult r = run(keys);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(join_rows(screen_text(r.snaps[0])), join_rows(error_page));
    // The bell count runs from the start of the program, so 1 also means that nothing on pages 1
    // to 8 rang it, the two down keys in the help view included.
    EXPECT_EQ(r.snaps[0].beeps, 1); // the error window's bell
    std::string fin = join_rows(screen_text(r.snaps[1]));
    EXPECT_EQ(screen_span(r.snaps[1], 0, 1, 18), "Financial Display");
    EXPECT_EQ(screen_span(r.snaps[1], 2, 27, 57), "This is the financial display.");
    // The whole screen is searched, not just the error window's old place, so a piece of it left
    // anywhere on page 10 is found.
    EXPECT_EQ(fin.find("ERROR"), std::string::npos) << fin;
    EXPECT_EQ(fin.find("<Press any key>"), std::string::npos) << fin;
}

// Lesson 1 after lesson 2 shows the same pages as lesson 1 alone; only the X
// that lesson 2 left shows in the stack display.
TEST(Lesson1, AfterLesson2LeavesNothingBehind) {
    Keys alone = menu_item(1);
    add(alone, lesson1_keys(32, true));
    Keys after = menu_item(2);
    // Eight spaces turn the keypad tour, the named keys carry out 5 + 6 and 12 / 3, and the spaces
    // between pass the any-key pages. The last Enter is already for the menu, which comes back
    // with lesson 1 selected.
    add(after, {' ', ' ', ' ', ' ', ' ', ' ', ' ',      ' ', 'c', '5', kc_enter, '6',
                '+', ' ', ' ', 'c', '1', '2', kc_enter, '3', '/', ' ', ' ',      kc_enter});
    // The lesson 2 part takes no snapshots, so both runs have 32 and the same index means the same
    // page of lesson 1.
    add(after, lesson1_keys(32, true));
    RunResult a = run(alone), b = run(after);
    ASSERT_EQ(a.snaps.size(), 32u);
    ASSERT_EQ(b.snaps.size(), 32u);
    for (int page = 1; page <= 32; page++) {
        Screen sa = screen_text(a.snaps[page - 1]), sb = screen_text(b.snaps[page - 1]);
        // Page 19 shows the stack display, where X still holds 4.00, the quotient 12 / 3. Its row
        // is checked on its own and then blanked in both screens, so the other 24 rows are still
        // compared in full.
        if (page == 19) {
            EXPECT_NE(sb[4].find("X=4.00"), std::string::npos) << sb[4];
            sa[4] = sb[4] = "";
        }
        EXPECT_EQ(join_rows(sa), join_rows(sb)) << "page " << page;
    }
}

// The lesson changes nothing in the calculator state and leaves no window shown.
TEST(Lesson1, LeavesStateAndWindowsAlone) {
    // This test runs the program's code inside the test process, so the working directory and the
    // environment are changed for the process itself and stay changed after the test. Both are set
    // before startup.
    ASSERT_EQ(chdir(VK_SOURCE_DIR), 0);
    setenv("VKTUTOR_PRINTER", "/dev/null", 1);
    // The keys begin with Enter and not with menu_item(1), because tut_run is called directly and
    // its menu starts on lesson 1.
    Keys keys = {kc_enter};
    add(keys, lesson1_keys(32, false));
    add(keys, exit_item);
    hl_reset(keys);
    // The name is a char array because argv takes pointers to writable characters, which a string
    // literal does not offer. As in a real command line, the list ends with a null pointer.
    char name[] = "vktutor";
    char *argv[] = {name, nullptr};
    startup(1, argv);

    // The values are put in after startup, so that nothing done there can replace them. Most are
    // neither zero nor equal to their neighbours, so a register that is cleared, or swapped with
    // another, is noticed.
    regs = {7, 1.5, -1000, 55.5, 3, 0.25, 0.5, 0.75};
    for (int k = 0; k < 10; k++) calc_stack.level[k] = k + 0.5;
    settings = {0, 4, 1, 2.0, 1, 2, 3, 12};
    for (int k = 0; k < 12; k++) cash_flows.cf[k] = 100 + k;
    cash_flows.cf_last = 5;
    for (int k = 0; k < 12; k++) factors.fac[k] = 0.5 * k;
    const char *headings[5] = {"Your Banker", "You", "Tutorial", "cond", "norm"};
    // Each heading is copied with its terminating null, so every prnt_str needs room for at least
    // the 12 bytes of "Your Banker". The literals remain in headings for the comparison
    // afterwards, so no copy of print_info is needed.
    for (int k = 0; k < 5; k++) strcpy(print_info.prnt_str[k], headings[k]);
    // The copies must be taken after the values are set and before tut_run, since they are what
    // the checks below compare with.
    FinancialRegisters regs0 = regs;
    CalcStack stack0 = calc_stack;
    CalcSettings settings0 = settings;
    CashFlowTable flows0 = cash_flows;
    FactorTable factors0 = factors;

    tut_run();
    // The keys must be used up exactly. A remaining key would mean that tut_run returned before
    // the end of the script, and the state checks would then speak for less than the whole lesson.
    EXPECT_EQ(hl_next, hl_keys.size());

    // The registers are walked as an array starting at n, which relies on the eight of them being
    // doubles laid out one after another with n first. Moving or inserting a field there changes
    // what this loop compares.
    double *r = &regs.n, *r0 = &regs0.n;
    for (int k = 0; k < 8; k++) EXPECT_EQ(r[k], r0[k]) << "register " << k;
    for (int k = 0; k < 10; k++) EXPECT_EQ(calc_stack.level[k], stack0.level[k]) << k;
    // The settings are compared field by field, so a field added to CalcSettings needs a line of
    // its own here to be covered.
    EXPECT_EQ(settings.calc_mode, settings0.calc_mode);
    EXPECT_EQ(settings.disp_dec, settings0.disp_dec);
    EXPECT_EQ(settings.tape, settings0.tape);
    EXPECT_EQ(settings.adv_pmts, settings0.adv_pmts);
    EXPECT_EQ(settings.pmt_mode, settings0.pmt_mode);
    EXPECT_EQ(settings.amort_mode, settings0.amort_mode);
    EXPECT_EQ(settings.st_beg, settings0.st_beg);
    EXPECT_EQ(settings.st_freq, settings0.st_freq);
    for (int k = 0; k < 12; k++) EXPECT_EQ(cash_flows.cf[k], flows0.cf[k]) << k;
    EXPECT_EQ(cash_flows.cf_last, flows0.cf_last);
    for (int k = 0; k < 12; k++) EXPECT_EQ(factors.fac[k], factors0.fac[k]) << k;
    for (int k = 0; k < 5; k++) EXPECT_STREQ(print_info.prnt_str[k], headings[k]);

    // The table copies the flags as it is built, so it has to stand after tut_run; built earlier,
    // it would hold the values from before the lesson. The last entry, keep_tail, is a mode of the
    // tutorial window and not a sign that something is shown, but it too must be back at 0.
    struct Shown {
        const char *name;
        int value;
    } shown[] = {
        {"fin_shown", fin_shown},
        {"stack_shown", stack_shown},
        {"status_shown", status_shown},
        {"periodic_cf_shown", periodic_cf_shown},
        {"factor_shown", factor_shown},
        {"strip_shown", strip_shown},
        {"keypad_window", keypad_window.is_open},
        {"display_window", display_window.is_open},
        {"help_window", help_window.is_open},
        {"error_window", error_window.is_open},
        {"periodic_cf_window", periodic_cf_window.is_open},
        {"factor_window", factor_window.is_open},
        {"memo_window", memo_window.is_open},
        {"keep_tail", tutorial_window.keep_tail},
    };
    for (const Shown &s : shown) EXPECT_EQ(s.value, 0) << s.name;
}
