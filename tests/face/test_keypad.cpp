// The keypad picture, its four groups of painted key names and the display line.
#include "face/face_fixture.h"

#include <set>
#include <utility>

namespace {

// Tests the calculator's picture by drawing it, capturing the screen and comparing the captured
// characters and attributes with tables written out here. The fixture brings the face back to its
// start-up state before each test, so a register value or painted key left by one test does not
// reach the next. Each test calls draw_keypad first, because the paint, show and banner calls
// change parts of a picture that must already stand. Several tests capture the screen before and
// after a call, which shows both that the right cells changed and that the others did not.
class Keypad : public ::testing::Test {
  protected:
    void SetUp() override { face_start(); }
};

// The display line's 20 text columns (screen row 7, columns 29 to 48).
std::string display_line(const HlScreen &s) {
    // The end column is exclusive: 49 - 29 gives the 20 characters.
    return screen_span(s, 7, 29, 49);
}

using CellSet = std::set<std::pair<int, int>>; // (text row, text column) of keypad_window

// Cells of the keypad's text area that carry logical attribute attr.
CellSet cells_in(const HlScreen &s, int attr) {
    CellSet cells;
    for (int r = 0; r < 10; r++)
        for (int c = 0; c < 31; c++)
            if (logical_at(s, 6 + r, 24 + c) == attr) cells.insert({r, c});
    return cells;
}

// Both characters of F1 to F9 are painted, and all three of F10, which is why row 6 ends with
// columns 17, 18 and 19.
const CellSet function_cells = {{3, 2},  {3, 3},  {3, 6},  {3, 7},  {3, 10}, {3, 11}, {3, 14},
                                {3, 15}, {3, 18}, {3, 19}, {6, 2},  {6, 3},  {6, 6},  {6, 7},
                                {6, 10}, {6, 11}, {6, 14}, {6, 15}, {6, 17}, {6, 18}, {6, 19}};
// One letter of each name is painted: the "C" of Clr, the "x" of Clx, the "f" of Clf and the "s"
// of Chs.
const CellSet clear_cells = {{9, 2}, {9, 8}, {9, 12}, {9, 16}};
// The word ENTER read downwards, one letter per row.
const CellSet enter_cells = {{3, 22}, {4, 22}, {5, 22}, {6, 22}, {7, 22}};
// Some painted cells are blank ones that belong to a larger key: "+" covers rows 7 to 9 of column
// 30, and "0" covers columns 24 to 26 with its digit in the middle.
const CellSet pad_cells = {{3, 24}, {3, 26}, {3, 28}, {3, 30}, {5, 24}, {5, 26}, {5, 28},
                           {5, 30}, {7, 24}, {7, 26}, {7, 28}, {7, 30}, {8, 30}, {9, 22},
                           {9, 24}, {9, 25}, {9, 26}, {9, 28}, {9, 30}};

} // namespace

TEST_F(Keypad, PictureTextWithTheDisplayLine) {
    draw_keypad();
    HlScreen s = hl_capture();
    std::vector<std::string> want = {
        "╔═════════════════════════════════╗", "║    ╔══════════════════════╗     ║",
        "║    ║  0.00                ║     ║", "║    ╚══════════════════════╝     ║",
        "║   F1  F2  F3  F4  F5  E 7 8 9 * ║", "║   n   i   pv pmt  fv  N         ║",
        "║                       T 4 5 6 - ║", "║   F6  F7  F8  F9 F10  E         ║",
        "║   rr  sf lbr p/s Hlp  R 1 2 3   ║", "║                               + ║",
        "║   Clr Clx Clf Chs     /  0  .   ║", "╚═════════════════════════════════╝",
    };
    EXPECT_EQ(join_rows(text_rows(s, 5, 16, 22, 56)), join_rows(want));
    EXPECT_EQ(display_line(s), " 0.00               ");
    // Nothing outside the picture is touched.
    for (int r = 0; r < screen_rows; r++)
        for (int c = 0; c < screen_cols; c++)
            if (r < 5 || r > 16 || c < 22 || c > 56) {
                // ASSERT leaves the test at the first stray character, so one misplaced picture
                // does not report hundreds of cells.
                ASSERT_EQ(s.cells[r][c].ch, ' ') << r << "," << c;
            }
}

TEST_F(Keypad, PictureAttributesWithEveryPaintedKey) {
    draw_keypad();
    HlScreen s = hl_capture();
    std::vector<std::string> want = {
        "...................................", // border
        "...................................", // display line's top border
        ".....6666666666666666666666......",   // placeholder replaced below
    };
    // The display attribute covers 22 cells, screen columns 28 to 49: the 20 text columns and one
    // more on each side, up to the box's walls.
    want[2] = std::string(6, '.') + std::string(22, '6') + std::string(7, '.');
    want.push_back(std::string(35, '.'));
    const char *text[7] = {
        "..##..##..##..##..##..#.#.#.#.#", "......................#........",
        "......................#.#.#.#.#", "..##..##..##..##.###..#........",
        "......................#.#.#.#.#", "..............................#",
        "..#.....#...#...#.....#.###.#.#",
    };
    // The marks describe the 31 text columns; two plain cells on each side stand for the border
    // and the blank column next to it, making 35.
    for (const char *t : text) want.push_back(".." + std::string(t) + "..");
    want.push_back(std::string(35, '.'));
    // An attribute missing from this legend reads back as "?", so an unexpected colour fails the
    // comparison too.
    EXPECT_EQ(
        join_rows(attr_rows(s, 5, 16, 22, 56,
                            {{attr_plain, '.'}, {key_hilite, '#'}, {attr_display_line, '6'}})),
        join_rows(want));
}

