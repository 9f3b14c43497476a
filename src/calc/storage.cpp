// The storage registers (see storage.h). A register arithmetic that would divide
// by zero or leave the range of a double changes no register and says why.
#include "calc/storage.h"

#include <cmath>
#include <cstdio>

#include "calc/functions.h"
#include "calc/state.h"

StorageRegisters storage;
StoEntry sto_entry;

// Set every register to zero.
void sto_clear() {
    storage = {};
}

// S pressed: wait for an operation or a digit.
void sto_begin() {
    entry_end_number();
    sto_entry = {1, 0};
}

// Register k with X combined by op into it, or a refusal.
static EntryResult sto_store(int k, char op) {
    double x = calc_stack.level[0], r = storage.reg[k], value = x;
    if (op == '/' && x == 0.0) return fn_fail(fn_by_zero_msg);
    if (op == '+') value = r + x;
    if (op == '-') value = r - x;
    if (op == '*') value = r * x;
    if (op == '/') value = r / x;
    if (!std::isfinite(value)) return fn_fail(fn_range_msg);
    storage.reg[k] = value;
    char mark[8];
    snprintf(mark, sizeof mark, "STO%.1s%d", op ? &op : "", k);
    tape_line(x, entry_decimals(), mark);
    entry.lift = 1;
    entry.operand = 1;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    return entry_done;
}

// The key after S, or after S and an operation.
EntryResult sto_key(KeyCode key) {
    char op = sto_entry.op;
    if (!op && (key == '+' || key == '-' || key == '*' || key == '/')) {
        sto_entry.op = char(key);
        return entry_done;
    }
    sto_entry = {};
    if (key < '0' || key > '9') return entry_done;
    return sto_store(int(key - '0'), op);
}

// Recall register k into X, lifting the stack unless Enter or a clear made room.
EntryResult sto_recall(int k) {
    if (k < 0 || k >= sto_count) return entry_refused;
    entry_end_number();
    double value = storage.reg[k];
    if (entry.lift && settings.calc_mode) stack_lift();
    calc_stack.level[0] = value;
    entry.lift = 1;
    entry.operand = 1;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    return entry_done;
}
