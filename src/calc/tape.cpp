// The tape: with the tape setting on, every number entered, every operation and
// every result goes to the printer as one line, the value right-aligned in a
// column and its mark beside it, as an adding machine prints. Each line goes to
// the shell when its key is pressed, so a tape in a pipe follows the work.
#include <cmath>
#include <cstdio>

#include "calc/calc.h"
#include "calc/check.h"
#include "calc/shell.h"

// Print one line of the tape when the tape is on.
void tape_line(double value, int decimals, const char *mark) {
    if (!settings.tape || !std::isfinite(value)) return;
    calc_check(decimals >= 0 && decimals <= entry_max_digits && mark);
    char line[80];
    snprintf(line, sizeof line, "%10.*f %s", decimals, value == 0.0 ? 0.0 : value, mark);
    shell_printer_line(line);
}
