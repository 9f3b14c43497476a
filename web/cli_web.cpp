// The calculator's command line in the browser: there is none. The page starts
// the calculator without arguments, so no word is ever a command.
#include "vornek/cli.h"
#include "vornek/vornek.h"

// No word names a command on the web.
int cli_command(const char *) {
    return 0;
}

// Never called, since no word is a command; a usage fault if it were.
int cli_main(int, char **, FILE *, FILE *err) {
    fprintf(err, "vornek: the command line is not part of the web program\n");
    return cli_status_usage;
}

// Never called, since the page passes no word; a usage fault if it were.
int cli_refuse_word(const char *word, FILE *err) {
    fprintf(err, "vornek: unknown command '%s'\n", word);
    return cli_status_usage;
}

// The browser writes no files: a schedule's view offers no CSV key.
int export_files = 0;
void export_offer(int) {}
