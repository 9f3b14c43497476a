// The report headings editor: the three heading texts every schedule carries
// (prepared for, prepared by, reference) and the two printer code texts (the
// condensed and normal codes, byte values separated by commas, such as 27,15),
// each at most 24 printable characters, edited one field at a time. A printer
// code field takes only digits and commas, and is left only once it holds a
// code the printer can be sent (code_check, as the command line checks it).
#include <cstdio>
#include <cstring>

#include "face/face.h"
#include "help/help.h"
#include "vornek/persist.h"
#include "vornek/vornek.h"

// The headings window: below the keypad's display line, over the keypad.
Window headings_window;

int headings_field;
const char *headings_why[2];

// The printer code fields of prnt_str.
constexpr int field_condensed = 3;

// The box's lines for a piece of a code that is no byte value.
static char not_byte_line[32];
static const char *const letter_msg[2] = {"Printer codes take", "digits and commas"};
static const char *const trailing_msg[2] = {"A comma must be", "followed by a value"};
static const char *const empty_msg[2] = {"Commas go between", "values 0 to 255"};

// Set the box's lines for what is wrong with the current printer code; 0 when
// nothing is (or the field is a heading).
static int headings_code_fault() {
    if (headings_field < field_condensed) return 0;
    const char *text = print_info.prnt_str[headings_field];
    CodeCheck c = code_check(text, text + strlen(text), ',');
    if (c.fault == code_ok) return 0;
    if (c.fault == code_trailing_separator) {
        headings_why[0] = trailing_msg[0];
        headings_why[1] = trailing_msg[1];
    } else if (c.piece_len == 0) {
        headings_why[0] = empty_msg[0];
        headings_why[1] = empty_msg[1];
    } else {
        // The piece is digits only, since nothing else is typed: at most 19 shown.
        snprintf(not_byte_line, sizeof not_byte_line,
                 "%.*s is no byte:", int(c.piece_len > 8 ? 8 : c.piece_len), c.piece);
        headings_why[0] = not_byte_line;
        headings_why[1] = "values are 0 to 255";
    }
    return 1;
}

// Labels of the five fields, in the order of prnt_str.
static const char *const field_labels[5] = {
    "Prepared for: ", "Prepared by.: ", "Ref./Acct. #: ", "Condensed...: ", "Normal......: "};

// Act on one key of the headings editor; what the caller must do next.
HeadingsAction headings_key(KeyCode key) {
    char *text = print_info.prnt_str[headings_field];
    size_t len = strlen(text);
    switch (key) {
    case kc_esc:
    case kc_up:
    case kc_down:
    case kc_enter:
        // A printer code is left only as a code the printer can be sent.
        if (headings_code_fault()) return headings_bad_code;
        break;
    default:
        break;
    }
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
    if (!heading_printable(key) || len >= sizeof print_info.prnt_str[0] - 1)
        return headings_refused;
    if (headings_field >= field_condensed && key != ',' && (key < '0' || key > '9')) {
        headings_why[0] = letter_msg[0];
        headings_why[1] = letter_msg[1];
        return headings_bad_code;
    }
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
        if (a == headings_bad_code) {
            wn_cursor_hide();
            show_error(2, headings_why); // the box rings the bell
        }
        if (a == headings_helping) {
            wn_cursor_hide();
            help_show();
            strip_headings();
        }
    }
    wn_cursor_hide();
    wn_close(&headings_window);
}
