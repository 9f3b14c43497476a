// The calculator program's spine: the command line's solve and schedule, which
// never start the terminal; otherwise the command-line options, the same start-up
// as the tutorial's (printer, kit, fixed windows, state defaults, help text), the
// state kept from the last run, then the calculator itself until the user quits,
// the state kept once more, and the same shutdown.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "frame/cmdline.h"
#include "frame/frame.h"
#include "kit/kit.h"
#include "vornek/cli.h"
#include "vornek/persist.h"
#include "vornek/vornek.h"

int vornek_on_terminal = 0;

// Exit status when --reset cannot move the kept state aside.
constexpr int vornek_status_reset_failed = 1;

// What --help says: the program, its keys in brief, its environment, its ends.
static const ProgramAbout vornek_about = {
    "vornek",
    "Usage: vornek [--reset]\n"
    "       vornek solve REGISTER [NAME=VALUE]...\n"
    "       vornek schedule payment|partial|irr [--printed | --csv] [NAME=VALUE]...\n"
    "       vornek solve -\n"
    "       vornek stats < DATA\n"
    "       vornek --help | -h | --version\n"
    "\n"
    "The Vornek financial calculator, full-screen (80 x 25): RPN arithmetic, the\n"
    "time-value keys n, i, pv, pmt and fv, yields of cash flows, partial and\n"
    "skipped payments, and amortization schedules on the screen or the printer.\n"
    "\n"
    "Keys: digits, e (exponent; alone 1 x 10^n), Enter, + - * / ^ %, q (square\n"
    "root), \\ (1/X), s (sign), w (swap X and Y), v (roll down), l (last X), x, c\n"
    "and f clear (f also the cash flows); a refused operation changes nothing;\n"
    "R then F1 to F8 recalls a register; S then 0 to 9 stores X in a storage\n"
    "register (S + - * / then 0 to 9 works on it), R then 0 to 9 recalls it, V\n"
    "shows them and C clears them; D percent change, P percent of Y, L ln, E e^x,\n"
    "B amortizes periods Y to X; F1 to F5 store a register, or compute\n"
    "it right after another F key; F9 and Shift-F1 edit the payment factors and\n"
    "the cash flows; Shift-F2 the yield; Shift-F3 the menu of yield tools; Alt-F4\n"
    "and Alt-F2 show the schedules (w there writes one as CSV in the current\n"
    "directory), Ctrl-F4 and Ctrl-F2 print them; k 10 KEY (= the total) or RPN;\n"
    "d a g h take X for a setting and drop it (d 0 to 9 decimals);\n"
    "t the tape; m the memo; H the report headings; Shift-i the rates; T the\n"
    "tutorial; F10 help; ESC then y quits. Shift-F4 the tools (days between dates,\n"
    "a date plus days, a bond's price, yield and accrued interest, depreciation,\n"
    "effective and nominal rates), Shift-F5 the statistics of the pairs z adds\n"
    "(Z takes one out), o the date order (3.152027 or 15.032027 for 2027-03-15).\n"
    "\n"
    "solve and schedule compute a register and write a schedule without the\n"
    "terminal; 'vornek solve --help' lists their names and values. 'vornek solve -'\n"
    "reads one solve a line from standard input (pmt n=360 i=0.5 pv=-200000) and\n"
    "writes one answer a line, an empty one where a line fails. The tools answer\n"
    "there too: 'vornek solve date from=2027-03-15 days=120' prints 2027-07-13\n"
    "Tuesday. 'vornek stats' reads one x or x,y a line from standard input and\n"
    "prints n, the means, the deviations, r and the line as name=value lines.\n"
    "\n"
    "The registers, the stack, the settings, the tables, the headings, the memo,\n"
    "the displays shown and the statistics are kept from one run to the next, in\n"
    "one file.\n"
    "\n"
    "  --reset    move the kept state aside (it says where) and start from the\n"
    "             defaults; without a terminal, only move it\n"
    "  --         take the arguments after it as they are\n"
    "  -h, --help show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  VKTUTOR_PRINTER  the file printed schedules go to (default: PRN in the\n"
    "                   current directory, created when something is printed)\n"
    "  NO_COLOR         set and not empty: the monochrome palette\n"
    "  VORNEK_STATE     the file the state is kept in (default:\n"
    "                   $XDG_STATE_HOME/vornek/state, else\n"
    "                   ~/.local/state/vornek/state)\n"
    "\n"
    "Exit status: 0 when quit with ESC and y, or the state moved aside without\n"
    "a terminal; 1 when the help text vornek_help.gen cannot be read (it says\n"
    "where it looked), or --reset cannot move the state aside; 2 without a\n"
    "terminal, or for an unknown command or option; 129 after a hang-up or the\n"
    "end of input, 130 after Ctrl-C, 143 after SIGTERM. solve and schedule: 0\n"
    "done, 1 no solution or a refused schedule, 2 a bad argument; solve - gives\n"
    "the worst of its lines.\n",
};

// Take --reset out of the arguments before "--"; 1 when it was there.
static int vornek_take_reset(int *count, char **arguments) {
    int found = 0, kept = 1, plain = 0;
    for (int k = 1; k < *count; k++) {
        if (strcmp(arguments[k], "--") == 0) plain = 1;
        if (!plain && strcmp(arguments[k], "--reset") == 0)
            found = 1;
        else
            arguments[kept++] = arguments[k];
    }
    if (kept < *count) arguments[kept] = nullptr;
    *count = kept;
    return found;
}

// Read "-h" before "--" as "--help", as most programs do.
static void vornek_short_help(int count, char **arguments) {
    static char long_help[] = "--help";
    for (int k = 1; k < count && strcmp(arguments[k], "--") != 0; k++)
        if (strcmp(arguments[k], "-h") == 0) arguments[k] = long_help;
}

// Run a command of the command line, or start up, run the calculator until the
// user quits, and shut down. Any word but the commands and the options is refused
// before anything is done, so a mistyped command never opens the calculator.
void vornek_main(int count, char **arguments) {
    if (count > 1 && cli_command(arguments[1])) exit(cli_main(count, arguments, stdout, stderr));
    vornek_short_help(count, arguments);
    int reset = vornek_take_reset(&count, arguments);
    cmdline_options(&count, arguments, &vornek_about);
    if (count > 1) exit(cli_refuse_word(arguments[1], stderr));
    // Before the terminal is taken: what it says goes to standard output. Without
    // a terminal, moving the state aside is all there is to do.
    if (reset && persist_reset() != 0) exit(vornek_status_reset_failed);
    if (reset && vornek_on_terminal && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) exit(0);
    kit_program = "vornek";
    help_file = {"vornek_help.gen", 400};
    startup(1, arguments);
    persist_load();
    vk_run();
    persist_keep();
    shutdown();
}
