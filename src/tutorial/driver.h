// The tutorial driver and its menu.
#pragma once

#include "kit/kit.h"

extern Window tutorial_window, menu_window;
extern TextBuffer menu_buffer;

void tut_open_window();
void tut_headings();
void tut_run();
int tut_menu();
void tut_menu_intro();
int menu_select(Window *w, int count, int width, int per_row, int first, int bar_attr);
