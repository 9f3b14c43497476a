// The program's spine: the command line, the printer stream, the window kit and
// the fixed windows, the start-up defaults and the help text; the sponsor and
// title screens; the tutorial; and shutdown, which takes the screen down and ends
// the program with status 0. A help text that cannot be loaded ends it with 1.
#include "frame/frame.h"

#include <cstdio>
#include <cstdlib>

#include "calc/state.h"
#include "face/face.h"
#include "frame/cmdline.h"
#include "frame/helpfile.h"
#include "help/help.h"
#include "kit/kit.h"
#include "tutorial/driver.h"

// What --help says: the program, its one argument, its environment, its ends.
static const ProgramAbout vktutor_about = {
    "vktutor",
    "Usage: vktutor [CHARACTER]\n"
    "       vktutor --help | -h | --version\n"
    "\n"
    "The Vornek Tutorial: five full-screen lessons (80 x 25) on an RPN financial\n"
    "calculator, from its windows and keys to loans, uneven payments and yields,\n"
    "each worked on a replica of the calculator and ended with its schedule.\n"
    "\n"
    "  CHARACTER  the trace level: the code of its first character minus the code\n"
    "             of \"0\" (\"2\" gives 2, \"25\" gives 2); at 2 or more the schedules\n"
    "             write diagnostic lines to the printer. Two or more arguments\n"
    "             only sound the bell.\n"
    "  --         take the arguments after it as they are, \"--\" or not\n"
    "  -h, --help show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  VKTUTOR_PRINTER  the file printed schedules go to (default: PRN in the\n"
    "                   current directory, created when something is printed)\n"
    "  NO_COLOR         set and not empty: the monochrome palette\n"
    "\n"
    "Exit status: 0 when left from the menu's last item; 1 when the help text\n"
    "vk_help.gen cannot be read; 2 without a terminal, or for an unknown option;\n"
    "129 after a hang-up or the end of input, 130 after Ctrl-C, 143 after SIGTERM.\n",
};

// The sponsor screen's lines: rows 1 to 15 of the text area, in three colour groups.
static const char *const sponsor_lines[] = {
    "                      THE VORNEK TUTORIAL",
    "",
    "   This tutorial teaches the financial calculator step by step: its",
    "   windows, its keys, and three worked examples of loan and yield",
    "   arithmetic, each ending with a real amortization schedule.",
    "",
    "   Every lesson waits for the exact keys it names, so you learn the",
    "   calculator by using it. A wrong key only sounds the bell.",
    "",
    "   Press ESC at any page that says so to leave a lesson and return",
    "   to the tutorial menu.",
    "",
    "   The calculator works in RPN: enter a number, press Enter, enter",
    "   the next number, then press the operation.",
    "",
};

HelpFile help_file = {"vk_help.gen", 125};

// Say on standard error where the help text was looked for.
static void startup_tell_help_places() {
    fprintf(stderr, "%s: %s was looked for in %s\n", kit_program, help_file.name, helpfile_tried());
}

// Read the command line, open the printer, start the kit, define the fixed
// windows, set the state's start-up defaults and load the help text.
void startup(int count, char **arguments) {
    if (count == 2)
        trace_level = arguments[1][0] - '0';
    else if (count > 2)
        beep();
    else
        trace_level = 0;

    printer_stream = prn_device_open();
    wn_init();

    face_defaults();
    wn_clear_screen();
    wn_cursor_hide();
    calc_defaults();
    tb_init(&help_text, help_file.name, help_file.lines, 80);

    // The current directory first, then the install the program runs from. Where
    // it was looked for is told once the terminal is given back.
    if (!helpfile_load(&help_text)) {
        atexit(startup_tell_help_places);
        wn_fatal("error in reading file ", help_text.name);
    }
}

// The first screen: a few lines about the tutorial, then any key.
void sponsor_screen() {
    wn_define(&tutorial_window, 2, 3, 20, 75, border_double);
    tutorial_window.save_under = 1;
    tutorial_window.border_attr = attr_error_border;
    tutorial_window.text_attr = attr_error_border;
    wn_open(&tutorial_window);
    for (int k = 0; k < 15; k++) {
        tutorial_window.text_attr = k < 2    ? attr_error_border
                                    : k < 12 ? attr_sponsor_text
                                             : key_hilite;
        wn_puts_at(1 + k, 0, sponsor_lines[k], &tutorial_window);
    }
    tutorial_window.text_attr = key_hilite;
    wn_puts_at(16, 0, "                   .... Press any key to continue....", &tutorial_window);
    key_get();
    wn_close(&tutorial_window);
}

// The title screen: name, version and notices, then any key.
void title_screen() {
    wn_define(&title_window, 2, 12, 18, 55, border_double);
    title_window.save_under = 1;
    title_window.border_attr = attr_error_border;
    title_window.text_attr = attr_fin_status;
    wn_open(&title_window);
    wn_locate(0, 0, &title_window);
    wn_printf(&title_window, "            THE VORNEK(TM)");
    wn_locate(2, 0, &title_window);
    wn_printf(&title_window, "VERSION 1.10A                   IBM PC,XT,AT,PC-JR.");
    wn_locate(4, 0, &title_window);
    wn_printf(&title_window, "     An interactive tutorial for the financial");
    wn_locate(5, 0, &title_window);
    wn_printf(&title_window, "     calculator: loans, uneven payments, yields");
    wn_locate(6, 0, &title_window);
    wn_printf(&title_window, "     and their amortization schedules.");
    wn_locate(8, 0, &title_window);
    wn_printf(&title_window, "     Five lessons, about ten minutes each.");
    wn_locate(10, 0, &title_window);
    wn_printf(&title_window, "           PRESS ANY KEY TO CONTINUE...");
    title_window.text_attr = attr_error_text;
    wn_locate(12, 0, &title_window);
    wn_printf(&title_window, "        Lessons wait for the keys they name.");
    title_window.text_attr = key_hilite;
    wn_locate(13, 0, &title_window);
    wn_printf(&title_window, "  The figures in the examples are real: every");
    wn_locate(14, 0, &title_window);
    wn_printf(&title_window, "  schedule is computed to the cent from the");
    wn_locate(15, 0, &title_window);
    wn_printf(&title_window, "  registers the lesson has set.");
    key_get();
    wn_close(&title_window);
}

// Take down every calculator window still shown and end with status 0.
void shutdown() {
    close_stack_display();
    close_fin_display();
    close_status_display();
    close_periodic_cf_window();
    close_factor_window();
    wn_close(&display_window);
    wn_close(&keypad_window);
    close_strip();
    wn_cursor_restore();
    if (printer_stream) fclose(printer_stream);
    printer_stream = nullptr;
    kit_exit(0);
}

// Answer the options, then run the program's sequence once.
void vk_main(int count, char **arguments) {
    cmdline_options(&count, arguments, &vktutor_about);
    startup(count, arguments);
    sponsor_screen();
    title_screen();
    tut_run();
    shutdown();
}
