// The screens the headless program shows for a key file, written as JSON for the
// browser tests, which type the same keys into the web program and compare what
// its page shows cell for cell.
//   vk_web_screens <key file> <output file> [--printer FILE] [--arg TEXT] [--mono]
//                  [--calculator STATE]
// Run it where the help text is (the repository's top directory); the key file
// names its keys as tools/screenshot/keyfile.h says. The output holds the
// program's exit status (null while it still waited for a key) and each screen
// taken: its name, its 25 rows as text, its attribute bytes as hexadecimal, the
// cursor and the bells rung so far; and the screen the run ended on, as "last".
// --printer names the printer's file (default none), --arg gives the program an
// argument (given again for another), --mono the monochrome palette,
// --calculator runs the calculator rather than the tutorial, its state kept in
// the file STATE (which the caller makes fresh, as a first visit's storage is).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/state.h"
#include "frame/frame.h"
#include "keyfile.h"
#include "kit/headless.h"
#include "vornek/vornek.h"

namespace {

// A text as a JSON string.
std::string screens_json_text(const std::string &text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// One screen as a JSON object.
std::string screens_json_screen(const std::string &name, const HlScreen &s) {
    std::string out = "{\"name\":" + screens_json_text(name) + ",\"rows\":[";
    for (int r = 0; r < screen_rows; r++)
        out += (r ? ",\n" : "\n") + screens_json_text(hl_row(s, r));
    out += "],\"attrs\":[";
    for (int r = 0; r < screen_rows; r++) {
        std::string hex;
        char two[3];
        for (int c = 0; c < screen_cols; c++) {
            snprintf(two, sizeof two, "%02x", s.cells[r][c].attr);
            hex += two;
        }
        out += (r ? ",\n\"" : "\n\"") + hex + "\"";
    }
    char tail[96];
    snprintf(tail, sizeof tail, "],\"cursor\":[%d,%d,%d],\"beeps\":%d}", s.cursor.row, s.cursor.col,
             s.cursor.visible, s.beeps);
    return out + tail;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: vk_web_screens <key file> <output file> [--printer FILE] "
                        "[--arg TEXT] [--mono] [--calculator STATE]\n");
        return 2;
    }
    const char *printer = "/dev/null";
    std::vector<std::string> args = {"vktutor"};
    const char *state = nullptr;
    hl_colour = 1;
    for (int k = 3; k < argc; k++) {
        if (!strcmp(argv[k], "--printer") && k + 1 < argc)
            printer = argv[++k];
        else if (!strcmp(argv[k], "--arg") && k + 1 < argc)
            args.push_back(argv[++k]);
        else if (!strcmp(argv[k], "--mono"))
            hl_colour = 0;
        else if (!strcmp(argv[k], "--calculator") && k + 1 < argc)
            state = argv[++k];
        else {
            fprintf(stderr, "vk_web_screens: unknown option %s\n", argv[k]);
            return 2;
        }
    }
    std::vector<KeyCode> keys;
    std::vector<std::string> names;
    if (!keyfile_read(argv[1], "vk_web_screens", &keys, &names)) return 2;

    unsetenv("NO_COLOR");
    setenv("VKTUTOR_PRINTER", printer, 1);
    if (state) {
        args[0] = "vornek";
        setenv("VORNEK_STATE", state, 1);
    }
    int colour = hl_colour;
    hl_reset(keys);
    hl_colour = colour;
    std::vector<char *> program_argv;
    for (std::string &a : args) program_argv.push_back(a.data());
    program_argv.push_back(nullptr);
    std::string status = "null";
    try {
        // The browser writes no files: its schedules' views offer no CSV key.
        export_files = 0;
        if (state)
            vornek_main(int(args.size()), program_argv.data());
        else
            vk_main(int(args.size()), program_argv.data());
    } catch (const HlExit &e) {
        status = std::to_string(e.status);
    } catch (const HlOutOfKeys &) {
    }
    if (printer_stream) fclose(printer_stream);
    printer_stream = nullptr;
    if (hl_snaps.size() != names.size()) {
        fprintf(stderr, "vk_web_screens: %zu of %zu screens taken before the program ended\n",
                hl_snaps.size(), names.size());
        return 1;
    }
    std::string out = "{\"status\":" + status + ",\"snaps\":[";
    for (size_t k = 0; k < names.size(); k++)
        out += (k ? ",\n" : "\n") + screens_json_screen(names[k], hl_snaps[k]);
    out += "],\n\"last\":" + screens_json_screen("last", hl_capture()) + "}\n";
    std::ofstream file(argv[2], std::ios::binary);
    file << out;
    if (!file.flush()) {
        fprintf(stderr, "vk_web_screens: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
