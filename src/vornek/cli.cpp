// The command line of the calculator: the solves and schedules of the
// full-screen calculator, taken from NAME=VALUE arguments instead of keys.
// Sections: [messages] the one-line refusals; [values] numbers, lists, words
// and texts; [arguments] the command, its options and names into the
// calculator state; [solve]; [schedule] the three outputs; [csv] the screen
// report's lines read back into rows.
//
// Invariants: the calculator state starts from calc_defaults() and is then
// filled from the arguments only, so the solver and the generators read it as
// they read the calculator's. Every argument is checked, and every register a
// command needs is computed, before anything goes to the output; a command that
// fails leaves the output empty. The reports run in batch throughout and are
// set back to the full-screen face, with the printer stream, before returning.
#include "vornek/cli.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <iterator>

#include "calc/numtext.h"
#include "calc/state.h"
#include "reports/reports.h"
#include "calc/solver.h"
#include "calc/yields.h"
#include "vornek/vornek.h"

// ---------------------------------------------------------------- [messages]

// What the commands print on --help.
static const char cli_usage[] =
    "Usage: vornek solve REGISTER [NAME=VALUE]...\n"
    "       vornek schedule payment|partial|irr [--printed | --csv] [NAME=VALUE]...\n"
    "\n"
    "solve prints the register that the calculator computes from the others, in\n"
    "full precision, on one line. REGISTER is n, i, pv, pmt or fv, or irr for the\n"
    "rate of return of the cash flows cf; where several rates fit, i and irr are\n"
    "the one nearest zero, with a note on standard error.\n"
    "The yield tools of the cash flows cf: npv and nfv at i, pb the payback, mpb\n"
    "the payback discounted at i, misf and sf at sfr, sfr at sfr and rr, re at rr,\n"
    "orlb at rr and lbr; 'solve irr --all' prints every rate of return of cf, one\n"
    "a line, ascending.\n"
    "schedule writes an amortization schedule to standard output: the lines of\n"
    "the screen report; with --printed the printer's pages, byte for byte; with\n"
    "--csv a header line and one line per row, subtotal block and total.\n"
    "\n"
    "Names (a register not given is 0, as after f; the tables start as the\n"
    "calculator's):\n"
    "  n= i= pv= pmt= fv=  the financial registers; pv and pmt have opposite signs\n"
    "                      n is a number of periods and i a percent per period:\n"
    "                      6 % a year paid monthly is i=0.5 (6 / 12), 30 years\n"
    "                      of months n=360\n"
    "  adv=A               payments made in advance, a whole number 0 to 5 and\n"
    "                      no more than n (even payments)\n"
    "  pmt-mode=MODE       even, part-skip or with-cfs\n"
    "  fac=LIST            payment factors from period 0: from -5 to 5 a multiple\n"
    "                      of pmt, beyond that an amount; the others stay 1\n"
    "  cf=LIST             cash flows from flow 0\n"
    "  rr= sfr= lbr=       the reinvestment, sinking fund and limited borrowing\n"
    "                      rates, in percent per period\n"
    "  amort=METHOD        actuarial, straight-line, rule-of-78 or accrued\n"
    "  subtotals=BEG,FREQ  subtotal blocks: the first after period BEG, then\n"
    "                      every FREQ rows (0 to 32767)\n"
    "  for= by= ref=       the headings: prepared for, prepared by, reference;\n"
    "                      24 characters at most\n"
    "  codes=CONDENSED,NORMAL\n"
    "                      the condensed and normal printer codes: byte values 0\n"
    "                      to 255, several in one code joined by ':' (27:15,18)\n"
    "A LIST is numbers separated by commas, X*K for K copies of X, at most 481 in\n"
    "all: fac=0,0.5,3000,1*7. For payment and partial a missing pmt is computed\n"
    "first; for irr a missing i is the rate of return of cf.\n"
    "\n"
    "Exit status: 0 done; 1 no solution, a schedule refused, or a failed write;\n"
    "2 a bad argument.\n";

// Write "vornek: WHAT: message" as one line on the error stream; give status.
__attribute__((format(printf, 4, 5))) static int cli_fail(FILE *err, int status, const char *what,
                                                          const char *format, ...) {
    fprintf(err, "vornek: %s: ", what);
    va_list args;
    va_start(args, format);
    vfprintf(err, format, args);
    va_end(args);
    fputc('\n', err);
    return status;
}

// ------------------------------------------------------------------ [values]

