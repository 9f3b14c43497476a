// Lesson 2, using the calculator: the keypad picture built step by step, a tour
// of its key groups (each lit in attr_key_lit while the page talks about it, with
// a pointer drawn beside the keypad), then two RPN calculations, 5 + 6 and 12 / 3,
// that take only the exact keys they ask for. The text rows share screen rows
// with the keypad, so keep_tail stays on for the whole lesson and every text
// that replaces another is padded with blanks to the width of its column.
#include <initializer_list>

#include "face/face.h"
#include "calc/state.h"
#include "tutorial/driver.h"
#include "tutorial/engine.h"
#include "tutorial/lessons.h"

static Window *const tw = &tutorial_window;

static const int key_normal = key_hilite; // key names as the keypad draws them
static const int key_lit = attr_key_lit;  // the keys a page talks about

static const char *const any_key_prompt = " ... press any key to continue (or ESC to exit)...";
static const char *const any_key_prompt2 = " ...press any key to continue (or ESC to exit)...    ";
static const char *const c_prompt = " ... press [c] to continue...                           ";

// Write lines on consecutive rows from row at col, each padded with blanks to width.
static void side_lines(int row, int col, int width, std::initializer_list<const char *> lines) {
    for (const char *line : lines) {
        wn_locate(row++, col, tw);
        wn_printf(tw, "%-*s", width, line);
    }
}

// Write count blanks from row, col.
static void blanks(int row, int col, int count) {
    wn_locate(row, col, tw);
    wn_repeat(' ', count, tw);
}

// Write one character at row, col.
static void put_at(int row, int col, int ch) {
    wn_locate(row, col, tw);
    wn_putch(ch, tw);
}

// Paint one cell of the keypad picture.
static void paint_key(int row, int col, int attr) {
    wn_locate(row, col, &keypad_window);
    wn_paint_cell(attr, &keypad_window);
}

// Clear the simulated calculator's stack, as the [c] key does.
static void clear_stack() {
    for (double &level : calc_stack.level) level = 0.0;
    show_x();
}

// The keypad picture with all key names normal and the display line labelled.
static void build_keypad() {
    wn_open(&keypad_window);
    int cols = wn_text_cols(&keypad_window);
    for (int k = 0; k < 7; k++) {
        if (!keypad_rows[k]) continue;
        wn_locate(3 + k, 0, &keypad_window);
        wn_printf(&keypad_window, "%.*s", cols, keypad_rows[k]);
    }
    paint_function_keys(key_normal);
    paint_clear_keys(key_normal);
    paint_enter_strip(key_normal);
    paint_number_pad(key_normal);
    open_display_line();
    display_window.text_attr = key_lit;
    wn_puts_at(0, 0, "  Display Window", &display_window);
}

