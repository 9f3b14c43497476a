// The calculator's command line: "vornek solve" computes one register with the
// calculator's own solver, "vornek schedule" writes a schedule of the calculator's
// own generators as the screen report's lines, the printer's bytes or CSV. It
// never touches the terminal: the reports run in batch, and every message is one
// line on the error stream.
#pragma once

#include <cstdio>

// Exit statuses of the command line.
constexpr int cli_status_ok = 0;
constexpr int cli_status_none = 1;  // no solution, a refused schedule, a failed write
constexpr int cli_status_usage = 2; // a bad argument

// 1 when a program's first argument names a command of the command line.
int cli_command(const char *word);

// Run the command arguments[1] on the arguments after it: the calculator state is
// set afresh from them, the result goes to out and any message to err. Nothing is
// written to out unless the command succeeds. Return the exit status.
int cli_main(int count, char **arguments, FILE *out, FILE *err);

// Write one CSV field, quoted as RFC 4180 asks when it holds a comma, a double
// quote or a line break (quotes inside doubled).
void cli_csv_field(FILE *out, const char *text);

// Write the CSV of a schedule (0 payment, 1 partial, 2 irr) of the calculator
// state as it stands to out, the text "vornek schedule ... --csv" writes for the
// same registers and tables; 0, or a status with one line on err.
int cli_schedule_csv(int schedule, FILE *out, FILE *err);

// Solve every line read from the descriptor in as the words after "vornek solve"
// (what "vornek solve -" does with standard input): one answer a line on out in
// order, an empty line for a line that fails and "vornek: line N: why" on err.
// A line holding a control byte (a tab and the CR of a CRLF aside), a word of an
// option, or more than 64 KiB is malformed; the input is read in bounded chunks.
// The answers are flushed when the input has nothing waiting and at the end.
// Return 2 when a line was malformed, else 1 when one had no solution, else 0.
int cli_batch(int in, FILE *out, FILE *err);

// Refuse a word that is no command or option of the program: one line on err
// naming it (and the command one edit away, swaps included). Return the status.
int cli_refuse_word(const char *word, FILE *err);