// Read a whole text as a finite number (an optional leading '+' allowed); 0, or a status.
static int cli_number(FILE *err, const char *what, const char *first, const char *last,
                      double *value) {
    const char *p = first;
    if (p < last && *p == '+' && p + 1 < last && p[1] != '-') p++;
    NumtextRead got = numtext_read(p, last, value);
    const char *end = got.end;
    int length = int(last - first);
    if (got.status == numtext_out_of_range)
        return cli_fail(err, cli_status_usage, what, "'%.*s' is beyond the range of numbers",
                        length, first);
    if (got.status != numtext_ok || end != last)
        return cli_fail(err, cli_status_usage, what, "'%.*s' is not a number", length, first);
    if (!std::isfinite(*value))
        return cli_fail(err, cli_status_usage, what, "'%.*s' is not finite", length, first);
    return 0;
}

// Read a list of numbers, each X or X*K for K copies of X, into table[0..]; *count
// gets the number of entries. 0, or a status.
static int cli_list(FILE *err, const char *what, const char *text, double *table, int *count) {
    *count = 0;
    const char *item = text;
    for (;;) {
        const char *comma = strchr(item, ',');
        const char *end = comma ? comma : item + strlen(item);
        const char *star = static_cast<const char *>(memchr(item, '*', size_t(end - item)));
        double value = 0;
        int status = cli_number(err, what, item, star ? star : end, &value);
        if (status) return status;
        int copies = 1;
        if (star) {
            auto [stop, ec] = std::from_chars(star + 1, end, copies);
            if (ec != std::errc() || stop != end || copies < 1 || copies > table_entries)
                return cli_fail(err, cli_status_usage, what,
                                "'%.*s' needs a count of copies from 1 to %d", int(end - item),
                                item, table_entries);
        }
        if (copies > table_entries - *count)
            return cli_fail(err, cli_status_usage, what, "more than %d entries", table_entries);
        for (int k = 0; k < copies; k++) table[(*count)++] = value;
        if (!comma) return 0;
        item = comma + 1;
    }
}

// Find a word in a list of words; 0, or a status naming the words.
static int cli_word(FILE *err, const char *what, const char *text, const char *const *words,
                    int count, int *index) {
    for (int k = 0; k < count; k++) {
        if (strcmp(text, words[k]) == 0) {
            *index = k;
            return 0;
        }
    }
    char known[128] = "";
    for (int k = 0; k < count; k++) {
        size_t used = strlen(known);
        snprintf(known + used, sizeof known - used, "%s%s", k == 0 ? "" : ", ", words[k]);
    }
    return cli_fail(err, cli_status_usage, what, "'%s' is not one of %s", text, known);
}

// Copy a heading text of at most 24 characters and no control characters; 0, or a status.
static int cli_text(FILE *err, const char *what, const char *text, char (&dest)[25]) {
    if (strlen(text) > sizeof dest - 1)
        return cli_fail(err, cli_status_usage, what, "longer than %d characters",
                        int(sizeof dest - 1));
    for (const char *p = text; *p; p++) {
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch < ' ' || ch == 127)
            return cli_fail(err, cli_status_usage, what, "holds a control character");
    }
    snprintf(dest, sizeof dest, "%s", text);
    return 0;
}

// Turn one printer code, byte values joined by ':', into the code text of the
// calculator state, the values joined by ','; 0, or a status.
static int cli_code(FILE *err, const char *first, const char *last, char (&dest)[25]) {
    CodeCheck c = code_check(first, last, ':');
    if (c.fault == code_not_byte)
        return cli_fail(err, cli_status_usage, "codes", "'%.*s' is not a byte value 0 to 255",
                        int(c.piece_len), c.piece);
    if (c.fault == code_too_long)
        return cli_fail(err, cli_status_usage, "codes", "a code longer than %d characters",
                        code_max);
    if (c.fault == code_trailing_separator)
        return cli_fail(err, cli_status_usage, "codes", "a code ends with ':'");
    // Kept with the values joined by commas.
    snprintf(dest, sizeof dest, "%.*s", int(last - first), first);
    for (char *p = dest; *p; p++)
        if (*p == ':') *p = ',';
    return 0;
}

// Give a status letter's setting a whole value through the calculator's own
// checks; 0, or a status with the calculator's message.
static int cli_setting(FILE *err, const char *what, KeyCode letter, double value) {
    calc_stack.level[0] = value;
    int item = 0;
    if (setting_key(letter, &item) == entry_done) return 0;
    return cli_fail(err, cli_status_usage, what, "%s %s", entry_why[0], entry_why[1]);
}

