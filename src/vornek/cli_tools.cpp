// The tools on the command line (see cli_tools.h). Sections: [words] the tools'
// names and arguments; [values] numbers, dates and words read from NAME=VALUE;
// [solve] each tool run and its answer printed; [stats] standard input's lines
// accumulated.
//
// Invariants: every argument is read and checked before a tool runs, and nothing
// goes to the output unless the tool answered: an answer is one line, so that
// "vornek solve -" keeps its output in step with its input.
#include "vornek/cli_tools.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "calc/bonds.h"
#include "calc/dates.h"
#include "calc/deprec.h"
#include "calc/interest.h"
#include "calc/numtext.h"
#include "calc/stats.h"
#include "vornek/cli.h"

// Turns the words after "vornek solve" into one call to the calculator's bond, date, depreciation
// or interest code, and the lines of "vornek stats" into running sums. For solve, the tool's word
// gives an index that picks its row of accepted names; the arguments then fill one CliToolInputs,
// and the run step hands that record to the matching solver. The record must start zeroed, with
// the basis preset, because later steps rely on its bit set of given names and on zeros for names
// that were not given. Stats shares the number reader, the number printer and the one-line failure
// message, but keeps its own loop and sums.
const char cli_tools_usage[] =
    "\n"
    "The tools (dates YYYY-MM-DD from 1583-01-01 to 9999-12-31; rates and coupons\n"
    "in percent a year; prices per 100):\n"
    "  days from=D to=D [basis=actual|30/360]\n"
    "                      the days from one date to the other, negative when to\n"
    "                      is earlier\n"
    "  date from=D days=N  the date N days on (or back, when N < 0) and its weekday\n"
    "  price settle=D maturity=D coupon=C yield=Y [freq=1|2|4] [basis=]\n"
    "        [redemption=R]\n"
    "                      the clean price (freq 2, basis actual and R 100 unless\n"
    "                      given)\n"
    "  ytm settle=D maturity=D coupon=C price=P [freq=] [basis=] [redemption=]\n"
    "                      the yield to maturity, put back into the price\n"
    "  accrued settle=D maturity=D coupon=C [freq=] [basis=]\n"
    "                      the interest accrued since the last coupon\n"
    "  sl|soyd|db cost=C salvage=S life=L year=K [factor=F]\n"
    "                      the year's depreciation and the book value left after\n"
    "                      it, on one line: straight line, sum of the years' digits,\n"
    "                      declining balance at F percent (200 unless given)\n"
    "  effective nominal=R periods=K|continuous\n"
    "  nominal effective=E periods=K|continuous\n"
    "                      the rate compounded K times a year, or continuously\n"
    "'vornek stats' reads one x or x,y a line from standard input and prints n,\n"
    "mean_x and s_x, and when every line is a pair mean_y, s_y, r, slope, intercept\n"
    "and weighted_mean (of x, weighted by y), as name=value lines.\n";

// ------------------------------------------------------------------- [words]

enum CliTool {
    // The order matters in three places: these values index cli_tool_words and cli_tool_args, and
    // sl, soyd and db must stay adjacent because cli_tools_run turns their distance from tool_sl
    // into a method number. A new tool needs a row in both tables at the same position.
    tool_days,
    tool_date,
    tool_price,
    tool_ytm,
    tool_accrued,
    tool_sl,
    tool_soyd,
    tool_db,
    tool_effective,
    tool_nominal,
    tool_count
};
static const char *const cli_tool_words[tool_count] = {
    "days", "date", "price", "ytm", "accrued", "sl", "soyd", "db", "effective", "nominal"};

// One numbering serves three uses: the index into cli_tool_names, the slot in
// CliToolInputs::number and the bit in the given, needs and takes sets. Inserting a name here
// without inserting it at the same place in cli_tool_names would make words set the wrong input.
enum CliToolName {
    arg_from,
    arg_to,
    arg_basis,
    arg_days,
    arg_settle,
    arg_maturity,
    arg_coupon,
    arg_yield,
    arg_price,
    arg_freq,
    arg_redemption,
    arg_cost,
    arg_salvage,
    arg_life,
    arg_year,
    arg_factor,
    arg_nominal,
    arg_effective,
    arg_periods,
    arg_count
};
static const char *const cli_tool_names[arg_count] = {
    "from",  "to",     "basis",   "days",       "settle", "maturity", "coupon",
    "yield", "price",  "freq",    "redemption", "cost",   "salvage",  "life",
    "year",  "factor", "nominal", "effective",  "periods"};

