// The tape: with the tape setting on, every number entered, every operation and
// every result goes to the printer as one line, the value right-aligned in a
// column and its mark beside it, as an adding machine prints. Each line goes to
// the shell when its key is pressed, so a tape in a pipe follows the work.
#include <cmath>
#include <cstdio>

#include "calc/calc.h"
#include "calc/check.h"
#include "calc/numtext.h"
#include "calc/shell.h"

// Columns of a tape line's value: right-aligned in 10, at most 60 wide.
constexpr int tape_value_cols = 10;
constexpr int tape_value_room = 60;

// Print one line of the tape when the tape is on: the value with the decimals
// shown or typed (a typed number may have more than the display's), in the
// scientific form where the fixed one would be too wide or show it as zero.
void tape_line(double value, int decimals, const char *mark) {
    if (!settings.tape || !std::isfinite(value)) return;
    calc_check(decimals >= 0 && decimals < typed_room && mark);
    char text[tape_value_room + 1], line[tape_value_room + 40];
    numtext_shown(text, sizeof text, value == 0.0 ? 0.0 : value, decimals, tape_value_cols,
                  tape_value_room);
    snprintf(line, sizeof line, "%s %.30s", text, mark);
    shell_printer_line(line);
}
