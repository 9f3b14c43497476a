// The headless backend: keys come from a script, the screen stays in memory for
// tests to read, the bell is counted, and the program's end is thrown as HlExit
// so a test (or the harness) catches it with its status.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "kit/kit.h"

// A script entry that is not a key: key_get takes a snapshot of the screen there
// and goes on; key_peek sees no key waiting while one is next.
constexpr KeyCode hl_snap = INT_MIN + 1;

// A copy of the screen and cursor at one moment.
struct HlScreen {
    Cell cells[screen_rows][screen_cols];
    HwCursor cursor;
    int beeps; // bells sounded up to this moment
};

// Thrown by the backend's exit: the program ended with this status.
struct HlExit {
    int status;
};

// Thrown by key_get when the script has no key left.
struct HlOutOfKeys {};

extern std::vector<KeyCode> hl_keys; // the script
extern size_t hl_next;               // index of the next script entry
extern int hl_beeps;                 // bells sounded
extern int hl_colour;                // 1: the device shows colours
extern int hl_presents;              // times the screen was brought up to date
extern std::string hl_fatal;         // the message of wn_fatal, if any
extern std::vector<HlScreen> hl_snaps;
extern std::vector<HlScreen> hl_flushes; // the screen at every wn_flush

// Replace the script and forget what was recorded.
void hl_reset(std::vector<KeyCode> keys);

// The screen as it is now.
HlScreen hl_capture();

// Row r of a screen as UTF-8 text of its glyphs.
std::string hl_row(const HlScreen &s, int r);
