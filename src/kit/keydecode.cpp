// The key decoder: bytes from a terminal to the PC's KeyCodes (see keydecode.h).
// It owns the table of strings a terminal's description adds, the family setting
// (how ESC [23~ is read) and the character set of bytes from 0x80. Everything here
// is pure: no terminal, no clock; the caller says when no more bytes came in time.
#include "kit/keydecode.h"

#include <cstring>

#include "kit/cp437.h"

namespace {

// The keys that have Shift, Ctrl and Alt forms, in the order of key_forms.
enum Base {
    kb_none,
    kb_f1,
    kb_f12 = kb_f1 + 11,
    kb_home,
    kb_up,
    kb_pgup,
    kb_left,
    kb_center,
    kb_right,
    kb_end,
    kb_down,
    kb_pgdn,
    kb_ins,
    kb_del,
    kb_tab,
    kb_enter,
    kb_bs,
    kb_esc,
    kb_count
};

// The codes of a key alone and with Shift, Ctrl or Alt, as the BIOS gives them.
struct Forms {
    KeyCode plain, shift, ctrl, alt;
};

const Forms key_forms[kb_count] = {
    {0, 0, 0, 0},
    {kc_f1, kc_shift_f1, kc_ctrl_f1, kc_alt_f1},
    {kc_f2, kc_shift_f2, kc_ctrl_f2, kc_alt_f2},
    {kc_f3, kc_shift_f3, kc_ctrl_f3, kc_alt_f3},
    {kc_f4, kc_shift_f4, kc_ctrl_f4, kc_alt_f4},
    {kc_f5, kc_shift_f5, kc_ctrl_f5, kc_alt_f5},
    {kc_f6, kc_shift_f6, kc_ctrl_f6, kc_alt_f6},
    {kc_f7, kc_shift_f7, kc_ctrl_f7, kc_alt_f7},
    {kc_f8, kc_shift_f8, kc_ctrl_f8, kc_alt_f8},
    {kc_f9, kc_shift_f9, kc_ctrl_f9, kc_alt_f9},
    {kc_f10, kc_shift_f10, kc_ctrl_f10, kc_alt_f10},
    {kc_f11, kc_shift_f11, kc_ctrl_f11, kc_alt_f11},
    {kc_f12, kc_shift_f12, kc_ctrl_f12, kc_alt_f12},
    {kc_home, kc_home, kc_ctrl_home, kc_alt_home},
    {kc_up, kc_up, kc_ctrl_up, kc_alt_up},
    {kc_pgup, kc_pgup, kc_ctrl_pgup, kc_alt_pgup},
    {kc_left, kc_left, kc_ctrl_left, kc_alt_left},
    {kc_center, kc_center, kc_ctrl_center, kc_none},
    {kc_right, kc_right, kc_ctrl_right, kc_alt_right},
    {kc_end, kc_end, kc_ctrl_end, kc_alt_end},
    {kc_down, kc_down, kc_ctrl_down, kc_alt_down},
    {kc_pgdn, kc_pgdn, kc_ctrl_pgdn, kc_alt_pgdn},
    {kc_ins, kc_ins, kc_ctrl_ins, kc_alt_ins},
    {kc_del, kc_del, kc_ctrl_del, kc_alt_del},
    {kc_tab, kc_shift_tab, kc_ctrl_tab, kc_alt_tab},
    {kc_enter, kc_enter, kc_ctrl_enter, kc_alt_enter},
    {kc_bs, kc_bs, kc_ctrl_bs, kc_alt_bs},
    {kc_esc, kc_esc, kc_esc, kc_none},
};

// A string a terminal's description added, and its key.
struct Added {
    unsigned char seq[key_seq_max + 1];
    int len;
    KeyCode code;
};

constexpr int added_max = 256;
Added added[added_max];
int added_count = 0;
int family = key_family_xterm;
int utf8 = 1;

// The longest CSI or SS3 parameter run taken before a string counts as garbage.
constexpr int params_max = 32;

// One key with modifier bits, by the BIOS's order: Alt, then Ctrl, then Shift.
KeyCode combine(int base, int mods) {
    const Forms &f = key_forms[base];
    if (mods & key_mod_alt) return f.alt;
    if (mods & key_mod_ctrl) return f.ctrl;
    if (mods & key_mod_shift) return f.shift;
    return f.plain;
}

// Find the key and modifiers an extended code stands for; 0 when it has none.
int split(KeyCode key, int *mods) {
    if (key == kc_none) return kb_none;
    for (int b = kb_f1; b < kb_count; b++) {
        const Forms &f = key_forms[b];
        int found = key == f.plain   ? 0
                    : key == f.shift ? key_mod_shift
                    : key == f.ctrl  ? key_mod_ctrl
                    : key == f.alt   ? key_mod_alt
                                     : -1;
        if (found >= 0) {
            *mods = found;
            return b;
        }
    }
    return kb_none;
}

// The Alt code of a character key, as the PC's scan codes number them.
KeyCode alt_char(int c) {
    static const char rows[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
    static const char shifted[] = "!@#$%^&*()_+{}:\"~|<>?";
    static const char unshifted[] = "1234567890-=[];'`\\,./";
    static const struct {
        char c;
        KeyCode code;
    } symbols[] = {{'-', kc_alt_minus},     {'=', kc_alt_equals},     {'[', kc_alt_lbracket},
                   {']', kc_alt_rbracket},  {';', kc_alt_semicolon},  {'\'', kc_alt_quote},
                   {'`', kc_alt_backquote}, {'\\', kc_alt_backslash}, {',', kc_alt_comma},
                   {'.', kc_alt_period},    {'/', kc_alt_slash}};
    if (c == kc_enter || c == kc_ctrl_enter) return kc_alt_enter;
    if (c == kc_bs || c == kc_ctrl_bs) return kc_alt_bs;
    if (c == kc_tab) return kc_alt_tab;
    if (c == kc_esc) return kc_none;
    if (c == ' ') return ' ';
    if (c >= 1 && c <= 26) c += 'a' - 1;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c >= 'a' && c <= 'z') {
        for (int k = 0; k < int(sizeof rows) - 1; k++)
            if (rows[k] == c) return kc_alt_q - k;
    }
    if (c > 0 && c < 128) {
        if (const char *s = strchr(shifted, c)) c = unshifted[s - shifted];
        if (c >= '1' && c <= '9') return kc_alt_1 - (c - '1');
        if (c == '0') return kc_alt_0;
        for (auto &s : symbols)
            if (s.c == c) return s.code;
    }
    return -1;
}

KeyCode unicode_key(unsigned cp);

// The code of a Ctrl-held character, as the terminal would have sent it.
KeyCode ctrl_char(int c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return c & 0x1F;
    switch (c) {
    case '@':
    case '2':
        return kc_ctrl_2;
    case ' ':
        return ' ';
    case '[':
        return kc_esc;
    case '\\':
        return 28;
    case ']':
        return 29;
    case '^':
    case '6':
        return 30;
    case '_':
    case '-':
        return 31;
    case '?':
        return 127;
    }
    return c < 128 ? c : unicode_key(unsigned(c));
}

// The KeyCode of a typed Unicode character: ASCII as it is, the rest by its code
// page 437 byte, -1 for a character the PC cannot type.
KeyCode unicode_key(unsigned cp) {
    if (cp >= 32 && cp < 127) return KeyCode(cp);
    for (int b = 128; b < 256; b++)
        if (cp437_unicode[b] == cp) return b;
    return kc_none;
}

// A character with modifiers, as a CSI u or modifyOtherKeys report gives it.
KeyCode char_key(int c, int mods) {
    if (c == kc_tab) return combine(kb_tab, mods);
    if (c == kc_enter) return combine(kb_enter, mods);
    if (c == kc_esc) return combine(kb_esc, mods);
    if (c == kc_bs || c == kc_ctrl_bs) return combine(kb_bs, mods);
    if (c < 0) return kc_none;
    if (mods & key_mod_alt) return alt_char(c);
    if (mods & key_mod_ctrl) return ctrl_char(c);
    if ((mods & key_mod_shift) && c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c < 32) return c;
    return unicode_key(unsigned(c));
}

// The Alt form of a key already decoded.
KeyCode alt_of(KeyCode key) {
    if (key == 0) return 0;
    if (key > 0) return alt_char(key);
    int mods = 0;
    int base = split(key, &mods);
    return base ? combine(base, mods | key_mod_alt) : kc_none;
}

// Decode one UTF-8 character (or one Latin-1 byte) from bytes of 0x80 and up.
int high_char(const unsigned char *b, int len, int at_end, KeyCode *key) {
    *key = kc_none;
    if (!utf8) {
        *key = unicode_key(b[0]);
        return 1;
    }
    int need = b[0] >= 0xC2 && b[0] <= 0xDF   ? 2
               : b[0] >= 0xE0 && b[0] <= 0xEF ? 3
               : b[0] >= 0xF0 && b[0] <= 0xF4 ? 4
                                              : 0;
    if (!need) return 1;
    unsigned cp = b[0] & (0x7F >> need);
    for (int k = 1; k < need; k++) {
        if (k >= len) return at_end ? len : 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (k == 1 && b[0] == 0xE0) lo = 0xA0;
        if (k == 1 && b[0] == 0xED) hi = 0x9F;
        if (k == 1 && b[0] == 0xF0) lo = 0x90;
        if (k == 1 && b[0] == 0xF4) hi = 0x8F;
        if (b[k] < lo || b[k] > hi) return 1;
        cp = (cp << 6) | (b[k] & 0x3F);
    }
    *key = unicode_key(cp);
    return need;
}

// Decode a key that does not begin with ESC.
int plain_key(const unsigned char *b, int len, int at_end, KeyCode *key) {
    unsigned char c = b[0];
    if (c >= 0x80) return high_char(b, len, at_end, key);
    if (c == 0)
        *key = kc_ctrl_2;
    else if (c == kc_bs || c == kc_ctrl_bs)
        *key = kc_bs;
    else if (c == kc_ctrl_enter)
        *key = kc_enter;
    else if (c == kc_enter) {
        *key = kc_enter;
        if (len >= 2 && b[1] == 10) return 2;
    } else
        *key = c;
    return 1;
}

// The numeric parameters of a CSI or SS3 string: up to four, -1 where absent;
// colon sub-parameters are skipped. Returns how many fields there were.
int read_params(const unsigned char *b, int from, int to, int p[4]) {
    int count = 0;
    for (int k = 0; k < 4; k++) p[k] = -1;
    if (from == to) return 0;
    int field = 0, in_sub = 0;
    for (int i = from; i < to; i++) {
        unsigned char c = b[i];
        if (c == ';') {
            field++;
            in_sub = 0;
        } else if (c == ':') {
            in_sub = 1;
        } else if (c >= '0' && c <= '9' && !in_sub && field < 4) {
            int v = p[field] < 0 ? 0 : p[field];
            if (v < 100000) p[field] = v * 10 + (c - '0');
        }
    }
    count = field < 4 ? field + 1 : 4;
    return count;
}

// Modifier bits from xterm's modifier parameter (1 + Shift 1, Alt 2, Ctrl 4, Meta 8).
int param_mods(int m) {
    if (m < 2) return 0;
    int bits = m - 1;
    int mods = bits & (key_mod_shift | key_mod_alt | key_mod_ctrl);
    if (bits & 8) mods |= key_mod_alt;
    return mods;
}

// The key of a CSI n ~ number (also with rxvt's ^ $ @ endings), with any Shift the
// number itself implies; kb_none when unknown.
int vt_number(int n, unsigned char final, int *mods) {
    static const struct {
        int n, base, shift;
    } numbers[] = {
        {1, kb_home, 0},    {2, kb_ins, 0},     {3, kb_del, 0},      {4, kb_end, 0},
        {5, kb_pgup, 0},    {6, kb_pgdn, 0},    {7, kb_home, 0},     {8, kb_end, 0},
        {11, kb_f1, 0},     {12, kb_f1 + 1, 0}, {13, kb_f1 + 2, 0},  {14, kb_f1 + 3, 0},
        {15, kb_f1 + 4, 0}, {17, kb_f1 + 5, 0}, {18, kb_f1 + 6, 0},  {19, kb_f1 + 7, 0},
        {20, kb_f1 + 8, 0}, {21, kb_f1 + 9, 0}, {23, kb_f1 + 10, 0}, {24, kb_f12, 0},
        {25, kb_f1 + 2, 1}, {26, kb_f1 + 3, 1}, {28, kb_f1 + 4, 1},  {29, kb_f1 + 5, 1},
        {31, kb_f1 + 6, 1}, {32, kb_f1 + 7, 1}, {33, kb_f1 + 8, 1},  {34, kb_f1 + 9, 1},
    };
    // rxvt and the console send Shift-F1 and Shift-F2 where xterm sends F11 and F12;
    // rxvt's $ and @ endings still mean F11 and F12.
    if ((n == 23 || n == 24) && family != key_family_xterm && (final == '~' || final == '^')) {
        *mods |= key_mod_shift;
        return kb_f1 + (n - 23);
    }
    for (auto &e : numbers)
        if (e.n == n) {
            if (e.shift) *mods |= key_mod_shift;
            return e.base;
        }
    return kb_none;
}

// A final letter that names a key, and the modifier it implies.
struct Letter {
    char final;
    int base, mods;
};

const Letter csi_letters[] = {{'A', kb_up, 0},
                              {'B', kb_down, 0},
                              {'C', kb_right, 0},
                              {'D', kb_left, 0},
                              {'H', kb_home, 0},
                              {'F', kb_end, 0},
                              {'E', kb_center, 0},
                              {'G', kb_center, 0},
                              {'P', kb_f1, 0},
                              {'Q', kb_f1 + 1, 0},
                              {'R', kb_f1 + 2, 0},
                              {'S', kb_f1 + 3, 0},
                              {'Z', kb_tab, key_mod_shift}, // Shift-Tab
                              {'a', kb_up, key_mod_shift},  // rxvt's shifted arrows
                              {'b', kb_down, key_mod_shift},
                              {'c', kb_right, key_mod_shift},
                              {'d', kb_left, key_mod_shift},
                              {0, 0, 0}};

const Letter ss3_letters[] = {{'A', kb_up, 0},
                              {'B', kb_down, 0},
                              {'C', kb_right, 0},
                              {'D', kb_left, 0},
                              {'H', kb_home, 0},
                              {'F', kb_end, 0},
                              {'E', kb_center, 0},
                              {'P', kb_f1, 0},
                              {'Q', kb_f1 + 1, 0},
                              {'R', kb_f1 + 2, 0},
                              {'S', kb_f1 + 3, 0},
                              {'M', kb_enter, 0},
                              {'I', kb_tab, 0},
                              {'a', kb_up, key_mod_ctrl}, // rxvt's Ctrl-arrows
                              {'b', kb_down, key_mod_ctrl},
                              {'c', kb_right, key_mod_ctrl},
                              {'d', kb_left, key_mod_ctrl},
                              {0, 0, 0}};

// Look a final byte up in a letter table; 1 when found.
int letter_key(const Letter *table, unsigned char f, int *base, int *mods) {
    for (; table->final; table++)
        if (table->final == f) {
            *base = table->base;
            *mods |= table->mods;
            return 1;
        }
    return 0;
}

// Decode ESC [ ... (b[0] ESC, b[1] '[').
int csi_key(const unsigned char *b, int len, int at_end, KeyCode *key) {
    *key = kc_none;
    if (len < 3) {
        if (!at_end) return 0;
        *key = alt_char('[');
        return 2;
    }
    if (b[2] == '[') { // the Linux console's F1 to F5: ESC [ [ A to E
        if (len < 4) return at_end ? 3 : 0;
        unsigned char f = b[3];
        if (f >= 'A' && f <= 'E') *key = key_forms[kb_f1 + f - 'A'].plain;
        return f >= 0x20 && f < 0x7F ? 4 : 3;
    }
    int i = 2;
    while (i < len && b[i] >= 0x30 && b[i] <= 0x3F) i++;
    int params_end = i;
    while (i < len && b[i] >= 0x20 && b[i] <= 0x2F && b[i] != '$') i++;
    if (i >= len) return at_end || i - 2 >= params_max ? len : 0;
    unsigned char f = b[i];
    if ((f < 0x40 || f > 0x7E) && f != '$') return i; // cut short by a control or 8-bit byte
    int n = i + 1;
    if (i > params_end || i - 2 >= params_max) return n; // no key sends these
    if (params_end > 2 && b[2] >= '<' && b[2] <= '?') {
        *key = 0; // a terminal's report, not a key
        return n;
    }
    int p[4];
    int count = read_params(b, 2, params_end, p);
    int mods = count >= 2 ? param_mods(p[1]) : 0;
    int base = kb_none;
    if (letter_key(csi_letters, f, &base, &mods)) {
        *key = combine(base, mods);
        return n;
    }
    switch (f) {
    case 'u':
        *key = char_key(p[0], mods);
        return n;
    case 'I':
    case 'O':
        if (count == 0) *key = 0; // focus in and out
        return n;
    case '~':
    case '^':
    case '$':
    case '@':
        if (f == '~' && p[0] == 27 && count >= 3) {
            *key = char_key(p[2], mods); // xterm's modifyOtherKeys
            return n;
        }
        if (f == '~' && (p[0] == 200 || p[0] == 201)) {
            *key = 0; // the bracketed-paste markers
            return n;
        }
        if (f == '^' || f == '@') mods |= key_mod_ctrl;
        if (f == '$' || f == '@') mods |= key_mod_shift;
        base = vt_number(p[0], f, &mods);
        break;
    }
    if (base) *key = combine(base, mods);
    return n;
}

// Decode ESC O ... (b[0] ESC, b[1] 'O').
int ss3_key(const unsigned char *b, int len, int at_end, KeyCode *key) {
    *key = kc_none;
    if (len < 3) {
        if (!at_end) return 0;
        *key = alt_char('O');
        return 2;
    }
    int i = 2;
    while (i < len && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) i++;
    if (i >= len) return at_end || i - 2 >= params_max ? len : 0;
    unsigned char f = b[i];
    if (f < 0x20 || f > 0x7E) {
        if (i > 2) return i;
        *key = alt_char('O'); // Alt-O, then the control byte on its own
        return 2;
    }
    int n = i + 1;
    if (i - 2 >= params_max) return n;
    int p[4];
    int count = read_params(b, 2, i, p);
    int mods = count ? param_mods(p[count - 1]) : 0;
    static const char keypad[] = "jklmnopqrstuvwxyX";
    static const char keypad_chars[] = "*+,-./0123456789=";
    int base = kb_none;
    if (letter_key(ss3_letters, f, &base, &mods)) {
        *key = combine(base, mods);
        return n;
    }
    if (f == ' ')
        *key = char_key(' ', mods);
    else if (const char *s = strchr(keypad, f))
        *key = char_key(keypad_chars[s - keypad], mods);
    return n;
}

int decode(const unsigned char *b, int len, int at_end, KeyCode *key);
int added_match(const unsigned char *b, int len, KeyCode *key, int *prefix);

// Decode a key that begins with ESC by the fixed forms.
int escape_key(const unsigned char *b, int len, int at_end, KeyCode *key) {
    *key = kc_esc;
    if (len < 2) return at_end ? 1 : 0;
    if (b[1] == '[') return csi_key(b, len, at_end, key);
    if (b[1] == 'O') return ss3_key(b, len, at_end, key);
    if (b[1] == 27) {
        // ESC in front of a sequence is Alt; before anything else it is ESC alone.
        if (len < 3) return at_end ? 1 : 0;
        KeyCode inner;
        int prefix = 0;
        int sequence = b[2] == '[' || b[2] == 'O' ||
                       (added_count && (added_match(b + 1, len - 1, &inner, &prefix) || prefix));
        if (!sequence) return 1;
        int n = decode(b + 1, len - 1, at_end, &inner);
        if (n == 0) return 0;
        *key = alt_of(inner);
        return n + 1;
    }
    if (b[1] == 9 && family == key_family_linux) {
        *key = kc_shift_tab; // the console's Shift-Tab
        return 2;
    }
    KeyCode inner;
    int n = plain_key(b + 1, len - 1, at_end, &inner);
    if (n == 0) return 0;
    *key = alt_of(inner);
    return n + 1;
}

// Match the added strings: the length of the longest one the bytes begin with,
// and whether the bytes are the start of a longer one.
int added_match(const unsigned char *b, int len, KeyCode *key, int *prefix) {
    int best = 0;
    *prefix = 0;
    for (int k = 0; k < added_count; k++) {
        const Added &a = added[k];
        if (a.len <= len) {
            if (a.len > best && memcmp(b, a.seq, a.len) == 0) best = a.len, *key = a.code;
        } else if (memcmp(b, a.seq, len) == 0) {
            *prefix = 1;
        }
    }
    return best;
}

// Decode one key from the front of the bytes; the bytes it took, 0 to wait for more.
int decode(const unsigned char *b, int len, int at_end, KeyCode *key) {
    *key = 0;
    if (len <= 0) return 0;
    if (b[0] != 27) return plain_key(b, len, at_end, key);
    KeyCode fixed;
    int n = escape_key(b, len, at_end, &fixed);
    if (added_count) {
        KeyCode other;
        int prefix;
        int m = added_match(b, len, &other, &prefix);
        if (prefix && !at_end) return 0; // a longer string may still come
        if (m > 0) {
            *key = other;
            return m;
        }
    }
    *key = fixed;
    return n;
}

} // namespace

