// The key scripts the measurements type: the opening screens, the menu, and each
// lesson answered page by page to its end, optionally with its schedule scrolled
// through every view key before ESC leaves it. Also each key's name and the bytes
// an xterm sends for it, for the drivers that type into a real terminal.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"

using Keys = std::vector<KeyCode>;

constexpr int script_lessons = 5;

// The sponsor and title screens, each left with a key.
Keys script_opening();

// The menu keys that choose item (the bar starts on item 1 every time).
Keys script_choose(int item);

// The menu keys that choose the exit item.
Keys script_exit();

// Lesson item's own keys, first page to last; with view set, the schedule is
// scrolled with Down, PgDn, End, Up, PgUp, Home, Right and Left before ESC.
Keys script_lesson(int item, int view);

// The bells lesson item sounds by itself when its script is followed (the
// overview shows the error window, which rings).
int script_bells(int item);

// The whole program around some lessons: opening, each lesson chosen and run,
// then the exit item.
Keys script_run(const std::vector<int> &items, int view);

// A short readable name of a key ("F1", "Alt-F4", "'5'").
std::string script_key_name(KeyCode key);

// The bytes an xterm sends for a key; empty for a key it has no string for.
std::string script_xterm(KeyCode key);
