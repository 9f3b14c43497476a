// The core's calls up to its shell, each a no-op until the shell fills it in.
#include "calc/shell.h"

CalcShell calc_shell = {};

// Show an error box through the shell.
void shell_error(int count, const char *const *lines) {
    if (calc_shell.error) calc_shell.error(count, lines);
}

// Send a printer line through the shell.
void shell_printer_line(const char *line) {
    if (calc_shell.printer_line) calc_shell.printer_line(line);
}

// Tell the shell the kept state changed.
void shell_state_changed() {
    if (calc_shell.state_changed) calc_shell.state_changed();
}
