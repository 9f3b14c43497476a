// Keys for the core's tests, written as text and applied as the calculator's
// loop applies them. In the text "{k}" is the register key Fk, '<' Backspace,
// '|' a key of the calculator the core does not take (an editor, a view), the
// given enter character Enter and the given skip character nothing (for
// reading; '\0' for none); every other character is its own key.
#pragma once

#include <string>
#include <vector>

#include "calc/calc.h"
#include "calc/storage.h"

// A key the core does not take.
constexpr KeyCode press_other_key = -1000;

// The keys of a text.
inline std::vector<KeyCode> press_keys_of(const std::string &text, char enter, char skip) {
    std::vector<KeyCode> keys;
    for (size_t k = 0; k < text.size(); k++) {
        char ch = text[k];
        if (ch == '{') {
            keys.push_back(kc_f1 - (text[k + 1] - '1'));
            k += 2;
        } else if (ch == enter) {
            keys.push_back(kc_enter);
        } else if (ch == '<') {
            keys.push_back(kc_bs);
        } else if (ch == '|') {
            keys.push_back(press_other_key);
        } else if (ch != skip || !skip) {
            keys.push_back(KeyCode(ch));
        }
    }
    return keys;
}

// 1 for the status letters, which the calculator's loop hands to setting_key.
inline int press_is_setting(KeyCode k) {
    return k == 'd' || k == 'a' || k == 'g' || k == 'h' || k == 'k' || k == 't' || k == 'p' ||
           k == 'A';
}

// Apply keys as the calculator's loop does: a key that does not go on with a
// typed number ends it first; a register key goes to the register routine
// unless it follows "R" or "S"; the status letters go to the settings. The
// keys that end in an error box and those that sound the bell are counted.
inline void press_keys(const std::vector<KeyCode> &keys, int *failed, int *refused) {
    for (KeyCode k : keys) {
        if (!entry_keeps_number(k)) entry_end_number();
        if (k == press_other_key) continue;
        int item = 0;
        EntryResult r = k <= kc_f1 && k >= kc_f8 && !entry.recall && !sto_entry.waiting
                            ? entry_fin_key(kc_f1 - k)
                        : press_is_setting(k) ? setting_key(k, &item)
                                              : entry_key(k);
        *failed += r == entry_failed;
        *refused += r == entry_refused;
    }
}
