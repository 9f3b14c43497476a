// The error boxes of the calculator's memory, the same for the terminal's file
// (persist.cpp) and the browser's storage (persist_web.cpp): a text broken into
// the box's lines, the box of a state that cannot be used, the box of fields
// that took their defaults, and the showing of the boxes that wait.
#include <cstring>
#include <string>
#include <vector>

#include "face/face.h"
#include "vornek/persist.h"

// Add a text to a box, broken at blanks into lines of the box's width (a word
// too long is cut), in at most room lines; a text that needs more keeps its end.
void persist_box_add(std::vector<std::string> &box, const std::string &text, int room) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t space = text.find(' ', at);
        std::string word =
            text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        if (!line.empty() && line.size() + 1 + word.size() <= size_t(persist_box_cols)) {
            line += ' ' + word;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line = word;
        while (line.size() > size_t(persist_box_cols)) {
            lines.push_back(line.substr(0, persist_box_cols));
            line = line.substr(persist_box_cols);
        }
    }
    if (!line.empty()) lines.push_back(line);
    if (room < 1) room = 1;
    if (int(lines.size()) > room) {
        size_t keep = size_t(room * persist_box_cols - 3);
        std::string tail = "..." + text.substr(text.size() > keep ? text.size() - keep : 0);
        lines.clear();
        for (size_t k = 0; k < tail.size(); k += persist_box_cols)
            lines.push_back(tail.substr(k, persist_box_cols));
    }
    box.insert(box.end(), lines.begin(), lines.end());
}

// Lines left in a box.
int persist_box_room(const std::vector<std::string> &box) {
    return persist_box_lines - int(box.size());
}

// The box of a kept state that cannot be used: why, and where it went (the
// lines kept_as, then aside), or that it was left where it is and the memory is
// off for the run.
void persist_box_unusable(const std::string &why, int moved, int err, const char *const *kept_as,
                          const std::string &aside) {
    std::vector<std::string> box = {"Saved state unusable:"};
    persist_box_add(box, why, 2);
    if (moved) {
        box.push_back("Started from the");
        box.push_back("defaults; the old");
        for (const char *const *line = kept_as; *line; line++) box.push_back(*line);
        persist_box_add(box, aside, persist_box_room(box));
    } else {
        box.push_back("It is left as it is");
        if (err > 0) persist_box_add(box, strerror(err), 2);
        box.push_back("Memory cannot be kept");
    }
    persist.boxes.push_back(box);
}

// The box of the fields that were out of range and took their defaults.
void persist_box_defaulted(const std::vector<std::string> &names) {
    std::vector<std::string> box = {"Saved values out of", "range, now defaults:"};
    int room = persist_box_room(box);
    for (size_t k = 0; k < names.size(); k++) {
        if (int(k) == room - 1 && names.size() > size_t(room)) {
            box.push_back("and " + std::to_string(names.size() - k) + " more");
            break;
        }
        box.push_back(names[k].substr(0, persist_box_cols));
    }
    persist.boxes.push_back(box);
}

// Show the boxes that wait.
void persist_tell() {
    std::vector<std::vector<std::string>> boxes;
    boxes.swap(persist.boxes);
    for (const std::vector<std::string> &box : boxes) {
        std::vector<const char *> lines;
        for (const std::string &line : box) lines.push_back(line.c_str());
        show_error(int(lines.size()), lines.data());
    }
}
