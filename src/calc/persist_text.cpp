// The state file's text (see persist_text.h). It reads:
//
//   vornek-state 1
//   n = 360
//   stack[0] = -0
//   cf[12] = 1500.5
//   memo[0] = "Loan for the \"new\" roof"
//   end
//
// one "name = value" line per field after the format line; table entries only
// where they differ from an unused entry; numbers as "%.17g", which reads back to
// the same double; texts in double quotes with \\, \" and \xHH for any byte that
// is not printable ASCII. Blank lines and lines that begin with "#" are skipped,
// unknown names ignored, and a missing field keeps its default, so a script may
// write only the fields it sets. The last line, "end", tells a whole file from
// one cut short.
#include "calc/persist_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "calc/numtext.h"
#include "calc/calc.h"
#include "calc/state.h"
#include "calc/storage.h"
#include "calc/tools.h"

// ---- [fields] ---------------------------------------------------------------------------

// How a field's value is written and what it may be.
enum PersistKind {
    kind_real,    // a finite double
    kind_whole,   // a whole double within low to high
    kind_short,   // a whole number within low to high, kept in a short
    kind_flag,    // 0 or 1, kept in an int
    kind_heading, // a text of at most heading_max characters
    kind_memo,    // a memo line of at most memo_cols characters
};

// Report headings kept: prepared for, prepared by, reference, and the two printer codes.
constexpr int headings_kept = 5;
constexpr size_t heading_max = sizeof print_info.prnt_str[0] - 1;

// A field of the file: its name, its kind, where it lives and what it may hold.
struct PersistField {
    const char *name; // as in the file, before any [index]
    int kind;         // PersistKind
    void *place;      // the value, or entry 0 of an indexed field
    int count;        // entries of name[k]; 0 for a single value
    int sparse;       // 1: only entries other than fill are written
    double fill;      // the value of an unused entry of a sparse field
    double low, high; // the range of a whole number
};

// Every kept field, in the file's order.
static const PersistField persist_fields[] = {
    {"n", kind_real, &regs.n, 0, 0, 0, 0, 0},
    {"i", kind_real, &regs.i, 0, 0, 0, 0, 0},
    {"pv", kind_real, &regs.pv, 0, 0, 0, 0, 0},
    {"pmt", kind_real, &regs.pmt, 0, 0, 0, 0, 0},
    {"fv", kind_real, &regs.fv, 0, 0, 0, 0, 0},
    {"sfr", kind_real, &regs.sfr, 0, 0, 0, 0, 0},
    {"rr", kind_real, &regs.rr, 0, 0, 0, 0, 0},
    {"lbr", kind_real, &regs.lbr, 0, 0, 0, 0, 0},
    {"stack", kind_real, calc_stack.level, 10, 0, 0, 0, 0},
    {"calc_mode", kind_short, &settings.calc_mode, 0, 0, 0, 0, 1},
    {"disp_dec", kind_short, &settings.disp_dec, 0, 0, 0, 0, disp_dec_max},
    {"tape", kind_short, &settings.tape, 0, 0, 0, 0, 1},
    {"adv_pmts", kind_whole, &settings.adv_pmts, 0, 0, 0, 0, 5},
    {"pmt_mode", kind_short, &settings.pmt_mode, 0, 0, 0, 0, 2},
    {"amort_mode", kind_short, &settings.amort_mode, 0, 0, 0, 0, 3},
    {"st_beg", kind_short, &settings.st_beg, 0, 0, 0, 0, 32767},
    {"st_freq", kind_short, &settings.st_freq, 0, 0, 0, 0, 32767},
    {"cf_last", kind_short, &cash_flows.cf_last, 0, 0, 0, 0, table_last},
    {"cf", kind_real, cash_flows.cf, table_entries, 1, 0.0, 0, 0},
    {"fac", kind_real, factors.fac, table_entries, 1, 1.0, 0, 0},
    {"sto", kind_real, storage.reg, sto_count, 1, 0.0, 0, 0},
    {"prnt_str", kind_heading, print_info.prnt_str, headings_kept, 0, 0, 0, 0},
    {"memo", kind_memo, memo.line, memo_rows, 0, 0, 0, 0},
    {"fin_shown", kind_flag, &vk_displays.fin, 0, 0, 0, 0, 1},
    {"stack_shown", kind_flag, &vk_displays.stack, 0, 0, 0, 0, 1},
    {"status_shown", kind_flag, &vk_displays.status, 0, 0, 0, 0, 1},
    {"date_order", kind_short, &tools_state.date_order, 0, 0, 0, 0, 1},
    {"stat_n", kind_whole, &tools_state.stats.n, 0, 0, 0, 0, 1e15},
    {"stat_shift_x", kind_real, &tools_state.stats.shift_x, 0, 0, 0, 0, 0},
    {"stat_shift_y", kind_real, &tools_state.stats.shift_y, 0, 0, 0, 0, 0},
    {"stat_sx", kind_real, &tools_state.stats.sx, 0, 0, 0, 0, 0},
    {"stat_sy", kind_real, &tools_state.stats.sy, 0, 0, 0, 0, 0},
    {"stat_sxx", kind_real, &tools_state.stats.sxx, 0, 0, 0, 0, 0},
    {"stat_syy", kind_real, &tools_state.stats.syy, 0, 0, 0, 0, 0},
    {"stat_sxy", kind_real, &tools_state.stats.sxy, 0, 0, 0, 0, 0},
};

