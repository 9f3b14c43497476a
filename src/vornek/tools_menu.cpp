// The tools menu (Shift-F4): the days between two dates, a date plus days, a
// bond's price, yield and accrued interest, the three depreciations and the
// two rate conversions; and the statistics menu (Shift-F5) of the pairs added
// with z. The dates, bond and depreciation tools ask their inputs in a form,
// taken first from the stack or the registers; the conversions read X and Y.
// Every answer goes into X through the core, which has checked it; a refusal is
// the error box. Dates are typed as numbers in the date order (o) and shown as
// dates.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/bonds.h"
#include "calc/dates.h"
#include "calc/deprec.h"
#include "calc/tools.h"
#include "face/face.h"
#include "help/help.h"
#include "vornek/vornek.h"

// ---- [menus] ---------------------------------------------------------------------------

// The tools, in the menu's order.
enum ToolsRow {
    row_days,
    row_date,
    row_price,
    row_yield,
    row_accrued,
    row_sl,
    row_soyd,
    row_db,
    row_effective,
    row_nominal,
    tools_rows
};

static const char *const tools_items[tools_rows] = {
    "Days     between two dates",         "Date     a date plus days",
    "Price    a bond's clean price",      "Yield    a bond's yield to maturity",
    "Accrued  a bond's accrued interest", "SL       straight-line depreciation",
    "SOYD     sum of the years' digits",  "DB       declining balance",
    "Effect   effective of nominal X",    "Nominal  nominal of effective X",
};

// The statistics menu: the results in the core's order, then clearing.
constexpr int stats_rows = stat_results + 1;
static const char *const stats_items[stats_rows] = {
    "n        pairs added",        "Mean x   mean of x",          "s x      deviation of x",
    "Mean y   mean of y",          "s y      deviation of y",     "r        correlation",
    "Slope    of the line",        "Intcpt   of the line",        "y^       the line's y for X",
    "x^       the line's x for X", "W mean   of x weighted by y", "Clear    forget every pair",
};

// One menu: its window, rows, title and the row the bar stays on.
struct ToolsMenu {
    Window window;
    const char *const *items;
    int rows;
    int row; // the bar's, kept between showings
    const char *title;
    const char *help; // the help text's heading it opens at
};
static ToolsMenu tools_menu_record = {{}, tools_items, tools_rows, 0, "TOOLS MENU:", "THE TOOLS"};
static ToolsMenu stats_menu_record = {{}, stats_items,        stats_rows,
                                      0,  "STATISTICS MENU:", "THE TOOLS"};

// The date just computed, shown in the display line once X is drawn.
char tools_date_note[40];

// Open a menu's window and write its rows.
static void menu_open(ToolsMenu *m) {
    Window *w = &m->window;
    wn_define(w, 20 - m->rows, 20, m->rows + 2, 40, border_double);
    w->save_under = 1;
    w->text_attr = attr_menu;
    w->border_attr = attr_menu;
    w->title = m->title;
    wn_open(w);
    for (int k = 0; k < m->rows; k++) wn_puts_at(k, 0, m->items[k], w);
    wn_cursor_hide();
}

// Paint the bar's row.
static void menu_paint(ToolsMenu *m, int attr) {
    wn_locate(m->row, 0, &m->window);
    wn_paint_area(attr, area_row, &m->window);
    wn_cursor_hide();
}

// Show the help from the tools' section.
static void tools_help(const char *heading) {
    for (int k = 0; k < help_text.count; k++) {
        const char *line = help_text.lines[k];
        if (line && strstr(line, heading)) {
            help_text.top = k;
            break;
        }
    }
    help_show();
}

// Move the bar until Enter (the row chosen) or ESC (-1).
static int menu_choose(ToolsMenu *m) {
    strip_yields();
    menu_open(m);
    for (;;) {
        menu_paint(m, attr_error_border);
        KeyCode key = key_get();
        if (key == kc_esc) break;
        if (key == kc_enter) {
            wn_close(&m->window);
            return m->row;
        }
        if (key == kc_f10) {
            wn_close(&m->window);
            tools_help(m->help);
            strip_yields();
            menu_open(m);
            continue;
        }
        int row = key == kc_up     ? m->row - 1
                  : key == kc_down ? m->row + 1
                  : key == kc_home ? 0
                  : key == kc_end  ? m->rows - 1
                                   : -1;
        if (row < 0 || row >= m->rows) {
            beep();
            continue;
        }
        menu_paint(m, attr_menu);
        m->row = row;
    }
    wn_close(&m->window);
    return -1;
}

// ---- [forms] ---------------------------------------------------------------------------

