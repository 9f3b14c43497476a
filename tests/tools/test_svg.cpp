// The SVG drawing of a screen: the PC's text-mode colours for both halves of the
// attribute, the glyphs escaped and centred in their cells, frames of every box
// character that join without a gap, and the blocks and shades.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "screenshot/svg.h"

namespace {

struct Screen {
    Cell cells[screen_rows][screen_cols];
    HwCursor cursor{0, 0, 0};
    Screen() {
        for (auto &row : cells)
            for (Cell &c : row) c = Cell{' ', 0x07, 0};
    }
    // Put text (code page 437 bytes) at row, col in attribute attr.
    void put(int row, int col, const std::vector<uint8_t> &text, uint8_t attr) {
        for (size_t k = 0; k < text.size(); k++) cells[row][col + int(k)] = Cell{text[k], attr, 0};
    }
};

std::string svg_of(const Screen &s) {
    return svg_screen(s.cells, s.cursor);
}

// The background rectangle of a run of cells, as the document writes it.
std::string rect(int row, int col, int cells, const char *fill) {
    return "<rect x=\"" + std::to_string(col * svg_cell_width) + "\" y=\"" +
           std::to_string(row * svg_cell_height) + "\" width=\"" +
           std::to_string(cells * svg_cell_width) + "\" height=\"" +
           std::to_string(svg_cell_height) + "\" fill=\"" + fill + "\"/>";
}

// A glyph in its colour at column col, the text it is written as.
std::string glyph(int col, const char *fill, const char *text) {
    return std::string("<g fill=\"") + fill + "\"><text x=\"" +
           std::to_string(col * svg_cell_width + svg_cell_width / 2) + "\">" + text + "</text>";
}

using Point = std::pair<double, double>;

// Every straight line of the document's paths, as its two end points.
std::vector<std::pair<Point, Point>> lines_of(const std::string &svg) {
    static const std::regex line("M([-0-9.]+) ([-0-9.]+)L([-0-9.]+) ([-0-9.]+)");
    std::vector<std::pair<Point, Point>> out;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator();
         ++it) {
        const std::smatch &m = *it;
        out.push_back({{std::stod(m[1]), std::stod(m[2])}, {std::stod(m[3]), std::stod(m[4])}});
    }
    return out;
}

// Whether point p lies on the line from a to b (the lines are level or upright).
bool on_line(Point p, Point a, Point b) {
    return std::min(a.first, b.first) <= p.first && p.first <= std::max(a.first, b.first) &&
           std::min(a.second, b.second) <= p.second && p.second <= std::max(a.second, b.second) &&
           (a.first == b.first || a.second == b.second);
}

// The end points of lines that touch no other line: the gaps of a drawing.
int loose_ends(const std::vector<std::pair<Point, Point>> &lines) {
    int loose = 0;
    for (size_t k = 0; k < lines.size(); k++) {
        for (Point end : {lines[k].first, lines[k].second}) {
            bool joined = false;
            for (size_t j = 0; j < lines.size() && !joined; j++)
                joined = j != k && on_line(end, lines[j].first, lines[j].second);
            if (!joined) loose++;
        }
    }
    return loose;
}

// Count the occurrences of piece in text.
int count_of(const std::string &text, const std::string &piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) n++;
    return n;
}

} // namespace

