// The key decoder: the strings each terminal family sends for the PC's keys, ESC
// alone and as Alt, the BIOS order of modifiers, partial strings that wait for more
// bytes, garbage that neither crashes nor swallows the keys after it, and the
// strings a terminal's description adds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kit/keydecode.h"

namespace {

// Decode a whole burst of bytes as the backend does: when the decoder asks for
// more and none will come, decode again with at_end set. Keys of 0 are dropped.
std::vector<KeyCode> decode_all(const std::string &bytes) {
    // Gathers the keys in the order decoded. A broken call ends the loop early, so the caller then
    // gets the keys read up to that point.
    std::vector<KeyCode> keys;
    const unsigned char *b = reinterpret_cast<const unsigned char *>(bytes.data());
    int len = int(bytes.size());
    int at = 0;
    while (at < len) {
        KeyCode k = 0;
        // The decoder is given all the bytes left, not one key's worth, and returns how many the
        // first key used. The keys behind it are in view, which is how the tests can tell whether
        // a bad string swallows its neighbours.
        int n = key_decode(b + at, len - at, 0, &k);
        // 0 means the bytes could still grow into a longer key. No more will come here, so the
        // second call must settle for what there is: a lone ESC gives 0 first, then 1 with the ESC
        // key.
        if (n == 0) n = key_decode(b + at, len - at, 1, &k);
        // A count of 0 would loop forever and one beyond the rest would move past the buffer, so
        // either is reported and ends the loop.
        if (n <= 0 || n > len - at) {
            ADD_FAILURE() << "consumed " << n << " of " << len - at;
            break;
        }
        // Bytes can be used up without making a key, as with a focus report: n is then positive
        // and k is 0. Only the key is left out; the bytes are still stepped over.
        if (k) keys.push_back(k);
        at += n;
    }
    return keys;
}

// One row of a decoding table: what the terminal sends and the one key it must become.
struct Case {
    // Ends at the first NUL when turned into a std::string, so a NUL byte cannot be a case here.
    const char *bytes;
    // Positive for a character, negative for a PC key without one (Shift-F1 is -84), and -1 for a
    // string that matches no PC key.
    KeyCode key;
};

// Each case must decode to exactly its one key.
void expect_keys(int family, const std::vector<Case> &cases) {
    // Chooses how shared strings are read, as \E[23~ is F11 for xterm but Shift-F1 for rxvt, and
    // also forgets strings added by an earlier test.
    key_decode_reset(family);
    for (const Case &c : cases) {
        std::vector<KeyCode> keys = decode_all(c.bytes);
        std::string shown;
        // ESC is spelled \E so that a failure message shows the string instead of sending it to
        // the terminal as a command.
        for (char ch : std::string(c.bytes))
            shown += ch == 27 ? std::string("\\E") : std::string(1, ch);
        // Must stop here rather than go on, since keys[0] below does not exist when nothing was
        // decoded. It leaves only this helper, so the remaining cases of the table go untried.
        ASSERT_EQ(keys.size(), 1u) << shown;
        EXPECT_EQ(keys[0], c.key) << shown;
    }
}

// Several spellings lead to one key: Shift-F1 comes as \E[1;2P or \EO2P, Ctrl-A as \E[97;5u or
// \E[27;5;97~ (97 is 'a', 5 means Ctrl). The parameter 9 is 1 plus 8, the Meta bit, and counts as
// Alt, so \E[1;9P gives Alt-F1, -104. Unknown numbers and final letters give -1, not silence.
TEST(KeyDecode, XtermForms) {
    expect_keys(key_family_xterm,
                {
                    {"\x1bOP", kc_f1},       {"\x1bOQ", kc_f2},    {"\x1bOR", kc_f3},
                    {"\x1bOS", kc_f4},       {"\x1b[15~", kc_f5},  {"\x1b[17~", kc_f6},
                    {"\x1b[18~", kc_f7},     {"\x1b[19~", kc_f8},  {"\x1b[20~", kc_f9},
                    {"\x1b[21~", kc_f10},    {"\x1b[23~", kc_f11}, {"\x1b[24~", kc_f12},
                    {"\x1b[1;2P", -84},      {"\x1b[1;2Q", -85},   {"\x1b[15;2~", -88},
                    {"\x1b[21;2~", -93},     {"\x1b[23;2~", -135}, {"\x1b[24;2~", -136},
                    {"\x1b[1;5P", -94},      {"\x1b[21;5~", -103}, {"\x1b[24;5~", -138},
                    {"\x1b[1;3P", -104},     {"\x1b[1;3Q", -105},  {"\x1b[1;3S", -107},
                    {"\x1b[15;3~", -108},    {"\x1b[21;3~", -113}, {"\x1b[23;3~", -139},
                    {"\x1b[24;3~", -140},    {"\x1b[25~", -86},    {"\x1b[34~", -93},
                    {"\x1b[A", kc_up},       {"\x1b[B", kc_down},  {"\x1b[C", kc_right},
                    {"\x1b[D", kc_left},     {"\x1bOA", kc_up},    {"\x1bOD", kc_left},
                    {"\x1b[H", kc_home},     {"\x1b[F", kc_end},   {"\x1bOH", kc_home},
                    {"\x1bOF", kc_end},      {"\x1b[E", -76},      {"\x1b[2~", kc_ins},
                    {"\x1b[3~", kc_del},     {"\x1b[5~", kc_pgup}, {"\x1b[6~", kc_pgdn},
                    {"\x1b[1;5D", -115},     {"\x1b[1;5C", -116},  {"\x1b[1;5F", -117},
                    {"\x1b[6;5~", -118},     {"\x1b[1;5H", -119},  {"\x1b[5;5~", -132},
                    {"\x1b[1;5A", -141},     {"\x1b[1;5B", -145},  {"\x1b[2;5~", -146},
                    {"\x1b[3;5~", -147},     {"\x1b[1;3H", -151},  {"\x1b[1;3A", -152},
                    {"\x1b[5;3~", -153},     {"\x1b[1;3D", -155},  {"\x1b[1;3C", -157},
                    {"\x1b[1;3F", -159},     {"\x1b[1;3B", -160},  {"\x1b[6;3~", -161},
                    {"\x1b[2;3~", -162},     {"\x1b[3;3~", -163},  {"\x1b[1;2D", kc_left},
                    {"\x1b[1;2A", kc_up},    {"\x1b[Z", -15},      {"\x1bO2P", -84},
                    {"\x1bO5D", -115},       {"\x1b[1;9P", -104},  {"\x1bOM", 13},
                    {"\x1bOp", '0'},         {"\x1bOy", '9'},      {"\x1bOk", '+'},
                    {"\x1bOm", '-'},         {"\x1bOj", '*'},      {"\x1bOo", '/'},
                    {"\x1bOn", '.'},         {"\x1b[97;5u", 1},    {"\x1b[97;3u", -30},
                    {"\x1b[97;2u", 'A'},     {"\x1b[13;3u", -28},  {"\x1b[27;5;97~", 1},
                    {"\x1b[27;3;49~", -120}, {"\x1b[9;5u", -148},  {"\x1b[99~", -1},
                    {"\x1b[5z", -1},
                });
}

// Ctrl makes a control code by keeping a character's low five bits, which is only right for ASCII.
// Done to 9539 it would give 3, Ctrl-C; to 1000000 it would give 0, which decode_all drops; to 233
// it would give 9, Tab. So the first two must be -1, and 233 keeps its own character with Ctrl
// ignored.
TEST(KeyDecode, CtrlWithACharacterBeyondAsciiStaysAKeyCode) {
    expect_keys(key_family_xterm, {
                                      {"\x1b[27;5;9539~", -1}, // no PC key
                                      {"\x1b[9539;5u", -1},
                                      {"\x1b[1000000;5u", -1},
                                      {"\x1b[233;5u", 0x82}, // e acute, as code page 437 has it
                                  });
}

// The parameter is 1 plus Shift 1, Alt 2 and Ctrl 4. In \E[1;6S, 6 is 1 + 1 + 4, Shift and Ctrl;
// Ctrl wins, and F4 lies three past Ctrl-F1's -94, so the key is -97. An 8 holds all three and
// gives Alt-F4. A leading ESC counts as Alt too and outranks the Shift inside the string.
TEST(KeyDecode, BiosOrderOfModifiers) {
    // Alt before Ctrl before Shift, for function keys and cursor keys alike.
    expect_keys(key_family_xterm, {
                                      {"\x1b[1;4S", kc_alt_f4},     // Alt+Shift+F4
                                      {"\x1b[1;7S", kc_alt_f4},     // Alt+Ctrl+F4
                                      {"\x1b[1;8S", kc_alt_f4},     // Alt+Ctrl+Shift+F4
                                      {"\x1b[1;6S", -97},           // Ctrl+Shift+F4
                                      {"\x1b[15;4~", kc_alt_f5},    // Alt+Shift+F5
                                      {"\x1b[1;4Q", kc_alt_f2},     // Alt+Shift+F2
                                      {"\x1b[1;6D", kc_ctrl_left},  // Ctrl+Shift+Left
                                      {"\x1b[1;7D", -155},          // Alt+Ctrl+Left
                                      {"\x1b[6;6~", kc_ctrl_pgdn},  // Ctrl+Shift+PgDn
                                      {"\x1b\x1b[1;2S", kc_alt_f4}, // ESC before Shift-F4
                                  });
}

// These terminals have no family of their own: key_family_of puts them under xterm, so that family
// must also know \E[1~ and \E[4~ for Home and End.
TEST(KeyDecode, ScreenAndTmuxForms) {
    // GNU screen's and tmux's own strings; modified keys come in xterm's forms.
    expect_keys(key_family_xterm, {
                                      {"\x1b[1~", kc_home},
                                      {"\x1b[4~", kc_end},
                                      {"\x1bOP", kc_f1},
                                      {"\x1b[1;2P", kc_shift_f1},
                                      {"\x1b[1;2Q", kc_shift_f2},
                                      {"\x1b[1;3P", kc_alt_f1},
                                      {"\x1b[1;3R", kc_alt_f3},
                                      {"\x1b[15;3~", kc_alt_f5},
                                      {"\x1b[1;5D", kc_ctrl_left},
                                      {"\x1b[1;5C", kc_ctrl_right},
                                      {"\x1b[5;5~", kc_ctrl_pgup},
                                      {"\x1b[6;5~", kc_ctrl_pgdn},
                                      {"\x1b[1;4S", kc_alt_f4},
                                      {"\x1bOD", kc_left},
                                  });
}

// The last character carries the modifier: ~ none, $ Shift, ^ Ctrl, @ both. Shifted function keys
// also move up the numbers, so \E[23~ is Shift-F1 here, and \E[23^ is Ctrl-F1 because Ctrl
// outranks that Shift. For cursor keys a small letter is the modified form: \E[a is Shift-Up,
// given as plain Up, and \EOa is Ctrl-Up.
TEST(KeyDecode, RxvtForms) {
    expect_keys(key_family_rxvt, {
                                     {"\x1b[11~", kc_f1},
                                     {"\x1b[12~", kc_f2},
                                     {"\x1b[14~", kc_f4},
                                     {"\x1b[21~", kc_f10},
                                     {"\x1b[23~", -84},
                                     {"\x1b[24~", -85},
                                     {"\x1b[25~", -86},
                                     {"\x1b[26~", -87},
                                     {"\x1b[28~", -88},
                                     {"\x1b[29~", -89},
                                     {"\x1b[31~", -90},
                                     {"\x1b[34~", -93},
                                     {"\x1b[23$", -135},
                                     {"\x1b[24$", -136},
                                     {"\x1b[11^", -94},
                                     {"\x1b[21^", -103},
                                     {"\x1b[23^", -94},
                                     {"\x1b[24@", -138},
                                     {"\x1b[7~", kc_home},
                                     {"\x1b[8~", kc_end},
                                     {"\x1b[7^", -119},
                                     {"\x1b[8^", -117},
                                     {"\x1b[5^", -132},
                                     {"\x1b[6^", -118},
                                     {"\x1b[2^", -146},
                                     {"\x1b[3^", -147},
                                     {"\x1b[2$", kc_ins},
                                     {"\x1b[7$", kc_home},
                                     {"\x1bOd", -115},
                                     {"\x1bOc", -116},
                                     {"\x1bOa", -141},
                                     {"\x1bOb", -145},
                                     {"\x1b[a", kc_up},
                                     {"\x1b[d", kc_left},
                                     {"\x1b[Z", -15},
                                     {"\x1b\x1b[14~", kc_alt_f4},
                                     {"\x1b\x1b[26~", kc_alt_f4},
                                     {"\x1b\x1b[A", -152},
                                     {"\x1b\x1bOd", -155},
                                     {"\x1b\x1b[5^", -153},
                                 });
}

// F1 to F5 have a second bracket, which no other family's table uses, and the shifted function
// keys start at \E[23~ as in rxvt. ESC Tab is Shift-Tab here, -15, while the xterm family reads
// the same two bytes as Alt-Tab, -165.
TEST(KeyDecode, LinuxConsoleForms) {
    expect_keys(key_family_linux,
                {
                    {"\x1b[[A", kc_f1},   {"\x1b[[B", kc_f2},   {"\x1b[[C", kc_f3},
                    {"\x1b[[D", kc_f4},   {"\x1b[[E", kc_f5},   {"\x1b[17~", kc_f6},
                    {"\x1b[21~", kc_f10}, {"\x1b[23~", -84},    {"\x1b[24~", -85},
                    {"\x1b[25~", -86},    {"\x1b[26~", -87},    {"\x1b[28~", -88},
                    {"\x1b[34~", -93},    {"\x1b[1~", kc_home}, {"\x1b[4~", kc_end},
                    {"\x1b[2~", kc_ins},  {"\x1b[3~", kc_del},  {"\x1b[5~", kc_pgup},
                    {"\x1b[6~", kc_pgdn}, {"\x1b[A", kc_up},    {"\x1b[D", kc_left},
                    {"\x1b[G", -76},      {"\x1b\t", -15},      {"\x1b\x1b[[D", kc_alt_f4},
                });
}

// Goes through key_with_mods alone, without any bytes. A key that already has Shift in it can be
// raised: Shift-F1 with Ctrl held becomes Ctrl-F1. Characters, Enter and the unknown key -1 come
// back unchanged.
TEST(KeyDecode, ConsoleModifierState) {
    // The console's keys carry no modifiers; the held Shift, Ctrl and Alt add them.
    struct {
        // The key as the console sent it, which may already be a shifted one.
        KeyCode key;
        // Held modifiers as bits joined with |; 0 when none is down.
        int mods;
        // The key after the strongest modifier is applied: Alt, then Ctrl, then Shift. Shift alone
        // leaves a cursor key as it was.
        KeyCode want;
    } cases[] = {
        {kc_left, key_mod_ctrl, kc_ctrl_left},
        {kc_right, key_mod_ctrl, kc_ctrl_right},
        {kc_pgup, key_mod_ctrl, kc_ctrl_pgup},
        {kc_pgdn, key_mod_ctrl, kc_ctrl_pgdn},
        {kc_home, key_mod_ctrl, kc_ctrl_home},
        {kc_end, key_mod_ctrl, kc_ctrl_end},
        {kc_left, 0, kc_left},
        {kc_left, key_mod_shift, kc_left},
        {kc_f4, key_mod_alt | key_mod_shift, kc_alt_f4},
        {kc_shift_f1, key_mod_shift, kc_shift_f1},
        {kc_shift_f1, key_mod_ctrl, kc_ctrl_f1},
        {kc_f1, key_mod_ctrl | key_mod_alt, kc_alt_f1},
        {kc_home, key_mod_alt | key_mod_ctrl, -151},
        {'a', key_mod_ctrl, 'a'},
        {13, key_mod_alt, 13},
        {-1, key_mod_ctrl, -1},
    };
    for (auto &c : cases) EXPECT_EQ(key_with_mods(c.key, c.mods), c.want) << c.key << " " << c.mods;
}

// Characters end up as code page 437 codes, so the two UTF-8 bytes C3 A9 become the single key
// 130. A character that page lacks, such as the euro sign, uses up all its bytes and gives one -1.
// DEL and backspace both give 8, and CR, LF or the pair give one Enter.
TEST(KeyDecode, CharactersAndControls) {
    expect_keys(key_family_xterm, {
                                      {"a", 'a'},
                                      {"Z", 'Z'},
                                      {"5", '5'},
                                      {" ", ' '},
                                      {"\r", kc_enter},
                                      {"\n", kc_enter},
                                      {"\r\n", kc_enter},
                                      {"\x7f", 8},
                                      {"\b", 8},
                                      {"\t", 9},
                                      {"\x01", 1},
                                      {"\x1a", 26},
                                      {"\x1c", 28},
                                      {"\xc3\xa9", 130},
                                      {"\xc2\xbd", 171},
                                      {"\xe2\x96\x91", 176},
                                      {"\xe2\x82\xac", -1},
                                      {"\xf0\x9f\x98\x80", -1},
                                  });
    // A NUL byte: the std::string above is empty, so check it directly.
    unsigned char nul = 0;
    // Starts at 0, so the -3 expected below can only have been put there by the decoder.
    KeyCode k = 0;
    // One byte is enough: NUL begins no longer string, so the decoder does not ask for more even
    // with at_end clear. Its key is -3 because a key of 0 means that nothing was typed.
    EXPECT_EQ(key_decode(&nul, 1, 0, &k), 1);
    EXPECT_EQ(k, -3);
    // Two Enters stay two keys; CR LF is one.
    EXPECT_EQ(decode_all("\r\r"), (std::vector<KeyCode>{13, 13}));
    // Pairs are matched from the left: CR LF, then CR LF, so four bytes make two keys.
    EXPECT_EQ(decode_all("\r\n\r\n"), (std::vector<KeyCode>{13, 13}));
}

// With UTF-8 off each high byte is a whole character, so E9, which would otherwise be a lead byte
// waiting for its tail, is e acute at once.
TEST(KeyDecode, Latin1Bytes) {
    key_decode_reset(key_family_xterm);
    key_decode_utf8(0);
    EXPECT_EQ(decode_all("\xe9"), (std::vector<KeyCode>{130}));
    // The literal is split because a hex escape takes every hex digit that follows, and "\xbda"
    // would be one oversized escape.
    EXPECT_EQ(decode_all("\xbd"
                         "a"),
              (std::vector<KeyCode>{171, 'a'}));
    // 85 is a control code in Latin-1, with no character to look up in code page 437.
    EXPECT_EQ(decode_all("\x85"), (std::vector<KeyCode>{-1}));
    // The tests below expect C3 to be a lead byte but do not turn UTF-8 on themselves, so it is
    // put back here.
    key_decode_utf8(1);
    EXPECT_EQ(decode_all("\xc3\xa9"), (std::vector<KeyCode>{130}));
}

// ESC is both a key and the first byte of most others, so only the lack of further bytes, told by
// at_end, can settle it.
TEST(KeyDecode, EscAloneWaitsThenIsEsc) {
    key_decode_reset(key_family_xterm);
    const unsigned char esc[] = {27, 27};
    KeyCode k = 0;
    EXPECT_EQ(key_decode(esc, 1, 0, &k), 0); // may be the start of a key
    EXPECT_EQ(key_decode(esc, 1, 1, &k), 1); // nothing more came in time
    EXPECT_EQ(k, kc_esc);
    // Two ESCs may still become Alt with a function key, as in \E\EOP, so they wait as well.
    EXPECT_EQ(key_decode(esc, 2, 0, &k), 0);
    // At the end of input each ESC is a key of its own; a pair is not taken for Alt-ESC.
    EXPECT_EQ(decode_all("\x1b\x1b"), (std::vector<KeyCode>{27, 27}));
    EXPECT_EQ(decode_all("\x1b\x1b\x1b"), (std::vector<KeyCode>{27, 27, 27}));
    // The first ESC cannot be Alt for a plain letter's Alt string, so it is the ESC key, and the
    // second one joins the 'a' to make Alt-A, -30.
    EXPECT_EQ(decode_all("\x1b\x1b"
                         "a"),
              (std::vector<KeyCode>{27, -30}));
}

// Alt codes name the key, not the character: q and Q both give -16, and ! gives -120 like the 1 it
// shares a key with. ESC [ and ESC O also begin longer strings, so they become Alt-[ and Alt-O
// only when nothing follows. Alt-Space stays a plain space, and Alt with Ctrl-A loses the Ctrl.
TEST(KeyDecode, EscBeforeAKeyIsAlt) {
    expect_keys(key_family_xterm, {
                                      {"\x1bq", -16},
                                      {"\x1bQ", -16},
                                      {"\x1bp", -25},
                                      {"\x1b"
                                       "a",
                                       -30},
                                      {"\x1bl", -38},
                                      {"\x1bz", -44},
                                      {"\x1bm", -50},
                                      {"\x1b"
                                       "1",
                                       -120},
                                      {"\x1b"
                                       "9",
                                       -128},
                                      {"\x1b"
                                       "0",
                                       -129},
                                      {"\x1b-", -130},
                                      {"\x1b=", -131},
                                      {"\x1b!", -120},
                                      {"\x1b[", -26},
                                      {"\x1bO", -24},
                                      {"\x1b;", -39},
                                      {"\x1b/", -53},
                                      {"\x1b\r", -28},
                                      {"\x1b\x7f", -14},
                                      {"\x1b\t", -165},
                                      {"\x1b ", ' '},
                                      {"\x1b\x01", -30},
                                      {"\x1b\x1bOP", kc_alt_f1},
                                      {"\x1b\x1b[15~", kc_alt_f5},
                                      {"\x1b\x1b[1;5D", -155},
                                      {"\x1b\x1b[Z", -165},
                                  });
}

// Every prefix is tried twice: with at_end clear it must use nothing, and with at_end set it must
// use something.
TEST(KeyDecode, PartialSequencesWaitForMore) {
    key_decode_reset(key_family_xterm);
    const char *partials[] = {"\x1b[",      "\x1b[1", "\x1b[1;",  "\x1b[1;5", "\x1b[15;3",
                              "\x1bO",      "\x1bO2", "\x1b[[",   "\x1b\x1b", "\x1b\x1b[",
                              "\x1b\x1b[1", "\xc3",   "\xe2\x96", "\x1b\xc3", "\x1b[27;5;9"};
    for (const char *p : partials) {
        KeyCode k = 0;
        // None of the partial strings contains a NUL, so the measured length is the full one.
        int len = int(std::string(p).size());
        // The message leaves out the first byte, which is an ESC in most rows, to keep it from
        // acting on the terminal.
        EXPECT_EQ(key_decode(reinterpret_cast<const unsigned char *>(p), len, 0, &k), 0) << p + 1;
        int n = key_decode(reinterpret_cast<const unsigned char *>(p), len, 1, &k);
        // Only the bounds are checked, not the key. At least one byte has to go, or a caller's
        // loop would stand still on a sequence that never completes.
        EXPECT_GE(n, 1) << p + 1;
        EXPECT_LE(n, len) << p + 1;
    }
    // Fed one byte at a time, a sequence waits until its last byte.
    std::string seq = "\x1b[15;3~";
    std::vector<unsigned char> buf;
    for (size_t i = 0; i < seq.size(); i++) {
        // The bytes collect here and the whole prefix is passed in again each time, because a
        // result of 0 leaves them with the caller.
        buf.push_back(seq[i]);
        KeyCode k = 0;
        int n = key_decode(buf.data(), int(buf.size()), 0, &k);
        // The string has 7 bytes: lengths 1 to 6 must return 0, and length 7 must return 7 with
        // Alt-F5.
        if (i + 1 < seq.size())
            EXPECT_EQ(n, 0) << i;
        else {
            EXPECT_EQ(n, int(seq.size()));
            EXPECT_EQ(k, kc_alt_f5);
        }
    }
}

// Damage must cost only the damaged string. In \E[1;5 followed by \E[A the second ESC ends the
// broken sequence and is not used up by it, so Up still arrives after the -1. The runs of 60
// digits must give a single -1, without spilling digits as typed characters, and terminal reports
// and paste markers give no key at all.
TEST(KeyDecode, GarbageKeepsTheKeysAfterIt) {
    key_decode_reset(key_family_xterm);
    struct {
        // A std::string, as some rows are put together from repeated digits.
        std::string bytes;
        // Every key expected, in order; dropped strings leave no entry.
        std::vector<KeyCode> keys;
    } cases[] = {
        {"\x1b[1;5\x1b[A", {-1, kc_up}}, // cut short by the next key
        {"\x1b[99~a", {-1, 'a'}},        // unknown number
        {"\x1b[1;5Xb", {-1, 'b'}},       // unknown final
        {"\x1b[1 qc", {-1, 'c'}},        // intermediate byte
        {"\x1bO\r", {-24, kc_enter}},    // Alt-O then Enter
        {"\x1bOzd", {-1, 'd'}},          // unknown SS3 key
        {"\x1b[[Ze", {-1, 'e'}},         // unknown console key
        {"\xff"
         "a",
         {-1, 'a'}},          // no UTF-8 lead byte
        {"\xc3(", {-1, '('}}, // a lead byte without its tail
        {"\x80\x80"
         "f",
         {-1, -1, 'f'}}, // stray tails
        {"\x1b[?1;2c"
         "g",
         {'g'}}, // a terminal's report is dropped
        {"\x1b[I\x1b[O"
         "h",
         {'h'}},                                            // focus in and out are dropped
        {"\x1b[200~i\x1b[201~", {'i'}},                     // paste markers are dropped
        {"\x1b[" + std::string(60, '1') + "Aj", {-1, 'j'}}, // an endless parameter run
        {"\x1bO" + std::string(60, '1') + "Pk", {-1, 'k'}},
        {"\x1b[;;;;;;;;5Dl", {kc_left, 'l'}}, // surplus fields are ignored
    };
    for (auto &c : cases) EXPECT_EQ(decode_all(c.bytes), c.keys) << c.bytes.substr(1);
}

TEST(KeyDecode, RandomBytesNeverOverrunOrStall) {
    key_decode_reset(key_family_xterm);
    // An added string makes the random input run through the matching of added strings as well as
    // the fixed forms.
    key_decode_add("\x1b[224z", kc_f1);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(12345);
    // Bytes that begin, continue or end key strings, including UTF-8 lead and tail bytes. Evenly
    // random bytes would seldom form a sequence long enough to reach the deeper branches.
    const unsigned char alphabet[] = {27,   '[',  'O',  ';', '1', '2', '5',  '~',
                                      '^',  '$',  '@',  'A', 'P', 'u', 0xc3, 0xa9,
                                      0xe2, 0x80, 0xff, 13,  10,  0,   'z',  '?'};
    for (int round = 0; round < 20000; round++) {
        // 1 to 24 bytes in a block of exactly that size, never empty.
        std::vector<unsigned char> b(1 + rng() % 24);
        // About three bytes in four come from the alphabet; the rest can be any value.
        for (auto &c : b)
            c = rng() % 4 ? alphabet[rng() % sizeof alphabet] : static_cast<unsigned char>(rng());
        int len = int(b.size());
        for (int at_end = 0; at_end < 2; at_end++) {
            // A value outside the allowed range, so bytes used without setting the key fail the
            // range check below.
            KeyCode k = 12345;
            int n = key_decode(b.data(), len, at_end, &k);
            // With at_end clear 0 is allowed, as the decoder may wait; with at_end set it must use
            // at least one byte. Comparing with at_end itself states both rules.
            ASSERT_GE(n, at_end);
            ASSERT_LE(n, len);
            if (n) {
                // 0 is a dropped string, -165 is Alt-Tab, the lowest code in these tests, and 255
                // is the highest code page 437 character.
                ASSERT_TRUE(k == 0 || (k >= -165 && k <= 255)) << k;
            }
        }
    }
}

// key_decode_add returns 1 when it takes a string and 0 when it refuses it. The fixed forms win,
// so a terminal's description cannot change what a known string means.
TEST(KeyDecode, AddedStringsFillInWhatTheFixedFormsLack) {
    key_decode_reset(key_family_xterm);
    EXPECT_EQ(key_decode_add("\x1b[1;2P", kc_shift_f1), 0); // already known
    EXPECT_EQ(key_decode_add("\x1b[23~", kc_shift_f1), 0);  // known, as F11
    EXPECT_EQ(key_decode_add("a", kc_f1), 0);               // not led by ESC
    EXPECT_EQ(key_decode_add("", kc_f1), 0);
    EXPECT_EQ(key_decode_add(nullptr, kc_f1), 0);
    // An overlong string, 33 bytes with its ESC, bracket and final letter, is refused.
    EXPECT_EQ(key_decode_add(("\x1b[" + std::string(30, '9') + "z").c_str(), kc_f1), 0);
    EXPECT_EQ(key_decode_add("\x1b[224z", kc_f1), 1); // a Sun-style F1
    // Longer than a normal ESC O key: without this entry \EOZ would end as an unknown key and the
    // 1 would be typed on its own.
    EXPECT_EQ(key_decode_add("\x1bOZ1", kc_f2), 1);
    EXPECT_EQ(decode_all("\x1b[224z"), (std::vector<KeyCode>{kc_f1}));
    // A leading ESC adds Alt to an added key just as it does to a fixed one: F1 becomes Alt-F1.
    EXPECT_EQ(decode_all("\x1b\x1b[224z"), (std::vector<KeyCode>{kc_alt_f1}));
    // The refused strings above must have left the old meanings in place, here and for F11 on the
    // next line.
    EXPECT_EQ(decode_all("\x1b[1;2P"), (std::vector<KeyCode>{kc_shift_f1}));
    EXPECT_EQ(decode_all("\x1b[23~"), (std::vector<KeyCode>{kc_f11}));
    EXPECT_EQ(decode_all("\x1bOZ1"), (std::vector<KeyCode>{kc_f2}));
    // The start of an added string waits for the rest.
    KeyCode k = 0;
    const unsigned char start[] = {27, 'O', 'Z'};
    EXPECT_EQ(key_decode(start, 3, 0, &k), 0);
    // When the final 1 never comes, all three bytes go as one unknown key, so the Z is not left
    // over as a typed letter.
    EXPECT_EQ(key_decode(start, 3, 1, &k), 3);
    EXPECT_EQ(k, -1);
    // Reset drops the added strings, and \E[224z is unknown again.
    key_decode_reset(key_family_xterm);
    EXPECT_EQ(decode_all("\x1b[224z"), (std::vector<KeyCode>{-1}));
}

// The family name counts anywhere in the terminal type, not just at its start: screen.rxvt is rxvt
// and screen.linux is linux. A missing type falls back to xterm.
TEST(KeyDecode, FamilyOfTerminalType) {
    struct {
        // nullptr stands for a terminal type that is not set.
        const char *term;
        int family;
    } cases[] = {
        {"xterm-256color", key_family_xterm},
        {"xterm", key_family_xterm},
        {"screen", key_family_xterm},
        {"screen-256color", key_family_xterm},
        {"tmux-256color", key_family_xterm},
        {"rxvt-unicode-256color", key_family_rxvt},
        {"rxvt", key_family_rxvt},
        {"screen.rxvt", key_family_rxvt},
        {"linux", key_family_linux},
        {"screen.linux", key_family_linux},
        {nullptr, key_family_xterm},
    };
    // The message needs a text of its own for the row whose type is nullptr.
    for (auto &c : cases) EXPECT_EQ(key_family_of(c.term), c.family) << (c.term ? c.term : "null");
}

} // namespace
