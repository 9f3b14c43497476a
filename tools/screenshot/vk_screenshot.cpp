// Draw screens of the tutorial as SVG pictures: the whole program runs in this
// process on the headless backend and types the keys of a key file; at each
// "snap:NAME" in it the screen is written as NAME.svg in the output directory.
//   vk_screenshot <key file> <output directory>
// Run it where the help text is (the repository's top directory). The key file
// holds key names separated by blanks ("#" starts a comment): a single character
// is that key; Enter, ESC, Space, Backspace, Tab, Up, Down, Left, Right, Home, End,
// PgUp, PgDn, Ins, Del, F1 to F12, Shift-, Ctrl- and Alt-F1 to F10, Ctrl-Left,
// Ctrl-Right, Ctrl-Home, Ctrl-End, Ctrl-PgUp, Ctrl-PgDn name the others; KEY*N
// types a key N times.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "kit/headless.h"
#include "svg.h"

namespace {

struct KeyName {
    const char *name;
    KeyCode key;
};

const KeyName key_names[] = {
    {"Enter", kc_enter},
    {"ESC", kc_esc},
    {"Space", ' '},
    {"Backspace", 8},
    {"Tab", 9},
    {"Up", kc_up},
    {"Down", kc_down},
    {"Left", kc_left},
    {"Right", kc_right},
    {"Home", kc_home},
    {"End", kc_end},
    {"PgUp", kc_pgup},
    {"PgDn", kc_pgdn},
    {"Ins", kc_ins},
    {"Del", kc_del},
    {"F11", kc_f11},
    {"F12", kc_f12},
    {"Ctrl-Left", kc_ctrl_left},
    {"Ctrl-Right", kc_ctrl_right},
    {"Ctrl-Home", kc_ctrl_home},
    {"Ctrl-End", kc_ctrl_end},
    {"Ctrl-PgUp", kc_ctrl_pgup},
    {"Ctrl-PgDn", kc_ctrl_pgdn},
};

constexpr int function_keys = 10;

// The code of a key name, or 0 when it names no key.
KeyCode screenshot_key(const std::string &name) {
    if (name.size() == 1) return KeyCode(static_cast<unsigned char>(name[0]));
    for (const KeyName &k : key_names)
        if (name == k.name) return k.key;
    // F1 to F10 and their Shift, Ctrl and Alt forms.
    struct Group {
        const char *prefix;
        KeyCode first;
    } groups[] = {
        {"F", kc_f1}, {"Shift-F", kc_shift_f1}, {"Ctrl-F", kc_ctrl_f1}, {"Alt-F", kc_alt_f1}};
    for (const Group &g : groups) {
        std::string prefix = g.prefix;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        int n = std::atoi(digits.c_str());
        if (n >= 1 && n <= function_keys) return g.first - (n - 1);
    }
    return 0;
}

// Read the key file into a script with snapshot markers and the pictures' names;
// 0 with a message when a word names no key.
int screenshot_read(const char *path, std::vector<KeyCode> *keys, std::vector<std::string> *names) {
    std::ifstream file(path);
    if (!file) {
        fprintf(stderr, "vk_screenshot: cannot read %s\n", path);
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
                times = std::atoi(word.c_str() + star + 1);
                word.erase(star);
            }
            KeyCode key = screenshot_key(word);
            if (!key || times < 1) {
                fprintf(stderr, "vk_screenshot: %s:%d: no key named \"%s\"\n", path, number,
                        word.c_str());
                return 0;
            }
            keys->insert(keys->end(), size_t(times), key);
        }
    }
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: vk_screenshot <key file> <output directory>\n");
        return 2;
    }
    std::vector<KeyCode> keys;
    std::vector<std::string> names;
    if (!screenshot_read(argv[1], &keys, &names)) return 2;

    // The colour screens of a run that prints nothing.
    unsetenv("NO_COLOR");
    setenv("VKTUTOR_PRINTER", "/dev/null", 1);
    hl_reset(keys);
    hl_colour = 1;
    char name[] = "vktutor";
    char *program_argv[] = {name, nullptr};
    try {
        vk_main(1, program_argv);
    } catch (const HlExit &e) {
        if (e.status != 0) {
            fprintf(stderr, "vk_screenshot: the program ended with status %d %s\n", e.status,
                    hl_fatal.c_str());
            return 1;
        }
    } catch (const HlOutOfKeys &) {
    }
    if (hl_snaps.size() != names.size()) {
        fprintf(stderr, "vk_screenshot: %zu of %zu pictures taken before the program ended\n",
                hl_snaps.size(), names.size());
        return 1;
    }
    for (size_t k = 0; k < names.size(); k++) {
        std::string path = std::string(argv[2]) + "/" + names[k] + ".svg";
        std::ofstream out(path, std::ios::binary);
        out << svg_screen(hl_snaps[k].cells, hl_snaps[k].cursor);
        if (!out.flush()) {
            fprintf(stderr, "vk_screenshot: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