// --------------------------------------------------------------- [arguments]

// The names an argument may give.
enum CliName {
    name_n,
    name_i,
    name_pv,
    name_pmt,
    name_fv,
    name_adv,
    name_pmt_mode,
    name_fac,
    name_cf,
    name_amort,
    name_subtotals,
    name_for,
    name_by,
    name_ref,
    name_codes,
    name_rr,
    name_sfr,
    name_lbr,
    name_count
};
static const char *const cli_names[name_count] = {
    "n",     "i",         "pv",  "pmt", "fv",  "adv",   "pmt-mode", "fac", "cf",
    "amort", "subtotals", "for", "by",  "ref", "codes", "rr",       "sfr", "lbr"};

// The commands, the registers solve computes and the schedules.
enum CliCommand { command_solve, command_schedule };
static const char *const cli_commands[] = {"solve", "schedule"};
constexpr int target_irr = solve_fv + 1;     // solve's register after the five of the solver
constexpr int target_tools = target_irr + 1; // solve's first yield tool, NPV
static const char *const solve_targets[] = {"n",  "i",   "pv",   "pmt", "fv",  "irr", "npv", "nfv",
                                            "pb", "mpb", "misf", "sf",  "sfr", "re",  "orlb"};
enum CliSchedule { schedule_payment, schedule_partial, schedule_irr };
static const char *const schedule_targets[] = {"payment", "partial", "irr"};
static const char *const pmt_modes[] = {"even", "part-skip", "with-cfs"};
static const char *const amort_modes[] = {"actuarial", "straight-line", "rule-of-78", "accrued"};

// The heading texts that hold the printer codes.
constexpr int code_condensed = 3, code_normal = 4;

// What a schedule is written as.
enum CliOutput { output_lines, output_printed, output_csv };

// The command being run.
struct CliRun {
    int command;           // a CliCommand
    int target;            // -1 until read: a register of solve or a CliSchedule
    int output;            // a CliOutput
    int help;              // 1: --help was given
    int all;               // 1: --all, every rate of return
    int given[name_count]; // 1 for each name an argument gave
    FILE *out, *err;       // the result, the messages
};
static CliRun cli;

// Tell whether a program's first argument is a command of the command line.
int cli_command(const char *word) {
    for (const char *command : cli_commands)
        if (word && strcmp(word, command) == 0) return 1;
    return 0;
}

// Put the value of one NAME=VALUE argument into the calculator state; 0, or a status.
static int cli_value(int name, const char *text) {
    FILE *err = cli.err;
    const char *what = cli_names[name];
    const char *end = text + strlen(text);
    double *registers[] = {&regs.n, &regs.i, &regs.pv, &regs.pmt, &regs.fv};
    double value = 0;
    int index = 0, count = 0, status = 0;
    switch (name) {
    case name_rr:
        return cli_number(err, what, text, end, &regs.rr);
    case name_sfr:
        return cli_number(err, what, text, end, &regs.sfr);
    case name_lbr:
        return cli_number(err, what, text, end, &regs.lbr);
    case name_n:
    case name_i:
    case name_pv:
    case name_pmt:
    case name_fv:
        return cli_number(err, what, text, end, registers[name]);
    case name_adv:
        status = cli_number(err, what, text, end, &value);
        return status ? status : cli_setting(err, what, 'a', value);
    case name_pmt_mode:
        status = cli_word(err, what, text, pmt_modes, int(std::size(pmt_modes)), &index);
        settings.pmt_mode = short(index);
        return status;
    case name_amort:
        status = cli_word(err, what, text, amort_modes, int(std::size(amort_modes)), &index);
        settings.amort_mode = short(index);
        return status;
    case name_fac:
        return cli_list(err, what, text, factors.fac, &count);
    case name_cf:
        status = cli_list(err, what, text, cash_flows.cf, &count);
        cash_flows.cf_last = short(count - 1);
        return status;
    case name_subtotals: {
        const char *comma = strchr(text, ',');
        if (!comma || strchr(comma + 1, ','))
            return cli_fail(err, cli_status_usage, what, "'%s' is not BEG,FREQ", text);
        double beg = 0, freq = 0;
        if ((status = cli_number(err, what, text, comma, &beg)) ||
            (status = cli_number(err, what, comma + 1, end, &freq)) ||
            (status = cli_setting(err, what, 'g', beg)))
            return status;
        return cli_setting(err, what, 'h', freq);
    }
    case name_for:
    case name_by:
    case name_ref:
        return cli_text(err, what, text, print_info.prnt_str[name - name_for]);
    default: {
        const char *comma = strchr(text, ',');
        if (!comma || strchr(comma + 1, ','))
            return cli_fail(err, cli_status_usage, what, "'%s' is not CONDENSED,NORMAL", text);
        status = cli_code(err, text, comma, print_info.prnt_str[code_condensed]);
        return status ? status : cli_code(err, comma + 1, end, print_info.prnt_str[code_normal]);
    }
    }
}