// Each tool's names: a bit for each one it needs, and one for each it may take.
constexpr unsigned bit(int name) {
    // The 19 names fit the 32 bits of an unsigned int; going past that would need a wider type
    // here, in CliToolArgs and in CliToolInputs::given.
    return 1u << name;
}
// A name in neither set is refused for that tool even though another tool knows it, and a name in
// needs is reported as missing when it was not given.
struct CliToolArgs {
    unsigned needs, takes;
};
// Rows follow the order of CliTool. As an example, accrued accepts freq and basis but not
// redemption, so "accrued ... redemption=105" is refused rather than quietly ignored.
static const CliToolArgs cli_tool_args[tool_count] = {
    {bit(arg_from) | bit(arg_to), bit(arg_basis)},
    {bit(arg_from) | bit(arg_days), 0},
    {bit(arg_settle) | bit(arg_maturity) | bit(arg_coupon) | bit(arg_yield),
     bit(arg_freq) | bit(arg_basis) | bit(arg_redemption)},
    {bit(arg_settle) | bit(arg_maturity) | bit(arg_coupon) | bit(arg_price),
     bit(arg_freq) | bit(arg_basis) | bit(arg_redemption)},
    {bit(arg_settle) | bit(arg_maturity) | bit(arg_coupon), bit(arg_freq) | bit(arg_basis)},
    {bit(arg_cost) | bit(arg_salvage) | bit(arg_life) | bit(arg_year), 0},
    {bit(arg_cost) | bit(arg_salvage) | bit(arg_life) | bit(arg_year), 0},
    {bit(arg_cost) | bit(arg_salvage) | bit(arg_life) | bit(arg_year), bit(arg_factor)},
    {bit(arg_nominal) | bit(arg_periods), 0},
    {bit(arg_effective) | bit(arg_periods), 0},
};

// What the arguments gave.
struct CliToolInputs {
    // Tells a name that was left out from one given as 0, which the number slots alone cannot do;
    // defaults are chosen from these bits, and a repeated name is caught by them.
    unsigned given; // a bit for each name given
    Date from, to, settle, maturity;
    // Indexed by CliToolName. The slots of the four dates and of the basis are not filled, since
    // those values go to their own fields.
    double number[arg_count]; // the numbers, by name
    // Preset to date_actual by cli_tools_solve, so it is valid even when no basis was given.
    int basis;                // DateBasis
};

// Write "vornek: WHAT: message" as one line; give status.
__attribute__((format(printf, 4, 5))) static int
cli_tools_fail(FILE *err, int status, const char *what, const char *format, ...) {
    // The status is handed straight back so that a caller can report and leave in one return
    // statement. The newline is added at the end, so formats passed in must not carry their own.
    fprintf(err, "vornek: %s: ", what);
    va_list args;
    va_start(args, format);
    vfprintf(err, format, args);
    va_end(args);
    fputc('\n', err);
    return status;
}

// ------------------------------------------------------------------ [values]

// Read a whole text as a finite number, an optional leading '+' allowed; 1 or 0.
static int cli_tools_number(const char *text, double *value) {
    const char *first = text, *last = text + strlen(text);
    // The plus is skipped only when something other than a minus follows. A lone "+" and "+-5"
    // therefore reach numtext_read with their plus still in place, instead of "+-5" being taken as
    // -5.
    if (first < last && *first == '+' && first + 1 < last && first[1] != '-') first++;
    NumtextRead got = numtext_read(first, last, value);
    // The reading must end exactly at the end of the text, so "12abc" is not accepted as 12, and
    // an infinite or NaN result is refused as well.
    return got.status == numtext_ok && got.end == last && std::isfinite(*value);
}