// The factor of period 0 at start-up: no payment at the start of a loan, where
// every later period's factor is the fill, 1.
constexpr double persist_fac0 = 0.0;

// Bytes from one entry of an indexed field to the next.
static size_t persist_stride(const PersistField &f) {
    switch (f.kind) {
    case kind_heading:
        return sizeof print_info.prnt_str[0];
    case kind_memo:
        return sizeof memo.line[0];
    case kind_short:
        return sizeof(short);
    case kind_flag:
        return sizeof(int);
    default:
        return sizeof(double);
    }
}

// Entry k of a field.
static void *persist_entry(const PersistField &f, int k) {
    return static_cast<char *>(f.place) + size_t(k) * persist_stride(f);
}

// Put every kept field at its start-up value. The calculator starts with no
// payment at period 0, the start of a loan: fac[0] is 0 where the tutorial's
// tables, from calc_defaults(), keep 1.
void persist_defaults() {
    calc_defaults();
    sto_clear();
    factors.fac[0] = persist_fac0;
    vk_displays = {1, 1, 1};
    tools_state = {};
}

// Make the display format follow the decimals, as the 'd' setting does.
static void persist_follow_decimals() {
    disp_format_set();
}

// ---- [text] -----------------------------------------------------------------------------

// Append a double that reads back to the same bits.
static void persist_put_real(std::string &out, double value) {
    char text[40];
    numtext_printf(text, sizeof text, "%.17g", value);
    out += text;
}

// Append a text in double quotes, escaping what is not printable ASCII.
static void persist_put_text(std::string &out, const char *text, size_t len) {
    out += '"';
    for (size_t k = 0; k < len; k++) {
        unsigned char ch = static_cast<unsigned char>(text[k]);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += char(ch);
        } else if (ch < 0x20 || ch > 0x7e) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", ch);
            out += hex;
        } else
            out += char(ch);
    }
    out += '"';
}

// 1 when entry k of a sparse field is unused: its start-up value, sign and all
// (the fill, or 0 for the factor of period 0), so that a line left out reads
// back as the default it stands for.
static int persist_is_fill(const PersistField &f, int k) {
    double v = *static_cast<double *>(persist_entry(f, k));
    double fill = f.place == factors.fac && k == 0 ? persist_fac0 : f.fill;
    return v == fill && std::signbit(v) == std::signbit(fill);
}

// Append the value of entry k of a field.
static void persist_put_value(std::string &out, const PersistField &f, int k) {
    void *at = persist_entry(f, k);
    switch (f.kind) {
    case kind_real:
    case kind_whole:
        persist_put_real(out, *static_cast<double *>(at));
        break;
    case kind_short:
        out += std::to_string(*static_cast<short *>(at));
        break;
    case kind_flag:
        out += std::to_string(*static_cast<int *>(at));
        break;
    case kind_heading: {
        const char *text = static_cast<char *>(at);
        persist_put_text(out, text, strnlen(text, heading_max));
        break;
    }
    default: {
        // Trailing blanks are the padding of the line: left out, put back on reading.
        const char *text = static_cast<char *>(at);
        size_t len = strnlen(text, memo_cols);
        while (len > 0 && text[len - 1] == ' ') len--;
        persist_put_text(out, text, len);
        break;
    }
    }
}

