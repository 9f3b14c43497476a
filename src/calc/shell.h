// What the calculator's core asks of the shell it runs in: the full-screen face,
// the command line, the web page or a test. Each shell fills in calc_shell before
// the first key; an entry left empty does nothing. These are the only calls from
// the core up to a shell: the core's refusals come back to the shell as results
// (entry_failed and entry_why), and a shell keeps the state when it chooses.
#pragma once

struct CalcShell {
    // Send one line, without its line break, to the printer.
    void (*printer_line)(const char *line);
};
extern CalcShell calc_shell;

// The shell's routine, or nothing where it left the entry empty.
void shell_printer_line(const char *line);
