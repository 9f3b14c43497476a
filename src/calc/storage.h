// The ten storage registers 0 to 9 and the keys that use them: S then a digit
// stores X, S then + - * or / then a digit makes the register itself plus,
// minus, times or divided by X, and R then a digit recalls it (calc.h's "R").
// X and the stack stay as they were when a register is stored.
#pragma once

#include "calc/calc.h"

constexpr int sto_count = 10;

// The registers, kept in the state file; all zero at the start.
struct StorageRegisters {
    double reg[sto_count];
};
extern StorageRegisters storage;

// What S has taken so far: waiting for an operation or a digit, and the operation.
struct StoEntry {
    int waiting; // 1 after S, until the digit (or a key that cancels)
    char op;     // '+', '-', '*', '/' once typed after S, else 0
};
extern StoEntry sto_entry;

// Set every register to zero.
void sto_clear();
// S pressed: the next key is an operation or the register's digit.
void sto_begin();
// The key after S (or after S and an operation): a digit stores, an operation
// waits for its digit, any other key cancels and changes nothing.
EntryResult sto_key(KeyCode key);
// Recall register k into X as a typed number comes in; never computes.
EntryResult sto_recall(int k);
