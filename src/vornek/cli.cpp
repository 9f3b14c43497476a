// The command line of the calculator: the solves and schedules of the
// full-screen calculator, taken from NAME=VALUE arguments instead of keys.
// Sections: [messages] the one-line refusals; [values] numbers, lists, words
// and texts; [arguments] the command, its options and names into the
// calculator state; [solve]; [csv] a field as RFC 4180 quotes it; [schedule]
// the three outputs (the CSV streamed by the reports' own writer); [batch] the
// lines of "solve -", read in bounded chunks.
//
// Invariants: the calculator state starts from calc_defaults() (in a batch, the
// registers alone when the line before gave nothing else) and is then filled
// from the arguments only, so the solver and the generators read it as they
// read the calculator's. Every argument is checked, and every register a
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
#include <cctype>
#include <iterator>
#include <poll.h>
#include <unistd.h>

#include "calc/numtext.h"
#include "calc/state.h"
#include "reports/reports.h"
#include "calc/solver.h"
#include "calc/yields.h"
#include "vornek/cli_tools.h"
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
    "The payment schedule's last payment pays what remains, to a balance of 0.00;\n"
    "a schedule with an amount of 1e13 or more is refused.\n"
    "\n"
    "Names (a register not given is 0, as after f; the tables start as the\n"
    "calculator's):\n"
    "  n= i= pv= pmt= fv=  the financial registers; pv and pmt have opposite signs\n"
    "                      n is a number of periods and i a percent per period:\n"
    "                      6 % a year paid monthly is i=0.5 (6 / 12), 30 years\n"
    "                      of months n=360; n at most 100000 (480 with factors),\n"
    "                      given or computed\n"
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

// The most characters of a word a message repeats; a longer one is cut, "..." after it.
constexpr size_t quoted_max = 40;

// Write a word of the user's, cut to quoted_max characters.
static void cli_put_word(FILE *err, const char *word, size_t length) {
    fprintf(err, "%.*s%s", int(length > quoted_max ? quoted_max : length), word,
            length > quoted_max ? "..." : "");
}

// Write "vornek: WHAT: message" as one line on the error stream, every quoted
// word of the message (and the WHAT) cut to quoted_max characters; give status.
__attribute__((format(printf, 4, 5))) static int cli_fail(FILE *err, int status, const char *what,
                                                          const char *format, ...) {
    static char text[1 << 17]; // longer messages are cut, quotes and all
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fputs("vornek: ", err);
    cli_put_word(err, what, strlen(what));
    fputs(": ", err);
    for (const char *p = text; *p;) {
        const char *quote = strchr(p, '\'');
        if (!quote) {
            fputs(p, err);
            break;
        }
        fwrite(p, 1, size_t(quote + 1 - p), err);
        const char *close = strchr(quote + 1, '\'');
        size_t length = close ? size_t(close - quote - 1) : strlen(quote + 1);
        cli_put_word(err, quote + 1, length);
        if (!close) break;
        fputc('\'', err);
        p = close + 1;
    }
    fputc('\n', err);
    return status;
}

// ------------------------------------------------------------------ [values]

// Read a plain decimal number, [-]digits[.digits][e[+|-]digits], that is the
// whole text and a finite double, without allocating; 0 for anything else
// (specials, a range error, other forms), which numtext_read then reads.
static int cli_plain_number(const char *first, const char *last, double *value) {
    const char *p = first < last && *first == '-' ? first + 1 : first;
    const char *digits = p;
    int nonzero = 0;
    for (; p < last && *p >= '0' && *p <= '9'; p++) nonzero |= *p != '0';
    if (p == digits) return 0;
    if (p < last && *p == '.') {
        const char *point = ++p;
        for (; p < last && *p >= '0' && *p <= '9'; p++) nonzero |= *p != '0';
        if (p == point) return 0;
    }
    if (p < last && (*p | 0x20) == 'e') {
        p++;
        if (p < last && (*p == '+' || *p == '-')) p++;
        const char *exponent = p;
        while (p < last && *p >= '0' && *p <= '9') p++;
        if (p == exponent) return 0;
    }
    double v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    // A range error, or digits that read as zero, are numtext_read's to tell.
    if (p != last || end != last || ec != std::errc() || !std::isfinite(v) || (v == 0 && nonzero))
        return 0;
    *value = v;
    return 1;
}

