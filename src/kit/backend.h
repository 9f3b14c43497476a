// The routines a backend provides to the kit core. Exactly one backend is linked
// into a program: terminal.cpp (ncursesw, the shipped program) or headless.cpp
// (keys from a script, screen read back by tests). The core calls nothing else
// outside itself, and nothing but the core calls these.
#pragma once

#include "kit/kit.h"

// Start the device once; called by wn_init before anything is drawn.
void bk_init();

// 1 when the device shows colours (the colour palette column is then chosen).
int bk_has_colour();

// Make the device show the screen model and the hardware cursor as they are now.
void bk_present();

// Bring the device up to date outside a key wait (the kit's wn_flush).
void bk_flush();

// Wait for a key and take it.
KeyCode bk_key_get();

// The next key, left waiting; 0 at once when none is waiting.
KeyCode bk_key_peek();

// 1 when a key waits (bytes of one typed, or one decoded); never blocks, never
// ends the program. With none waiting, the device shows the screen first.
int bk_key_waiting();

// Wait until a key waits (1) or fd can be read (0); nothing is taken.
int bk_key_wait_or(int fd);

// 1 when the keys come from a script, not from a person.
int bk_from_script();

// Sound the bell (may be called before bk_init).
void bk_beep();

// Give the device back as it was and end the program with this status. A fatal
// message, when not null, is left readable afterwards.
[[noreturn]] void bk_exit(int status, const char *fatal_message);

// Run kit_at_end, once; every bk_exit calls it before the process ends.
void kit_run_at_end();
