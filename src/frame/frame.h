// The program's spine: start-up, the two opening screens and shutdown.
#pragma once

#include "frame/helpfile.h"

// The help text a program loads at start-up: the tutorial's vk_help.gen of 125
// lines, or the calculator's own, longer pages.
struct HelpFile {
    const char *name;
    int lines; // the most lines it may hold
};
extern HelpFile help_file;

void startup(int count, char **arguments);
void sponsor_screen();
void title_screen();
[[noreturn]] void shutdown();

// The entry point's sequence: the options (which may end the program before it
// touches the terminal), startup, the opening screens, the tutorial, shutdown.
[[noreturn]] void vk_main(int count, char **arguments);

// The calculator's sequence: startup, the calculator until the user quits, shutdown.
[[noreturn]] void vornek_main(int count, char **arguments);

// 1 when the calculator draws on the terminal (the shipped program sets it), so
// that --reset without a terminal only moves the state aside; the headless
// backend needs none.
extern int vornek_on_terminal;
