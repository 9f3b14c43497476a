// The command-line conventions both programs share: the options that begin with
// "--", answered before anything touches the terminal.
#pragma once

// The version both programs report: the build's one project version.
extern const char *const program_version;

// What a program says of itself on --help.
struct ProgramAbout {
    const char *name;  // the command's name, as in its messages: "vktutor"
    const char *usage; // the text --help prints, ending with a newline
};

// Exit statuses of the options.
constexpr int cmdline_status_ok = 0;          // --help or --version answered
constexpr int cmdline_status_write_error = 1; // their text could not be written
constexpr int cmdline_status_usage = 2;       // an option the program does not know

// Answer and take out the options: every argument that begins with "--". "--help"
// prints the usage and "--version" the name and version on standard output, and
// either ends the program with status 0; "--" ends the options, so the arguments
// after it stay as they are; any other option ends the program with status 2 and a
// line on standard error. Every other argument stays, in order; count follows.
void cmdline_options(int *count, char **arguments, const ProgramAbout *about);
