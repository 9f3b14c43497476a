// Reading the bytes a terminal sends as the PC's key codes. One pure routine,
// key_decode, turns the front of a byte buffer into one KeyCode; it knows the
// fixed forms of xterm, tmux, GNU screen, rxvt and the Linux console (CSI and SS3
// sequences with xterm's modifier parameter, rxvt's ~ $ ^ @ endings, the console's
// ESC [ [ A), ESC in front of a key as Alt, UTF-8 characters, and whatever strings
// the terminal's own description adds. Modifiers combine as the BIOS does: Alt
// before Ctrl, Ctrl before Shift (Alt+Shift+F4 is Alt-F4).
#pragma once

#include "kit/kit.h"

// Terminal families whose function keys send different strings.
enum KeyFamily {
    key_family_xterm, // xterm, tmux, GNU screen and the rest: ESC [23~ is F11
    key_family_rxvt,  // rxvt and rxvt-unicode: ESC [23~ is Shift-F1
    key_family_linux, // the Linux console: ESC [23~ is Shift-F1, ESC TAB Shift-Tab
};

// Modifier bits, as xterm's modifier parameter minus one counts them.
constexpr int key_mod_shift = 1, key_mod_alt = 2, key_mod_ctrl = 4;

// The longest string key_decode_add keeps.
constexpr int key_seq_max = 23;

// Forget the added strings and read function keys as this family sends them;
// bytes from 0x80 are read as UTF-8.
void key_decode_reset(int family);

// The family of a terminal type name (the TERM variable); null gives xterm's.
int key_family_of(const char *term);

// Read bytes from 0x80 as UTF-8 (1) or as single Latin-1 characters (0).
void key_decode_utf8(int on);

// Add a terminal's own string for a key. The fixed forms come first: a string
// they already read as one known key, a string not led by ESC, an empty or too
// long one, or a full table is refused (0). Returns 1 when added.
int key_decode_add(const char *seq, KeyCode code);

// Decode one key from the front of bytes[0..len). Returns the bytes consumed and
// sets *key; *key 0 means the bytes carried no key (a focus or paste marker, a
// terminal's report) and should be dropped. Returns 0 when the bytes may be the
// start of a longer key: call again with more bytes, or with at_end set once no
// more came in time (a lone ESC is then ESC). len must be at least 1.
int key_decode(const unsigned char *bytes, int len, int at_end, KeyCode *key);

// The extended key with these modifier bits also held (for the Linux console,
// whose keys do not carry Ctrl or Shift); character keys come back unchanged.
KeyCode key_with_mods(KeyCode key, int mods);

// A terminfo key capability and the KeyCode it names.
struct KeyCap {
    const char *name;
    KeyCode code;
};

// The terminfo capabilities worth asking for, in the xterm numbering of shifted
// function keys (kf13 Shift-F1, kf25 Ctrl-F1, kf49 Alt-F1).
extern const KeyCap key_caps[];
extern const int key_caps_count;