// Pages 1 to 8: the parts of the keypad, one group at a time.
static int keypad_tour() {
    // Page 1, the display line.
    wn_locate(6, 0, tw);
    wn_puts("This ", tw);
    wn_repeat(205, 14, tw);
    wn_putch(16, tw);
    side_lines(7, 0, 20,
               {"is the display line.", "Numbers you enter", "appear here while",
                "you type them, and", "the calculator shows", "its results and",
                "messages here too."});
    wn_puts_at(21, 0, any_key_prompt, tw);
    if (lesson_continue()) return 1;

    // Page 2, the function keys: a bracket at the two rows of them.
    show_x();
    blanks(6, 0, 20);
    side_lines(7, 0, 20,
               {"These are the ten", "function keys", "F1 to F10. The", "symbol of each",
                "key is shown", "just below it."});
    blanks(13, 0, 20);
    blanks(14, 0, 20);
    put_at(8, 15, 213);
    wn_repeat(205, 3, tw);
    wn_putch(16, tw);
    put_at(9, 15, 179);
    put_at(10, 15, 179);
    put_at(11, 15, 212);
    wn_repeat(205, 3, tw);
    wn_putch(16, tw);
    paint_function_keys(key_lit);
    if (lesson_continue()) return 1;

    // Page 3, the clear keys: an arrow under each, joined by a line.
    paint_function_keys(key_normal);
    paint_clear_keys(key_lit);
    for (int r = 7; r <= 12; r++) blanks(r, 0, 20);
    for (int col : {24, 30, 34, 38}) put_at(16, col, 30);
    wn_locate(17, 17, tw);
    wn_putch(218, tw);
    wn_repeat(196, 6, tw);
    wn_putch(193, tw);
    wn_repeat(196, 5, tw);
    wn_putch(193, tw);
    wn_repeat(196, 3, tw);
    wn_putch(193, tw);
    wn_repeat(196, 3, tw);
    wn_putch(217, tw);
    side_lines(18, 17, 58,
               {"These keys clear the calculator, the x register and the",
                "financial registers, and change the sign of x."});
    if (lesson_continue()) return 1;

    // Page 4, the Enter strip: a bracket right of the keypad.
    paint_clear_keys(key_normal);
    paint_enter_strip(key_lit);
    for (int r = 16; r <= 19; r++) blanks(r, 17, 58);
    put_at(8, 55, 17);
    wn_repeat(205, 2, tw);
    wn_putch(184, tw);
    for (int r = 9; r <= 11; r++) put_at(r, 58, 179);
    put_at(12, 55, 17);
    wn_repeat(205, 2, tw);
    wn_putch(190, tw);
    side_lines(
        8, 60, 15,
        {"This is the", "Enter strip. It", "works like the", "Return key of", "your keyboard."});
    if (lesson_continue()) return 1;

    // Page 5, the number pad: the bracket's lower arm moves down.
    paint_enter_strip(key_normal);
    paint_number_pad(key_lit);
    blanks(12, 55, 3);
    put_at(12, 58, 179);
    put_at(13, 58, 179);
    put_at(14, 55, 17);
    wn_repeat(205, 2, tw);
    wn_putch(190, tw);
    side_lines(8, 60, 15,
               {"This is the", "numeric key", "pad. You will", "find it on your", "keyboard too."});
    side_lines(17, 17, 58,
               {"To enter numbers from the pad of your keyboard, NumLock",
                "must be on; otherwise the pad keys move the cursor."});
    if (lesson_continue()) return 1;

    // Page 6, the keys that may be new.
    side_lines(8, 60, 15,
               {"Most of these", "keys are", "familiar, but", "two of them may", "not be. Let us",
                "look at them."});
    blanks(17, 17, 58);
    blanks(18, 17, 58);
    if (lesson_continue()) return 1;

    // Page 7, the multiplication key: a plain arrow to the top row of the pad.
    paint_number_pad(key_normal);
    put_at(8, 58, 205);
    wn_locate(9, 58, tw);
    wn_repeat_down(' ', 6, tw);
    blanks(14, 55, 3);
    paint_key(3, 30, key_lit);
    side_lines(8, 60, 15,
               {"This is the", "multiplication", "key. Find it on", "your keyboard:", "it is the",
                "asterisk [*],", "on the number", "pad or above 8."});
    side_lines(18, 11, 56,
               {"The [*] key works like the multiplication key of a",
                "financial calculator: it multiplies the two numbers."});
    if (lesson_continue()) return 1;

    // Page 8, the divide key: a pointer from the text down and under the keypad.
    paint_key(3, 30, key_normal);
    blanks(8, 55, 4);
    put_at(8, 58, 218);
    wn_locate(9, 58, tw);
    wn_repeat_down(179, 8, tw);
    put_at(17, 58, 217);
    put_at(17, 44, 192);
    wn_repeat(196, 13, tw);
    put_at(16, 44, 30);
    paint_key(9, 22, key_lit);
    side_lines(8, 60, 15,
               {"This is the", "divide key.", "Find it on your", "keyboard: it is",
                "the slash [/],", "on the number", "pad or beside", "the Shift key."});
    side_lines(18, 11, 56,
               {"The [/] key works like the divide key of a regular",
                "calculator: it divides the first number by the second."});
    if (lesson_continue()) return 1;
    return 0;
}

