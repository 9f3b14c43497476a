// A screen of the kit drawn as an SVG picture: every cell's background and glyph in
// the 16 colours of the PC's text mode, the glyphs in a monospace font, the box and
// block characters drawn as lines and rectangles so that frames join whatever the
// viewer's font.
#pragma once

#include <string>

#include "kit/kit.h"

constexpr int svg_cell_width = 10;  // pixels per column
constexpr int svg_cell_height = 20; // pixels per row

// The colour of a text-mode colour number 0 to 15, as "#rrggbb".
const char *svg_colour(int colour);

// The whole screen as an SVG document; the cursor is drawn when it is visible.
std::string svg_screen(const Cell (&cells)[screen_rows][screen_cols], const HwCursor &cursor);