TEST_F(Keypad, EachGroupRepaintsExactlyItsCells) {
    struct Case {
        const char *name;
        void (*paint)(int);
        const CellSet *cells;
    } cases[] = {
        {"function keys", paint_function_keys, &function_cells},
        {"clear keys", paint_clear_keys, &clear_cells},
        {"enter strip", paint_enter_strip, &enter_cells},
        {"number pad", paint_number_pad, &pad_cells},
    };
    draw_keypad();
    HlScreen drawn = hl_capture();
    CellSet all;
    for (const Case &c : cases) all.insert(c.cells->begin(), c.cells->end());
    // The four tables together must account for every highlighted cell. The literal 28 here and 33
    // below also pin the numbers behind key_hilite and attr_key_lit.
    EXPECT_EQ(cells_in(drawn, 28), all);
    for (const Case &c : cases) {
        c.paint(attr_key_lit);
        HlScreen s = hl_capture();
        EXPECT_EQ(cells_in(s, 33), *c.cells) << c.name;
        // Painting may change attributes only; the characters must stay as drawn.
        for (int r = 0; r < screen_rows; r++)
            for (int col = 0; col < screen_cols; col++)
                EXPECT_EQ(s.cells[r][col].ch, drawn.cells[r][col].ch) << c.name;
        c.paint(key_hilite);
        // Each group goes back to its resting attribute before the next is lit, since the whole
        // screen is compared with the first drawing.
        EXPECT_TRUE(same_cells(hl_capture(), drawn)) << c.name << " not put back by 28";
    }
}

TEST_F(Keypad, RedrawingKeepsTheLastRowInPlace) {
    // A second drawing over the first gives the same screen: the last picture row
    // never wraps or scrolls the text area.
    draw_keypad();
    HlScreen first = hl_capture();
    draw_keypad_rows();
    draw_keypad();
    EXPECT_TRUE(same_cells(hl_capture(), first));
}

TEST_F(Keypad, ShowXFormatsTheRegister) {
    struct Case {
        double x;
        const char *line;
    } cases[] = {
        {0.0, "             0.00   "},
        {-10000.0, "        -10000.00   "},
        {1234.5, "          1234.50   "},
        {-0.006, "            -0.01   "},
        {1e14, " 100000000000000.00 "},
        // Shown as zero at two decimals, or too wide: the exponent form.
        {-0.001, "           -1e-03   "},
        {1.234e-7, "        1.234e-07   "},
        {1e20, "            1e+20   "},
        {1.0 / 3e20, " 3.333333333333e-21 "},
    };
    draw_keypad();
    // The picture is not redrawn between cases, so a shorter value must also blank what a longer
    // one left. Ordinary values end in the 17th column; 1e14 needs 18 characters and ends in the
    // 19th.
    for (const Case &c : cases) {
        calc_stack.level[0] = c.x;
        show_x();
        HlScreen s = hl_capture();
        EXPECT_EQ(display_line(s), c.line) << c.x;
        for (int col = 28; col <= 49; col++)
            EXPECT_EQ(logical_at(s, 7, col), attr_display_line) << c.x;
    }
}

TEST_F(Keypad, TooWideValueStaysOnTheDisplayLine) {
    draw_keypad();
    HlScreen before = hl_capture();
    calc_stack.level[0] = -1.5e25;
    show_x();
    HlScreen s = hl_capture();
    std::string line = display_line(s);
    EXPECT_EQ(line[0], ' ');
    // strtod skips the leading blank and stops at the trailing ones, so this checks that the
    // number survives without fixing its spelling.
    EXPECT_DOUBLE_EQ(strtod(line.c_str(), nullptr), -1.5e25) << line;
    EXPECT_EQ(changed_rows(before, s), std::vector<int>{7});
}

TEST_F(Keypad, ShowXAfterABannerLeavesNoTrace) {
    draw_keypad();
    calc_stack.level[0] = 12.0;
    show_x();
    HlScreen value = hl_capture();
    banner_computing();
    EXPECT_EQ(display_line(hl_capture()), "C O M P U T I N G   ");
    show_x();
    EXPECT_TRUE(same_cells(hl_capture(), value));
    banner_preparing();
    show_display_text();
    draw_keypad();
    // The register still holds 12, yet the line reads 0.00: this path shows the stored display
    // text, which show_x has not altered.
    EXPECT_EQ(display_line(hl_capture()), " 0.00               ");
}

TEST_F(Keypad, BannersAndTheirAttributes) {
    struct Case {
        void (*banner)();
        const char *line;
        int attr;
    } cases[] = {
        {banner_computing, "C O M P U T I N G   ", attr_busy_banner},
        {banner_printing, "P R I N T I N G     ", attr_busy_banner},
        {banner_preparing, "PREPARING AMORT.    ", attr_busy_banner},
        {banner_reviewing, "REVIEWING AMORT.    ", attr_display_line},
    };
    draw_keypad();
    calc_stack.level[0] = -98765.43;
    for (const Case &c : cases) {
        // A fresh number lies under each banner. -98765.43 fills columns 9 to 17, so the 15
        // characters of "P R I N T I N G" would leave "43" behind if the banner did not blank the
        // rest of the line.
        show_x();
        HlScreen before = hl_capture();
        c.banner();
        HlScreen s = hl_capture();
        EXPECT_EQ(display_line(s), c.line);
        for (int col = 28; col <= 49; col++) EXPECT_EQ(logical_at(s, 7, col), c.attr) << c.line;
        EXPECT_EQ(changed_rows(before, s), std::vector<int>{7}) << c.line;
    }
}
