// Placeholder terminal backend until the ncursesw one lands.
#include <cstdio>
#include <cstdlib>

#include "kit/backend.h"

void bk_init() {}
int bk_has_colour() { return 1; }
void bk_present() {}
KeyCode bk_key_get() { return kc_esc; }
KeyCode bk_key_peek() { return 0; }
void bk_beep() {}
void bk_exit(int status, const char *fatal_message) {
    if (fatal_message) fprintf(stderr, "%s\n", fatal_message);
    exit(status);
}
