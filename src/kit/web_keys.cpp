// Browser keys as the PC's KeyCodes (see web_keys.h). The named keys of a key
// event's key value map to the PC's extended keys and take their modifiers through
// key_with_mods; characters, Enter, Tab, Backspace and ESC go through the key
// decoder as the CSI u report a terminal sends for them, so the web and the
// terminal share one set of BIOS rules.
#include "kit/web_keys.h"

#include <cstdio>
#include <cstring>

namespace {

// A key value the browser names, and the PC's key for it.
struct NamedKey {
    const char *name;
    KeyCode key;
};

// Extended keys: their modifiers are applied by key_with_mods.
const NamedKey web_extended[] = {
    {"F1", kc_f1},          {"F2", kc_f2},
    {"F3", kc_f3},          {"F4", kc_f4},
    {"F5", kc_f5},          {"F6", kc_f6},
    {"F7", kc_f7},          {"F8", kc_f8},
    {"F9", kc_f9},          {"F10", kc_f10},
    {"ArrowUp", kc_up},     {"ArrowDown", kc_down},
    {"ArrowLeft", kc_left}, {"ArrowRight", kc_right},
    {"Home", kc_home},      {"End", kc_end},
    {"PageUp", kc_pgup},    {"PageDown", kc_pgdn},
    {"Insert", kc_ins},     {"Delete", kc_del},
    {"Clear", kc_center},
};

// Character keys with forms of their own under Shift, Ctrl and Alt.
const NamedKey web_controls[] = {
    {"Enter", kc_enter}, {"Tab", kc_tab}, {"Backspace", kc_bs}, {"Escape", kc_esc}};

// The one Unicode character a key value holds; 0 when it holds more or none.
unsigned web_key_char(const char *key) {
    const unsigned char *b = reinterpret_cast<const unsigned char *>(key);
    if (!b[0]) return 0;
    unsigned cp;
    int need;
    if (b[0] < 0x80) {
        cp = b[0];
        need = 1;
    } else if (b[0] >= 0xC2 && b[0] <= 0xDF) {
        cp = b[0] & 0x1F;
        need = 2;
    } else if (b[0] >= 0xE0 && b[0] <= 0xEF) {
        cp = b[0] & 0x0F;
        need = 3;
    } else if (b[0] >= 0xF0 && b[0] <= 0xF4) {
        cp = b[0] & 0x07;
        need = 4;
    } else {
        return 0;
    }
    for (int k = 1; k < need; k++) {
        if ((b[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b[k] & 0x3F);
    }
    return b[need] ? 0 : cp;
}

// The letter or digit of a physical key named by its code value ("KeyA",
// "Digit1"); 0 for any other.
unsigned web_code_char(const char *code) {
    if (!strncmp(code, "Key", 3) && code[3] >= 'A' && code[3] <= 'Z' && !code[4])
        return unsigned(code[3] - 'A' + 'a');
    if (!strncmp(code, "Digit", 5) && code[5] >= '0' && code[5] <= '9' && !code[6])
        return unsigned(code[5]);
    return 0;
}

// A character with modifiers, read by the key decoder as a terminal's CSI u
// report of it.
KeyCode web_decode_char(unsigned c, int mods) {
    char report[32];
    int len = snprintf(report, sizeof report, "\x1b[%u;%du", c, mods + 1);
    KeyCode key = 0;
    int n = key_decode(reinterpret_cast<const unsigned char *>(report), len, 1, &key);
    return n == len ? key : kc_none;
}

// A browser shortcut: the physical key's letter or digit (so that a layout of
// another script keeps it), or the key value, and the modifiers it is held with.
struct Shortcut {
    unsigned key;
    int mods;
};

const Shortcut web_shortcuts[] = {
    {'r', key_mod_ctrl}, {'l', key_mod_ctrl}, {'d', key_mod_alt},
    {'f', key_mod_ctrl}, {'p', key_mod_ctrl}, {'s', key_mod_ctrl},
    {'d', key_mod_ctrl}, {'0', key_mod_ctrl}, {'i', key_mod_ctrl | key_mod_shift},
};

// The zoom keys' values under Ctrl, with Shift or without, on any layout's
// main keys or the number pad.
const char *const web_zoom_keys[] = {"+", "=", "-", "_"};

} // namespace

// 1 for a browser shortcut the programs leave to the browser.
int web_key_browsers(const char *key, const char *code, int mods) {
    if (!key) return 0;
    if (!code) code = "";
    mods &= key_mod_shift | key_mod_alt | key_mod_ctrl;
    if (mods == key_mod_alt && (!strcmp(key, "ArrowLeft") || !strcmp(key, "ArrowRight"))) return 1;
    if ((mods & ~key_mod_shift) == key_mod_ctrl) {
        for (const char *zoom : web_zoom_keys)
            if (!strcmp(key, zoom)) return 1;
        if (!strcmp(code, "NumpadAdd") || !strcmp(code, "NumpadSubtract")) return 1;
    }
    unsigned c = web_code_char(code);
    if (!c) {
        c = web_key_char(key);
        if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    }
    for (const Shortcut &s : web_shortcuts)
        if (c == s.key && mods == s.mods) return 1;
    return 0;
}

// Map one key event to the PC's key.
KeyCode web_key(const char *key, const char *code, int mods) {
    if (!key || (mods & web_mod_meta)) return 0;
    if (!code) code = "";
    if (!(mods & web_mod_altgraph) && web_key_browsers(key, code, mods)) return 0;
    if (mods & web_mod_altgraph) mods &= ~(key_mod_alt | key_mod_ctrl);
    mods &= key_mod_shift | key_mod_alt | key_mod_ctrl;
    for (const NamedKey &k : web_extended)
        if (!strcmp(key, k.name)) return key_with_mods(k.key, mods);
    for (const NamedKey &k : web_controls)
        if (!strcmp(key, k.name)) return web_decode_char(unsigned(k.key), mods);
    unsigned c = web_key_char(key);
    if (!c || c < 32 || c == 127) return 0;
    // Shift is already in the character; Alt and Ctrl name the key, which a
    // layout's own character (a letter of another script, an Option character)
    // would hide.
    mods &= ~key_mod_shift;
    if (mods && c >= 128) {
        if (unsigned base = web_code_char(code)) c = base;
    }
    return web_decode_char(c, mods);
}

// The Alt form of a key, as the terminal's ESC prefix gives it.
KeyCode web_key_alt(KeyCode key) {
    if (key == 0) return 0;
    if (key < 0) return key_with_mods(key, key_mod_alt);
    return web_decode_char(unsigned(key), key_mod_alt);
}

// Empty the queue.
void web_keys_reset(WebKeys *q) {
    *q = {};
}

// Put a key at the end of the queue; a full queue drops it, as the PC's does.
static void web_keys_add(WebKeys *q, KeyCode key) {
    if (q->count == web_queue_max) return;
    q->queue[(q->head + q->count) % web_queue_max] = key;
    q->count++;
}

// Take a key: an ESC waits for the key after it, which then becomes its Alt form.
int web_keys_push(WebKeys *q, KeyCode key, double now_ms) {
    if (key == 0) return 0;
    web_keys_tick(q, now_ms);
    if (key == kc_esc) {
        // ESC after ESC: the first is ESC alone, the second waits in its turn.
        if (q->esc_held) web_keys_add(q, kc_esc);
        q->esc_held = 1;
        q->esc_time = now_ms;
        return 1;
    }
    if (q->esc_held) {
        q->esc_held = 0;
        key = web_key_alt(key);
    }
    web_keys_add(q, key);
    return 0;
}

// Let a waiting ESC go as ESC alone once its wait has passed.
void web_keys_tick(WebKeys *q, double now_ms) {
    if (q->esc_held && now_ms - q->esc_time >= web_esc_wait_ms) {
        q->esc_held = 0;
        web_keys_add(q, kc_esc);
    }
}

// The oldest key, left waiting.
KeyCode web_keys_peek(const WebKeys *q) {
    return q->count ? q->queue[q->head] : 0;
}

// Take the oldest key.
KeyCode web_keys_take(WebKeys *q) {
    if (!q->count) return 0;
    KeyCode key = q->queue[q->head];
    q->head = (q->head + 1) % web_queue_max;
    q->count--;
    return key;
}