// How a form's field is typed and shown.
enum FieldKind {
    field_number, // any number
    field_whole,  // a whole number
    field_date,   // a date typed in the date order, kept as its day number
    field_basis,  // 0 actual, 1 30/360
    field_freq,   // 1, 2 or 4
};

// What the forms hold between showings; NAN where nothing was given yet.
struct ToolsValues {
    double from, to, basis, days;                        // the dates' forms
    double settle, maturity, coupon, yield, price, freq; // the bond's form
    double bond_basis, redemption;
    double cost, salvage, life, year, factor; // the depreciation's form
};
static ToolsValues tools_values = {NAN, NAN, 0,   NAN, NAN, NAN, NAN, NAN, NAN,
                                   2,   0,   100, NAN, NAN, NAN, NAN, 200};

struct FormField {
    const char *label;
    int kind;
    double *value;
};

constexpr int form_fields_max = 8;
constexpr int form_width = 44;
constexpr size_t display_cols = 20; // the display line's width

// The form being edited.
struct ToolsForm {
    Window window;
    int tool; // a ToolsRow
    int count;
    FormField field[form_fields_max];
    int row;               // the field typed into
    int typing;            // 1 while text holds a number being typed
    char text[typed_room]; // the number being typed
};
static ToolsForm form;

// Add a field to the form.
static void form_add(const char *label, int kind, double *value) {
    form.field[form.count++] = {label, kind, value};
}

// The date a value holds: a day number.
static int form_date_of(double value, Date *d) {
    if (!std::isfinite(value)) return 0;
    *d = date_of_number(long(value));
    return 1;
}

// A value of the stack as a date's day number, or NAN when it is none.
static double stack_date(double value) {
    Date d{};
    const char *why = nullptr;
    return date_from_value(value, tools_state.date_order, &d, &why) ? double(date_number(d)) : NAN;
}

// Lay out the fields of a tool's form, taking inputs from the stack and registers.
static void form_build(int tool) {
    ToolsValues &v = tools_values;
    form.tool = tool;
    form.count = 0;
    form.row = 0;
    form.typing = 0;
    double x = calc_stack.level[0], y = calc_stack.level[1];
    switch (tool) {
    case row_days:
        if (std::isfinite(stack_date(y)) && std::isfinite(stack_date(x))) {
            v.from = stack_date(y);
            v.to = stack_date(x);
        }
        form_add("From date", field_date, &v.from);
        form_add("To date", field_date, &v.to);
        form_add("Basis 0/1", field_basis, &v.basis);
        break;
    case row_date:
        if (std::isfinite(stack_date(y)) && x == std::trunc(x)) {
            v.from = stack_date(y);
            v.days = x;
        }
        form_add("From date", field_date, &v.from);
        form_add("Days", field_whole, &v.days);
        break;
    case row_price:
    case row_yield:
    case row_accrued:
        form_add("Settlement", field_date, &v.settle);
        form_add("Maturity", field_date, &v.maturity);
        form_add("Coupon %", field_number, &v.coupon);
        if (tool == row_price) form_add("Yield %", field_number, &v.yield);
        if (tool == row_yield) form_add("Price", field_number, &v.price);
        form_add("Coupons/yr", field_freq, &v.freq);
        form_add("Basis 0/1", field_basis, &v.bond_basis);
        if (tool != row_accrued) form_add("Redemption", field_number, &v.redemption);
        break;
    default:
        if (regs.pv != 0) v.cost = std::fabs(regs.pv);
        if (regs.fv != 0) v.salvage = std::fabs(regs.fv);
        if (regs.n != 0) v.life = regs.n;
        if (x >= 1 && x == std::trunc(x)) v.year = x;
        form_add("Cost", field_number, &v.cost);
        form_add("Salvage", field_number, &v.salvage);
        form_add("Life, years", field_whole, &v.life);
        form_add("Year", field_whole, &v.year);
        if (tool == row_db) form_add("Factor %", field_number, &v.factor);
        break;
    }
}