// Forget the added strings and set the family.
void key_decode_reset(int fam) {
    added_count = 0;
    family = fam;
    utf8 = 1;
}

// Tell the family from a terminal type name; screen's ".rxvt" and ".linux" types
// pass the outer terminal's function keys through.
int key_family_of(const char *term) {
    if (!term) return key_family_xterm;
    if (!strncmp(term, "linux", 5) || strstr(term, ".linux")) return key_family_linux;
    if (!strncmp(term, "rxvt", 4) || !strncmp(term, "urxvt", 5) || !strncmp(term, "Eterm", 5) ||
        strstr(term, ".rxvt"))
        return key_family_rxvt;
    return key_family_xterm;
}

// Choose UTF-8 or Latin-1 for bytes of 0x80 and up.
void key_decode_utf8(int on) {
    utf8 = on != 0;
}

// Add a terminal's string for a key where the fixed forms do not know it.
int key_decode_add(const char *seq, KeyCode code) {
    if (!seq || code == 0) return 0;
    int len = int(strlen(seq));
    if (len < 2 || len > key_seq_max || seq[0] != 27) return 0;
    const unsigned char *b = reinterpret_cast<const unsigned char *>(seq);
    KeyCode fixed;
    int saved = added_count;
    added_count = 0;
    int n = escape_key(b, len, 1, &fixed);
    added_count = saved;
    if (n == len && fixed != kc_none && fixed != 0) return 0;
    for (int k = 0; k < added_count; k++)
        if (added[k].len == len && memcmp(added[k].seq, b, len) == 0) {
            added[k].code = code;
            return 1;
        }
    if (added_count == added_max) return 0;
    Added &a = added[added_count++];
    memcpy(a.seq, b, len);
    a.len = len;
    a.code = code;
    return 1;
}

