// Messages and busy banners: the modal error box that shows a few lines and
// waits for a key, the only message table, and the one-line banners the display
// line shows while the calculator computes, prints or shows a schedule. The busy
// banners are put on the terminal at once, since the work that follows them
// does not wait for a key.
#include <cstring>

#include "face/face.h"
#include "face/face_parts.h"

// Message lines the error box can hold below row 6 of the screen.
constexpr int error_lines_max = screen_rows - 6 - 5;

// Show the message lines in a box, beep, wait for any key, take the box down
// and hand back the key.
KeyCode show_error(int count, const char *const *lines) {
    if (count < 0 || !lines) count = 0;
    if (count > error_lines_max) count = error_lines_max;
    wn_define(&error_window, 6, 3, count + 5, 25, border_single);
    error_window.save_under = 1;
    error_window.border_attr = attr_error_border;
    error_window.text_attr = attr_error_text;
    error_window.title = "ERROR";
    wn_open(&error_window);
    for (int k = 0; k < count; k++) face_put_row(k, lines[k] ? lines[k] : "", &error_window);
    wn_puts_at(count + 1, 0, "   <Press any key>", &error_window);
    beep();
    KeyCode key = key_get();
    wn_close(&error_window);
    return key;
}

// The calculator is computing.
void banner_computing() {
    face_display_write(attr_busy_banner, "C O M P U T I N G");
    wn_flush();
}

// A schedule goes to the printer.
void banner_printing() {
    face_display_write(attr_busy_banner, "P R I N T I N G");
    wn_flush();
}

// A schedule is being built for the screen.
void banner_preparing() {
    face_display_write(attr_busy_banner, "PREPARING AMORT.");
    wn_flush();
}

// The user is scrolling a schedule.
void banner_reviewing() {
    face_display_write(attr_display_line, "REVIEWING AMORT.");
}
