// The program's spine: start-up, the two opening screens and shutdown.
#pragma once

// Where the help text is looked for after the current directory; empty for none.
extern const char *help_dir;

void startup(int count, char **arguments);
void sponsor_screen();
void title_screen();
[[noreturn]] void shutdown();

// The entry point's sequence: startup, the opening screens, the tutorial, shutdown.
[[noreturn]] void vk_main(int count, char **arguments);

// The calculator's sequence: startup, the calculator until the user quits, shutdown.
[[noreturn]] void vornek_main(int count, char **arguments);