// Read one NAME=VALUE into the inputs; 0, or a status.
static int cli_tools_value(FILE *err, int name, const char *text, CliToolInputs *in) {
    const char *what = cli_tool_names[name];
    const char *why = nullptr;
    // Only the four date names get a non-null entry, so the pointer both tells that the name is a
    // date and says where to put it.
    Date *dates[arg_count] = {};
    dates[arg_from] = &in->from;
    dates[arg_to] = &in->to;
    dates[arg_settle] = &in->settle;
    dates[arg_maturity] = &in->maturity;
    if (dates[name]) {
        if (!date_parse(text, dates[name], &why))
            return cli_tools_fail(err, cli_status_usage, what, "'%s': %s", text, why);
        return 0;
    }
    if (name == arg_basis) {
        if (strcmp(text, "actual") == 0)
            in->basis = date_actual;
        else if (strcmp(text, "30/360") == 0)
            in->basis = date_30_360;
        else
            return cli_tools_fail(err, cli_status_usage, what, "'%s' is not actual or 30/360",
                                  text);
        return 0;
    }
    // The word is taken before the numeric checks below, so the solver's marker for continuous
    // compounding is stored without passing through the whole-number and minimum tests.
    if (name == arg_periods && strcmp(text, "continuous") == 0) {
        in->number[name] = interest_continuous;
        return 0;
    }
    double value = 0;
    if (!cli_tools_number(text, &value))
        return cli_tools_fail(err, cli_status_usage, what, "'%s' is not a number", text);
    bool whole = name == arg_days || name == arg_freq || name == arg_life || name == arg_year ||
                 name == arg_periods;
    // A value is whole when truncation leaves it unchanged: 2.5 becomes 2 and is refused. The
    // limit of 1e9 keeps the later conversions to int and long in range, since a 32-bit int
    // reaches 2147483647.
    if (whole && (value != std::trunc(value) || std::fabs(value) > 1e9))
        return cli_tools_fail(err, cli_status_usage, what, "'%s' is not a whole number", text);
    if (name == arg_periods && !(value >= 1))
        return cli_tools_fail(err, cli_status_usage, what,
                              "'%s': periods are 1 or more, or continuous", text);
    if (name == arg_freq && value != 1 && value != 2 && value != 4)
        return cli_tools_fail(err, cli_status_usage, what, "'%s' is not 1, 2 or 4", text);
    in->number[name] = value;
    return 0;
}

// Read the arguments after the tool's word; 0, or a status.
static int cli_tools_arguments(FILE *err, int tool, int count, char **arguments,
                               CliToolInputs *in) {
    const char *word = cli_tool_words[tool];
    const CliToolArgs &args = cli_tool_args[tool];
    // The tool's own word is arguments[2], so its inputs start at 3. They may come in any order.
    for (int k = 3; k < count; k++) {
        const char *arg = arguments[k];
        const char *equals = strchr(arg, '=');
        if (!equals) return cli_tools_fail(err, cli_status_usage, arg, "expected NAME=VALUE");
        size_t length = size_t(equals - arg);
        int name = 0;
        // The lengths are compared first because the name in the argument ends at '=' and not at a
        // null byte. Without that test, strncmp over the 2 characters of "da=5" would match
        // "days".
        while (name < arg_count && (strlen(cli_tool_names[name]) != length ||
                                    strncmp(cli_tool_names[name], arg, length) != 0))
            name++;
        // The left side must be tested first: arg_count is not a name and has no bit in the
        // tables.
        if (name == arg_count || !((args.needs | args.takes) & bit(name)))
            return cli_tools_fail(err, cli_status_usage, word,
                                  "'%.*s' is no name of %s; 'vornek solve --help' lists them",
                                  int(length), arg, word);
        // Tested before the bit is set below, so a second "freq=" is refused instead of overriding
        // the first.
        if (in->given & bit(name))
            return cli_tools_fail(err, cli_status_usage, cli_tool_names[name], "given twice");
        in->given |= bit(name);
        int status = cli_tools_value(err, name, equals + 1, in);
        if (status) return status;
    }
    // Runs only after the arguments were read without error, so a bad value is reported ahead of a
    // missing name. When several are missing, the one earliest in CliToolName is reported.
    for (int name = 0; name < arg_count; name++)
        if ((args.needs & bit(name)) && !(in->given & bit(name)))
            return cli_tools_fail(err, cli_status_usage, word, "missing %s=", cli_tool_names[name]);
    return 0;
}

// ------------------------------------------------------------------- [solve]

// Print a number as the shortest text that reads back as the same number.
static void cli_tools_put_number(FILE *out, double value) {
    // numtext_shortest returns the end of what it wrote, and the terminating null goes there; the
    // extra byte leaves room for it when the text fills numtext_room.
    char text[numtext_room + 1];
    *numtext_shortest(text, text + numtext_room, value) = 0;
    fputs(text, out);
}

// The bond's record from the inputs.
static BondInputs cli_tools_bond(const CliToolInputs &in) {
    // One record serves price, ytm and accrued. A field its tool does not accept, such as the
    // price for the price tool, is 0 here because the inputs started zeroed.
    BondInputs b = {};
    b.settle = in.settle;
    b.maturity = in.maturity;
    b.coupon = in.number[arg_coupon];
    b.yield = in.number[arg_yield];
    b.price = in.number[arg_price];
    // The bit decides, not the value: "redemption=0" passes 0 on to the solver, while leaving the
    // name out passes the default.
    b.redemption =
        in.given & bit(arg_redemption) ? in.number[arg_redemption] : bond_redemption_default;
    b.freq = in.given & bit(arg_freq) ? int(in.number[arg_freq]) : bond_freq_default;
    b.basis = in.basis;
    return b;
}

