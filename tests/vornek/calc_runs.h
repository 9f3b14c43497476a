// Helpers for the calculator's tests: the real program run on a key script
// through the harness, and the places on its screen where the display line, the
// displays and the schedules show their values.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "kit/kit.h"

namespace calc_runs {

using Keys = std::vector<KeyCode>;

// Keys for the characters of a text, one key each.
inline Keys type(const std::string &text) {
    Keys keys;
    for (char ch : text) keys.push_back(KeyCode(static_cast<unsigned char>(ch)));
    return keys;
}

inline Keys operator+(Keys keys, const Keys &more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// Run the calculator on a script; a snapshot marker takes a screen.
inline RunResult run_calc(const Keys &keys) {
    RunOptions o;
    o.program = "vornek";
    o.keys = keys;
    return run_program(o);
}

// The display line's text area: screen row 7, columns 29 to 48.
inline std::string display_line(const HlScreen &s) {
    return screen_span(s, 7, 29, 49);
}

// The value the display line shows, without its blanks.
inline std::string shown_value(const HlScreen &s) {
    std::string line = display_line(s);
    size_t a = line.find_first_not_of(' '), b = line.find_last_not_of(' ');
    return a == std::string::npos ? "" : line.substr(a, b - a + 1);
}

// A line of the financial display (row 0 for n .. 7 for lbr), its 22 columns.
inline std::string fin_line(const HlScreen &s, int row) {
    return screen_span(s, 1 + row, 2, 24);
}

// A line of the stack display: 0 for T .. 3 for X.
inline std::string stack_line(const HlScreen &s, int row) {
    return screen_span(s, 1 + row, 29, 49);
}

// A line of the status display (row 0 to 7).
inline std::string status_line(const HlScreen &s, int row) {
    return screen_span(s, 1 + row, 54, 76);
}

// Rows r0..r1 of a screen as text.
inline std::vector<std::string> rows_of(const HlScreen &s, int r0, int r1) {
    std::vector<std::string> rows;
    for (int r = r0; r <= r1; r++) rows.push_back(screen_span(s, r, 0, screen_cols));
    return rows;
}

} // namespace calc_runs
