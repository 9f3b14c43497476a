// Fuzz target: loading a text file of any contents into a text buffer of the help
// text's shape (125 lines of 80 characters). The buffer must hold at most 125
// NUL-terminated lines of at most 80 characters, and must hold exactly what the
// loading rules make of the bytes: CR dropped, Ctrl-Z ends the text, a tab goes to
// the next multiple of 8, a NUL shows as a blank, a line keeps its first 80
// characters, a 126th line or more than tb_load_limit bytes before the text's end
// fails the load and leaves the buffer empty.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "kit/kit.h"

constexpr int load_lines = 125, load_width = 80;

static TextBuffer buffer;
static char path[64];

// Stop the run with a message; libFuzzer saves the input that got here.
[[noreturn]] static void fail(const char *what) {
    fprintf(stderr, "fuzz_tb_load: %s\n", what);
    abort();
}

// What the loading rules make of the bytes; false when the load must fail.
static bool expected_lines(const uint8_t *data, size_t size, std::vector<std::string> &out) {
    std::string line;
    int col = 0;
    bool pending = false;
    for (size_t i = 0; i < size; i++) {
        uint8_t ch = data[i];
        if (ch == 0x1A) break;
        if (i >= size_t(tb_load_limit)) return false;
        if (ch == '\r') continue;
        if (ch == '\n') {
            out.push_back(line);
            line.clear();
            col = 0;
            pending = false;
            continue;
        }
        pending = true;
        int n = ch == '\t' ? 8 - col % 8 : 1;
        for (int k = 0; k < n; k++, col++)
            if (int(line.size()) < load_width) line += ch == '\t' || ch == 0 ? ' ' : char(ch);
    }
    if (pending) out.push_back(line);
    return out.size() <= size_t(load_lines);
}

// Write the bytes to a file of this process and load it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!path[0]) {
        snprintf(path, sizeof path, "/tmp/fuzz_tb_load.%d", int(getpid()));
        tb_init(&buffer, "fuzz", load_lines, load_width);
    }
    FILE *f = fopen(path, "wb");
    if (!f) fail("cannot write the input file");
    if (size && fwrite(data, 1, size, f) != size) fail("cannot write the input file");
    fclose(f);

    int ok = tb_load_file(&buffer, path);
    if (buffer.count < 0 || buffer.count > load_lines) fail("line count out of range");
    if (buffer.capacity != load_lines || buffer.width != load_width) fail("shape changed");
    int longest = 0;
    for (int k = 0; k < buffer.count; k++) {
        const char *line = buffer.lines[k];
        if (!line) fail("a line below the count is missing");
        size_t len = strnlen(line, load_width + 1);
        if (len > size_t(load_width)) fail("line longer than the width or not terminated");
        if (int(len) > longest) longest = int(len);
    }
    if (buffer.longest != longest) fail("longest line miscounted");

    std::vector<std::string> want;
    bool loads = expected_lines(data, size, want);
    if (ok != (loads ? 1 : 0)) fail("load result differs from the rules");
    if (!ok && buffer.count != 0) fail("a failed load left lines behind");
    if (ok) {
        if (buffer.count != int(want.size())) fail("line count differs from the rules");
        for (int k = 0; k < buffer.count; k++)
            if (want[size_t(k)] != buffer.lines[k]) fail("line text differs from the rules");
    }
    tb_clear(&buffer);
    unlink(path);
    return 0;
}
