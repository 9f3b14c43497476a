// What the calculator's core asks of the shell it runs in: the full-screen face,
// the command line, the web page or a test. Each shell fills in calc_shell before
// the first key; an entry left empty does nothing. These are the only calls from
// the core up to a shell.
#pragma once

struct CalcShell {
    // Show an error box of count lines (at most 21 characters each) and wait for
    // it to be seen; the command line writes the lines to standard error.
    void (*error)(int count, const char *const *lines);
    // Send one line, without its line break, to the printer.
    void (*printer_line)(const char *line);
    // The kept state changed (a register, the stack, a setting, a table): the
    // shell saves it when it chooses.
    void (*state_changed)();
};
extern CalcShell calc_shell;

// The shell's routines, or nothing where it left an entry empty.
void shell_error(int count, const char *const *lines);
void shell_printer_line(const char *line);
void shell_state_changed();