// Take an option of the command; 0, or a status.
static int cli_option(const char *arg) {
    int output = strcmp(arg, "--printed") == 0 ? output_printed
                 : strcmp(arg, "--csv") == 0   ? output_csv
                                               : output_lines;
    if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
        cli.help = 1;
        return 0;
    }
    if (strcmp(arg, "--all") == 0 && cli.command == command_solve) {
        cli.all = 1;
        return 0;
    }
    if (output == output_lines || cli.command != command_schedule)
        return cli_fail(cli.err, cli_status_usage, arg,
                        "unknown option; 'vornek %s --help' lists the options",
                        cli_commands[cli.command]);
    if (cli.output != output_lines && cli.output != output)
        return cli_fail(cli.err, cli_status_usage, arg, "--printed and --csv exclude each other");
    cli.output = output;
    return 0;
}

// Read the command's arguments into the run and the calculator state; 0, or a status.
static int cli_arguments(int count, char **arguments) {
    const char *command = cli_commands[cli.command];
    int plain = 0; // 1 after "--": every word is taken as it is, never as an option
    for (int k = 2; k < count; k++) {
        const char *arg = arguments[k];
        if (!plain && strcmp(arg, "--") == 0) {
            plain = 1;
            continue;
        }
        if (!plain && (strncmp(arg, "--", 2) == 0 || strcmp(arg, "-h") == 0)) {
            int status = cli_option(arg);
            if (status || cli.help) return status;
            continue;
        }
        if (cli.target < 0) {
            int solving = cli.command == command_solve;
            const char *const *targets = solving ? solve_targets : schedule_targets;
            int found = int(solving ? std::size(solve_targets) : std::size(schedule_targets));
            while (--found >= 0 && strcmp(arg, targets[found]) != 0) {
            }
            if (found < 0)
                return solving ? cli_fail(cli.err, cli_status_usage, arg,
                                          "not a register solve computes: n, i, pv, pmt, fv or irr")
                               : cli_fail(cli.err, cli_status_usage, arg,
                                          "not a schedule: payment, partial or irr");
            cli.target = found;
            continue;
        }
        const char *equals = strchr(arg, '=');
        if (!equals) return cli_fail(cli.err, cli_status_usage, arg, "expected NAME=VALUE");
        size_t length = size_t(equals - arg);
        int name = 0;
        while (name < name_count &&
               (strlen(cli_names[name]) != length || strncmp(cli_names[name], arg, length) != 0))
            name++;
        if (name == name_count) {
            char unknown[64];
            snprintf(unknown, sizeof unknown, "%.*s", int(length), arg);
            return cli_fail(cli.err, cli_status_usage, unknown,
                            "unknown name; 'vornek %s --help' lists the names", command);
        }
        if (cli.given[name])
            return cli_fail(cli.err, cli_status_usage, cli_names[name], "given twice");
        cli.given[name] = 1;
        int status = cli_value(name, equals + 1);
        if (status) return status;
    }
    if (cli.target < 0)
        return cli.command == command_solve
                   ? cli_fail(cli.err, cli_status_usage, command,
                              "missing REGISTER: n, i, pv, pmt, fv or irr")
                   : cli_fail(cli.err, cli_status_usage, command,
                              "missing the schedule: payment, partial or irr");
    return 0;
}

// Flush the output; 0, or a status when it could not be written.
static int cli_flush() {
    if (fflush(cli.out) != 0 || ferror(cli.out))
        return cli_fail(cli.err, cli_status_none, "write error", "%s", strerror(errno));
    return 0;
}

// ------------------------------------------------------------------- [solve]

