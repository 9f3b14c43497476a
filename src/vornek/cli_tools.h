// The command line's words for the calculator's tools: "vornek solve" of days,
// date, price, ytm, accrued, sl, soyd, db, effective and nominal, and "vornek
// stats" over the lines of standard input. The statuses are solve's (cli.h).
#pragma once

#include <cstdio>

// The lines "vornek solve --help" adds for the tools.
extern const char cli_tools_usage[];

// Solve a tool named by arguments[2] from the NAME=VALUE arguments after it:
// one line on out, any message on err. Return the status, or -1 when arguments[2]
// names no tool (the caller then solves as before).
int cli_tools_solve(int count, char **arguments, FILE *out, FILE *err);

// "vornek stats": read one x or x,y a line from in and print name=value lines.
int cli_tools_stats(int count, char **arguments, FILE *in, FILE *out, FILE *err);
