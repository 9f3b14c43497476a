// The test harness: runs the whole program in a child process on a key script,
// through the headless backend, and hands back the screens it took at the
// script's snapshot markers, the last screen, the bells and the exit status.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/headless.h"

struct RunOptions {
    std::vector<std::string> args;          // arguments after the program name
    std::vector<KeyCode> keys;              // the key script (hl_snap entries allowed)
    std::string cwd;                        // working directory; empty: the source tree
    std::map<std::string, std::string> env; // variables set in the child
    int colour = 1;                         // 0: the device has no colours
    std::string help_dir;                   // fallback help directory ("" none)
    std::string program;                    // "vornek" for the calculator, else the tutorial
};

struct RunResult {
    int status = -1;     // exit status, or -1 when the script ran out first
    int out_of_keys = 0; // 1 when the program was still waiting for a key
    int crashed = 0;     // signal number when the child died
    int beeps = 0;
    std::string fatal; // wn_fatal's message
    std::vector<HlScreen> snaps;
    std::vector<HlScreen> flushes; // the screen at every wn_flush
    HlScreen last;                 // the screen when the run ended
};

// Run the program on a script.
RunResult run_program(const RunOptions &options);

// The 25 rows of a screen as UTF-8 text.
std::vector<std::string> screen_text(const HlScreen &s);

// Row r of a screen, columns c0 to c1 - 1, as UTF-8 text.
std::string screen_span(const HlScreen &s, int r, int c0, int c1);

// Logical attribute of a cell.
inline int logical_at(const HlScreen &s, int r, int c) {
    return s.cells[r][c].logical;
}

// Join rows with newlines, for readable test failures.
std::string join_rows(const std::vector<std::string> &rows);

// Run fn with the live screen after wn_init on the headless backend, in this process.
void kit_start_headless(int colour = 1);
