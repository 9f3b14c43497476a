// The SVG drawing of a screen. Backgrounds are one rectangle per run of cells of
// one colour; glyphs one text element each, centred in its cell, so that the grid
// holds in any monospace font and any viewer. The box
// characters are lines through the cell's centre (double lines two, joined as the
// PC draws them), the half and full blocks rectangles, the shades rectangles of
// partly transparent foreground. Attribute bit 7 (blink) is drawn as its steady,
// visible phase.
#include "svg.h"

#include <cstdarg>
#include <cstdio>

#include "kit/cp437.h"

namespace {

// The PC's text-mode colours: black, blue, green, cyan, red, magenta, brown, light
// grey, then their bright forms.
const char *const svg_palette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

constexpr int font_size = 16;      // pixels; a monospace font's advance is about 0.6 of it
constexpr int baseline = 15;       // pixels below a row's top
constexpr double line_width = 1.5; // of the box characters' lines
constexpr double double_gap = 2.5; // from the centre to each line of a double line
constexpr int cursor_height = 3;   // the underline cursor, pixels

// The lines of a box character towards each edge: 0 none, 1 single, 2 double.
struct Arms {
    int up, down, left, right;
};

// The box characters of code page 437 (0xB3 to 0xDA), by their lines.
const Arms box_arms[0xDA - 0xB3 + 1] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, // B3 to B7
    {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, // B8 to BC
    {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, // BD to C1
    {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2}, // C2 to C6
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2}, {0, 2, 2, 2}, // C7 to CB
    {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1}, // CC to D0
    {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, // D1 to D5
    {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1}, // D6 to DA
};

// The blocks: full, lower half, left half, right half, upper half (0xDB to 0xDF), as
// the part of the cell they fill: left, top, width, height in halves.
struct Block {
    int x, y, w, h;
};
const Block blocks[5] = {{0, 0, 2, 2}, {0, 1, 2, 1}, {0, 0, 1, 2}, {1, 0, 1, 2}, {0, 0, 2, 1}};

// The light, medium and dark shades (0xB0 to 0xB2): how much foreground shows.
const double shade_opacity[3] = {0.25, 0.5, 0.75};

// Append a formatted piece to out.
__attribute__((format(printf, 2, 3))) void svg_add(std::string &out, const char *format, ...) {
    char piece[256];
    va_list args;
    va_start(args, format);
    vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    out += piece;
}

// A glyph as text of the document, the XML specials escaped.
void svg_add_glyph(std::string &out, uint8_t ch) {
    char32_t c = cp437_unicode[ch];
    if (c == U'&')
        out += "&amp;";
    else if (c == U'<')
        out += "&lt;";
    else if (c == U'>')
        out += "&gt;";
    else
        cp437_append_utf8(out, c);
}

// A glyph that is drawn as lines or rectangles instead of a character of the font.
bool svg_is_drawn(uint8_t ch) {
    return ch >= 0xB0 && ch <= 0xDF;
}

// A glyph that shows nothing of its foreground.
bool svg_is_blank(uint8_t ch) {
    return ch == 0x00 || ch == 0x20 || ch == 0xFF;
}

// A glyph drawn from the font.
bool svg_is_glyph(uint8_t ch) {
    return !svg_is_blank(ch) && !svg_is_drawn(ch);
}

// How far the lines of an arm of this kind lie from the centre: 0 for a single line.
double svg_offset(int kind) {
    return kind == 2 ? double_gap : 0;
}

// One straight line, from (x1, y1) to (x2, y2).
void svg_add_line(std::string &out, double x1, double y1, double x2, double y2) {
    svg_add(out, "M%g %gL%g %g", x1, y1, x2, y2);
}

// Where a single arm starts, from the centre outwards: past both perpendicular arms
// when there are two, back to the far line of one perpendicular arm (a corner), at
// the centre when there is none.
double svg_single_start(int side_a, int side_b) {
    if (side_a && side_b) return side_a == 2 || side_b == 2 ? double_gap : 0;
    if (side_a) return -svg_offset(side_a);
    if (side_b) return -svg_offset(side_b);
    return 0;
}

// The lines of one box character in the cell whose top-left corner is (x, y), as
// path data: each arm from where it meets the others to the cell's edge.
void svg_add_box(std::string &out, const Arms &a, double x, double y) {
    double cx = x + svg_cell_width / 2.0, cy = y + svg_cell_height / 2.0;
    double right = x + svg_cell_width, bottom = y + svg_cell_height;
    double g = double_gap;
    // Horizontal arms.
    if (a.right == 1) svg_add_line(out, cx + svg_single_start(a.up, a.down), cy, right, cy);
    if (a.left == 1) svg_add_line(out, cx - svg_single_start(a.up, a.down), cy, x, cy);
    if (a.right == 2) {
        double upper = a.up ? cx + svg_offset(a.up) : a.left ? cx : cx - svg_offset(a.down);
        double lower = a.down ? cx + svg_offset(a.down) : a.left ? cx : cx - svg_offset(a.up);
        svg_add_line(out, upper, cy - g, right, cy - g);
        svg_add_line(out, lower, cy + g, right, cy + g);
    }
    if (a.left == 2) {
        double upper = a.up ? cx - svg_offset(a.up) : a.right ? cx : cx + svg_offset(a.down);
        double lower = a.down ? cx - svg_offset(a.down) : a.right ? cx : cx + svg_offset(a.up);
        svg_add_line(out, upper, cy - g, x, cy - g);
        svg_add_line(out, lower, cy + g, x, cy + g);
    }
    // Vertical arms.
    if (a.down == 1) svg_add_line(out, cx, cy + svg_single_start(a.left, a.right), cx, bottom);
    if (a.up == 1) svg_add_line(out, cx, cy - svg_single_start(a.left, a.right), cx, y);
    if (a.down == 2) {
        double west = a.left ? cy + svg_offset(a.left) : a.up ? cy : cy - svg_offset(a.right);
        double east = a.right ? cy + svg_offset(a.right) : a.up ? cy : cy - svg_offset(a.left);
        svg_add_line(out, cx - g, west, cx - g, bottom);
        svg_add_line(out, cx + g, east, cx + g, bottom);
    }
    if (a.up == 2) {
        double west = a.left ? cy - svg_offset(a.left) : a.down ? cy : cy + svg_offset(a.right);
        double east = a.right ? cy - svg_offset(a.right) : a.down ? cy : cy + svg_offset(a.left);
        svg_add_line(out, cx - g, west, cx - g, y);
        svg_add_line(out, cx + g, east, cx + g, y);
    }
}

// The drawn glyph ch (box, block or shade) in colour fill at cell (row, col).
void svg_add_drawn(std::string &out, uint8_t ch, const char *fill, int row, int col) {
    int x = col * svg_cell_width, y = row * svg_cell_height;
    if (ch >= 0xB0 && ch <= 0xB2) {
        svg_add(out,
                "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\" "
                "fill-opacity=\"%g\"/>\n",
                x, y, svg_cell_width, svg_cell_height, fill, shade_opacity[ch - 0xB0]);
    } else if (ch >= 0xDB) {
        const Block &b = blocks[ch - 0xDB];
        svg_add(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                x + b.x * svg_cell_width / 2, y + b.y * svg_cell_height / 2,
                b.w * svg_cell_width / 2, b.h * svg_cell_height / 2, fill);
    } else {
        std::string path;
        svg_add_box(path, box_arms[ch - 0xB3], x, y);
        svg_add(out, "<path stroke=\"%s\" d=\"", fill);
        out += path;
        out += "\"/>\n";
    }
}

} // namespace

const char *svg_colour(int colour) {
    return svg_palette[colour & 15];
}

// Backgrounds, then glyph runs, then drawn glyphs, then the cursor.
std::string svg_screen(const Cell (&cells)[screen_rows][screen_cols], const HwCursor &cursor) {
    const int width = screen_cols * svg_cell_width, height = screen_rows * svg_cell_height;
    std::string out;
    svg_add(out,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
            "viewBox=\"0 0 %d %d\">\n",
            width, height, width, height);
    svg_add(out, "<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", width, height, svg_colour(0));

    // Backgrounds: runs of one colour other than black.
    for (int r = 0; r < screen_rows; r++) {
        for (int c = 0; c < screen_cols;) {
            int bg = (cells[r][c].attr >> 4) & 7, end = c + 1;
            while (end < screen_cols && ((cells[r][end].attr >> 4) & 7) == bg) end++;
            if (bg)
                svg_add(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                        c * svg_cell_width, r * svg_cell_height, (end - c) * svg_cell_width,
                        svg_cell_height, svg_colour(bg));
            c = end;
        }
    }

    // Glyphs of the font: a group per row, in it a group per run of one foreground
    // colour, each glyph its own text element centred in its cell (a list of
    // positions in one element is not drawn alike by every viewer).
    svg_add(out,
            "<g font-family=\"DejaVu Sans Mono, Consolas, Menlo, monospace\" "
            "font-size=\"%d\" text-anchor=\"middle\">\n",
            font_size);
    for (int r = 0; r < screen_rows; r++) {
        std::string row;
        for (int c = 0; c < screen_cols;) {
            const Cell &first = cells[r][c];
            if (!svg_is_glyph(first.ch)) {
                c++;
                continue;
            }
            int fg = first.attr & 15;
            svg_add(row, "<g fill=\"%s\">", svg_colour(fg));
            for (; c < screen_cols && svg_is_glyph(cells[r][c].ch) && (cells[r][c].attr & 15) == fg;
                 c++) {
                svg_add(row, "<text x=\"%d\">", c * svg_cell_width + svg_cell_width / 2);
                svg_add_glyph(row, cells[r][c].ch);
                row += "</text>";
            }
            row += "</g>";
        }
        if (row.empty()) continue;
        svg_add(out, "<g transform=\"translate(0 %d)\">", r * svg_cell_height + baseline);
        out += row;
        out += "</g>\n";
    }
    out += "</g>\n";

    // Box, block and shade characters.
    svg_add(out, "<g stroke-width=\"%g\" stroke-linecap=\"square\" fill=\"none\">\n", line_width);
    for (int r = 0; r < screen_rows; r++)
        for (int c = 0; c < screen_cols; c++)
            if (svg_is_drawn(cells[r][c].ch))
                svg_add_drawn(out, cells[r][c].ch, svg_colour(cells[r][c].attr & 15), r, c);
    out += "</g>\n";

    if (cursor.visible && cursor.row >= 0 && cursor.row < screen_rows && cursor.col >= 0 &&
        cursor.col < screen_cols) {
        const Cell &under = cells[cursor.row][cursor.col];
        svg_add(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                cursor.col * svg_cell_width, (cursor.row + 1) * svg_cell_height - cursor_height,
                svg_cell_width, cursor_height, svg_colour(under.attr & 15));
    }
    out += "</svg>\n";
    return out;
}