// Run the tool; print its answer as one line, or say why there is none.
static int cli_tools_run(int tool, const CliToolInputs &in, FILE *out, FILE *err) {
    const char *word = cli_tool_words[tool];
    const char *why = nullptr;
    double value = 0;
    // Stays 0 unless a solver that yields a single number sets it. The days, date and depreciation
    // cases print their own form of answer and return, so when they break out on failure they fall
    // into the shared "no answer" message below.
    int ok = 0;
    switch (tool) {
    case tool_days: {
        long days = 0;
        if (!date_days(in.from, in.to, in.basis, &days, &why)) break;
        fprintf(out, "%ld\n", days);
        return cli_status_ok;
    }
    case tool_date: {
        Date d{};
        if (!date_add(in.from, long(in.number[arg_days]), &d, &why)) break;
        char text[12];
        date_text(d, text);
        fprintf(out, "%s %s\n", text, date_weekday_names[date_weekday(d)]);
        return cli_status_ok;
    }
    case tool_price:
        ok = bond_price(cli_tools_bond(in), &value, &why);
        break;
    case tool_ytm:
        ok = bond_yield(cli_tools_bond(in), &value, &why);
        break;
    case tool_accrued:
        ok = bond_accrued(cli_tools_bond(in), &value, &why);
        break;
    case tool_sl:
    case tool_soyd:
    case tool_db: {
        DepInputs d = {in.number[arg_cost], in.number[arg_salvage], int(in.number[arg_life]),
                       int(in.number[arg_year]),
                       in.given & bit(arg_factor) ? in.number[arg_factor] : dep_factor_default};
        if (std::fabs(in.number[arg_life]) > dep_life_max) d.life = 0;
        if (std::fabs(in.number[arg_year]) > dep_life_max) d.year = 0;
        DepAnswer a{};
        // Maps the tool to its method by offset: tool_db is 2 past tool_sl, so it becomes dep_sl +
        // 2. The dep_ constants must therefore be consecutive in the order sl, soyd, db.
        if (!dep_compute(tool - tool_sl + dep_sl, d, &a, &why)) break;
        cli_tools_put_number(out, a.amount);
        fputc(' ', out);
        cli_tools_put_number(out, a.book);
        fputc('\n', out);
        return cli_status_ok;
    }
    case tool_effective:
        ok = interest_effective(in.number[arg_nominal], in.number[arg_periods], &value, &why);
        break;
    // Only tool_nominal arrives here; a tool added to the enum without its own case would be run
    // as nominal.
    default:
        ok = interest_nominal(in.number[arg_effective], in.number[arg_periods], &value, &why);
        break;
    }
    if (!ok) return cli_tools_fail(err, cli_status_none, word, "no answer: %s", why);
    cli_tools_put_number(out, value);
    fputc('\n', out);
    return cli_status_ok;
}

// Find the tool's word, read its arguments, run it.
int cli_tools_solve(int count, char **arguments, FILE *out, FILE *err) {
    if (count < 3) return -1;
    int tool = 0;
    while (tool < tool_count && strcmp(arguments[2], cli_tool_words[tool]) != 0) tool++;
    if (tool == tool_count) return -1;
    // Help is looked for before the arguments are read, otherwise "vornek solve days --help" would
    // be refused for not being NAME=VALUE. Returning -1 passes the request back to the caller, as
    // for an unknown word.
    for (int k = 3; k < count; k++)
        if (strcmp(arguments[k], "--help") == 0 || strcmp(arguments[k], "-h") == 0) return -1;
    CliToolInputs in = {};
    in.basis = date_actual;
    int status = cli_tools_arguments(err, tool, count, arguments, &in);
    if (status) return status;
    status = cli_tools_run(tool, in, out, err);
    // Output is buffered, so a failed write may show up only at the flush; checking here keeps a
    // lost answer from being reported as success.
    if (!status && (fflush(out) != 0 || ferror(out)))
        return cli_tools_fail(err, cli_status_none, "write error", "%s", strerror(errno));
    return status;
}

// ------------------------------------------------------------------- [stats]