// The kept state as the file's text.
std::string persist_format() {
    std::string out =
        std::string(persist_format_name) + " " + std::to_string(persist_version) + "\n";
    for (const PersistField &f : persist_fields) {
        if (f.count == 0) {
            out += f.name;
            out += " = ";
            persist_put_value(out, f, 0);
            out += '\n';
            continue;
        }
        for (int k = 0; k < f.count; k++) {
            if (f.sparse && persist_is_fill(f, k)) continue;
            out += f.name;
            out += '[' + std::to_string(k) + "] = ";
            persist_put_value(out, f, k);
            out += '\n';
        }
    }
    out += persist_end_line;
    out += '\n';
    return out;
}

// The text without blanks and tabs at either end.
static std::string persist_trim(const std::string &text) {
    size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = text.find_last_not_of(" \t");
    return text.substr(a, b - a + 1);
}

// Read a finite double that fills the whole text; 0 when it is not one.
static int persist_read_real(const std::string &text, double *value) {
    const char *a = text.data(), *b = text.data() + text.size();
    if (a < b && *a == '+') a++;
    double v = 0;
    NumtextRead got = numtext_read(a, b, &v);
    if (got.status != numtext_ok || got.end != b || !std::isfinite(v)) return 0;
    *value = v;
    return 1;
}

// Read a whole number that fills the whole text; 0 when it is not one.
int persist_read_whole(const std::string &text, long *value) {
    const char *a = text.data(), *b = text.data() + text.size();
    if (a < b && *a == '+') a++;
    long v = 0;
    auto [end, ec] = std::from_chars(a, b, v);
    if (ec != std::errc() || end != b) return 0;
    *value = v;
    return 1;
}

// The value of a hexadecimal digit, or -1.
static int persist_hex(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Read a quoted text and undo its escapes; 0 when it is not one.
static int persist_read_text(const std::string &text, std::string *value) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return 0;
    std::string out;
    for (size_t k = 1; k + 1 < text.size(); k++) {
        char ch = text[k];
        if (ch == '"') return 0;
        if (ch == '\\') {
            if (k + 2 >= text.size()) return 0;
            char next = text[++k];
            if (next == '\\' || next == '"')
                ch = next;
            else if (next == 'x' && k + 3 < text.size() && persist_hex(text[k + 1]) >= 0 &&
                     persist_hex(text[k + 2]) >= 0) {
                ch = char(persist_hex(text[k + 1]) * 16 + persist_hex(text[k + 2]));
                k += 2;
            } else
                return 0;
        }
        out += ch;
    }
    *value = out;
    return 1;
}

// 1 when every character of a text may stand in a field of this kind: printable
// ASCII in a heading, as its editor takes; what the memo editor takes in the memo.
static int persist_text_fits(int kind, const std::string &chars) {
    for (char ch : chars) {
        int code = static_cast<unsigned char>(ch);
        if (kind == kind_heading ? !heading_printable(code) : !memo_printable(code)) return 0;
    }
    return 1;
}

// Store a value in entry k of a field; 0 when the value is not one it may hold.
static int persist_take_value(const PersistField &f, int k, const std::string &text) {
    void *at = persist_entry(f, k);
    double real = 0;
    long whole = 0;
    std::string chars;
    switch (f.kind) {
    case kind_real:
        if (!persist_read_real(text, &real)) return 0;
        *static_cast<double *>(at) = real;
        return 1;
    case kind_whole:
        if (!persist_read_real(text, &real) || real != std::trunc(real) || real < f.low ||
            real > f.high)
            return 0;
        *static_cast<double *>(at) = real + 0.0; // a whole -0 is 0
        return 1;
    case kind_short:
    case kind_flag:
        if (!persist_read_whole(text, &whole) || whole < f.low || whole > f.high) return 0;
        if (f.kind == kind_short)
            *static_cast<short *>(at) = short(whole);
        else
            *static_cast<int *>(at) = int(whole);
        return 1;
    case kind_heading:
        if (!persist_read_text(text, &chars) || chars.size() > heading_max ||
            !persist_text_fits(f.kind, chars))
            return 0;
        memset(at, 0, persist_stride(f));
        memcpy(at, chars.data(), chars.size());
        return 1;
    default:
        if (!persist_read_text(text, &chars) || chars.size() > size_t(memo_cols) ||
            !persist_text_fits(f.kind, chars))
            return 0;
        memset(at, ' ', memo_cols);
        memcpy(at, chars.data(), chars.size());
        static_cast<char *>(at)[memo_cols] = 0;
        return 1;
    }
}

