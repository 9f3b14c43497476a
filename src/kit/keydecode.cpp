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
    {-59, -84, -94, -104},
    {-60, -85, -95, -105},
    {-61, -86, -96, -106},
    {-62, -87, -97, -107},
    {-63, -88, -98, -108},
    {-64, -89, -99, -109},
    {-65, -90, -100, -110},
    {-66, -91, -101, -111},
    {-67, -92, -102, -112},
    {-68, -93, -103, -113},
    {-133, -135, -137, -139},
    {-134, -136, -138, -140},
    {-71, -71, -119, -151},
    {-72, -72, -141, -152},
    {-73, -73, -132, -153},
    {-75, -75, -115, -155},
    {-76, -76, -143, -1},
    {-77, -77, -116, -157},
    {-79, -79, -117, -159},
    {-80, -80, -145, -160},
    {-81, -81, -118, -161},
    {-82, -82, -146, -162},
    {-83, -83, -147, -163},
    {9, -15, -148, -165},
    {13, 13, 10, -28},
    {8, 8, 127, -14},
    {27, 27, 27, -1},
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
    if (key == -1) return kb_none;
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
    } symbols[] = {{'-', -130}, {'=', -131}, {'[', -26}, {']', -27}, {';', -39}, {'\'', -40},
                   {'`', -41},  {'\\', -43}, {',', -51}, {'.', -52}, {'/', -53}};
    if (c == 13 || c == 10) return -28;
    if (c == 8 || c == 127) return -14;
    if (c == 9) return -165;
    if (c == 27) return -1;
    if (c == ' ') return ' ';
    if (c >= 1 && c <= 26) c += 'a' - 1;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c >= 'a' && c <= 'z') {
        for (int k = 0; k < int(sizeof rows) - 1; k++)
            if (rows[k] == c) return -(0x10 + k);
    }
    if (c > 0 && c < 128) {
        if (const char *s = strchr(shifted, c)) c = unshifted[s - shifted];
        if (c >= '1' && c <= '9') return -(0x78 + c - '1');
        if (c == '0') return -0x81;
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
        return -3;
    case ' ':
        return ' ';
    case '[':
        return 27;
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
    return -1;
}

// A character with modifiers, as a CSI u or modifyOtherKeys report gives it.
KeyCode char_key(int c, int mods) {
    if (c == 9) return combine(kb_tab, mods);
    if (c == 13) return combine(kb_enter, mods);
    if (c == 27) return combine(kb_esc, mods);
    if (c == 8 || c == 127) return combine(kb_bs, mods);
    if (c < 0) return -1;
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
    return base ? combine(base, mods | key_mod_alt) : -1;
}

// Decode one UTF-8 character (or one Latin-1 byte) from bytes of 0x80 and up.
int high_char(const unsigned char *b, int len, int at_end, KeyCode *key) {
    *key = -1;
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
        *key = -3;
    else if (c == 8 || c == 127)
        *key = 8;
    else if (c == 10)
        *key = 13;
    else if (c == 13) {
        *key = 13;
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
    *key = -1;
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
    *key = -1;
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
        *key = -15; // the console's Shift-Tab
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
    if (n == len && fixed != -1 && fixed != 0) return 0;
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
    {"kf1", -59},
    {"kf2", -60},
    {"kf3", -61},
    {"kf4", -62},
    {"kf5", -63},
    {"kf6", -64},
    {"kf7", -65},
    {"kf8", -66},
    {"kf9", -67},
    {"kf10", -68},
    {"kf11", -133},
    {"kf12", -134},
    {"kf13", -84},
    {"kf14", -85},
    {"kf15", -86},
    {"kf16", -87},
    {"kf17", -88},
    {"kf18", -89},
    {"kf19", -90},
    {"kf20", -91},
    {"kf21", -92},
    {"kf22", -93},
    {"kf23", -135},
    {"kf24", -136},
    {"kf25", -94},
    {"kf26", -95},
    {"kf27", -96},
    {"kf28", -97},
    {"kf29", -98},
    {"kf30", -99},
    {"kf31", -100},
    {"kf32", -101},
    {"kf33", -102},
    {"kf34", -103},
    {"kf35", -137},
    {"kf36", -138},
    {"kf37", -94},
    {"kf38", -95},
    {"kf39", -96},
    {"kf40", -97},
    {"kf41", -98},
    {"kf42", -99},
    {"kf43", -100},
    {"kf44", -101},
    {"kf45", -102},
    {"kf46", -103},
    {"kf47", -137},
    {"kf48", -138},
    {"kf49", -104},
    {"kf50", -105},
    {"kf51", -106},
    {"kf52", -107},
    {"kf53", -108},
    {"kf54", -109},
    {"kf55", -110},
    {"kf56", -111},
    {"kf57", -112},
    {"kf58", -113},
    {"kf59", -139},
    {"kf60", -140},
    {"kf61", -104},
    {"kf62", -105},
    {"kf63", -106},
    {"kcuu1", -72},
    {"kcud1", -80},
    {"kcub1", -75},
    {"kcuf1", -77},
    {"khome", -71},
    {"kend", -79},
    {"kpp", -73},
    {"knp", -81},
    {"kich1", -82},
    {"kdch1", -83},
    {"kcbt", -15},
    {"kent", 13},
    {"kb2", -76},
    {"kri", -72},
    {"kind", -80},
    {"kc1", -79},
    {"kc3", -81},
    {"ka1", -71},
    {"ka3", -73},
    KEY_CAP_MODS("LFT", -75, -155, -115),
    KEY_CAP_MODS("RIT", -77, -157, -116),
    KEY_CAP_MODS("UP", -72, -152, -141),
    KEY_CAP_MODS("DN", -80, -160, -145),
    KEY_CAP_MODS("HOM", -71, -151, -119),
    KEY_CAP_MODS("END", -79, -159, -117),
    KEY_CAP_MODS("PRV", -73, -153, -132),
    KEY_CAP_MODS("NXT", -81, -161, -118),
    KEY_CAP_MODS("IC", -82, -162, -146),
    KEY_CAP_MODS("DC", -83, -163, -147),
};

const int key_caps_count = int(sizeof key_caps / sizeof key_caps[0]);