// Read "x" or "x,y", blanks allowed around each; the count of numbers read (1 or
// 2), or 0 for a line that is neither.
static int cli_tools_pair(char *line, double *x, double *y) {
    char *comma = strchr(line, ',');
    // The line is split in place, so the caller's buffer is changed. Only the first comma splits:
    // "3, 4" gives 3 and 4, while "1,2,3" leaves "2,3" as the second text, which is not a number,
    // and the line is refused.
    if (comma) *comma = 0;
    auto one = [](char *text, double *value) {
        while (*text == ' ' || *text == '\t') text++;
        char *end = text + strlen(text);
        while (end > text &&
               (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r' || end[-1] == '\n'))
            *--end = 0;
        // An empty text fails here, so "3," is malformed rather than a lone x.
        return *text && cli_tools_number(text, value);
    };
    if (!one(line, x)) return 0;
    if (!comma) return 1;
    return one(comma + 1, y) ? 2 : 0;
}

// Print "name=value" for a result, or say why it has none; 1 when it had one.
static int cli_tools_stat(const StatSums &s, int what, FILE *out, FILE *err) {
    double value = 0;
    const char *why = nullptr;
    // A result without a value is explained on err and writes nothing to out, which lets the
    // caller go on to the next result.
    if (!stat_result(s, what, 0, &value, &why)) {
        cli_tools_fail(err, cli_status_none, "stats", "no %s: %s", stat_names[what], why);
        return 0;
    }
    fprintf(out, "%s=", stat_names[what]);
    // The count is printed as a plain integer, without the shortest form used for the other
    // results.
    if (what == stat_count)
        fprintf(out, "%.0f", value);
    else
        cli_tools_put_number(out, value);
    fputc('\n', out);
    return 1;
}

// Accumulate every line, then print the results the data have.
int cli_tools_stats(int count, char **arguments, FILE *in, FILE *out, FILE *err) {
    // Returns on its first pass whatever the argument is, so only arguments[2] is ever looked at.
    for (int k = 2; k < count; k++) {
        if (strcmp(arguments[k], "--help") == 0 || strcmp(arguments[k], "-h") == 0) {
            fputs("Usage: vornek stats < DATA\n", out);
            // Prints the usage text from the quoted 'vornek stats' to its end. That paragraph must
            // stay last and keep this exact wording, because strstr would otherwise give a null
            // pointer or the wrong tail.
            fputs(strstr(cli_tools_usage, "'vornek stats'"), out);
            return fflush(out) == 0 && !ferror(out) ? cli_status_ok : cli_status_none;
        }
        return cli_tools_fail(err, cli_status_usage, arguments[k],
                              "stats takes no arguments; the data come from standard input");
    }
    StatSums s = {};
    char *line = nullptr;
    size_t capacity = 0;
    long number = 0;
    // pairs starts as 1 and drops to 0 at the first line with an x alone; it does not come back.
    int pairs = 1, status = cli_status_ok;
    ssize_t got = 0;
    while ((got = getline(&line, &capacity, in)) >= 0) {
        // Counted before blank lines are skipped, so the number in a message matches the line's
        // place in the input.
        number++;
        if (strspn(line, " \t\r\n") == size_t(got)) continue;
        double x = 0, y = 0;
        const char *why = nullptr;
        int read = cli_tools_pair(line, &x, &y);
        if (!read) {
            status =
                cli_tools_fail(err, cli_status_usage, "stats", "line %ld: not x or x,y", number);
            // Leaves the loop instead of returning so that getline's buffer is freed below. No
            // results are printed after a bad line, even if earlier lines were good.
            break;
        }
        if (read == 1) pairs = 0;
        // A lone x is added with y as 0. That placeholder is not shown, because pairs is already 0
        // and the results that use y are left out.
        if (!stat_add(s, x, read == 2 ? y : 0, &why)) {
            status = cli_tools_fail(err, cli_status_usage, "stats", "line %ld: %s", number, why);
            break;
        }
    }
    free(line);
    if (status) return status;
    // getline gives -1 both at the end of the input and on a read error; this tells them apart
    // before results from partial data could be printed.
    if (ferror(in))
        return cli_tools_fail(err, cli_status_none, "standard input", "%s", strerror(errno));
    static const int x_results[] = {stat_count, stat_mean_x, stat_s_x};
    static const int y_results[] = {stat_mean_y, stat_s_y,       stat_r,
                                    stat_slope,  stat_intercept, stat_weighted};
    // The results are combined with &= so that one without a value does not stop the rest: those
    // available are still printed, and the status becomes cli_status_none.
    int all = 1;
    for (int what : x_results) all &= cli_tools_stat(s, what, out, err);
    // With no data lines pairs is still 1, so the count is tested too; empty input then attempts
    // only the x results.
    if (pairs && s.n > 0)
        for (int what : y_results) all &= cli_tools_stat(s, what, out, err);
    if (fflush(out) != 0 || ferror(out))
        return cli_tools_fail(err, cli_status_none, "write error", "%s", strerror(errno));
    return all ? cli_status_ok : cli_status_none;
}