// Compute the rate of return of the cash flows; 0, or a status naming what.
static int cli_irr(const char *what, double *rate) {
    int more = 0;
    const char *why[2] = {nullptr, nullptr};
    if (!solve_irr(rate, &more, why))
        return cli_fail(cli.err, cli_status_none, what, "%s: %s", why[0], why[1]);
    if (more)
        fprintf(cli.err, "vornek: %s: several rates fit; this one is the nearest zero\n", what);
    return 0;
}

// Compute one of the five registers; 0, or a status. Where several rates fit, i
// is the one nearest zero, and standard error says so.
static int cli_register(int reg, double *value) {
    const char *why[2] = {nullptr, nullptr};
    int more = 0;
    if (!solve_register_more(reg, value, &more, why))
        return cli_fail(cli.err, cli_status_none, solve_targets[reg], "%s: %s", why[0], why[1]);
    if (more)
        fprintf(cli.err, "vornek: %s: several rates fit; this one is the nearest zero\n",
                solve_targets[reg]);
    return 0;
}

// Compute a yield tool of the cash flows from the rates given; 0, or a status.
static int cli_yield_tool(double *value) {
    const char *what = solve_targets[cli.target];
    const char *why[2] = {nullptr, nullptr};
    YieldRates rates = {regs.i, regs.rr, regs.sfr, regs.lbr};
    if (!yield_compute(cli.target - target_tools + yield_npv, cash_flows.cf, cash_flows.cf_last,
                       rates, value, why))
        return cli_fail(cli.err, cli_status_none, what, "%s: %s", why[0], why[1]);
    return 0;
}

// Print a number as the shortest text that reads back as the same number.
static void cli_print_number(double value) {
    char text[numtext_room + 1];
    *numtext_shortest(text, text + numtext_room, value) = 0;
    fprintf(cli.out, "%s\n", text);
}

// Print every rate of return of the cash flows, one a line, ascending.
static int cli_all_irrs() {
    if (cli.target != target_irr)
        return cli_fail(cli.err, cli_status_usage, "--all", "only 'solve irr' takes --all");
    double rates[solve_rates_max];
    const char *why[2] = {nullptr, nullptr};
    int count = yield_all_irrs(cash_flows.cf, cash_flows.cf_last, rates, solve_rates_max, why);
    if (count == 0) return cli_fail(cli.err, cli_status_none, "irr", "%s: %s", why[0], why[1]);
    if (count > solve_rates_max) {
        fprintf(cli.err, "vornek: irr: more than %d rates fit; the first %d follow\n",
                solve_rates_max, solve_rates_max);
        count = solve_rates_max;
    }
    for (int k = 0; k < count; k++) cli_print_number(rates[k]);
    return cli_flush();
}

// Print the register solve asks for, as the shortest text that reads back as the same number.
static int cli_solve() {
    if (cli.all) return cli_all_irrs();
    double value = 0;
    int status = cli.target >= target_tools ? cli_yield_tool(&value)
                 : cli.target == target_irr ? cli_irr("irr", &value)
                                            : cli_register(cli.target, &value);
    if (status) return status;
    cli_print_number(value);
    return cli_flush();
}

// --------------------------------------------------------------------- [csv]

// Words a report line may hold: the period, six amounts, and room to spare.
constexpr int line_words_max = 16;

// The words of a line, split at blanks.
struct CliWords {
    int count;                        // all the words, also those beyond line_words_max
    const char *word[line_words_max]; // where each word starts
    int length[line_words_max];       // and its length
};

// Split a line into its words, keeping the first line_words_max.
static CliWords cli_words(const char *line) {
    CliWords w = {};
    for (const char *p = line; *p;) {
        while (*p == ' ') p++;
        if (!*p) break;
        const char *start = p;
        while (*p && *p != ' ') p++;
        if (w.count < line_words_max) {
            w.word[w.count] = start;
            w.length[w.count] = int(p - start);
        }
        w.count++;
    }
    return w;
}

// Tell whether a word is a whole number, or (cents set) an amount with two decimals.
static int cli_numeral(const char *word, int length, int cents) {
    int k = word[0] == '-' ? 1 : 0, digits = 0;
    while (k < length && word[k] >= '0' && word[k] <= '9') k++, digits++;
    if (!cents) return digits > 0 && k == length;
    return digits > 0 && k + 3 == length && word[k] == '.' && word[k + 1] >= '0' &&
           word[k + 1] <= '9' && word[k + 2] >= '0' && word[k + 2] <= '9';
}

