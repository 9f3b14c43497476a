// The calculator's memory in a web browser (the routines of persist.h, for the
// web build, which compiles this file in place of persist.cpp): the state file's
// own text kept in the page's local storage under one key, persist_path(). A
// text that cannot be used is kept aside under that key with ".bad" (then ".1",
// ".2" ...) and never written over; the defaults stay and the error box says so.
// The storage writes a value whole or not at all, so there is no temporary
// copy; the state is written once the key's screen has been shown.
//
// The tabs of one browser share the storage: each text carries a generation,
// "# generation N" on its second line (a comment to the reader of the text),
// raised by every write. A tab that finds, before a key of the calculator, that
// another tab wrote since it last read or wrote takes that state up first, so
// that its key works on the newer state and nothing typed in either tab is lost;
// a write that would go over a newer state (one written while this tab was in
// an editor, or typing a number) is refused, and a box says so.
//
// Elsewhere this file is empty: the terminal's memory is persist.cpp.
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/calc.h"
#include "face/face.h"
#include "kit/kit.h"
#include "vornek/persist.h"

Persist persist;

namespace {

// Where the box says a text that could not be used went.
const char *const persist_kept_in_browser[] = {"text is kept in the", "browser's storage as",
                                               nullptr};

// The storage key of the state; names tried when a text goes aside.
constexpr const char persist_web_key[] = "vornek.state";
constexpr int persist_aside_max = 1000;

// What the storage answered.
constexpr int persist_web_none = 0;     // no value under the key
constexpr int persist_web_got = 1;      // the value, in the buffer given
constexpr int persist_web_refused = -1; // the storage cannot be used at all
constexpr int persist_web_large = -2;   // the value is larger than a state text may be

} // namespace

// ---- The page's storage -----------------------------------------------------------------
// (JavaScript, which the formatter would take for C++.)
// clang-format off

// The value under key as UTF-8 in out (of size bytes with its NUL): one of the
// persist_web_* answers.
EM_JS(int, persist_web_get, (const char *key, char *out, int size), {
    let value;
    try {
        value = localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return -1;
    }
    if (value == null) return 0;
    if (lengthBytesUTF8(value) + 1 > size) return -2;
    stringToUTF8(value, out, size);
    return 1;
});

// 1 when a value is stored under key (or the storage cannot say).
EM_JS(int, persist_web_has, (const char *key), {
    try {
        return localStorage.getItem(UTF8ToString(key)) == null ? 0 : 1;
    } catch (e) {
        return 1;
    }
});

// Store the text under key: 0, 1 when the storage is full, 2 when it is refused.
EM_JS(int, persist_web_set, (const char *key, const char *text), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        return e && e.name == 'QuotaExceededError' ? 1 : 2;
    }
});

// The generation of the text under key: the number on its second line
// ("# generation N"), 0 for a text without one, -1 when the storage cannot say.
EM_JS(double, persist_web_generation, (const char *key), {
    let value;
    try {
        value = localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return -1;
    }
    if (value == null) return 0;
    const newline = String.fromCharCode(10);
    const first = value.indexOf(newline), second = value.indexOf(newline, first + 1);
    if (first < 0 || second < 0) return 0;
    const found = /^# generation ([0-9]{1,15})$/.exec(value.slice(first + 1, second));
    return found ? Number(found[1]) : 0;
});

// Remove the value under key.
EM_JS(void, persist_web_remove, (const char *key), {
    try {
        localStorage.removeItem(UTF8ToString(key));
    } catch (e) { /* refused: nothing was stored */
    }
});

// clang-format on

// The errno of a refused write, so the boxes say it as the terminal's do.
static int persist_web_errno(int answer) {
    return answer == 0 ? 0 : answer == 1 ? ENOSPC : EACCES;
}

// The generation of the state this tab last read or wrote.
static double persist_web_seen = 0;

// The text with its generation after the format line.
static std::string persist_web_stamped(const std::string &text, double generation) {
    size_t nl = text.find('\n');
    if (nl == std::string::npos) return text;
    char line[48];
    snprintf(line, sizeof line, "# generation %.0f\n", generation);
    return text.substr(0, nl + 1) + line + text.substr(nl + 1);
}

// ---- The routines of persist.h ----------------------------------------------------------

// The state's storage key.
std::string persist_path() {
    return persist_web_key;
}

// Store the text under the key path; 0 or an errno, the old value kept on failure.
int persist_write(const std::string &path, const std::string &text) {
    // A NUL would cut the text short in the storage: the state's text has none.
    if (text.find('\0') != std::string::npos) return EINVAL;
    return persist_web_errno(persist_web_set(path.c_str(), text.c_str()));
}