// The tool's answer from the form: 1 and the values for X (and Y, two set), or 0
// and why. note gets the text the form's last row shows.
static int form_answer(double *x, double *y, int *two, char *note, size_t size, const char **why) {
    ToolsValues &v = tools_values;
    *two = 0;
    for (int k = 0; k < form.count; k++)
        if (!std::isfinite(*form.field[k].value)) {
            *why = "a field is empty";
            return 0;
        }
    Date a{}, b{};
    switch (form.tool) {
    case row_days: {
        long days = 0;
        form_date_of(v.from, &a);
        form_date_of(v.to, &b);
        if (!date_days(a, b, int(v.basis), &days, why)) return 0;
        *x = double(days);
        snprintf(note, size, "%ld days", days);
        return 1;
    }
    case row_date: {
        form_date_of(v.from, &a);
        if (std::fabs(v.days) > 1e7 || !date_add(a, long(v.days), &b, why)) {
            *why = "date past 1583 to 9999";
            return 0;
        }
        char text[12];
        date_text(b, text);
        *x = date_value(b, tools_state.date_order);
        snprintf(note, size, "%s %s", text, date_weekday_names[date_weekday(b)]);
        return 1;
    }
    case row_price:
    case row_yield:
    case row_accrued: {
        BondInputs in = {};
        form_date_of(v.settle, &in.settle);
        form_date_of(v.maturity, &in.maturity);
        in.coupon = v.coupon;
        in.yield = v.yield;
        in.price = v.price;
        in.freq = int(v.freq);
        in.basis = int(v.bond_basis);
        in.redemption = v.redemption;
        int ok = form.tool == row_price   ? bond_price(in, x, why)
                 : form.tool == row_yield ? bond_yield(in, x, why)
                                          : bond_accrued(in, x, why);
        if (!ok) return 0;
        snprintf(note, size, "%.*f%s", disp_decimals(), *x, form.tool == row_yield ? " %" : "");
        return 1;
    }
    default: {
        DepInputs in = {v.cost, v.salvage, int(std::fmin(std::fabs(v.life), 1e6)),
                        int(std::fmin(std::fabs(v.year), 1e6)), v.factor};
        DepAnswer d{};
        if (!dep_compute(form.tool - row_sl + dep_sl, in, &d, why)) return 0;
        *y = d.book;
        *x = d.amount;
        *two = 1;
        snprintf(note, size, "%.*f, book %.*f", disp_decimals(), d.amount, disp_decimals(), d.book);
        return 1;
    }
    }
}

// Write a field's row: its label and its value, or the number being typed.
static void form_draw_field(int k) {
    const FormField &f = form.field[k];
    char value[typed_room + 8];
    Date d{};
    double v = *f.value;
    if (k == form.row && form.typing)
        snprintf(value, sizeof value, "%s", form.text);
    else if (!std::isfinite(v))
        snprintf(value, sizeof value, "-");
    else if (f.kind == field_date && form_date_of(v, &d))
        date_text(d, value);
    else if (f.kind == field_basis)
        snprintf(value, sizeof value, "%s", v == 1 ? "1 30/360" : "0 actual");
    else if (f.kind == field_number)
        snprintf(value, sizeof value, "%.*f", disp_decimals(), v);
    else
        snprintf(value, sizeof value, "%.0f", v);
    Window *w = &form.window;
    wn_locate(k, 0, w);
    wn_printf(w, " %-12s %-*s", f.label, form_width - 17, value);
    wn_locate(k, 0, w);
    wn_paint_area(k == form.row ? attr_display_line : attr_editor, area_row, w);
}

// Draw every field and the answer row.
static void form_draw() {
    for (int k = 0; k < form.count; k++) form_draw_field(k);
    double x = 0, y = 0;
    int two = 0;
    char note[48] = "";
    const char *why = nullptr;
    Window *w = &form.window;
    wn_locate(form.count + 1, 0, w);
    if (form_answer(&x, &y, &two, note, sizeof note, &why))
        wn_printf(w, " = %-*s", form_width - 5, note);
    else
        wn_printf(w, " (%s)%-*s", why, int(form_width - 6 - strlen(why)), "");
    wn_cursor_hide();
}

// Take the number being typed into the current field. 0 and two error lines
// when it is not one the field takes (the field keeps its value).
static int form_commit(const char *lines[2]) {
    if (!form.typing) return 1;
    form.typing = 0;
    const FormField &f = form.field[form.row];
    double v = strtod(form.text, nullptr);
    lines[0] = "Not taken";
    switch (f.kind) {
    case field_date: {
        Date d{};
        if (!date_from_value(v, tools_state.date_order, &d, &lines[1])) return 0;
        *f.value = double(date_number(d));
        return 1;
    }
    case field_basis:
        lines[1] = "basis 0 or 1";
        if (v != 0 && v != 1) return 0;
        break;
    case field_freq:
        lines[1] = "coupons 1, 2 or 4";
        if (v != 1 && v != 2 && v != 4) return 0;
        break;
    case field_whole:
        lines[1] = "a whole number";
        if (v != std::trunc(v) || std::fabs(v) > 1e7) return 0;
        break;
    default:
        break;
    }
    *f.value = v;
    return 1;
}

// What a key of a form asks of its loop.
enum FormAction { form_go_on, form_refused, form_leave, form_compute, form_help, form_bad };

