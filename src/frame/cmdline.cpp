// The options of the command line. Only arguments that begin with "--" are
// options, and "-h", which asks for help as in most programs; the programs read
// every other argument by their own rules, so "-3", "x" or "-" keep meaning what
// they always meant (and after "--", "-h" too).
#include "frame/cmdline.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/build_info.h"

const char *const program_version = build_version;

// Write text to standard output and end the program: 0 when it was all written.
[[noreturn]] static void cmdline_answer(const ProgramAbout *about, const char *text) {
    fputs(text, stdout);
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "%s: write error: %s\n", about->name, strerror(errno));
        exit(cmdline_status_write_error);
    }
    exit(cmdline_status_ok);
}

// Answer --help, -h and --version, refuse unknown options, drop "--".
void cmdline_options(int *count, char **arguments, const ProgramAbout *about) {
    int kept = 1, plain = 0;
    for (int k = 1; k < *count; k++) {
        const char *arg = arguments[k];
        if (!plain && strcmp(arg, "-h") == 0) cmdline_answer(about, about->usage);
        if (plain || strncmp(arg, "--", 2) != 0) {
            arguments[kept++] = arguments[k];
            continue;
        }
        if (strcmp(arg, "--") == 0) {
            plain = 1;
        } else if (strcmp(arg, "--help") == 0) {
            cmdline_answer(about, about->usage);
        } else if (strcmp(arg, "--version") == 0) {
            char text[128];
            snprintf(text, sizeof text, "%s %s\n", about->name, program_version);
            cmdline_answer(about, text);
        } else {
            fprintf(stderr, "%s: unknown option '%s'; '%s --help' lists the options\n", about->name,
                    arg, about->name);
            exit(cmdline_status_usage);
        }
    }
    if (kept < *count) arguments[kept] = nullptr;
    *count = kept;
}