// Store one "name = value" of the file; 0 when the name is known but the
// index or the value is not one the field may take. Unknown names are ignored.
static int persist_take_line(const std::string &name, const std::string &value) {
    size_t open = name.find('[');
    std::string base = name.substr(0, open);
    for (const PersistField &f : persist_fields) {
        if (base != f.name) continue;
        if (open == std::string::npos) return f.count == 0 && persist_take_value(f, 0, value);
        long k = -1;
        if (f.count == 0 || name.back() != ']' ||
            !persist_read_whole(name.substr(open + 1, name.size() - open - 2), &k) || k < 0 ||
            k >= f.count)
            return 0;
        return persist_take_value(f, int(k), value);
    }
    return 1;
}

// Read a state text over the defaults.
PersistRead persist_parse(const std::string &text) {
    PersistRead r = {0, "", {}};
    persist_defaults();
    if (text.empty()) {
        r.why = "it is empty";
        return r;
    }
    if (text.size() > persist_file_max) {
        r.why = "it is too large";
        return r;
    }
    for (char ch : text) {
        unsigned char byte = static_cast<unsigned char>(ch);
        if ((byte < 0x20 && ch != '\n' && ch != '\r' && ch != '\t') || byte == 0x7f) {
            r.why = "it is not text";
            return r;
        }
    }

    // Every line first: a fault anywhere leaves the state at the defaults. The
    // last value of a name counts.
    std::vector<std::string> names;
    std::map<std::string, std::string> values;
    int line_no = 0, ended = 0;
    size_t at = 0;
    while (at < text.size() && !ended) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(at, nl - at);
        at = nl + 1;
        line_no++;
        if (line.size() > persist_line_max) {
            r.why = "line " + std::to_string(line_no) + " is too long";
            return r;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = persist_trim(line);
        if (line_no == 1) {
            size_t name_len = strlen(persist_format_name);
            long version = 0;
            if (line.compare(0, name_len, persist_format_name) != 0 || line.size() <= name_len ||
                (line[name_len] != ' ' && line[name_len] != '\t')) {
                r.why = "it is not a state file";
                return r;
            }
            std::string number = persist_trim(line.substr(name_len));
            if (!persist_read_whole(number, &version) || version != persist_version) {
                r.why = "unknown version " + number.substr(0, 12);
                return r;
            }
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (line == persist_end_line) {
            ended = 1;
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            r.why = "line " + std::to_string(line_no) + " has no \"=\"";
            return r;
        }
        std::string name = persist_trim(line.substr(0, eq));
        if (!values.count(name)) names.push_back(name);
        values[name] = persist_trim(line.substr(eq + 1));
    }
    if (!ended) {
        r.why = "it is cut short";
        return r;
    }

    // A line left out, fac[0] too, keeps its start-up default.
    for (const std::string &name : names)
        if (!persist_take_line(name, values[name])) r.defaulted.push_back(name);
    persist_follow_decimals();
    r.ok = 1;
    return r;
}

// ---- [kept] -----------------------------------------------------------------------------

CalcStack persist_stack_before;

// Note the stack while no number is being typed.
void persist_before_key() {
    if (!entry.typing) persist_stack_before = calc_stack;
}

// The kept fields' bytes, with the stack as persist_format_kept takes it.
std::string persist_raw_kept() {
    CalcStack typed = calc_stack;
    if (entry.typing) calc_stack = persist_stack_before;
    std::string raw;
    for (const PersistField &f : persist_fields)
        raw.append(static_cast<const char *>(f.place),
                   size_t(f.count > 0 ? f.count : 1) * persist_stride(f));
    calc_stack = typed;
    return raw;
}

// The kept state as text: while a number is being typed, with the stack as it
// was before the number began.
std::string persist_format_kept() {
    if (!entry.typing) return persist_format();
    CalcStack typed = calc_stack;
    calc_stack = persist_stack_before;
    std::string text = persist_format();
    calc_stack = typed;
    return text;
}
