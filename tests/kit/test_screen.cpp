// The window operations on the screen model: definition defaults, opening and
// closing with and without saving beneath, writing, wrapping, scrolling, aligning,
// painting and the cursor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness.h"
#include "kit/kit.h"

namespace {

// Fill the screen with a recognisable pattern of characters in attribute 3.
void fill_pattern() {
    // The letter depends on row plus column, so any cell's content can be worked out: row 3 begins
    // "def", and row 4 column 9 is 'a' + 13 = 'n'. The colour byte comes from wn_attr, so the kit
    // must be started before this runs.
    for (int r = 0; r < screen_rows; r++)
        for (int c = 0; c < screen_cols; c++)
            screen[r][c] = {uint8_t('a' + (r + c) % 26), uint8_t(wn_attr(3)), 3};
}

// A screen row, as text.
std::string row(int r) {
    // Takes a new capture at each call, so it shows the screen as it is now and not as it was in
    // an earlier HlScreen copy.
    return screen_span(hl_capture(), r, 0, screen_cols);
}

// Columns c0 to c1 - 1 of a row, as text.
std::string span(int r, int c0, int c1) {
    // Columns count cells, not bytes: a line-drawing character is one column here though its text
    // takes several bytes.
    return screen_span(hl_capture(), r, c0, c1);
}

// Compares whole cells, so a changed attribute counts as a difference just as a changed character
// does.
int same_cells(const HlScreen &a, const HlScreen &b) {
    return memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

// The framework builds a new fixture object for each test, so w never carries state from one test
// to the next. Within a test the loops reuse the same w and rely on wn_define to reset it.
class Screen : public ::testing::Test {
  protected:
    void SetUp() override { kit_start_headless(); }
    Window w{};
};

} // namespace

TEST_F(Screen, DefineSetsDefaultsAndTextAreaSizes) {
    // Rows are the height less 2 for a border. Columns are the width less 2 for a border, less
    // both margins: 35 - 2 - 1 - 1 = 31, and without a border 39 - 1 - 1 = 37.
    struct Case {
        int height, width, border, ml, mr, rows, cols;
    } cases[] = {
        {12, 35, border_double, 1, 1, 10, 31}, {3, 24, border_double, 1, 1, 1, 20},
        {2, 79, border_none, 0, 0, 2, 79},     {1, 39, border_none, 1, 1, 1, 37},
        {10, 26, border_single, 1, 1, 8, 22},
    };
    for (const Case &c : cases) {
        // Leftover values from an earlier use, which wn_define has to overwrite for the checks
        // below to pass.
        w.text_attr = 9;
        w.title = "old";
        w.save_under = 1;
        w.keep_tail = 1;
        wn_define(&w, 1, 1, c.height, c.width, c.border);
        EXPECT_EQ(w.text_attr, attr_plain);
        EXPECT_EQ(w.border_attr, attr_plain);
        EXPECT_EQ(w.title, nullptr);
        EXPECT_EQ(w.save_under, 0);
        EXPECT_EQ(w.keep_tail, 0);
        EXPECT_EQ(w.location, 0);
        w.margin_left = c.ml;
        w.margin_right = c.mr;
        EXPECT_EQ(wn_text_rows(&w), c.rows) << c.height << "x" << c.width;
        EXPECT_EQ(wn_text_cols(&w), c.cols) << c.height << "x" << c.width;
    }
}

TEST_F(Screen, OpenDrawsBorderTitleAndBlanksInterior) {
    fill_pattern();
    wn_define(&w, 2, 3, 5, 12, border_single);
    // Attributes and title go in between the two calls: wn_define resets them and wn_open draws
    // with them.
    w.border_attr = attr_error_border;
    w.text_attr = attr_help_text;
    w.title = "ERROR";
    ASSERT_EQ(wn_open(&w), 1);
    // The frame covers rows 2 to 6 and columns 3 to 14, and the title starts right after the
    // corner.
    EXPECT_EQ(span(2, 3, 15), "┌ERROR─────┐");
    EXPECT_EQ(span(3, 3, 15), "│          │");
    EXPECT_EQ(span(6, 3, 15), "└──────────┘");
    HlScreen s = hl_capture();
    EXPECT_EQ(logical_at(s, 2, 3), attr_error_border);
    EXPECT_EQ(logical_at(s, 3, 5), attr_help_text);
    EXPECT_EQ(logical_at(s, 3, 3), attr_error_border);
    EXPECT_EQ(span(3, 0, 3), "def"); // outside the frame untouched
    EXPECT_EQ(w.is_open, 1);
}

TEST_F(Screen, BorderStyles) {
    struct Case {
        int border;
        const char *top;
    } cases[] = {{border_double, "╔══╗"},
                 {border_single, "┌──┐"},
                 {border_shade, "▓▓▓▓"},
                 {border_reverse, "    "}};
    // The reverse case must stay last, because the check after the loop reads the screen it
    // leaves. Its frame is drawn in blanks, so only the attribute shows it: 0x17 becomes 0x71.
    for (const Case &c : cases) {
        wn_clear_screen();
        wn_define(&w, 0, 0, 3, 4, c.border);
        wn_open(&w);
        EXPECT_EQ(span(0, 0, 4), c.top);
    }
    // A reverse-video frame swaps the colours of its attribute.
    EXPECT_EQ(hl_capture().cells[0][0].attr, 0x71);
}

TEST_F(Screen, CloseRestoresOrBlanks) {
    struct Case {
        int save_under;
        int restored;
    } cases[] = {{1, 1}, {0, 0}};
    for (const Case &c : cases) {
        fill_pattern();
        HlScreen before = hl_capture();
        wn_define(&w, 4, 10, 6, 20, border_double);
        // Set after wn_define, which clears it, and before wn_open, which does the saving.
        w.save_under = c.save_under;
        wn_open(&w);
        wn_puts_at(1, 1, "inside", &w);
        wn_close(&w);
        EXPECT_EQ(w.is_open, 0);
        HlScreen after = hl_capture();
        if (c.restored) {
            EXPECT_TRUE(same_cells(before, after));
        } else {
            EXPECT_EQ(span(4, 10, 30), std::string(20, ' '));
            // Row 9, column 29 is the frame's bottom right corner (4 + 6 - 1, 10 + 20 - 1).
            // Blanking gives it the screen's own attribute, not the window's.
            EXPECT_EQ(logical_at(after, 9, 29), attr_screen);
            EXPECT_EQ(span(4, 9, 10), "n"); // beside the frame untouched
        }
    }
}

TEST_F(Screen, ClosingAWindowNotShownDoesNothing) {
    fill_pattern();
    HlScreen before = hl_capture();
    wn_define(&w, 0, 0, 5, 5, border_single);
    wn_close(&w);
    EXPECT_TRUE(same_cells(before, hl_capture()));
}

TEST_F(Screen, OpeningAShownWindowAgainSavesAgain) {
    fill_pattern();
    wn_define(&w, 1, 1, 4, 10, border_single);
    w.save_under = 1;
    wn_open(&w);
    wn_puts_at(0, 0, "first", &w);
    // The picture to come back to is the window with "first" in it, not the pattern, since the
    // second opening saves what is on the screen at that moment.
    HlScreen first = hl_capture();
    wn_open(&w); // saves the window's own picture
    wn_close(&w);
    EXPECT_TRUE(same_cells(first, hl_capture()));
}

TEST_F(Screen, FrameThatDoesNotFitIsRefused) {
    // Each case breaks one limit of the 25 by 80 screen: 22 + 4 = 26 rows, 75 + 6 = 81 columns, a
    // negative row, a negative column, no height, and 26 rows from the top.
    struct Case {
        int row, col, height, width;
    } cases[] = {{22, 0, 4, 10}, {0, 75, 3, 6}, {-1, 0, 3, 3},
                 {0, -1, 3, 3},  {0, 0, 0, 5},  {0, 0, 26, 80}};
    fill_pattern();
    HlScreen before = hl_capture();
    for (const Case &c : cases) {
        wn_define(&w, c.row, c.col, c.height, c.width, border_single);
        w.save_under = 1;
        EXPECT_EQ(wn_open(&w), 0) << c.row << "," << c.col;
        EXPECT_EQ(w.is_open, 0);
    }
    // A refused opening must leave no partial frame, so one comparison after all the cases is
    // enough. The full 25 by 80 window that follows is the largest that fits.
    EXPECT_TRUE(same_cells(before, hl_capture()));
    wn_define(&w, 0, 0, 25, 80, border_single);
    EXPECT_EQ(wn_open(&w), 1);
}

TEST_F(Screen, KeepTailDecidesWhetherTheRowIsBlanked) {
    struct Case {
        int keep_tail;
        const char *expect;
    } cases[] = {{0, "ab        "}, {1, "abcdefghij"}};
    for (const Case &c : cases) {
        wn_define(&w, 0, 0, 3, 12, border_single);
        w.margin_left = w.margin_right = 0;
        wn_open(&w);
        wn_puts_at(0, 0, "abcdefghij", &w);
        // Changed only after the full row is written, so it governs the second, shorter write
        // alone: 0 blanks the eight columns after "ab", 1 leaves "cdefghij" standing.
        w.keep_tail = c.keep_tail;
        wn_puts_at(0, 0, "ab", &w);
        EXPECT_EQ(span(1, 1, 11), c.expect);
    }
}

TEST_F(Screen, PutsWrapsWordsAtBlanksAndScrolls) {
    wn_define(&w, 0, 0, 5, 12, border_single); // 3 rows of 10 columns
    w.margin_left = w.margin_right = 0;
    wn_open(&w);
    // "one two" takes 7 columns and " three" would make 13, so the word moves down and the blank
    // before it is dropped. "three four" fills exactly 10.
    wn_puts("one two three four five six", &w);
    EXPECT_EQ(span(1, 1, 11), "one two   ");
    EXPECT_EQ(span(2, 1, 11), "three four");
    EXPECT_EQ(span(3, 1, 11), "five six  ");
    wn_puts("\nseven", &w); // below the last row: scroll up one first
    EXPECT_EQ(span(1, 1, 11), "three four");
    EXPECT_EQ(span(2, 1, 11), "five six  ");
    EXPECT_EQ(span(3, 1, 11), "seven     ");
    // The cursor counts text rows from 0, so after the scroll it is still on the last of the three
    // rows, just past the 5 letters of "seven".
    EXPECT_EQ(w.cur_row, 2);
    EXPECT_EQ(w.cur_col, 5);
}

TEST_F(Screen, AWordLongerThanTheRowBreaksAtTheEdge) {
    wn_define(&w, 0, 0, 4, 6, border_single); // 2 rows of 4 columns
    w.margin_left = w.margin_right = 0;
    wn_open(&w);
    wn_puts("abcdefg", &w);
    EXPECT_EQ(span(1, 1, 5), "abcd");
    EXPECT_EQ(span(2, 1, 5), "efg ");
}

TEST_F(Screen, AFullRowDoesNotScrollTheLastRow) {
    wn_define(&w, 0, 0, 4, 6, border_single); // 2 rows of 4 columns
    w.margin_left = w.margin_right = 0;
    wn_open(&w);
    wn_puts_at(0, 0, "top", &w);
    wn_puts_at(1, 0, "abcd", &w);
    EXPECT_EQ(span(1, 1, 5), "top ");
    EXPECT_EQ(span(2, 1, 5), "abcd");
    // The cursor rests one past the last column (0 to 3). Wrapping waits for a further character;
    // doing it at once would scroll "top" away.
    EXPECT_EQ(w.cur_col, 4);
}

TEST_F(Screen, BlanksPastTheEdgeDoNotWrapOrScroll) {
    wn_define(&w, 0, 0, 4, 6, border_single); // 2 rows of 4 columns
    w.margin_left = w.margin_right = 0;
    wn_open(&w);
    wn_puts_at(0, 0, "top", &w);
    wn_puts_at(1, 0, "abcd  ", &w); // a padded text one row wide
    EXPECT_EQ(span(1, 1, 5), "top ");
    EXPECT_EQ(span(2, 1, 5), "abcd");
    // "ab" and two blanks use up the 4 columns, so "cd" starts the next row, where the old "abcd"
    // is blanked behind it because keep_tail is 0.
    wn_puts_at(0, 0, "ab  cd", &w); // a word after the blanks still wraps
    EXPECT_EQ(span(1, 1, 5), "ab  ");
    EXPECT_EQ(span(2, 1, 5), "cd  ");
}

TEST_F(Screen, CentreAndRightAlign) {
    // In a text area 10 columns wide, column -1 centres at (10 - 4) / 2 = 3 and column -2 aligns
    // right at 10 - 4 = 6. Other columns are taken as given.
    struct Case {
        int col;
        const char *expect;
    } cases[] = {{-1, "   abcd   "}, {-2, "      abcd"}, {2, "  abcd    "}};
    for (const Case &c : cases) {
        wn_define(&w, 0, 0, 3, 12, border_single);
        w.margin_left = w.margin_right = 0;
        wn_open(&w);
        wn_puts_at(0, c.col, "abcd", &w);
        EXPECT_EQ(span(1, 1, 11), c.expect) << c.col;
    }
    // Odd widths round the centring down, as (width - length) / 2.
    wn_clear(&w);
    wn_puts_at(0, -1, "abc", &w);
    EXPECT_EQ(span(1, 1, 11), "   abc    ");
}

TEST_F(Screen, PrintfFormatsAtMost132Characters) {
    wn_define(&w, 0, 0, 5, 80, border_none);
    w.margin_left = w.margin_right = 0;
    wn_open(&w);
    std::string long_text(200, 'x');
    // The full text would be 3 + 200 = 203 characters. It holds no blank, so it breaks at the
    // edge: 80 characters on row 0, and 52 on row 1 followed by a blank.
    wn_printf(&w, "%d-%s", 42, long_text.c_str());
    EXPECT_EQ(span(0, 0, 4), "42-x");
    EXPECT_EQ(span(1, 0, 53), std::string(52, 'x') + " "); // 132 - 80 characters on row 1
}

TEST_F(Screen, RepeatAndPutchAdvanceTheCursor) {
    wn_define(&w, 0, 0, 6, 12, border_single);
    w.margin_left = w.margin_right = 0;
    wn_open(&w);
    wn_locate(0, 1, &w);
    wn_putch(17, &w);
    // The cursor moves from column 1 past one character and then three more, to 5. The border
    // shifts the text one column right, so it shows from screen column 2.
    wn_repeat(196, 3, &w);
    EXPECT_EQ(span(1, 2, 7), "◄─── ");
    EXPECT_EQ(w.cur_col, 5);
    wn_locate(1, 2, &w);
    // The bars fill text rows 1 to 3, which are screen rows 2 to 4. Row 3 is the last text row,
    // and the cursor ends on it, not below.
    wn_repeat_down(179, 3, &w);
    EXPECT_EQ(span(2, 3, 4), "│");
    EXPECT_EQ(span(4, 3, 4), "│");
    EXPECT_EQ(w.cur_row, 3);
}

TEST_F(Screen, PaintCellAndArea) {
    wn_define(&w, 0, 0, 4, 12, border_single);
    w.text_attr = attr_plain;
    w.margin_left = w.margin_right = 0;
    wn_open(&w);
    wn_puts_at(0, 0, "hello", &w);
    wn_locate(0, 1, &w);
    // Each call paints the cell under the cursor and steps right, so two calls cover text columns
    // 1 and 2, or screen columns 2 and 3.
    wn_paint_cell(key_hilite, &w);
    wn_paint_cell(key_hilite, &w);
    HlScreen s = hl_capture();
    EXPECT_EQ(span(1, 1, 6), "hello"); // characters stay
    EXPECT_EQ(logical_at(s, 1, 1), attr_plain);
    EXPECT_EQ(logical_at(s, 1, 2), key_hilite);
    EXPECT_EQ(logical_at(s, 1, 3), key_hilite);
    EXPECT_EQ(logical_at(s, 1, 4), attr_plain);
    EXPECT_EQ(w.cur_col, 3);

    wn_locate(1, 0, &w);
    EXPECT_EQ(wn_paint_area(attr_display_line, area_row, &w), 1);
    // A capture is a copy, so it must be taken again after each painting.
    s = hl_capture();
    for (int c = 1; c <= 10; c++) EXPECT_EQ(logical_at(s, 2, c), attr_display_line);
    EXPECT_EQ(logical_at(s, 2, 0), attr_plain);
    EXPECT_EQ(wn_paint_area(attr_error_border, area_window, &w), 1);
    s = hl_capture();
    EXPECT_EQ(logical_at(s, 0, 0), attr_error_border);
    EXPECT_EQ(logical_at(s, 3, 11), attr_error_border);
    EXPECT_EQ(logical_at(s, 3, 12), attr_screen);
    EXPECT_EQ(wn_paint_area(attr_error_border, 7, &w), -1); // no area of that number

    // A bordered window two rows high has no text row: its border keeps its colour.
    wn_define(&w, 10, 5, 2, 20, border_single);
    wn_open(&w);
    // Text row 0 would fall on screen row 10 + 1 = 11, which is the bottom border here. The call
    // still returns 1 although it paints nothing there.
    EXPECT_EQ(wn_paint_area(attr_display_line, area_row, &w), 1);
    s = hl_capture();
    for (int c = 5; c < 25; c++) EXPECT_EQ(logical_at(s, 11, c), attr_plain);
}

TEST_F(Screen, CursorHideRestoreAndGoto) {
    wn_goto(3, 4, &screen_window);
    EXPECT_EQ(hw_cursor.row, 3);
    EXPECT_EQ(hw_cursor.col, 4);
    EXPECT_EQ(hw_cursor.visible, 1);
    wn_cursor_hide();
    EXPECT_EQ(hw_cursor.visible, 0);
    wn_goto(7, 8, &screen_window); // a view shows the cursor elsewhere...
    wn_cursor_hide();              // ...and hiding it again keeps the first place
    wn_cursor_restore();
    EXPECT_EQ(hw_cursor.row, 3);
    EXPECT_EQ(hw_cursor.col, 4);
    EXPECT_EQ(hw_cursor.visible, 1);
    int r, c;
    // The window is never opened; placing the cursor needs only its definition. Row is 5 + 1 for
    // the border + 1 = 7, column is 10 + 1 for the border + 1 for the left margin + 2 = 14.
    wn_define(&w, 5, 10, 4, 12, border_single);
    wn_locate(1, 2, &w);
    wn_cursor_place(&w);
    wn_cursor_read(&r, &c, 0);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(c, 14);
}

TEST_F(Screen, MonochromeColumnWhenNoColour) {
    struct Case {
        const char *no_color;
        int colour, mono;
    } cases[] = {{nullptr, 1, 0}, {"1", 1, 1}, {"", 1, 0}, {nullptr, 0, 1}};
    for (const Case &c : cases) {
        if (c.no_color)
            setenv("NO_COLOR", c.no_color, 1);
        else
            unsetenv("NO_COLOR");
        // Starting again makes the kit choose its palette column anew, so NO_COLOR has to be set
        // or unset before this call.
        kit_start_headless(c.colour);
        EXPECT_EQ(screen_mono, c.mono);
        EXPECT_EQ(wn_attr(28), 0x70);
        EXPECT_EQ(wn_attr(1), c.mono ? 0x07 : 0x17);
        EXPECT_EQ(wn_attr(33), c.mono ? 0x8F : 0xCE);
    }
    // The environment belongs to the whole process, so a value left here would reach later tests.
    unsetenv("NO_COLOR");
}

// Each named attribute stands for its place in the palette: its screen attribute
// byte in the monochrome and the colour column.
TEST_F(Screen, NamedAttributesGiveTheirPaletteColours) {
    struct Case {
        int attr;
        uint8_t mono, colour;
    } cases[] = {
        {attr_screen, 0x07, 0x07},       {attr_tutorial_text, 0x07, 0x07},
        {attr_plain, 0x07, 0x17},        {attr_sponsor_text, 0x70, 0x71},
        {attr_busy_banner, 0x8F, 0x84},  {attr_display_line, 0x07, 0x04},
        {attr_editor, 0x07, 0x1E},       {attr_help_text, 0x70, 0x20},
        {attr_memo_text, 0x07, 0x60},    {attr_tutorial_border, 0x07, 0x01},
        {attr_help_border, 0x07, 0x27},  {key_hilite, 0x70, 0x70},
        {attr_fin_status, 0x07, 0x72},   {attr_memo_border, 0x0F, 0x6E},
        {attr_error_border, 0x70, 0x74}, {attr_error_text, 0x8F, 0xF4},
        {attr_key_lit, 0x8F, 0xCE},      {attr_menu, 0x07, 0x47},
    };
    for (int colour : {0, 1}) {
        // The loop value picks both the palette column at the start and the expected byte below.
        // This replaces the start made in SetUp.
        kit_start_headless(colour);
        for (const Case &c : cases)
            EXPECT_EQ(wn_attr(c.attr), colour ? c.colour : c.mono) << c.attr << " " << colour;
    }
}

TEST_F(Screen, FatalWritesBottomLineAndEndsWithOne) {
    try {
        wn_fatal("error in reading file ", "vk_help.gen");
        // Reached only if wn_fatal returns. In the headless kit the end of the program arrives as
        // an HlExit exception, which lets the test go on to look at the screen.
        FAIL();
    } catch (const HlExit &e) {
        EXPECT_EQ(e.status, 1);
    }
    // Row 24 is the bottom row, and the two parts are joined as they are: 22 characters, including
    // the closing blank, and 11 make 33.
    EXPECT_EQ(row(24).substr(0, 33), "error in reading file vk_help.gen");
    EXPECT_EQ(hl_fatal, "error in reading file vk_help.gen");
}