TEST(Svg, BothHalvesOfTheAttributeInTheSixteenColours) {
    // The colours of the PC's colour text mode; bit 7 (blink) leaves the background alone.
    struct Case {
        uint8_t attr;
        const char *background; // null: black, the page itself
        const char *foreground;
    } cases[] = {
        {0x1E, "#0000aa", "#ffff55"}, {0x4F, "#aa0000", "#ffffff"}, {0x70, "#aaaaaa", "#000000"},
        {0x2A, "#00aa00", "#55ff55"}, {0x3B, "#00aaaa", "#55ffff"}, {0x5D, "#aa00aa", "#ff55ff"},
        {0x6C, "#aa5500", "#ff5555"}, {0x09, nullptr, "#5555ff"},   {0x08, nullptr, "#555555"},
        {0x06, nullptr, "#aa5500"},   {0x84, nullptr, "#aa0000"},   {0xF4, "#aaaaaa", "#aa0000"},
        {0x61, "#aa5500", "#0000aa"}, {0x42, "#aa0000", "#00aa00"}, {0x35, "#00aaaa", "#aa00aa"},
    };
    for (const Case &c : cases) {
        Screen s;
        s.put(3, 7, {'A'}, c.attr);
        std::string svg = svg_of(s);
        SCOPED_TRACE(testing::Message() << "attribute " << std::hex << int(c.attr));
        if (c.background)
            EXPECT_NE(svg.find(rect(3, 7, 1, c.background)), std::string::npos);
        else
            EXPECT_EQ(count_of(svg, "<rect x="), 0) << svg;
        EXPECT_NE(svg.find(glyph(7, c.foreground, "A")), std::string::npos) << svg;
    }
}

TEST(Svg, TheWholeScreenAtItsSizeWithOneRectanglePerRunOfABackground) {
    Screen s;
    s.put(0, 0, {'a', 'b', 'c'}, 0x17);
    s.put(0, 3, {'d', 'e'}, 0x27);
    s.put(24, 78, {'y', 'z'}, 0x17);
    std::string svg = svg_of(s);
    EXPECT_NE(svg.find("width=\"800\" height=\"500\" viewBox=\"0 0 800 500\""), std::string::npos);
    EXPECT_NE(svg.find(rect(0, 0, 3, "#0000aa")), std::string::npos);
    EXPECT_NE(svg.find(rect(0, 3, 2, "#00aa00")), std::string::npos);
    EXPECT_NE(svg.find(rect(24, 78, 2, "#0000aa")), std::string::npos);
    EXPECT_EQ(count_of(svg, "<rect x="), 3);
    EXPECT_EQ(count_of(svg, "<text "), 7);
    // Row 24's glyphs sit on its baseline, inside the picture.
    EXPECT_NE(svg.find("translate(0 495)"), std::string::npos);
}

TEST(Svg, GlyphsAreEscapedAndCodePage437BecomesUnicode) {
    Screen s;
    s.put(1, 0, {'<', '&', '>', 0x1A, 0xE3, 0x9C}, 0x07);
    std::string svg = svg_of(s);
    for (const char *text : {"&lt;", "&amp;", "&gt;", "\u2192", "\u03c0", "\u00a3"})
        EXPECT_NE(svg.find(std::string(">") + text + "</text>"), std::string::npos) << text;
    EXPECT_EQ(svg.find("><</text>"), std::string::npos);
    // Blanks draw nothing.
    EXPECT_EQ(count_of(svg, "<text "), 6);
}