// Keep the value under path aside under the first free name path + suffix (+ ".1" ...).
int persist_move_aside(const std::string &path, const char *suffix, std::string *aside) {
    std::string text(persist_file_max + 1, '\0');
    int got = persist_web_get(path.c_str(), text.data(), int(text.size()));
    if (got == persist_web_none) return ENOENT;
    if (got == persist_web_refused) return EACCES;
    if (got == persist_web_large) return EFBIG;
    text.resize(strlen(text.c_str()));
    for (int k = 0; k < persist_aside_max; k++) {
        char number[16] = "";
        if (k) snprintf(number, sizeof number, ".%d", k);
        std::string name = path + suffix + number;
        if (persist_web_has(name.c_str())) continue;
        int err = persist_web_errno(persist_web_set(name.c_str(), text.c_str()));
        if (err) return err;
        persist_web_remove(path.c_str());
        *aside = name;
        return 0;
    }
    return EEXIST;
}

// ---- The error boxes ----------------------------------------------------------------------

// The box, given once in a visit, that the state cannot be stored, and why.
static void persist_box_unwritable(int err) {
    if (persist.told) return;
    persist.told = 1;
    std::vector<std::string> box = {"Memory cannot be kept"};
    persist_box_add(box, err == ENOSPC ? "the browser's storage is full" : strerror(err), 2);
    persist_box_add(box, "in this browser", persist_box_room(box));
    persist.boxes.push_back(box);
}

// ---- The run ------------------------------------------------------------------------------

// Read the kept text at start, after the start-up defaults.
void persist_load() {
    persist = Persist{};
    persist_defaults();
    persist.path = persist_path();
    std::string text(persist_file_max + 1, '\0');
    int got = persist_web_get(persist.path.c_str(), text.data(), int(text.size()));
    if (got == persist_web_refused) {
        persist.off = 1;
        persist.boxes.push_back(
            {"Memory cannot be kept", "the browser refuses", "this page storage"});
        persist.last = persist_format();
        return;
    }
    std::string why;
    int usable = 1;
    if (got == persist_web_large) {
        usable = 0;
        why = "it is too large";
    } else if (got == persist_web_got) {
        text.resize(strlen(text.c_str()));
        PersistRead r = persist_parse(text);
        if (!r.ok) {
            usable = 0;
            why = r.why;
        } else if (!r.defaulted.empty())
            persist_box_defaulted(r.defaulted);
    }
    if (!usable) {
        std::string aside;
        int err = persist_move_aside(persist.path, ".bad", &aside);
        // Left where it is, it must never be written over.
        if (err) persist.off = 1;
        persist_box_unusable(why, !err, err, persist_kept_in_browser, aside);
    }
    persist.last = persist_format();
    persist_stack_before = calc_stack;
    persist_web_seen = persist_web_generation(persist.path.c_str());
}

// The box of a write refused over another tab's newer state.
static void persist_box_newer() {
    std::vector<std::string> box = {"Memory not kept:"};
    persist_box_add(box,
                    "another tab kept a newer state. This change is not kept; the next key "
                    "takes up the other tab's state",
                    persist_box_room(box));
    persist.boxes.push_back(box);
}

// Store the state when it changed, once the page shows the key's screen, unless
// another tab has kept a newer one since.
void persist_save() {
    if (persist.off || persist.path.empty()) return;
    std::string text = persist_format_kept();
    if (text == persist.last && !persist.unsaved) return;
    wn_flush();
    persist.last = text;
    double stored = persist_web_generation(persist.path.c_str());
    if (stored > persist_web_seen) {
        persist_box_newer();
        return;
    }
    double generation = persist_web_seen + 1;
    int err = persist_write(persist.path, persist_web_stamped(text, generation));
    persist.unsaved = err != 0;
    if (err) persist_box_unwritable(err);
    if (!err) persist_web_seen = generation;
}

// Take up the state another tab kept since this one last read or wrote, unless
// a number is being typed; 1 when the state is now that one.
int persist_take_up() {
    if (persist.off || entry.typing) return 0;
    double stored = persist_web_generation(persist.path.c_str());
    if (stored <= persist_web_seen) return 0;
    std::string text(persist_file_max + 1, '\0');
    if (persist_web_get(persist.path.c_str(), text.data(), int(text.size())) != persist_web_got)
        return 0;
    text.resize(strlen(text.c_str()));
    // A text another tab could not have written is left to the next start.
    std::string before = persist_format();
    if (!persist_parse(text).ok) {
        persist_parse(before);
        return 0;
    }
    persist_web_seen = stored;
    persist.last = persist_format();
    persist.unsaved = 0;
    persist_stack_before = calc_stack;
    return 1;
}

// The page's storage is written at once: handing over is saving.
void persist_hand() {
    persist_save();
}

// Store when changed, then show what waits.
void persist_keep() {
    persist_save();
    persist_tell();
}

// Keep the stored state aside as ".old", so the visit starts from the defaults.
int persist_reset() {
    std::string aside;
    int err = persist_move_aside(persist_path(), ".old", &aside);
    if (err && err != ENOENT) {
        fprintf(stderr, "vornek: cannot keep the state aside: %s\n", strerror(err));
        return 1;
    }
    if (!err) printf("vornek: the old state is now kept as %s\n", aside.c_str());
    return 0;
}

#endif
