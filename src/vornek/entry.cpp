// Number entry and the operand stack of the calculator in RPN mode, and the
// financial keys: digits build a number in X, Enter lifts the stack, the four
// operations take Y and X; a register key stores X, or computes the register
// when it follows another register key. Nothing here draws: the caller shows
// the result.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "face/face.h"
#include "vornek/solver.h"
#include "vornek/vornek.h"

CalcEntry entry;
const char *entry_why[2];

static const char *const range_msg[2] = {"Result out of range", "nothing changed"};
static const char *const long_msg[2] = {"Number too long", "to be typed"};

// X, the value the display line shows.
static double &x_level() {
    return calc_stack.level[0];
}

// Set the two lines an error box will show.
static EntryResult fail(const char *const *lines) {
    entry_why[0] = lines[0];
    entry_why[1] = lines[1];
    return entry_failed;
}

// End the number being typed; what was typed stays in X.
static void end_typing() {
    entry.typing = 0;
    entry.text[0] = 0;
}

// Forget the number being typed and let the next one replace X.
void entry_reset() {
    end_typing();
    entry.lift = 0;
    entry.fin_chain = 0;
    entry.more_yields = 0;
}

// Digits in the typed text.
static int typed_digits() {
    int digits = 0;
    for (const char *p = entry.text; *p; p++) digits += *p >= '0' && *p <= '9';
    return digits;
}

// Put a new value in X, lifting the stack first when a new number is due.
static void push_value(double value) {
    if (entry.lift) stack_lift();
    x_level() = value;
    entry.lift = 1;
}

// Add a digit or the point to the number being typed, starting one if none is.
static EntryResult type_char(char ch) {
    if (!entry.typing) {
        if (entry.lift) stack_lift();
        entry.typing = 1;
        entry.text[0] = 0;
    }
    if (ch == '.' && strchr(entry.text, '.')) return entry_refused;
    if (ch != '.' && typed_digits() >= entry_max_digits) return fail(long_msg);
    size_t len = strlen(entry.text);
    entry.text[len] = ch;
    entry.text[len + 1] = 0;
    x_level() = strtod(entry.text, nullptr);
    entry.lift = 1;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    return entry_done;
}

// Take back the last typed character; with nothing left, X is 0 and replaced next.
static EntryResult backspace() {
    if (!entry.typing) return entry_refused;
    size_t len = strlen(entry.text);
    if (len) entry.text[len - 1] = 0;
    if (!entry.text[0] || !strcmp(entry.text, "-")) {
        end_typing();
        x_level() = 0.0;
        entry.lift = 0;
        return entry_done;
    }
    x_level() = strtod(entry.text, nullptr);
    return entry_done;
}

// Change the sign of the number being typed, or of X.
static void change_sign() {
    if (entry.typing) {
        size_t len = strlen(entry.text);
        if (entry.text[0] == '-')
            memmove(entry.text, entry.text + 1, len);
        else {
            memmove(entry.text + 1, entry.text, len + 1);
            entry.text[0] = '-';
        }
        x_level() = strtod(entry.text, nullptr);
        if (!strcmp(entry.text, "-")) x_level() = -0.0;
        return;
    }
    x_level() = -x_level();
    entry.fin_chain = 0;
}

// Combine Y and X with an operation; the result goes to X and the stack drops.
static EntryResult operate(char op) {
    end_typing();
    double y = calc_stack.level[1], x = x_level(), result = 0.0;
    switch (op) {
    case '+':
        result = y + x;
        break;
    case '-':
        result = y - x;
        break;
    case '*':
        result = y * x;
        break;
    default:
        if (x == 0.0) {
            x_level() = 0.0;
            stack_drop();
            entry.lift = 1;
            entry.fin_chain = 0;
            return fail(division_msg);
        }
        result = y / x;
        break;
    }
    if (!std::isfinite(result)) return fail(range_msg);
    x_level() = result;
    stack_drop();
    entry.lift = 1;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    return entry_done;
}

// Act on a character key of the calculator.
EntryResult entry_key(KeyCode key) {
    if ((key >= '0' && key <= '9') || key == '.') return type_char(char(key));
    switch (key) {
    case kc_enter:
        end_typing();
        stack_lift();
        entry.lift = 0;
        entry.fin_chain = 0;
        return entry_done;
    case '+':
    case '-':
    case '*':
    case '/':
        return operate(char(key));
    case 's':
        change_sign();
        return entry_done;
    case 'x':
        end_typing();
        x_level() = 0.0;
        entry.lift = 0;
        entry.fin_chain = 0;
        entry.more_yields = 0;
        return entry_done;
    case 'c':
        end_typing();
        calc_stack = {};
        entry.lift = 0;
        entry.fin_chain = 0;
        entry.more_yields = 0;
        return entry_done;
    case 'f':
        end_typing();
        clear_fin_registers();
        x_level() = 0.0;
        entry.lift = 0;
        entry.fin_chain = 1;
        entry.more_yields = 0;
        return entry_done;
    case 8:
    case 127:
        return backspace();
    default:
        return entry_refused;
    }
}

// The register of a financial key.
double *entry_register(int reg) {
    double *const registers[8] = {&regs.n,  &regs.i,  &regs.pv,  &regs.pmt,
                                  &regs.fv, &regs.rr, &regs.sfr, &regs.lbr};
    return reg >= 0 && reg < 8 ? registers[reg] : nullptr;
}

// Store X in the register, or compute it right after another register key.
EntryResult entry_fin_key(int reg) {
    double *target = entry_register(reg);
    if (!target) return entry_refused;
    end_typing();
    if (reg <= reg_fv && entry.fin_chain) {
        double value = 0.0;
        const char *why[2] = {nullptr, nullptr};
        if (!solve_register(reg, &value, why)) return fail(why);
        *target = value;
        push_value(value);
    } else {
        *target = x_level();
        entry.lift = 1;
    }
    entry.fin_chain = 1;
    entry.more_yields = 0;
    return entry_done;
}

// Compute the yield of cf[0] to cf[cf_last] into i and X.
EntryResult entry_irr() {
    end_typing();
    double rate = 0.0;
    int more = 0;
    const char *why[2] = {nullptr, nullptr};
    if (!solve_irr(&rate, &more, why)) return fail(why);
    regs.i = rate;
    push_value(rate);
    entry.fin_chain = 1;
    entry.more_yields = more;
    return entry_done;
}

// Decimals shown for X: the setting's, or more while more have been typed.
int entry_decimals() {
    int decimals = settings.disp_dec;
    if (decimals < 0 || decimals > 6) decimals = 2;
    const char *point = entry.typing ? strchr(entry.text, '.') : nullptr;
    if (point && int(strlen(point + 1)) > decimals) decimals = int(strlen(point + 1));
    return decimals;
}

// The display line's text for X.
void entry_display(char *out, size_t size) {
    snprintf(out, size, " %16.*f", entry_decimals(), x_level());
}
