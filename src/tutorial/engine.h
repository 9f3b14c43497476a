// The lesson engine: page writing, the three kinds of wait, the ESC reset and the
// simulated calculator keys shared by all five lessons.
#pragma once

#include "calc/state.h"
#include "kit/kit.h"

#include <initializer_list>

KeyCode lesson_page_wait();
int lesson_continue();
void lesson_expect(KeyCode key);
void lesson_abort_reset();
void lesson_set_x(double value);

// Write lines, each at the same column, on consecutive rows from row.
void lesson_lines(int row, int col, std::initializer_list<const char *> lines);
