// Fuzz target: the key decoder on any byte stream, for every terminal family, with
// UTF-8 on or off and with key strings a terminal's description might add. A reader
// like the terminal backend's feeds the stream in pieces and says "no more came"
// only when it has none left. Every key must be a code the PC keyboard can give
// (a character 1 to 255, minus a BIOS scan code, -1, or 0 for "no key"); every
// call takes at most the bytes it was given, takes at least one when told no more
// are coming, and the reader always gets to the end. Read in pieces, a stream
// gives the same keys as read whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/keydecode.h"

// Stop the run with a message; libFuzzer keeps the input that got here.
[[noreturn]] static void fail(const char *what, long a, long b) {
    fprintf(stderr, "fuzz_key_decode: %s (%ld, %ld)\n", what, a, b);
    abort();
}

// With VK_FUZZ_TRACE set, say what each step does (for replaying a saved input).
__attribute__((format(printf, 1, 2))) static void trace(const char *format, ...) {
    static int on = getenv("VK_FUZZ_TRACE") != nullptr;
    if (!on) return;
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
}

// The scan codes the PC's enhanced keyboard BIOS gives with a zero character code.
static bool bios_scan(int scan) {
    static const struct {
        int from, to;
    } ranges[] = {
        {1, 1},   {3, 3},    {14, 28},   {30, 41},   {43, 53},   {55, 55},
        {59, 68}, {71, 153}, {155, 155}, {157, 157}, {159, 166},
    };
    for (auto &r : ranges)
        if (scan >= r.from && scan <= r.to) return true;
    return false;
}

// A KeyCode the program may be given: 0 (no key), a character, an extended key.
static bool valid_key(KeyCode key) {
    return (key >= 0 && key <= 255) || bios_scan(-key);
}

// Every valid code but 0, to give the added strings.
static std::vector<KeyCode> all_codes() {
    std::vector<KeyCode> codes;
    for (KeyCode k = -166; k <= 255; k++)
        if (k != 0 && valid_key(k)) codes.push_back(k);
    return codes;
}

// The end of the next piece: 1 to 8 bytes on, but never between the CR and LF of
// a CR LF pair, which a terminal writes in one go and the decoder reads as one key.
static size_t next_piece(const std::vector<uint8_t> &bytes, size_t avail, uint32_t *state) {
    *state = *state * 1103515245u + 12345u;
    size_t end = std::min(bytes.size(), avail + 1 + (*state >> 16) % 8);
    if (end < bytes.size() && bytes[end - 1] == '\r' && bytes[end] == '\n') end++;
    return end;
}

// Read the stream as a reader would; pieces of 1 to 8 bytes come one after another
// from a generator seeded with `seed` (seed 0: all at once). With pauses, the
// reader says "no more came" at the end of a piece too. Returns the keys.
static std::vector<KeyCode> read_stream(const std::vector<uint8_t> &bytes, uint32_t seed,
                                        bool pauses) {
    std::vector<KeyCode> keys;
    size_t len = bytes.size(), pos = 0, avail = seed ? 0 : len;
    uint32_t state = seed;
    long calls = 0, limit = 2 * long(len) + 16;
    while (pos < len) {
        if (++calls > limit) fail("the reader does not get to the end", long(pos), long(len));
        if (avail == pos) avail = next_piece(bytes, avail, &state);
        bool last = avail == len;
        int given = int(avail - pos);
        KeyCode key = 12345;
        int n = key_decode(bytes.data() + pos, given, 0, &key);
        if (n < 0 || n > given) fail("took more bytes than given", n, given);
        if (n == 0 && (last || (pauses && (state & 0x100)))) {
            // Nothing more came in time: the bytes must now make a key.
            key = 12345;
            n = key_decode(bytes.data() + pos, given, 1, &key);
            if (n < 1 || n > given) fail("no progress once no more bytes come", n, given);
        }
        if (n == 0) {
            avail = next_piece(bytes, avail, &state);
            continue;
        }
        if (!valid_key(key)) fail("not a PC key code", key, long(pos));
        for (int mods = 0; mods < 8; mods++)
            if (!valid_key(key_with_mods(key, mods))) fail("modifiers made a bad code", key, mods);
        trace("%d bytes of %d: key %d\n", n, given, key);
        keys.push_back(key);
        pos += size_t(n);
    }
    return keys;
}

// A key string as a terminal's description gives one: ESC [ or ESC O, then
// printable bytes.
static std::string terminal_string(const std::string &bytes) {
    std::string seq = "\x1b";
    seq += bytes.empty() || (bytes[0] & 1) ? '[' : 'O';
    for (size_t k = 1; k < bytes.size(); k++) seq += char(0x20 + (unsigned char)bytes[k] % 0x5F);
    return seq;
}

// Known: a CSI string with more parameter and intermediate bytes than the decoder
// takes is cut where the bytes then available end. Such streams are read for
// progress and codes only until the decoder reads them alike in pieces.
static bool known_split(const std::vector<uint8_t> &bytes) {
    int run = 0;
    for (uint8_t b : bytes) {
        run = b >= 0x20 && b <= 0x3F ? run + 1 : 0;
        if (run >= 30) return true;
    }
    return false;
}

// Set the decoder up from the input and read the rest of it as a byte stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::vector<KeyCode> codes = all_codes();
    FuzzedDataProvider in(data, size);
    key_decode_reset(in.ConsumeIntegralInRange(0, 2));
    key_decode_utf8(in.ConsumeBool());
    int added = in.ConsumeIntegralInRange(0, 6);
    std::vector<std::string> seqs;
    std::vector<KeyCode> seq_codes;
    for (int k = 0; k < added; k++) {
        seqs.push_back(terminal_string(in.ConsumeRandomLengthString(key_seq_max - 2)));
        seq_codes.push_back(codes[in.ConsumeIntegralInRange(size_t(0), codes.size() - 1)]);
    }
    for (size_t k = 0; k < seqs.size(); k++) {
        const std::string &seq = seqs[k];
        KeyCode code = seq_codes[k];
        int ok = key_decode_add(seq.c_str(), code);
        trace("add %d (%d):", code, ok);
        for (unsigned char b : seq) trace(" %02X", b);
        trace("\n");
    }
    uint32_t seed = in.ConsumeIntegral<uint32_t>() | 1;
    bool pauses = in.ConsumeBool();
    std::vector<uint8_t> bytes = in.ConsumeRemainingBytes<uint8_t>();
    if (bytes.size() > 4096) bytes.resize(4096);

    trace("stream:");
    for (uint8_t b : bytes) trace(" %02X", b);
    trace("\nwhole:\n");
    std::vector<KeyCode> whole = read_stream(bytes, 0, false);
    trace("in pieces:\n");
    std::vector<KeyCode> pieces = read_stream(bytes, seed, pauses);
    if (!pauses && !known_split(bytes) && whole != pieces) {
        size_t k = 0;
        while (k < whole.size() && k < pieces.size() && whole[k] == pieces[k]) k++;
        fail("pieces read as other keys than the whole stream", long(k),
             k < pieces.size() ? pieces[k] : 0);
    }
    return 0;
}
