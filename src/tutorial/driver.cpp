// The tutorial's top level: the full-screen tutorial window, the report
// headings, the menu of the five lessons with its explanation, and the small
// menu engine that moves a bar over the lines of a window's text buffer.
#include "tutorial/driver.h"

#include <cstring>

#include "calc/state.h"
#include "tutorial/lessons.h"

Window tutorial_window, menu_window;
TextBuffer menu_buffer;

// The menu's items, one per row, the last one the way out.
static const char *const menu_items[6] = {
    "Overview of the Vornek and the Tutorial", "Using the Calculator",
    "How to Compute Even Loan Payments",       "How to Compute Uneven Loan Payments",
    "How to Compute Investment Yields",        "Exit Tutorial/Enter Main Program",
};

// Show the full-screen tutorial window every lesson and the menu are written in.
void tut_open_window() {
    wn_define(&tutorial_window, 0, 0, 25, 79, border_single);
    tutorial_window.save_under = 1;
    tutorial_window.border_attr = attr_tutorial_border;
    tutorial_window.text_attr = attr_tutorial_text;
    tutorial_window.title = "The Vornek Tutorial";
    wn_open(&tutorial_window);
}

// Head the lessons' schedules: prepared for the banker, by the user, for the tutorial.
void tut_headings() {
    strcpy(print_info.prnt_str[0], "Your Banker");
    strcpy(print_info.prnt_str[1], "You");
    strcpy(print_info.prnt_str[2], "Tutorial");
}

// Open the tutorial window, then run the lesson the menu gives until the exit item.
void tut_run() {
    tut_open_window();
    tut_headings();

    tut_menu_intro();
    for (;;) {
        int choice = tut_menu();
        if (choice == -1) break;
        wn_clear(&tutorial_window);
        switch (choice) {
        case 1:
            lesson_overview();
            break;
        case 2:
            lesson_calculator();
            break;
        case 3:
            lesson_even_payments();
            break;
        case 4:
            lesson_uneven_payments();
            break;
        case 5:
            lesson_yields();
            break;
        }
        tut_menu_intro();
    }
    wn_close(&tutorial_window);
}

// Show the tutorial menu; the lesson number chosen, or -1 for the way out.
int tut_menu() {
    wn_define(&menu_window, 9, 19, 8, 43, border_double);
    menu_window.save_under = 1;
    menu_window.text_attr = attr_menu;
    menu_window.border_attr = attr_menu;
    menu_window.title = "TUTORIAL MENU:";

    tb_init(&menu_buffer, "anyname.123", 8, 42);
    for (int k = 0; k < 6; k++) tb_set_line(menu_items[k], k, &menu_buffer);
    menu_window.text_buffer = &menu_buffer;

    int choice = menu_select(&menu_window, 6, 39, 1, 1, attr_error_border);
    return choice == 6 ? -1 : choice;
}

// Clear the tutorial window and explain how to use the menu.
void tut_menu_intro() {
    Window *w = &tutorial_window;
    wn_clear(w);
    wn_puts_at(1, 0, " Below is the Vornek Tutorial Menu. ", w);
    wn_puts_at(2, 0, " Use the ", w);
    wn_putch(25, w);
    wn_putch(24, w);
    wn_puts(" (cursor) keys to move the shaded box over the menu item", w);
    wn_puts_at(3, 0, " you wish to select and then press the ", w);
    wn_putch(17, w);
    wn_repeat(196, 2, w);
    wn_putch(217, w);
    wn_puts(" [Enter] key to begin", w);
    wn_puts_at(4, 0, " reviewing the selected tutorial.", w);
}

// Put the bar over the item at the window's text cursor.
static void bar_to_cursor(Window *bar, const Window *w) {
    int inside = w->border != border_none ? 1 : 0;
    wn_move(w->row + inside + w->cur_row, w->col + inside + w->margin_left + w->cur_col, bar);
}

// Move a bar over the items of a window's text buffer until Enter; the item
// chosen (from 1), or -1 when the window or the bar cannot be shown.
int menu_select(Window *w, int count, int width, int per_row, int first, int bar_attr) {
    TextBuffer *b = w->text_buffer;
    if (!b || count < 1 || width < 1 || per_row < 1) return -1;
    b->longest = width * per_row;
    int normal = w->text_attr;
    int markers = show_markers;
    show_markers = 0;
    int cursor_row, cursor_col;
    wn_cursor_read(&cursor_row, &cursor_col, 0);

    int chosen = -1;
    w->save_under = 1;
    if (!wn_open(w)) {
        show_markers = markers;
        return -1;
    }
    int rows = wn_text_rows(w), cols = wn_text_cols(w);
    int last_row = (count - 1) / per_row, last_col = ((count - 1) % per_row) * width;

    b->top = 0;
    b->shift = 0;
    int item = first < 1 ? 1 : first > count ? count : first;
    w->cur_row = (item - 1) / per_row;
    w->cur_col = ((item - 1) % per_row) * width;
    if (w->cur_row > rows - 1) {
        b->top = w->cur_row;
        w->cur_row = 0;
    }
    if (w->cur_col > cols - 1) {
        b->shift = w->cur_col;
        w->cur_col = 0;
    }
    tb_show(w);
    wn_cursor_hide();

    Window bar{};
    wn_define(&bar, 0, 0, 1, per_row == 1 ? width : width - 1, border_none);
    bar_to_cursor(&bar, w);
    if (wn_paint_area(bar_attr, area_window, &bar) < 0) goto done;

    for (;;) {
        KeyCode key = key_get();
        if (key == kc_enter) break;
        if (wn_paint_area(normal, area_window, &bar) < 0) goto done;

        int k = key == kc_right || key == kc_left ? width : 1;
        if (key == kc_right) w->cur_col += width - 1;
        // Character keys have no movement; they only ring.
        if (key > 0)
            beep();
        else if (tb_move(-key, k, w))
            tb_show(w);
        if (key == kc_right)
            w->cur_col = w->cur_col - (width - 1) > 0 ? w->cur_col - (width - 1) : 0;
        w->cur_col = ((b->shift + w->cur_col) / width) * width - b->shift;

        item = (b->top + w->cur_row) * per_row + (b->shift + w->cur_col) / width + 1;
        if (item > count) {
            item = count;
            if (last_row < b->top || last_row > b->top + rows - 1 || last_col < b->shift ||
                last_col > b->shift + cols - 1) {
                b->top = last_row - (rows - 1) > 0 ? last_row - (rows - 1) : 0;
                b->shift = last_col;
                tb_show(w);
            }
            w->cur_row = last_row - b->top;
            w->cur_col = last_col - b->shift;
        }

        bar_to_cursor(&bar, w);
        if (wn_paint_area(bar_attr, area_window, &bar) < 0) goto done;
        wn_cursor_hide();
    }
    chosen = item;

done:
    wn_close(w);
    show_markers = markers;
    wn_goto(cursor_row, cursor_col, &screen_window);
    return chosen;
}
