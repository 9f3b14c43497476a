// The tape: with the tape setting on, every number entered, every operation and
// every result goes to the printer device as one line, the value right-aligned
// in a column and its mark beside it, as an adding machine prints. Each line is
// flushed when its key is pressed, so a tape in a pipe follows the work.
#include <cmath>
#include <cstdio>

#include "vornek/vornek.h"

// Print one line of the tape when the tape is on.
void tape_line(double value, int decimals, const char *mark) {
    if (!settings.tape || !printer_stream || !std::isfinite(value)) return;
    fprintf(printer_stream, "%10.*f %s\n", decimals, value == 0.0 ? 0.0 : value, mark);
    fflush(printer_stream);
}