// Decode one key from the front of the bytes.
int key_decode(const unsigned char *bytes, int len, int at_end, KeyCode *key) {
    return decode(bytes, len, at_end, key);
}

// Add held modifiers to an extended key.
KeyCode key_with_mods(KeyCode key, int mods) {
    if (key >= 0 || !mods) return key;
    int have = 0;
    int base = split(key, &have);
    return base ? combine(base, have | mods) : key;
}

// Shifted, Alt and Ctrl forms of the cursor keys in ncurses' extended names: no
// suffix Shift, 3 Alt, 4 Shift-Alt, 5 Ctrl, 6 Shift-Ctrl, 7 Alt-Ctrl.
#define KEY_CAP_MODS(name, plain, alt, ctrl)                                                       \
    {"k" name, plain}, {"k" name "3", alt}, {"k" name "4", alt}, {"k" name "5", ctrl},             \
        {"k" name "6", ctrl}, {                                                                    \
        "k" name "7", alt                                                                          \
    }

const KeyCap key_caps[] = {
    {"kf1", kc_f1},
    {"kf2", kc_f2},
    {"kf3", kc_f3},
    {"kf4", kc_f4},
    {"kf5", kc_f5},
    {"kf6", kc_f6},
    {"kf7", kc_f7},
    {"kf8", kc_f8},
    {"kf9", kc_f9},
    {"kf10", kc_f10},
    {"kf11", kc_f11},
    {"kf12", kc_f12},
    {"kf13", kc_shift_f1},
    {"kf14", kc_shift_f2},
    {"kf15", kc_shift_f3},
    {"kf16", kc_shift_f4},
    {"kf17", kc_shift_f5},
    {"kf18", kc_shift_f6},
    {"kf19", kc_shift_f7},
    {"kf20", kc_shift_f8},
    {"kf21", kc_shift_f9},
    {"kf22", kc_shift_f10},
    {"kf23", kc_shift_f11},
    {"kf24", kc_shift_f12},
    {"kf25", kc_ctrl_f1},
    {"kf26", kc_ctrl_f2},
    {"kf27", kc_ctrl_f3},
    {"kf28", kc_ctrl_f4},
    {"kf29", kc_ctrl_f5},
    {"kf30", kc_ctrl_f6},
    {"kf31", kc_ctrl_f7},
    {"kf32", kc_ctrl_f8},
    {"kf33", kc_ctrl_f9},
    {"kf34", kc_ctrl_f10},
    {"kf35", kc_ctrl_f11},
    {"kf36", kc_ctrl_f12},
    {"kf37", kc_ctrl_f1},
    {"kf38", kc_ctrl_f2},
    {"kf39", kc_ctrl_f3},
    {"kf40", kc_ctrl_f4},
    {"kf41", kc_ctrl_f5},
    {"kf42", kc_ctrl_f6},
    {"kf43", kc_ctrl_f7},
    {"kf44", kc_ctrl_f8},
    {"kf45", kc_ctrl_f9},
    {"kf46", kc_ctrl_f10},
    {"kf47", kc_ctrl_f11},
    {"kf48", kc_ctrl_f12},
    {"kf49", kc_alt_f1},
    {"kf50", kc_alt_f2},
    {"kf51", kc_alt_f3},
    {"kf52", kc_alt_f4},
    {"kf53", kc_alt_f5},
    {"kf54", kc_alt_f6},
    {"kf55", kc_alt_f7},
    {"kf56", kc_alt_f8},
    {"kf57", kc_alt_f9},
    {"kf58", kc_alt_f10},
    {"kf59", kc_alt_f11},
    {"kf60", kc_alt_f12},
    {"kf61", kc_alt_f1},
    {"kf62", kc_alt_f2},
    {"kf63", kc_alt_f3},
    {"kcuu1", kc_up},
    {"kcud1", kc_down},
    {"kcub1", kc_left},
    {"kcuf1", kc_right},
    {"khome", kc_home},
    {"kend", kc_end},
    {"kpp", kc_pgup},
    {"knp", kc_pgdn},
    {"kich1", kc_ins},
    {"kdch1", kc_del},
    {"kcbt", kc_shift_tab},
    {"kent", kc_enter},
    {"kb2", kc_center},
    {"kri", kc_up},
    {"kind", kc_down},
    {"kc1", kc_end},
    {"kc3", kc_pgdn},
    {"ka1", kc_home},
    {"ka3", kc_pgup},
    KEY_CAP_MODS("LFT", kc_left, kc_alt_left, kc_ctrl_left),
    KEY_CAP_MODS("RIT", kc_right, kc_alt_right, kc_ctrl_right),
    KEY_CAP_MODS("UP", kc_up, kc_alt_up, kc_ctrl_up),
    KEY_CAP_MODS("DN", kc_down, kc_alt_down, kc_ctrl_down),
    KEY_CAP_MODS("HOM", kc_home, kc_alt_home, kc_ctrl_home),
    KEY_CAP_MODS("END", kc_end, kc_alt_end, kc_ctrl_end),
    KEY_CAP_MODS("PRV", kc_pgup, kc_alt_pgup, kc_ctrl_pgup),
    KEY_CAP_MODS("NXT", kc_pgdn, kc_alt_pgdn, kc_ctrl_pgdn),
    KEY_CAP_MODS("IC", kc_ins, kc_alt_ins, kc_ctrl_ins),
    KEY_CAP_MODS("DC", kc_del, kc_alt_del, kc_ctrl_del),
};

const int key_caps_count = int(sizeof key_caps / sizeof key_caps[0]);