// Read a whole text as a finite number (an optional leading '+' allowed); 0, or a status.
static int cli_number(FILE *err, const char *what, const char *first, const char *last,
                      double *value) {
    const char *p = first;
    if (p < last && *p == '+' && p + 1 < last && p[1] != '-') p++;
    if (cli_plain_number(p, last, value)) return 0;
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

// Copy a heading text of at most 24 characters, each one a heading may hold, as
// the editor and the state file take them; 0, or a status.
static int cli_text(FILE *err, const char *what, const char *text, char (&dest)[25]) {
    if (strlen(text) > sizeof dest - 1)
        return cli_fail(err, cli_status_usage, what, "longer than %d characters",
                        int(sizeof dest - 1));
    for (const char *p = text; *p; p++) {
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch < ' ' || ch == 127)
            return cli_fail(err, cli_status_usage, what, "holds a control character");
        if (!heading_printable(ch))
            return cli_fail(err, cli_status_usage, what,
                            "holds a byte that is not printable ASCII");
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
static const char *const cli_commands[] = {"solve", "schedule", "stats"};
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

// The most words a batch line holds.
constexpr int batch_words_max = 64;
// The longest batch line taken, in bytes without its line feed; a longer one is
// refused and skipped to its line feed without being held.
constexpr size_t batch_line_max = 65536;

// The batch's input, read in bounded chunks: the unread bytes are data[start,
// end); a line that passes batch_line_max is dropped while it is read (skipping).
static struct {
    int fd;                            // standard input's descriptor
    FILE *out;                         // where the answers are buffered
    int on;                            // 1 while a batch runs: no flush after an answer
    int eof, failed;                   // the input ended; a read failed (errno kept)
    int skipping;                      // 1 inside a line too long to hold
    int touched;                       // 1: the last line gave more than registers and rates
    size_t start, end;                 // the unread bytes of data
    char data[2 * batch_line_max + 2]; // room for a whole line, its end and a chunk
} batch;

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
    if (batch.on) return ferror(cli.out) ? cli_status_none : 0; // the batch flushes
    if (fflush(cli.out) != 0 || ferror(cli.out))
        return cli_fail(cli.err, cli_status_none, "write error", "%s", strerror(errno));
    return 0;
}

// ------------------------------------------------------------------- [solve]

// Compute the rate of return of the cash flows; 0, or a status naming what.
static int cli_irr(const char *what, double *rate) {
    SolveAnswer a = solve_irr(cash_flows.cf, cash_flows.cf_last);
    if (!a.ok) return cli_fail(cli.err, cli_status_none, what, "%s: %s", a.why[0], a.why[1]);
    *rate = a.value;
    if (a.more)
        fprintf(cli.err, "vornek: %s: several rates fit; this one is the nearest zero\n", what);
    return 0;
}

// Compute one of the five registers; 0, or a status. Where several rates fit, i
// is the one nearest zero, and standard error says so.
static int cli_register(int reg, double *value) {
    SolveAnswer a = solve_tvm(solve_inputs(regs, settings, factors, cash_flows), reg);
    if (!a.ok)
        return cli_fail(cli.err, cli_status_none, solve_targets[reg], "%s: %s", a.why[0], a.why[1]);
    *value = a.value;
    if (a.more)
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

// Whole numbers below this print as plain digits: 2^53, up to which every
// integer is a double.
constexpr double cli_whole_max = 9007199254740992.0;

// Print a number as the shortest text that reads back as the same number.
static void cli_print_number(double value) {
    char text[numtext_room + 1];
    char *end = nullptr;
    // A whole number as its digits (100000, never 1e+05) while every one of them
    // is exact; otherwise the shortest text.
    if (value == std::trunc(value) && std::fabs(value) < cli_whole_max && value != 0)
        end = text + snprintf(text, sizeof text, "%.0f", value);
    else
        end = numtext_shortest(text, text + numtext_room, value);
    *end++ = '\n';
    fwrite(text, 1, size_t(end - text), cli.out);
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

// ---------------------------------------------------------------- [schedule]

// Run the schedule's generator to a destination.
static void cli_generate(int report_dest) {
    rpt_refusal[0] = rpt_refusal[1] = nullptr;
    if (cli.target == schedule_payment)
        amort_payment(report_dest, end_settled);
    else if (cli.target == schedule_partial)
        amort_partial(report_dest);
    else
        amort_irr(report_dest);
}

// Tell of the generator's refusal in one line naming what it refused; 0 when there was none.
static int cli_refused() {
    if (!rpt_refusal[0]) return 0;
    if (rpt_refusal[0] == rpt_too_large_msg[0])
        return cli_fail(cli.err, cli_status_none, "schedule",
                        "amounts too large for the report (%.0f or more)", rpt_amount_max);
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
    if (cli.output == output_csv) {
        // Checked whole before its first line, then streamed row by row.
        rpt_refusal[0] = rpt_refusal[1] = nullptr;
        int written = rpt_csv(cli.out, int(cli.target), end_settled);
        if (cli_refused()) return cli_status_none;
        if (!written) return cli_fail(cli.err, cli_status_none, "schedule", "not written");
        return cli_flush();
    }
    rpt_batch = batch_view;
    cli_generate(dest_screen);
    if (cli_refused()) return cli_status_none;
    if (!report_buffer.lines)
        return cli_fail(cli.err, cli_status_none, "schedule", "no memory for the report");
    for (int k = 0; k < report_buffer.count; k++)
        fprintf(cli.out, "%s\n", report_buffer.lines[k] ? report_buffer.lines[k] : "");
    rpt_release();
    return cli_flush();
}

// The CSV of a schedule of the calculator state as it stands, as "--csv" writes
// it; a screen report on show keeps its lines meanwhile.
int cli_schedule_csv(int schedule, FILE *out, FILE *err) {
    CliRun kept = cli;
    cli = {};
    cli.target = schedule;
    cli.out = out;
    cli.err = err;
    int batch = rpt_batch;
    rpt_batch = batch_view;
    rpt_refusal[0] = rpt_refusal[1] = nullptr;
    int written = rpt_csv(out, schedule, end_settled);
    int status = cli_refused() ? cli_status_none : 0;
    if (!status && !written) status = cli_fail(err, cli_status_none, "schedule", "not written");
    if (!status && fflush(out)) status = cli_fail(err, cli_status_none, "schedule", "not written");
    rpt_batch = batch;
    cli = kept;
    return status;
}

// Run a command of the command line on arguments already checked to name one.
static int cli_run(int count, char **arguments, FILE *out, FILE *err) {
    cli = {};
    cli.target = -1;
    cli.out = out;
    cli.err = err;
    cli.command = strcmp(arguments[1], "solve") == 0 ? command_solve : command_schedule;
    // The tools' words (days, date, price, ...) have their own arguments.
    int tool_status =
        cli.command == command_solve ? cli_tools_solve(count, arguments, out, err) : -1;
    if (tool_status >= 0) return tool_status;
    // A batch line after one that gave only registers and rates needs only those
    // set back; the rest of the state is still the defaults.
    if (batch.on && !batch.touched) {
        regs = {};
        calc_stack = {};
    } else {
        calc_defaults();
    }
    entry_reset();
    int batch_was = rpt_batch;
    rpt_batch = batch_view;
    int status = cli_arguments(count, arguments);
    if (!status && cli.help) {
        fputs(cli_usage, out);
        if (cli.command == command_solve) fputs(cli_tools_usage, out);
        status = cli_flush();
    } else if (!status) {
        status = cli.command == command_solve ? cli_solve() : cli_schedule();
    }
    rpt_batch = batch_was;
    batch.touched = 0;
    for (int name = name_adv; name < name_rr; name++) batch.touched |= cli.given[name];
    return status;
}

// ------------------------------------------------------------------- [batch]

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

// Read more of the input; before a read that could wait, the answers so far go
// out, so that a program feeding lines one at a time has each answer at once.
static void cli_batch_fill() {
    if (batch.start > 0) {
        memmove(batch.data, batch.data + batch.start, batch.end - batch.start);
        batch.end -= batch.start;
        batch.start = 0;
    }
    struct pollfd waiting = {batch.fd, POLLIN, 0};
    if (poll(&waiting, 1, 0) == 0) fflush(batch.out);
    for (;;) {
        ssize_t got = read(batch.fd, batch.data + batch.end, sizeof batch.data - 1 - batch.end);
        if (got > 0) {
            batch.end += size_t(got);
            return;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) batch.failed = 1;
        batch.eof = 1;
        return;
    }
}

// The next line of the input, terminated in place, in *line; *too_long when it
// passed batch_line_max and was dropped. 0 at the end of the input.
static int cli_batch_next(char **line, size_t *length, int *too_long) {
    for (;;) {
        char *first = batch.data + batch.start;
        size_t unread = batch.end - batch.start;
        char *feed = static_cast<char *>(memchr(first, '\n', unread));
        if (feed || (batch.eof && (unread > 0 || batch.skipping))) {
            size_t taken = feed ? size_t(feed - first) : unread;
            *too_long = batch.skipping || taken > batch_line_max;
            batch.skipping = 0;
            first[taken] = 0;
            *line = first;
            *length = taken;
            batch.start += feed ? taken + 1 : taken;
            return 1;
        }
        if (batch.eof) return 0;
        if (unread > batch_line_max) {
            batch.skipping = 1; // the line's bytes so far are dropped
            batch.start = batch.end = 0;
        }
        cli_batch_fill();
    }
}

// The first byte of a line that no solve takes: a control byte other than a tab,
// or a carriage return before the line's end; -1 when there is none.
static long cli_batch_control(const char *line, size_t length) {
    for (size_t k = 0; k < length; k++) {
        unsigned char ch = static_cast<unsigned char>(line[k]);
        if ((ch < ' ' && ch != '\t' && !(ch == '\r' && k + 1 == length)) || ch == 127)
            return long(k);
    }
    return -1;
}

// Solve one batch line, held in line; the status of its solve.
static int cli_batch_line(char *line, size_t length, int too_long, FILE *err) {
    if (too_long)
        return cli_fail(err, cli_status_usage, "solve", "a line longer than %zu bytes",
                        batch_line_max);
    long control = cli_batch_control(line, length);
    if (control >= 0)
        return cli_fail(err, cli_status_usage, "solve",
                        "a control character (byte %d) at column %ld",
                        static_cast<unsigned char>(line[control]), control + 1);
    static char program[] = "vornek", command[] = "solve";
    char *words[batch_words_max + 3] = {program, command};
    int count = 2;
    char *end = line + length;
    for (char *p = line; p < end; p++) {
        if (*p == ' ' || *p == '\t' || *p == '\r') continue;
        char *word = p;
        while (p < end && *p != ' ' && *p != '\t' && *p != '\r') p++;
        *p = 0; // the line's end is a 0 already
        if (count == batch_words_max + 2)
            return cli_fail(err, cli_status_usage, "solve", "more than %d words", batch_words_max);
        // An option's word ("-h", "--all"); "-" alone and numbers are left to the solve.
        if (word[0] == '-' && (word[1] == '-' || isalpha(static_cast<unsigned char>(word[1]))))
            return cli_fail(err, cli_status_usage, word, "no option is taken in a line of solves");
        words[count++] = word;
    }
    words[count] = nullptr;
    return cli_run(count, words, batch.out, err);
}

// Solve every line of the input as the words after "vornek solve"; one answer a
// line on out, an empty line where a line fails and its reason on err. The
// status: 2 when a line was malformed, else 1 when one had no solution, else 0.
int cli_batch(int in, FILE *out, FILE *err) {
    char *said = nullptr;
    size_t said_size = 0;
    long number = 0;
    int worst = cli_status_ok;
    FILE *messages = open_memstream(&said, &said_size);
    if (!messages) return cli_fail(err, cli_status_none, "solve", "no memory for the messages");
    batch.fd = in;
    batch.out = out;
    batch.on = 1;
    batch.eof = batch.failed = batch.skipping = 0;
    batch.touched = 1; // the first line starts from the defaults
    batch.start = batch.end = 0;
    char *line = nullptr;
    size_t length = 0;
    int too_long = 0;
    while (cli_batch_next(&line, &length, &too_long)) {
        number++;
        int status = cli_batch_line(line, length, too_long, messages);
        // The messages stream stays at its start while lines say nothing.
        if (ftell(messages) > 0) {
            fflush(messages);
            cli_batch_messages(err, number, said, size_t(ftell(messages)));
            rewind(messages);
        }
        if (status != cli_status_ok) {
            if (worst != cli_status_usage) worst = status;
            // The empty answer keeps the lines of the output in step with the input's.
            fputc('\n', out);
        }
        if (ferror(out)) break;
    }
    batch.on = 0;
    if (fflush(out) != 0 || ferror(out))
        worst = cli_fail(err, cli_status_none, "write error", "%s", strerror(errno));
    else if (batch.failed)
        worst = cli_fail(err, cli_status_none, "standard input", "%s", strerror(errno));
    fclose(messages);
    free(said);
    return worst;
}

// Run a command of the command line; "vornek solve -" solves the lines of
// standard input.
int cli_main(int count, char **arguments, FILE *out, FILE *err) {
    if (count < 2 || !cli_command(arguments[1]))
        return cli_fail(err, cli_status_usage, "command", "solve or schedule expected");
    if (strcmp(arguments[1], "stats") == 0)
        return cli_tools_stats(count, arguments, stdin, out, err);
    if (strcmp(arguments[1], "solve") == 0 && count >= 3 && strcmp(arguments[2], "-") == 0) {
        if (count > 3)
            return cli_fail(err, cli_status_usage, "-",
                            "the solves come from standard input; nothing may follow it");
        cli = {};
        cli.out = out;
        cli.err = err;
        // One buffer for the answers, sent when the input has nothing waiting.
        setvbuf(out, nullptr, _IOFBF, 1 << 16);
        return cli_batch(fileno(stdin), out, err);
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
