// Key files for the screen tools: key names to the PC's key codes, and a file of
// them to a key script with snapshot markers.
#include "keyfile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kit/headless.h"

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

} // namespace

// The code of a key name, or 0 when it names no key.
KeyCode keyfile_key(const std::string &name) {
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
int keyfile_read(const char *path, const char *tool, std::vector<KeyCode> *keys,
                 std::vector<std::string> *names) {
    std::ifstream file(path);
    if (!file) {
        fprintf(stderr, "%s: cannot read %s\n", tool, path);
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
            KeyCode key = keyfile_key(word);
            if (!key || times < 1) {
                fprintf(stderr, "%s: %s:%d: no key named \"%s\"\n", tool, path, number,
                        word.c_str());
                return 0;
            }
            keys->insert(keys->end(), size_t(times), key);
        }
    }
    return 1;
}
