// Placeholders until the driver and the menu are written.
#include "tutorial/driver.h"

Window tutorial_window, menu_window;
TextBuffer menu_buffer;

void tut_run() {}
int tut_menu() { return -1; }
void tut_menu_intro() {}
int menu_select(Window *, int, int, int, int, int) { return -1; }
