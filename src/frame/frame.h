// The program's spine: start-up, the two opening screens and shutdown.
#pragma once

#include "frame/helpfile.h"

void startup(int count, char **arguments);
void sponsor_screen();
void title_screen();
[[noreturn]] void shutdown();

// The entry point's sequence: the options (which may end the program before it
// touches the terminal), startup, the opening screens, the tutorial, shutdown.
[[noreturn]] void vk_main(int count, char **arguments);

// The calculator's sequence: startup, the calculator until the user quits, shutdown.
[[noreturn]] void vornek_main(int count, char **arguments);