// Act on one key of the form.
static FormAction form_key(KeyCode key, const char *lines[2]) {
    switch (key) {
    case kc_esc:
        return form_leave;
    case kc_f10:
        return form_commit(lines) ? form_help : form_bad;
    case kc_f2:
        return form_commit(lines) ? form_compute : form_bad;
    case kc_up:
        if (!form_commit(lines)) return form_bad;
        if (form.row > 0) form.row--;
        return form_go_on;
    case kc_down:
    case kc_enter:
        if (!form_commit(lines)) return form_bad;
        if (form.row < form.count - 1) {
            form.row++;
            return form_go_on;
        }
        return key == kc_enter ? form_compute : form_refused;
    case 's':
        if (!form.typing) return form_refused;
        typed_add(form.text, sizeof form.text, '-');
        return form_go_on;
    case kc_bs:
    case kc_ctrl_bs:
        if (!form.typing || !form.text[0]) return form_refused;
        form.text[strlen(form.text) - 1] = 0;
        return form_go_on;
    default:
        break;
    }
    if (!((key >= '0' && key <= '9') || key == '.')) return form_refused;
    if (!form.typing) {
        form.typing = 1;
        form.text[0] = 0;
    }
    return typed_add(form.text, sizeof form.text, char(key)) == typed_added ? form_go_on
                                                                            : form_refused;
}

// Open the form's window over the calculator.
static void form_open() {
    static const char *const names[tools_rows] = {"DAYS", "DATE", "PRICE", "YIELD", "ACCRUED",
                                                  "SL",   "SOYD", "DB",    "",      ""};
    static char title[40];
    snprintf(title, sizeof title, "%s (dates %s):", names[form.tool], tool_date_order_name());
    Window *w = &form.window;
    wn_define(w, 19 - form.count, 18, form.count + 4, form_width, border_double);
    w->save_under = 1;
    w->text_attr = attr_editor;
    w->border_attr = attr_editor;
    w->title = title;
    wn_open(w);
    strip_tool_form();
}

// Edit a tool's form until ESC (entry_refused: nothing changed) or a computed
// answer (into X; its refusal in entry_why).
static EntryResult form_run(int tool) {
    form_build(tool);
    form_open();
    for (;;) {
        form_draw();
        const char *lines[2] = {"", ""};
        FormAction action = form_key(key_get(), lines);
        if (action == form_leave) break;
        if (action == form_refused) beep();
        if (action == form_bad) show_error(2, lines);
        if (action == form_help) {
            wn_close(&form.window);
            tools_help("THE TOOLS");
            form_open();
        }
        if (action != form_compute) continue;
        double x = 0, y = 0;
        int two = 0;
        char note[48] = "";
        const char *why = nullptr;
        wn_close(&form.window);
        if (!form_answer(&x, &y, &two, note, sizeof note, &why)) {
            static const char *const cannot[tools_rows] = {"Cannot count days",
                                                           "Cannot add days",
                                                           "Cannot compute PRICE",
                                                           "Cannot compute YTM",
                                                           "Cannot compute ACCR",
                                                           "Cannot compute SL",
                                                           "Cannot compute SOYD",
                                                           "Cannot compute DB",
                                                           "",
                                                           ""};
            entry_why[0] = cannot[tool];
            entry_why[1] = why;
            return entry_failed;
        }
        static const char *const marks[tools_rows] = {"DAYS", "DATE", "PRICE", "YTM", "ACCR",
                                                      "SL",   "SOYD", "DB",    "",    ""};
        if (two) tool_answer(y, "BOOK");
        tool_answer(x, marks[tool]);
        // Led by a blank where the display line has room for it.
        if (tool == row_date)
            snprintf(tools_date_note, sizeof tools_date_note, "%s%.30s",
                     strlen(note) < display_cols ? " " : "", note);
        return entry_done;
    }
    wn_close(&form.window);
    return entry_refused;
}

// ---- [entry points] --------------------------------------------------------------------

// The tools menu: a form for the dates, bond and depreciation tools, X and Y for
// the conversions.
EntryResult tools_menu() {
    tools_date_note[0] = 0;
    int row = menu_choose(&tools_menu_record);
    EntryResult result = entry_done;
    if (row == row_effective || row == row_nominal)
        result = tool_convert_key(row == row_effective);
    else if (row >= 0)
        result = form_run(row);
    strip_main();
    // ESC in the form, as in the menu, changes nothing and rings no bell.
    return result == entry_refused ? entry_done : result;
}

// The statistics menu: a result into X, or every pair forgotten after asking.
EntryResult stats_menu() {
    int row = menu_choose(&stats_menu_record);
    EntryResult result = entry_done;
    if (row == stat_results) {
        if (ed_confirm("Forget every pair? (y/n)")) tool_stat_clear();
    } else if (row >= 0) {
        result = tool_stat_result_key(row);
    }
    strip_main();
    return result;
}
