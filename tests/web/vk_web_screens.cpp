// The screens the headless program shows for a key file, written as JSON for the
// browser tests, which type the same keys into the web program and compare what
// its page shows cell for cell.
//   vk_web_screens <key file> <output file> [--printer FILE] [--arg TEXT] [--mono]
// Run it where the help text is (the repository's top directory). The key file
// holds key names separated by blanks ("#" starts a comment): a single character
// is that key; Enter, ESC, Space, Backspace, Tab, Up, Down, Left, Right, Home, End,
// PgUp, PgDn, Ins, Del, F1 to F10, Shift-, Ctrl- and Alt-F1 to F10, Ctrl-Left,
// Ctrl-Right, Ctrl-Home, Ctrl-End, Ctrl-PgUp and Ctrl-PgDn name the others; KEY*N
// types a key N times; "snap:NAME" takes the screen there. The output holds the
// program's exit status (null while it still waited for a key) and each screen
// taken: its name, its 25 rows as text, its attribute bytes as hexadecimal, the
// cursor and the bells rung so far; and the screen the run ended on, as "last".
// --printer names the printer's file (default none), --arg gives the program an
// argument (given again for another), --mono the monochrome palette.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/state.h"
#include "frame/frame.h"
#include "kit/headless.h"

namespace {

struct KeyName {
    const char *name;
    KeyCode key;
};

const KeyName screens_names[] = {
    {"Enter", 13},        {"ESC", 27},         {"Space", ' '},     {"Backspace", 8},
    {"Tab", 9},           {"Up", -72},         {"Down", -80},      {"Left", -75},
    {"Right", -77},       {"Home", -71},       {"End", -79},       {"PgUp", -73},
    {"PgDn", -81},        {"Ins", -82},        {"Del", -83},       {"Ctrl-Left", -115},
    {"Ctrl-Right", -116}, {"Ctrl-Home", -119}, {"Ctrl-End", -117}, {"Ctrl-PgUp", -132},
    {"Ctrl-PgDn", -118},
};

// The code of a key name, or 0 when it names no key.
KeyCode screens_key(const std::string &name) {
    if (name.size() == 1) return KeyCode(static_cast<unsigned char>(name[0]));
    for (const KeyName &k : screens_names)
        if (name == k.name) return k.key;
    // F1 to F10 and their Shift, Ctrl and Alt forms, by the PC's scan codes.
    const struct {
        const char *prefix;
        KeyCode first;
    } groups[] = {{"F", -59}, {"Shift-F", -84}, {"Ctrl-F", -94}, {"Alt-F", -104}};
    for (const auto &g : groups) {
        size_t len = strlen(g.prefix);
        if (name.compare(0, len, g.prefix) != 0) continue;
        std::string digits = name.substr(len);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        int n = atoi(digits.c_str());
        if (n >= 1 && n <= 10) return g.first - (n - 1);
    }
    return 0;
}

// Read the key file into a script with snapshot markers and their names.
int screens_read(const char *path, std::vector<KeyCode> *keys, std::vector<std::string> *names) {
    std::ifstream file(path);
    if (!file) {
        fprintf(stderr, "vk_web_screens: cannot read %s\n", path);
        return 0;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); number++) {
        size_t hash = line.find(" #");
        if (line.rfind("#", 0) == 0)
            line.clear();
        else if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            if (word.rfind("snap:", 0) == 0 && word.size() > 5) {
                keys->push_back(hl_snap);
                names->push_back(word.substr(5));
                continue;
            }
            int times = 1;
            size_t star = word.rfind('*');
            if (star != std::string::npos && star > 0 && star + 1 < word.size()) {
                times = atoi(word.c_str() + star + 1);
                word.erase(star);
            }
            KeyCode key = screens_key(word);
            if (!key || times < 1) {
                fprintf(stderr, "vk_web_screens: %s:%d: no key named \"%s\"\n", path, number,
                        word.c_str());
                return 0;
            }
            keys->insert(keys->end(), size_t(times), key);
        }
    }
    return 1;
}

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
                        "[--arg TEXT] [--mono]\n");
        return 2;
    }
    const char *printer = "/dev/null";
    std::vector<std::string> args = {"vktutor"};
    hl_colour = 1;
    for (int k = 3; k < argc; k++) {
        if (!strcmp(argv[k], "--printer") && k + 1 < argc)
            printer = argv[++k];
        else if (!strcmp(argv[k], "--arg") && k + 1 < argc)
            args.push_back(argv[++k]);
        else if (!strcmp(argv[k], "--mono"))
            hl_colour = 0;
        else {
            fprintf(stderr, "vk_web_screens: unknown option %s\n", argv[k]);
            return 2;
        }
    }
    std::vector<KeyCode> keys;
    std::vector<std::string> names;
    if (!screens_read(argv[1], &keys, &names)) return 2;

    unsetenv("NO_COLOR");
    setenv("VKTUTOR_PRINTER", printer, 1);
    int colour = hl_colour;
    hl_reset(keys);
    hl_colour = colour;
    std::vector<char *> program_argv;
    for (std::string &a : args) program_argv.push_back(a.data());
    program_argv.push_back(nullptr);
    std::string status = "null";
    try {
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