TEST(Svg, EveryKindOfFrameJoinsWithoutAGap) {
    // Grids of each pair of line kinds: single, double, double across and single
    // down, single across and double down; together every box character there is.
    const std::vector<std::vector<uint8_t>> grids[] = {
        {{0xDA, 0xC4, 0xC2, 0xC4, 0xBF},
         {0xB3, ' ', 0xB3, ' ', 0xB3},
         {0xC3, 0xC4, 0xC5, 0xC4, 0xB4},
         {0xB3, ' ', 0xB3, ' ', 0xB3},
         {0xC0, 0xC4, 0xC1, 0xC4, 0xD9}},
        {{0xC9, 0xCD, 0xCB, 0xCD, 0xBB},
         {0xBA, ' ', 0xBA, ' ', 0xBA},
         {0xCC, 0xCD, 0xCE, 0xCD, 0xB9},
         {0xBA, ' ', 0xBA, ' ', 0xBA},
         {0xC8, 0xCD, 0xCA, 0xCD, 0xBC}},
        {{0xD5, 0xCD, 0xD1, 0xCD, 0xB8},
         {0xB3, ' ', 0xB3, ' ', 0xB3},
         {0xC6, 0xCD, 0xD8, 0xCD, 0xB5},
         {0xB3, ' ', 0xB3, ' ', 0xB3},
         {0xD4, 0xCD, 0xCF, 0xCD, 0xBE}},
        {{0xD6, 0xC4, 0xD2, 0xC4, 0xB7},
         {0xBA, ' ', 0xBA, ' ', 0xBA},
         {0xC7, 0xC4, 0xD7, 0xC4, 0xB6},
         {0xBA, ' ', 0xBA, ' ', 0xBA},
         {0xD3, 0xC4, 0xD0, 0xC4, 0xBD}},
    };
    for (const auto &grid : grids) {
        Screen s;
        for (size_t r = 0; r < grid.size(); r++) s.put(2 + int(r), 10, grid[r], 0x1F);
        std::string svg = svg_of(s);
        auto lines = lines_of(svg);
        EXPECT_GT(lines.size(), 20u);
        EXPECT_EQ(loose_ends(lines), 0) << svg;
        EXPECT_EQ(count_of(svg, "<text "), 0); // drawn, not taken from the font
        EXPECT_NE(svg.find("stroke=\"#ffffff\""), std::string::npos);
    }
    // The check itself: a line alone has two loose ends, and it spans its cell.
    Screen lone;
    lone.put(5, 5, {0xC4}, 0x07);
    auto lines = lines_of(svg_of(lone));
    EXPECT_EQ(loose_ends(lines), 2);
    double left = 1e9, right = -1e9;
    for (const auto &l : lines) {
        left = std::min({left, l.first.first, l.second.first});
        right = std::max({right, l.first.first, l.second.first});
    }
    EXPECT_EQ(left, 5 * svg_cell_width);
    EXPECT_EQ(right, 6 * svg_cell_width);
}

TEST(Svg, BlocksAndShadesFillTheirPartOfTheCell) {
    const int w = svg_cell_width, h = svg_cell_height;
    struct Case {
        uint8_t ch;
        int x, y, width, height; // within the cell
        const char *opacity;     // null: opaque
    } cases[] = {
        {0xDB, 0, 0, w, h, nullptr},     {0xDC, 0, h / 2, w, h / 2, nullptr},
        {0xDD, 0, 0, w / 2, h, nullptr}, {0xDE, w / 2, 0, w / 2, h, nullptr},
        {0xDF, 0, 0, w, h / 2, nullptr}, {0xB0, 0, 0, w, h, "0.25"},
        {0xB1, 0, 0, w, h, "0.5"},       {0xB2, 0, 0, w, h, "0.75"},
    };
    for (const Case &c : cases) {
        Screen s;
        s.put(4, 2, {c.ch}, 0x0E);
        std::string svg = svg_of(s);
        std::string want = "<rect x=\"" + std::to_string(2 * w + c.x) + "\" y=\"" +
                           std::to_string(4 * h + c.y) + "\" width=\"" + std::to_string(c.width) +
                           "\" height=\"" + std::to_string(c.height) + "\" fill=\"#ffff55\"";
        if (c.opacity) want += std::string(" fill-opacity=\"") + c.opacity + "\"";
        EXPECT_NE(svg.find(want + "/>"), std::string::npos) << int(c.ch) << "\n" << svg;
    }
}

TEST(Svg, AVisibleCursorIsAnUnderlineInItsCellsColour) {
    Screen s;
    s.put(10, 20, {'P'}, 0x1E);
    s.cursor = {10, 20, 1};
    std::string with = svg_of(s);
    EXPECT_NE(with.find("<rect x=\"200\" y=\"217\" width=\"10\" height=\"3\" fill=\"#ffff55\"/>"),
              std::string::npos);
    s.cursor.visible = 0;
    EXPECT_EQ(svg_of(s).find("height=\"3\""), std::string::npos);
}
