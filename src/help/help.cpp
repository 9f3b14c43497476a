// The help text and its view: the buffer start-up loads once, and the showing of
// it in the help window under the help key strip. The view's position stays in
// the buffer, so a later showing starts where the user left the last one.
#include "help/help.h"

#include "face/face.h"

TextBuffer help_text;

// Show the help text until ESC, then take the window and the key strip down.
void help_show() {
    help_window.text_buffer = &help_text;
    strip_help();
    wn_open(&help_window);
    tb_view(kc_esc, &help_window);
    wn_close(&help_window);
    wn_cursor_hide();
    close_strip();
}
