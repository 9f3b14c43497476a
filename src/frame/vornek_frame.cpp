// The calculator program's spine: the command line's solve and schedule, which
// never start the terminal; otherwise the command-line options, the same start-up
// as the tutorial's (printer, kit, fixed windows, state defaults, help text), then
// the calculator itself until the user quits, then the same shutdown.
#include <cstdio>
#include <cstdlib>

#include "frame/cmdline.h"
#include "frame/frame.h"
#include "kit/kit.h"
#include "vornek/cli.h"
#include "vornek/vornek.h"

// What --help says: the program, its keys in brief, its environment, its ends.
static const ProgramAbout vornek_about = {
    "vornek",
    "Usage: vornek\n"
    "       vornek solve REGISTER [NAME=VALUE]...\n"
    "       vornek schedule payment|partial|irr [--printed | --csv] [NAME=VALUE]...\n"
    "       vornek --help | --version\n"
    "\n"
    "The Vornek financial calculator, full-screen (80 x 25): RPN arithmetic, the\n"
    "time-value keys n, i, pv, pmt and fv, yields of cash flows, partial and\n"
    "skipped payments, and amortization schedules on the screen or the printer.\n"
    "\n"
    "Keys: digits, Enter, + - * /, s (sign), x, c and f clear; F1 to F5 store a\n"
    "register, or compute it right after another F key; F9 and Shift-F1 edit the\n"
    "payment factors and the cash flows; Shift-F2 the yield; Alt-F4 and Alt-F2\n"
    "show the schedules, Ctrl-F4 and Ctrl-F2 print them; k 10 KEY or RPN; t the\n"
    "tape; m the memo; H the report headings; T the tutorial; F10 help; ESC then\n"
    "y quits.\n"
    "\n"
    "solve and schedule compute a register and write a schedule without the\n"
    "terminal; 'vornek solve --help' lists their names and values.\n"
    "\n"
    "  --         take the arguments after it as they are\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  VKTUTOR_PRINTER  the file printed schedules go to (default: PRN in the\n"
    "                   current directory, created when something is printed)\n"
    "  NO_COLOR         set and not empty: the monochrome palette\n"
    "\n"
    "Exit status: 0 when quit with ESC and y; 1 when the help text vk_help.gen\n"
    "cannot be read; 2 without a terminal, or for an unknown option; 129 after a\n"
    "hang-up or the end of input, 130 after Ctrl-C, 143 after SIGTERM. solve and\n"
    "schedule: 0 done, 1 no solution or a refused schedule, 2 a bad argument.\n",
};

// Run a command of the command line, or start up, run the calculator until the
// user quits, and shut down.
void vornek_main(int count, char **arguments) {
    if (count > 1 && cli_command(arguments[1])) exit(cli_main(count, arguments, stdout, stderr));
    cmdline_options(&count, arguments, &vornek_about);
    kit_program = "vornek";
    startup(1, arguments);
    vk_run();
    shutdown();
}
