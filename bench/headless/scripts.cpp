// The key scripts (see scripts.h). Each lesson's keys are listed page by page:
// a blank answers a page that waits for any key.
#include "scripts.h"

#include <cstdio>

Keys script_opening() {
    return {'x', 'y'};
}

Keys script_choose(int item) {
    Keys keys(size_t(item > 1 ? item - 1 : 0), kc_down);
    keys.push_back(kc_enter);
    return keys;
}

Keys script_exit() {
    return script_choose(6);
}

// The keys that scroll a schedule through every move of the view.
static Keys view_keys() {
    return {kc_down, kc_pgdn, kc_end, kc_up, kc_pgup, kc_home, kc_right, kc_left};
}

// Append more to keys.
static void add(Keys &keys, const Keys &more) {
    keys.insert(keys.end(), more.begin(), more.end());
}

// The overview: 32 pages turned with a blank, the help view of page 8 left with ESC.
static Keys overview_keys() {
    Keys keys;
    for (int page = 1; page <= 32; page++) keys.push_back(page == 8 ? kc_esc : ' ');
    return keys;
}

// Using the calculator: the keypad tour, then 5 + 6 and 12 / 3.
static Keys calculator_keys() {
    Keys keys(8, ' ');
    add(keys,
        {'c', '5', kc_enter, '6', '+', ' ', ' ', 'c', '1', '2', kc_enter, '3', '/', ' ', ' '});
    return keys;
}

// Even payments: n, i and pv typed, F4, the payment schedule.
static Keys even_keys(int view) {
    Keys keys = {' ', ' ', ' ', ' ', 'f', '5', kc_f1, ' ', '1',   '2', kc_f2, ' ', ' ',
                 '1', '0', '0', '0', '0', 's', kc_f3, ' ', kc_f4, ' ', ' ',   ' ', kc_alt_f4};
    if (view) add(keys, view_keys());
    add(keys, {kc_esc, ' '});
    return keys;
}

// Uneven payments: the factor editor, the payment mode, F4, the partial schedule.
static Keys uneven_keys(int view) {
    Keys keys = {' ', ' ',      ' ', ' ', ' ',    kc_f9,     ' ', '0',       kc_enter, '.',
                 '5', kc_enter, ' ', ' ', kc_esc, kc_alt_f5, 'p', kc_alt_f1, kc_f4,    kc_alt_f4};
    if (view) add(keys, view_keys());
    add(keys, {kc_esc, ' ', ' '});
    return keys;
}

// Yields: the cash-flow editor, Shift-F2 for the rate, the yield schedule.
static Keys yields_keys(int view) {
    Keys keys = {' ', ' ', ' ', ' ',      'f', kc_shift_f1, ' ',         '1', '0',      '0',
                 '0', '0', 's', kc_enter, ' ', kc_esc,      kc_shift_f2, ' ', kc_alt_f2};
    if (view) add(keys, view_keys());
    add(keys, {kc_esc, ' '});
    return keys;
}

Keys script_lesson(int item, int view) {
    switch (item) {
    case 1:
        return overview_keys();
    case 2:
        return calculator_keys();
    case 3:
        return even_keys(view);
    case 4:
        return uneven_keys(view);
    case 5:
        return yields_keys(view);
    }
    return {};
}

int script_bells(int item) {
    return item == 1 ? 1 : 0;
}

Keys script_run(const std::vector<int> &items, int view) {
    Keys keys = script_opening();
    for (int item : items) {
        add(keys, script_choose(item));
        add(keys, script_lesson(item, view));
    }
    add(keys, script_exit());
    return keys;
}

// The names of the extended keys the scripts use, with their xterm strings.
struct NamedKey {
    KeyCode key;
    const char *name;
    const char *xterm;
};

static const NamedKey named_keys[] = {
    {kc_enter, "Enter", "\r"},
    {kc_esc, "ESC", "\x1b"},
    {' ', "Space", " "},
    {kc_f1, "F1", "\x1bOP"},
    {kc_f2, "F2", "\x1bOQ"},
    {kc_f3, "F3", "\x1bOR"},
    {kc_f4, "F4", "\x1bOS"},
    {kc_f5, "F5", "\x1b[15~"},
    {kc_f9, "F9", "\x1b[20~"},
    {kc_f10, "F10", "\x1b[21~"},
    {kc_shift_f1, "Shift-F1", "\x1b[1;2P"},
    {kc_shift_f2, "Shift-F2", "\x1b[1;2Q"},
    {kc_alt_f1, "Alt-F1", "\x1b[1;3P"},
    {kc_alt_f2, "Alt-F2", "\x1b[1;3Q"},
    {kc_alt_f4, "Alt-F4", "\x1b[1;3S"},
    {kc_alt_f5, "Alt-F5", "\x1b[15;3~"},
    {kc_up, "Up", "\x1b[A"},
    {kc_down, "Down", "\x1b[B"},
    {kc_right, "Right", "\x1b[C"},
    {kc_left, "Left", "\x1b[D"},
    {kc_home, "Home", "\x1b[H"},
    {kc_end, "End", "\x1b[F"},
    {kc_pgup, "PgUp", "\x1b[5~"},
    {kc_pgdn, "PgDn", "\x1b[6~"},
};

std::string script_key_name(KeyCode key) {
    if (key == 0) return "(start)";
    for (const NamedKey &k : named_keys)
        if (k.key == key) return k.name;
    char text[16];
    if (key > 32 && key < 127)
        snprintf(text, sizeof text, "'%c'", key);
    else
        snprintf(text, sizeof text, "key %d", key);
    return text;
}

std::string script_xterm(KeyCode key) {
    for (const NamedKey &k : named_keys)
        if (k.key == key) return k.xterm;
    if (key > 0 && key < 127) return std::string(1, char(key));
    return "";
}