// Tell whether a line is a rule of ch: ch and blanks only, ch at least once.
static int cli_rule(const char *line, char ch) {
    if (!line || !strchr(line, ch)) return 0;
    for (const char *p = line; *p; p++)
        if (*p != ch && *p != ' ') return 0;
    return 1;
}

// Tell whether the words from first on are all amounts.
static int cli_amounts(const CliWords &w, int first) {
    if (w.count > line_words_max) return 0;
    for (int k = first; k < w.count; k++)
        if (!cli_numeral(w.word[k], w.length[k], 1)) return 0;
    return 1;
}

// Write one CSV line: the period, the factor column if the schedule has one, the
// amounts and the kind.
static void cli_csv_line(FILE *out, const CliWords &w, int first, int period, int factor,
                         int factors, const char *kind) {
    char text[256];
    snprintf(text, sizeof text, "%.*s", period ? w.length[0] : 0, period ? w.word[0] : "");
    cli_csv_field(out, text);
    if (factors) {
        snprintf(text, sizeof text, "%.*s", factor >= 0 ? w.length[factor] : 0,
                 factor >= 0 ? w.word[factor] : "");
        fputc(',', out);
        cli_csv_field(out, text);
    }
    for (int k = first; k < w.count; k++) {
        snprintf(text, sizeof text, "%.*s", w.length[k], w.word[k]);
        fputc(',', out);
        cli_csv_field(out, text);
    }
    fputc(',', out);
    cli_csv_field(out, kind);
    fputc('\n', out);
}

// Write a CSV field, quoted when it must be.
void cli_csv_field(FILE *out, const char *text) {
    if (!strpbrk(text, ",\"\r\n")) {
        fputs(text, out);
        return;
    }
    fputc('"', out);
    for (const char *p = text; *p; p++) {
        if (*p == '"') fputc('"', out);
        fputc(*p, out);
    }
    fputc('"', out);
}

// Read the screen report's lines back into CSV rows: a row starts with its
// number; a subtotal block is the line of amounts between two "-" rules; the
// totals are the line of amounts before the "=" rule. 0, or a status.
static int cli_csv(FILE *out) {
    int accrued = settings.amort_mode == 3 && cli.target != schedule_irr;
    int factors = cli.target == schedule_partial;
    int amounts = 4 + accrued;     // payment (or flow) to balance, accrued
    int block = amounts + factors; // amounts of a subtotal line
    fprintf(out, "period,%s%s,interest,principal,balance%s,kind\n", factors ? "factor," : "",
            cli.target == schedule_irr ? "cash_flow" : "payment",
            accrued ? ",accrued_interest" : "");
    char *const *lines = report_buffer.lines;
    int k = 0;
    for (; k < report_buffer.count; k++) {
        CliWords w = cli_words(lines[k]);
        if (w.count == 0) continue;
        const char *before = k > 0 ? lines[k - 1] : nullptr;
        const char *after = k + 1 < report_buffer.count ? lines[k + 1] : nullptr;
        if (cli_numeral(w.word[0], w.length[0], 0)) {
            if (w.count != 1 + factors + amounts || !cli_amounts(w, 1)) break;
            cli_csv_line(out, w, 1 + factors, 1, factors ? 1 : -1, factors, "row");
        } else if (!cli_amounts(w, 0)) {
            continue; // the headings and the rules
        } else if (cli_rule(before, '-') && cli_rule(after, '-') && w.count == block) {
            cli_csv_line(out, w, factors, 0, -1, factors, "subtotal");
        } else if (cli_rule(after, '=') && w.count == amounts) {
            cli_csv_line(out, w, 0, 0, -1, factors, "total");
        } else {
            break;
        }
    }
    if (k == report_buffer.count) return 0;
    return cli_fail(cli.err, cli_status_none, "csv", "line %d cannot be read back: %s", k + 1,
                    lines[k]);
}

// ---------------------------------------------------------------- [schedule]

// Run the schedule's generator to a destination.
static void cli_generate(int report_dest) {
    rpt_refusal[0] = rpt_refusal[1] = nullptr;
    if (cli.target == schedule_payment)
        amort_payment(report_dest);
    else if (cli.target == schedule_partial)
        amort_partial(report_dest);
    else
        amort_irr(report_dest);
}

// Tell of the generator's refusal in one line naming what it refused; 0 when there was none.
static int cli_refused() {
    if (!rpt_refusal[0]) return 0;
    return cli_fail(cli.err, cli_status_none, cli.target == schedule_irr ? "cf" : "n", "%s %s",
                    rpt_refusal[0], rpt_refusal[1]);
}

