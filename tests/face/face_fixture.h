// A started kit with the calculator face as start-up leaves it: the four windows
// start-up defines, every other window and flag down, the state at its defaults.
// Helpers read screen rectangles back as rows of text and rows of attributes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "face/face.h"
#include "calc/state.h"
#include "harness.h"
#include "help/help.h"

// Bring the face to its state right after start-up, on a blank screen.
inline void face_start() {
    kit_start_headless(1);
    face_defaults();
    calc_defaults();
}

// Rows r0..r1 (inclusive), columns c0..c1 (inclusive) of a screen as text.
inline std::vector<std::string> text_rows(const HlScreen &s, int r0, int r1, int c0, int c1) {
    std::vector<std::string> rows;
    for (int r = r0; r <= r1; r++) rows.push_back(screen_span(s, r, c0, c1 + 1));
    return rows;
}

// The same rectangle as rows of attribute marks: each logical attribute named in
// the legend becomes its mark, any other one '?'.
inline std::vector<std::string> attr_rows(const HlScreen &s, int r0, int r1, int c0, int c1,
                                          const std::map<int, char> &legend) {
    std::vector<std::string> rows;
    for (int r = r0; r <= r1; r++) {
        std::string row;
        for (int c = c0; c <= c1; c++) {
            auto it = legend.find(logical_at(s, r, c));
            row += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

// 1 when two screens hold the same cells.
inline bool same_cells(const HlScreen &a, const HlScreen &b) {
    return memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

// Screen rows whose cells differ between two screens.
inline std::vector<int> changed_rows(const HlScreen &a, const HlScreen &b) {
    std::vector<int> rows;
    for (int r = 0; r < screen_rows; r++)
        if (memcmp(a.cells[r], b.cells[r], sizeof a.cells[r]) != 0) rows.push_back(r);
    return rows;
}

// Fill the screen with a recognisable pattern in attribute 3, to see what a
// window restores.
inline void fill_pattern() {
    for (int r = 0; r < screen_rows; r++)
        for (int c = 0; c < screen_cols; c++)
            screen[r][c] = {uint8_t('a' + (r + c) % 26), uint8_t(wn_attr(3)), 3};
}