// Pages 9 to 14: two calculations with the exact keys they name.
static int calculations() {
    // Page 9, clearing.
    paint_key(9, 22, key_normal);
    wn_locate(8, 58, tw);
    wn_repeat_down(' ', 10, tw);
    put_at(16, 44, ' ');
    for (int r = 8; r <= 15; r++) blanks(r, 60, 15);
    side_lines(17, 7, 60,
               {"Now let us calculate something. First clear the calculator",
                "by pressing [c], so that no numbers are left over from an",
                "earlier calculation."});
    wn_puts_at(21, 0, c_prompt, tw);
    lesson_expect('c');
    clear_stack();

    // Page 10, 5 + 6.
    side_lines(17, 7, 60,
               {"To add 5 and 6 in RPN mode, press [5] to enter the first",
                "number, [Enter] to move it up the stack, [6] to enter the",
                "second number and then [+] to add the two."});
    wn_puts_at(21, 0, " ... press [5],[Enter],[6],[+] to continue...     ", tw);
    lesson_expect('5');
    lesson_set_x(5.0);
    lesson_expect(kc_enter);
    stack_lift();
    show_x();
    lesson_expect('6');
    lesson_set_x(6.0);
    lesson_expect('+');
    calc_stack.level[0] = calc_stack.level[0] + calc_stack.level[1];
    stack_drop();
    show_x();
    side_lines(17, 7, 60,
               {"The display line should now show 11.00, the sum of 5 and 6.",
                "In RPN mode the operation key comes after both numbers.", ""});
    wn_puts_at(21, 0, any_key_prompt2, tw);
    if (lesson_continue()) return 1;

    // Page 11.
    side_lines(17, 7, 60,
               {"Division and multiplication work in the same way: enter the",
                "first number, press [Enter], enter the second number, then", "press [/] or [*]."});
    if (lesson_continue()) return 1;

    // Page 12, clearing again.
    side_lines(17, 7, 60,
               {"Let us try a division. As before, clear the calculator", "first: press [c]."});
    blanks(19, 7, 60);
    wn_puts_at(21, 0, c_prompt, tw);
    lesson_expect('c');
    clear_stack();

    // Page 13, 12 / 3.
    side_lines(
        17, 7, 60,
        {"To divide 12 by 3, type [12], press [Enter], type [3] and", "then press [/].", ""});
    wn_puts_at(21, 0, " ...press [12],[Enter],[3],[/] to continue...", tw);
    lesson_expect('1');
    lesson_set_x(1.0);
    lesson_expect('2');
    lesson_set_x(12.0);
    lesson_expect(kc_enter);
    stack_lift();
    show_x();
    lesson_expect('3');
    lesson_set_x(3.0);
    lesson_expect('/');
    calc_stack.level[0] = calc_stack.level[1] / calc_stack.level[0];
    stack_drop();
    show_x();
    side_lines(17, 7, 60,
               {"The display line should now show 4.00, 12 divided by 3.",
                "Multiplication works the same way with the [*] key.", ""});
    wn_puts_at(21, 0, any_key_prompt2, tw);
    if (lesson_continue()) return 1;

    // Page 14, the end.
    side_lines(17, 7, 60,
               {"That is all for this lesson. The manual describes the other",
                "keys of the calculator and more ways of using them.", ""});
    wn_puts_at(21, 0, any_key_prompt2, tw);
    return lesson_continue();
}

// Show the keypad, point at its parts, then work two calculations on it.
void lesson_calculator() {
    tw->keep_tail = 1;
    wn_clear(tw);
    wn_puts_at(1, 0, " Welcome to the calculator tutorial!", tw);
    build_keypad();
    if (keypad_tour()) return;
    if (calculations()) return;
    wn_close(&display_window);
    wn_close(&keypad_window);
    tw->keep_tail = 0;
}
