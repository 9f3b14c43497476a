// The headless backend (see headless.h).
#include "kit/headless.h"

#include "kit/backend.h"
#include "kit/cp437.h"

std::vector<KeyCode> hl_keys;
size_t hl_next = 0;
int hl_beeps = 0;
int hl_colour = 1;
int hl_presents = 0;
std::string hl_fatal;
std::vector<HlScreen> hl_snaps;
std::vector<HlScreen> hl_flushes;

// Replace the script and forget what was recorded.
void hl_reset(std::vector<KeyCode> keys) {
    hl_keys = std::move(keys);
    hl_next = 0;
    hl_beeps = 0;
    hl_presents = 0;
    hl_fatal.clear();
    hl_snaps.clear();
    hl_flushes.clear();
}

// The screen as it is now.
HlScreen hl_capture() {
    HlScreen s;
    for (int r = 0; r < screen_rows; r++)
        for (int c = 0; c < screen_cols; c++) s.cells[r][c] = screen[r][c];
    s.cursor = hw_cursor;
    s.beeps = hl_beeps;
    return s;
}

// Row r of a screen as UTF-8 text of its glyphs.
std::string hl_row(const HlScreen &s, int r) {
    std::string out;
    for (int c = 0; c < screen_cols; c++) cp437_append_utf8(out, cp437_unicode[s.cells[r][c].ch]);
    return out;
}

// Nothing to start: the screen stays in memory.
void bk_init() {}

// Colours as the test asked for.
int bk_has_colour() {
    return hl_colour;
}

// Count the times the screen would have been brought up to date.
void bk_present() {
    hl_presents++;
}

// Keep the screen of every flush for the test to look at.
void bk_flush() {
    bk_present();
    hl_flushes.push_back(hl_capture());
}

// The next scripted key, after the snapshots that stand before it.
KeyCode bk_key_get() {
    bk_present();
    while (hl_next < hl_keys.size() && hl_keys[hl_next] == hl_snap) {
        hl_snaps.push_back(hl_capture());
        hl_next++;
    }
    if (hl_next >= hl_keys.size()) throw HlOutOfKeys{};
    return hl_keys[hl_next++];
}

// The next scripted key, left in the script; none while a snapshot is next.
KeyCode bk_key_peek() {
    if (hl_next >= hl_keys.size() || hl_keys[hl_next] == hl_snap) return 0;
    return hl_keys[hl_next];
}

// A scripted key is next (not a snapshot, not the end of the script).
int bk_key_waiting() {
    if (bk_key_peek()) return 1;
    bk_present();
    return 0;
}

// The keys come from a script: nothing is gained by waiting for a person.
int bk_from_script() {
    return 1;
}

// Count the bell.
void bk_beep() {
    hl_beeps++;
}

// End the run by throwing its status to whoever runs the program.
void bk_exit(int status, const char *fatal_message) {
    if (fatal_message) hl_fatal = fatal_message;
    kit_run_at_end();
    throw HlExit{status};
}
