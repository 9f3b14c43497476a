// Browser key events as the PC's keys: a table of events (key value, code value,
// modifiers) with the codes the PC's BIOS gives for the same keys, written here
// as plain numbers from its scan-code tables; and the queue's ESC prefix, which
// makes ESC and then a key within the wait the key's Alt form.
#include <gtest/gtest.h>

#include <vector>

#include "kit/web_keys.h"

namespace {

constexpr int shift = 1, alt = 2, ctrl = 4;

struct Event {
    const char *key;
    const char *code;
    int mods;
    KeyCode expected;
};

TEST(WebKeys, EventsAreThePcKeys) {
    key_decode_reset(key_family_xterm);
    const Event events[] = {
        // Function keys alone and with one modifier or more: Alt before Ctrl before Shift.
        {"F1", "F1", 0, -59},
        {"F10", "F10", 0, -68},
        {"F1", "F1", shift, -84},
        {"F10", "F10", shift, -93},
        {"F1", "F1", ctrl, -94},
        {"F1", "F1", alt, -104},
        {"F4", "F4", alt, -107},
        {"F4", "F4", alt | shift, -107},
        {"F4", "F4", alt | ctrl, -107},
        {"F2", "F2", ctrl | shift, -95},
        {"F5", "F5", 0, -63},
        // Cursor and editing keys; Shift gives the plain key.
        {"ArrowUp", "ArrowUp", 0, -72},
        {"ArrowDown", "ArrowDown", 0, -80},
        {"ArrowLeft", "ArrowLeft", 0, -75},
        {"ArrowRight", "ArrowRight", 0, -77},
        {"Home", "Home", 0, -71},
        {"End", "End", 0, -79},
        {"PageUp", "PageUp", 0, -73},
        {"PageDown", "PageDown", 0, -81},
        {"Insert", "Insert", 0, -82},
        {"Delete", "Delete", 0, -83},
        {"ArrowUp", "ArrowUp", shift, -72},
        {"ArrowLeft", "ArrowLeft", ctrl, -115},
        {"ArrowRight", "ArrowRight", ctrl, -116},
        {"PageDown", "PageDown", ctrl, -118},
        {"PageUp", "PageUp", ctrl, -132},
        {"Home", "Home", ctrl, -119},
        {"End", "End", ctrl, -117},
        {"Home", "Home", alt, -151},
        {"ArrowUp", "ArrowUp", alt, -152},
        {"PageDown", "Numpad3", ctrl | shift, -118},
        // Enter, Tab, Backspace and ESC.
        {"Enter", "Enter", 0, 13},
        {"Enter", "NumpadEnter", shift, 13},
        {"Enter", "Enter", ctrl, 10},
        {"Enter", "Enter", alt, -28},
        {"Tab", "Tab", 0, 9},
        {"Tab", "Tab", shift, -15},
        {"Tab", "Tab", ctrl, -148},
        {"Tab", "Tab", alt, -165},
        {"Backspace", "Backspace", 0, 8},
        {"Backspace", "Backspace", ctrl, 127},
        {"Backspace", "Backspace", alt, -14},
        {"Escape", "Escape", 0, 27},
        // Characters: Shift is in the character already.
        {"a", "KeyA", 0, 'a'},
        {"A", "KeyA", shift, 'A'},
        {"a", "KeyA", shift, 'a'}, // Caps Lock on and Shift
        {" ", "Space", 0, ' '},
        {"$", "Digit4", shift, '$'},
        {"5", "Numpad5", 0, '5'},
        {"\u00e9", "Digit2", 0, 0x82},    // e acute: byte 82 of code page 437
        {"\u00bd", "Backquote", 0, 0xAB}, // one half
        {"\u20ac", "KeyE", 0, -1},        // not in the PC's character set
        // Ctrl with a character gives its control code.
        {"a", "KeyA", ctrl, 1},
        {"Z", "KeyZ", ctrl | shift, 26},
        {"2", "Digit2", ctrl, -3},
        {"@", "Digit2", ctrl | shift, -3},
        {"[", "BracketLeft", ctrl, 27},
        // Alt with a character gives its scan code.
        {"a", "KeyA", alt, -30},
        {"q", "KeyQ", alt, -16},
        {"m", "KeyM", alt, -50},
        {"X", "KeyX", alt | shift, -45},
        {"1", "Digit1", alt, -120},
        {"0", "Digit0", alt, -129},
        {"-", "Minus", alt, -130},
        {"=", "Equal", alt, -131},
        {"a", "KeyA", alt | ctrl, -30},
        {"\u00e5", "KeyA", alt, -30}, // a layout's own character under Alt
        {"\u0444", "KeyA", alt, -30}, // a letter of another script
        // AltGr types its character as it is.
        {"@", "KeyQ", alt | ctrl | web_mod_altgraph, '@'},
        {"\u00e9", "Digit2", ctrl | alt | web_mod_altgraph, 0x82},
        // What stays the browser's.
        {"Shift", "ShiftLeft", shift, 0},
        {"Control", "ControlLeft", ctrl, 0},
        {"Alt", "AltLeft", alt, 0},
        {"Dead", "BracketLeft", 0, 0},
        {"Unidentified", "", 0, 0},
        {"F11", "F11", 0, 0},
        {"F12", "F12", 0, 0},
        {"", "", 0, 0},
        {"a", "KeyA", web_mod_meta, 0},
        {"F4", "F4", alt | web_mod_meta, 0},
        // The browser's own shortcuts, on any layout; the same letters otherwise
        // held are the PC's keys (Ctrl-R is 18, Alt-R the scan code 19).
        {"r", "KeyR", ctrl, 0},
        {"R", "KeyR", ctrl | shift, 18},
        {"r", "KeyR", alt, -19},
        {"\u043a", "KeyR", ctrl, 0},
        {"l", "KeyL", ctrl, 0},
        {"d", "KeyD", alt, 0},
        {"d", "KeyD", ctrl, 0},
        {"D", "KeyD", alt | shift, -32},
        {"f", "KeyF", ctrl, 0},
        {"f", "KeyF", alt, -33},
        {"p", "KeyP", ctrl, 0},
        {"s", "KeyS", ctrl, 0},
        {"I", "KeyI", ctrl | shift, 0},
        {"i", "KeyI", ctrl, 9},
        {"+", "Equal", ctrl | shift, 0},
        {"=", "Equal", ctrl, 0},
        {"-", "Minus", ctrl, 0},
        {"+", "NumpadAdd", ctrl, 0},
        {"-", "NumpadSubtract", ctrl, 0},
        {"0", "Digit0", ctrl, 0},
        {"ArrowLeft", "ArrowLeft", alt, 0},
        {"ArrowRight", "ArrowRight", alt, 0},
        {"ArrowLeft", "ArrowLeft", ctrl, -115},
    };
    for (const Event &e : events)
        EXPECT_EQ(web_key(e.key, e.code, e.mods), e.expected)
            << e.key << " " << e.code << " mods " << e.mods;
}

// What the queue hands out after a run of keys, each with the time it came.
struct Typed {
    KeyCode key;
    double at;
};

struct QueueCase {
    const char *what;
    std::vector<Typed> typed;
    double last_tick; // a tick at this time after the keys (negative: none)
    std::vector<KeyCode> expected;
};

TEST(WebKeys, EscapeInFrontOfAKeyIsAlt) {
    key_decode_reset(key_family_xterm);
    const double wait = web_esc_wait_ms;
    const QueueCase cases[] = {
        {"ESC then F4", {{27, 0}, {-62, 100}}, -1, {-107}},
        {"ESC then x", {{27, 0}, {'x', wait - 1}}, -1, {-45}},
        {"ESC then Enter", {{27, 0}, {13, 10}}, -1, {-28}},
        {"ESC then Alt+Shift+F4", {{27, 0}, {-107, 10}}, -1, {-107}},
        {"ESC alone, not yet", {{27, 0}}, wait - 1, {}},
        {"ESC alone", {{27, 0}}, wait, {27}},
        {"ESC, then a key after the wait", {{27, 0}, {'x', wait + 1}}, -1, {27, 'x'}},
        {"ESC ESC", {{27, 0}, {27, 10}}, -1, {27}},
        {"ESC ESC, both alone", {{27, 0}, {27, 10}}, 10 + wait, {27, 27}},
        {"ESC ESC F2", {{27, 0}, {27, 10}, {-60, 20}}, -1, {27, -105}},
        {"keys in order", {{'a', 0}, {-72, 1}, {13, 2}}, -1, {'a', -72, 13}},
        {"no key", {{0, 0}}, -1, {}},
    };
    for (const QueueCase &c : cases) {
        WebKeys q;
        web_keys_reset(&q);
        for (const Typed &t : c.typed) web_keys_push(&q, t.key, t.at);
        if (c.last_tick >= 0) web_keys_tick(&q, c.last_tick);
        std::vector<KeyCode> out;
        while (KeyCode k = web_keys_take(&q)) out.push_back(k);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(WebKeys, QueueKeepsWhatIsNotTakenAndDropsWhatDoesNotFit) {
    WebKeys q;
    web_keys_reset(&q);
    EXPECT_EQ(web_keys_push(&q, 27, 0), 1); // the ESC asks for a tick
    EXPECT_EQ(web_keys_peek(&q), 0);
    web_keys_tick(&q, web_esc_wait_ms);
    EXPECT_EQ(web_keys_peek(&q), 27);
    EXPECT_EQ(web_keys_peek(&q), 27); // peeking takes nothing
    EXPECT_EQ(web_keys_take(&q), 27);
    EXPECT_EQ(web_keys_take(&q), 0);

    // A queue that has gone round its ring several times still keeps the order,
    // and a full one drops the keys that come while it is full.
    for (int k = 0; k < 300; k++) {
        EXPECT_EQ(web_keys_push(&q, 'a' + k % 26, k), 0);
        EXPECT_EQ(web_keys_take(&q), 'a' + k % 26);
    }
    for (int k = 0; k < 200; k++) web_keys_push(&q, 'a' + k % 26, k);
    int taken = 0;
    while (KeyCode k = web_keys_take(&q)) {
        EXPECT_EQ(k, 'a' + taken % 26);
        taken++;
    }
    EXPECT_EQ(taken, 128);
}

} // namespace
