// Browser keys as the PC's KeyCodes, for the web backend. web_key turns one key
// event (its key and code values and its modifiers) into a KeyCode by the key
// decoder's BIOS rules: Alt before Ctrl, Ctrl before Shift, so Alt+Shift+F4 is
// Alt-F4. A WebKeys queue holds the keys taken and not yet read, and gives ESC
// the meaning a terminal gives it: ESC and then, within web_esc_wait_ms, a key is
// Alt with that key; ESC alone is ESC once the wait has passed. Everything here
// is pure: the caller says what time it is.
#pragma once

#include "kit/keydecode.h"
#include "kit/kit.h"

// Modifier bits of a key event: key_mod_shift, key_mod_alt and key_mod_ctrl as
// the key decoder counts them, and these two.
constexpr int web_mod_meta = 8;      // the system key held: the event is the desktop's
constexpr int web_mod_altgraph = 16; // AltGr held: the key types its character as it is

// How long an ESC waits for the key it may be the prefix of.
constexpr int web_esc_wait_ms = 250;

// The KeyCode of a key event; 0 when the event is no key of the PC's and stays
// the browser's (a modifier alone, a dead key, F11 and F12, the system key held,
// and the browser's own shortcuts that web_key_browsers names).
// A character the PC cannot type gives kc_none, as in the terminal.
KeyCode web_key(const char *key, const char *code, int mods);

// 1 for the browser's own shortcuts that neither program uses, which stay the
// browser's: reload (Ctrl-R), the address (Ctrl-L, Alt-D), find (Ctrl-F),
// print (Ctrl-P), save (Ctrl-S), bookmark (Ctrl-D), zoom (Ctrl with +, =, - or
// 0), the developer tools (Ctrl-Shift-I) and history (Alt-Left, Alt-Right).
int web_key_browsers(const char *key, const char *code, int mods);

// The Alt form of a key already read, as ESC in front of it makes it.
KeyCode web_key_alt(KeyCode key);

// Keys waiting to be read; more than the PC's buffer, so that a held key's
// repeats can be taken together.
constexpr int web_queue_max = 128;

struct WebKeys {
    KeyCode queue[web_queue_max]; // keys in the order they came
    int head;                     // index of the oldest
    int count;                    // keys waiting
    int esc_held;                 // 1 while an ESC waits for a key it may prefix
    double esc_time;              // when that ESC came, in milliseconds
};

// Empty the queue.
void web_keys_reset(WebKeys *q);

// Take a key that came at now_ms (a key of 0 is ignored); 1 when it is an ESC
// that now waits, so the caller comes back with web_keys_tick after the wait.
int web_keys_push(WebKeys *q, KeyCode key, double now_ms);

// Let a waiting ESC go as ESC alone once its wait has passed by now_ms.
void web_keys_tick(WebKeys *q, double now_ms);

// The oldest key, left waiting; 0 when none.
KeyCode web_keys_peek(const WebKeys *q);

// Take the oldest key; 0 when none.
KeyCode web_keys_take(WebKeys *q);
