// The core's call up to its shell, a no-op until the shell fills it in.
#include "calc/shell.h"

CalcShell calc_shell = {};

// Send a printer line through the shell.
void shell_printer_line(const char *line) {
    if (calc_shell.printer_line) calc_shell.printer_line(line);
}
