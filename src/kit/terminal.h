// The output side of the terminal backend (terminal_curses.cpp), which ncursesw
// runs. It is kept in a file of its own because curses.h and the kit's header
// both declare a routine named beep. terminal.cpp owns everything else: the
// keyboard, the signals, the terminal modes and what has been shown.
#pragma once

// Start ncursesw on standard input and output; 0 when the terminal type is unknown
// or lacks what drawing the screen needs (cursor addressing, clearing).
int tout_start();

// 1 when the terminal shows colours.
int tout_has_colour();

// The terminal's size as ncursesw knows it.
void tout_size(int *rows, int *cols);

// Take a new terminal size; everything is drawn afresh on the next flush.
void tout_resize(int rows, int cols);

// Put one code page 437 cell with its DOS attribute byte; mono chooses the
// monochrome reading of the attribute.
void tout_cell(int row, int col, unsigned char ch, unsigned char attr, int mono);

// Place the cursor, shown or hidden.
void tout_cursor(int row, int col, int visible);

// Clear the terminal and show a short text at its top left, wrapped to its width.
void tout_notice(const char *text);

// Bring the terminal up to date with what has been put.
void tout_flush();

// Ring the bell.
void tout_bell();

// Give the terminal its own modes and screen back for a while; tout_resume takes
// it again and draws everything afresh.
void tout_suspend();
void tout_resume();

// End ncursesw for good: the normal screen, cursor and modes come back.
void tout_end();

// A terminfo string capability of the terminal, or null when it has none.
const char *tout_string(const char *name);
