// The report headings editor: the three heading texts every schedule carries
// (prepared for, prepared by, reference) and the two printer code texts (the
// condensed and normal codes, byte values separated by commas, such as 27,15),
// each at most 24 printable characters, edited one field at a time.
#include <cstring>

#include "face/face.h"
#include "help/help.h"
#include "vornek/persist.h"
#include "vornek/vornek.h"

// The headings window: below the keypad's display line, over the keypad.
Window headings_window;

int headings_field;

// Labels of the five fields, in the order of prnt_str.
static const char *const field_labels[5] = {
    "Prepared for: ", "Prepared by.: ", "Ref./Acct. #: ", "Condensed...: ", "Normal......: "};

// Act on one key of the headings editor; what the caller must do next.
HeadingsAction headings_key(KeyCode key) {
    char *text = print_info.prnt_str[headings_field];
    size_t len = strlen(text);
    switch (key) {
    case kc_esc:
        return headings_leave;
    case kc_up:
        headings_field = headings_field > 0 ? headings_field - 1 : 0;
        return headings_go_on;
    case kc_down:
    case kc_enter:
        headings_field = headings_field < 4 ? headings_field + 1 : 4;
        return headings_go_on;
    case kc_bs:
    case kc_ctrl_bs:
        if (!len) return headings_refused;
        text[len - 1] = 0;
        return headings_go_on;
    case kc_ctrl_end:
        text[0] = 0;
        return headings_go_on;
    case kc_f10:
        return headings_helping;
    default:
        break;
    }
    if (key < 32 || key > 126 || len >= sizeof print_info.prnt_str[0] - 1) return headings_refused;
    text[len] = char(key);
    text[len + 1] = 0;
    return headings_go_on;
}

// Show the five fields and put the cursor after the current one's text.
static void headings_draw() {
    for (int k = 0; k < 5; k++) {
        wn_locate(k, 0, &headings_window);
        wn_printf(&headings_window, "%s%s", field_labels[k], print_info.prnt_str[k]);
    }
    wn_goto(headings_field,
            int(strlen(field_labels[headings_field]) + strlen(print_info.prnt_str[headings_field])),
            &headings_window);
}

// Edit the report headings and printer codes until ESC.
void headings_edit() {
    wn_define(&headings_window, 9, 18, 7, 44, border_single);
    headings_window.save_under = 1;
    headings_window.border_attr = attr_memo_border;
    headings_window.text_attr = attr_memo_text;
    headings_window.title = "Report Headings";
    show_display("REPORT HEADINGS");
    wn_open(&headings_window);
    strip_headings();
    headings_field = 0;
    for (;;) {
        headings_draw();
        // The last change kept once the screen shows it: the session may end in
        // the next wait. The change of the key that leaves is kept by the caller.
        persist_keep();
        HeadingsAction a = headings_key(key_get());
        if (a == headings_leave) break;
        if (a == headings_refused) beep();
        if (a == headings_helping) {
            wn_cursor_hide();
            help_show();
            strip_headings();
        }
    }
    wn_cursor_hide();
    wn_close(&headings_window);
}
