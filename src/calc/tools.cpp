// The tools' keys over the calculator state (see tools.h): the statistics sums
// and the date order live here; every tool's answer goes into X through
// tool_answer, after the tool has checked it.
#include "calc/tools.h"

#include "calc/dates.h"
#include "calc/interest.h"
#include "calc/state.h"

ToolsState tools_state;

namespace {

// Each statistics result's mark on the tape.
const char *const stat_marks[stat_results] = {"n",     "MEAN X", "S X", "MEAN Y", "S Y",   "R",
                                              "SLOPE", "INTCPT", "Y^",  "X^",     "W MEAN"};

// The error box's two lines, and the failure.
EntryResult refuse(const char *first, const char *second) {
    entry_why[0] = first;
    entry_why[1] = second;
    return entry_failed;
}

} // namespace

// The order as the forms' titles name it.
const char *tool_date_order_name() {
    return tools_state.date_order == date_day_month ? "DD.MMYYYY" : "MM.DDYYYY";
}

// As yield_key does: end the number typed, lift when the last key asked it.
void tool_answer(double value, const char *mark) {
    entry.typing = 0;
    entry.text[0] = 0;
    if (entry.lift && settings.calc_mode) stack_lift();
    calc_stack.level[0] = value;
    entry.lift = 1;
    entry.operand = 1;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    tape_line(value, entry_decimals(), mark);
}

// The pair is X and Y; n replaces X and the next number typed replaces n.
EntryResult tool_stat_key(int remove) {
    const char *why = nullptr;
    double x = calc_stack.level[0], y = calc_stack.level[1];
    int ok = remove ? stat_remove(tools_state.stats, x, y, &why)
                    : stat_add(tools_state.stats, x, y, &why);
    if (!ok) return refuse(remove ? "Cannot remove pair" : "Cannot add pair", why);
    entry.typing = 0;
    entry.text[0] = 0;
    entry.last_x = x;
    calc_stack.level[0] = tools_state.stats.n;
    entry.lift = 0;
    entry.operand = 1;
    tape_line(tools_state.stats.n, 0, remove ? "S-" : "S+");
    return entry_done;
}

// The result from the sums into X.
EntryResult tool_stat_result_key(int what) {
    double value = 0;
    const char *why = nullptr;
    if (what < 0 || what >= stat_results) return refuse("Cannot compute", "unknown result");
    if (!stat_result(tools_state.stats, what, calc_stack.level[0], &value, &why))
        return refuse("No statistic", why);
    tool_answer(value, stat_marks[what]);
    return entry_done;
}

// No pairs: the sums start again from zero.
void tool_stat_clear() {
    tools_state.stats = {};
}

// X is the rate, Y the periods a year.
EntryResult tool_convert_key(int to_effective) {
    double value = 0;
    const char *why = nullptr;
    double rate = calc_stack.level[0], periods = calc_stack.level[1];
    int ok = to_effective ? interest_effective(rate, periods, &value, &why)
                          : interest_nominal(rate, periods, &value, &why);
    if (!ok) return refuse(to_effective ? "Cannot compute EFF" : "Cannot compute NOM", why);
    tool_answer(value, to_effective ? "EFF" : "NOM");
    return entry_done;
}

// Month first to day first and back.
void tool_date_order_step() {
    tools_state.date_order =
        short(tools_state.date_order == date_month_day ? date_day_month : date_month_day);
}