// Fill in what the schedule needs and is not given: the payment, or the yield.
static int cli_schedule_inputs() {
    if (cli.target == schedule_payment && settings.pmt_mode != 0)
        return cli_fail(cli.err, cli_status_usage, "pmt-mode",
                        "the payment schedule is of even payments; 'schedule partial' takes "
                        "part-skip and with-cfs");
    if (cli.target == schedule_partial) {
        if (!cli.given[name_pmt_mode]) settings.pmt_mode = 1;
        if (settings.pmt_mode == 0)
            return cli_fail(cli.err, cli_status_usage, "pmt-mode",
                            "the partial schedule takes part-skip or with-cfs");
    }
    if (cli.target == schedule_irr) return cli.given[name_i] ? 0 : cli_irr("i", &regs.i);
    return cli.given[name_pmt] ? 0 : cli_register(solve_pmt, &regs.pmt);
}

// Write the schedule as the screen report's lines, the printer's bytes or CSV.
static int cli_schedule() {
    int status = cli_schedule_inputs();
    if (status) return status;
    if (cli.output == output_printed) {
        FILE *device = printer_stream;
        printer_stream = cli.out;
        cli_generate(dest_printer);
        printer_stream = device;
        return cli_refused() ? cli_status_none : cli_flush();
    }
    rpt_batch = cli.output == output_csv ? batch_uncut : batch_view;
    cli_generate(dest_screen);
    if (cli_refused()) return cli_status_none;
    if (!report_buffer.lines)
        return cli_fail(cli.err, cli_status_none, "schedule", "no memory for the report");
    if (cli.output == output_lines) {
        for (int k = 0; k < report_buffer.count; k++)
            fprintf(cli.out, "%s\n", report_buffer.lines[k] ? report_buffer.lines[k] : "");
        rpt_release();
        return cli_flush();
    }
    // The CSV is built whole first, so that a line it cannot read leaves the output empty.
    char *text = nullptr;
    size_t size = 0;
    FILE *csv = open_memstream(&text, &size);
    if (!csv) {
        rpt_release();
        return cli_fail(cli.err, cli_status_none, "schedule", "no memory for the CSV");
    }
    status = cli_csv(csv);
    fclose(csv);
    rpt_release();
    if (!status) fwrite(text, 1, size, cli.out);
    free(text);
    return status ? status : cli_flush();
}

// Run a command of the command line on arguments already checked to name one.
static int cli_run(int count, char **arguments, FILE *out, FILE *err) {
    cli = {};
    cli.target = -1;
    cli.out = out;
    cli.err = err;
    cli.command = strcmp(arguments[1], "solve") == 0 ? command_solve : command_schedule;
    calc_defaults();
    entry_reset();
    int batch = rpt_batch;
    rpt_batch = batch_view;
    int status = cli_arguments(count, arguments);
    if (!status && cli.help) {
        fputs(cli_usage, out);
        status = cli_flush();
    } else if (!status) {
        status = cli.command == command_solve ? cli_solve() : cli_schedule();
    }
    rpt_batch = batch;
    return status;
}

// ------------------------------------------------------------------- [batch]

// The most words a batch line holds.
constexpr int batch_words_max = 64;

// Write what a line's solve said, each message line as "vornek: line N: ...".
static void cli_batch_messages(FILE *err, long number, const char *text, size_t size) {
    static const char prefix[] = "vornek: ";
    constexpr size_t prefix_length = sizeof prefix - 1;
    while (size > 0) {
        const char *end = static_cast<const char *>(memchr(text, '\n', size));
        size_t length = end ? size_t(end - text) : size;
        size_t skip = length >= prefix_length && strncmp(text, prefix, prefix_length) == 0
                          ? prefix_length
                          : 0;
        fprintf(err, "vornek: line %ld: %.*s\n", number, int(length - skip), text + skip);
        size_t used = end ? length + 1 : length;
        text += used;
        size -= used;
    }
}

// Solve one batch line, held in line; the status of its solve.
static int cli_batch_line(char *line, FILE *out, FILE *err) {
    static char program[] = "vornek", command[] = "solve";
    char *words[batch_words_max + 3] = {program, command};
    int count = 2;
    for (char *word = strtok(line, " \t\r\n"); word; word = strtok(nullptr, " \t\r\n")) {
        if (count == batch_words_max + 2)
            return cli_fail(err, cli_status_usage, "solve", "more than %d words", batch_words_max);
        if (word[0] == '-' && word[1] == '-')
            return cli_fail(err, cli_status_usage, word, "no option is taken in a line of solves");
        words[count++] = word;
    }
    words[count] = nullptr;
    return cli_run(count, words, out, err);
}

