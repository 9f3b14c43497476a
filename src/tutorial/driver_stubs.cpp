// Placeholders until the driver, the menu and the lesson engine are written.
#include "tutorial/driver.h"
#include "tutorial/engine.h"

Window tutorial_window, menu_window;
TextBuffer menu_buffer;

void tut_run() {}
int tut_menu() { return -1; }
void tut_menu_intro() {}
int menu_select(Window *, int, int, int, int, int) { return -1; }

KeyCode lesson_page_wait() { return key_get(); }
int lesson_continue() { return 0; }
void lesson_expect(KeyCode) {}
void lesson_abort_reset() {}
void lesson_set_x(double) {}
void stack_lift() {}
void stack_drop() {}
void clear_fin_registers() {}
void lesson_lines(int, int, std::initializer_list<const char *>) {}