// Solve every line of in as the words after "vornek solve"; one answer a line on
// out, an empty line where a line fails and its reason on err. The status: 2
// when a line was malformed, else 1 when one had no solution, else 0.
int cli_batch(FILE *in, FILE *out, FILE *err) {
    char *line = nullptr, *said = nullptr;
    size_t capacity = 0, said_size = 0;
    long number = 0;
    int worst = cli_status_ok;
    FILE *messages = open_memstream(&said, &said_size);
    if (!messages) return cli_fail(err, cli_status_none, "solve", "no memory for the messages");
    while (getline(&line, &capacity, in) >= 0) {
        number++;
        rewind(messages);
        int status = cli_batch_line(line, out, messages);
        fflush(messages);
        cli_batch_messages(err, number, said, size_t(ftell(messages)));
        if (status == cli_status_ok) continue;
        if (worst != cli_status_usage) worst = status;
        // The empty answer keeps the lines of the output in step with the input's.
        fputc('\n', out);
        if (fflush(out) != 0 || ferror(out)) {
            worst = cli_fail(err, cli_status_none, "write error", "%s", strerror(errno));
            break;
        }
    }
    if (ferror(in)) worst = cli_fail(err, cli_status_none, "standard input", "%s", strerror(errno));
    fclose(messages);
    free(said);
    free(line);
    return worst;
}

// Run a command of the command line; "vornek solve -" solves the lines of
// standard input.
int cli_main(int count, char **arguments, FILE *out, FILE *err) {
    if (count < 2 || !cli_command(arguments[1]))
        return cli_fail(err, cli_status_usage, "command", "solve or schedule expected");
    if (strcmp(arguments[1], "solve") == 0 && count >= 3 && strcmp(arguments[2], "-") == 0) {
        if (count > 3)
            return cli_fail(err, cli_status_usage, "-",
                            "the solves come from standard input; nothing may follow it");
        cli = {};
        cli.out = out;
        cli.err = err;
        return cli_batch(stdin, out, err);
    }
    return cli_run(count, arguments, out, err);
}

// ------------------------------------------------------------------- [words]

// The edit distance of a and b counting a swap of two neighbours as one edit
// (optimal string alignment), or more than 1 when either is too long to weigh.
static int cli_distance(const char *a, const char *b) {
    constexpr int longest = 31;
    int la = int(strlen(a)), lb = int(strlen(b));
    if (la > longest || lb > longest) return longest;
    int d[longest + 1][longest + 1];
    for (int x = 0; x <= la; x++) d[x][0] = x;
    for (int y = 0; y <= lb; y++) d[0][y] = y;
    for (int x = 1; x <= la; x++)
        for (int y = 1; y <= lb; y++) {
            int cost = a[x - 1] == b[y - 1] ? 0 : 1;
            int best = std::min({d[x - 1][y] + 1, d[x][y - 1] + 1, d[x - 1][y - 1] + cost});
            if (x > 1 && y > 1 && a[x - 1] == b[y - 2] && a[x - 2] == b[y - 1])
                best = std::min(best, d[x - 2][y - 2] + 1);
            d[x][y] = best;
        }
    return d[la][lb];
}

// Refuse a word the program does not take, naming it, with the command it is one
// edit away from; the status.
int cli_refuse_word(const char *word, FILE *err) {
    // A word of two dashes came after "--": it is taken as a word, not an option.
    if (word[0] == '-' && word[1] != '-') {
        fprintf(err, "vornek: unknown option '%s'; 'vornek --help' lists the options\n", word);
        return cli_status_usage;
    }
    for (const char *command : cli_commands)
        if (strcmp(word, command) == 0) {
            fprintf(err, "vornek: the command %s comes first, before any option\n", command);
            return cli_status_usage;
        }
    for (const char *command : cli_commands)
        if (cli_distance(word, command) == 1) {
            fprintf(err, "vornek: unknown command '%s'; did you mean %s?\n", word, command);
            return cli_status_usage;
        }
    fprintf(err, "vornek: unknown command '%s'; 'vornek --help' lists the commands\n", word);
    return cli_status_usage;
}
