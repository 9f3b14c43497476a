// The leak check program: the whole tutorial in this process, on the headless
// backend, with one key script that takes every lesson to its end and scrolls
// the help view and every schedule, then leaves lessons early with ESC (on a
// page, and while a schedule is being built), and ends through the menu's exit
// item. It runs with trace level 2 so the report routines also write their
// diagnostic lines. Run it under valgrind (scripts/leaks.sh): it exits 0 only
// when the program ended with status 0, every key was used and every lesson came
// back to the menu.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/frame.h"
#include "kit/headless.h"

using Keys = std::vector<KeyCode>;

// Append keys to a script.
static void add(Keys &keys, const Keys &more) {
    keys.insert(keys.end(), more.begin(), more.end());
}

// A snapshot of the menu, then the keys that choose item (the bar starts on 1).
static Keys choose(int item) {
    Keys keys = {hl_snap};
    for (int k = 1; k < item; k++) keys.push_back(kc_down);
    keys.push_back(kc_enter);
    return keys;
}

// Scroll a text view every way it moves, then leave it with ESC.
static const Keys scroll_view = {
    kc_end,       kc_pgup, kc_pgup, kc_down,      kc_down,      kc_right, kc_ctrl_right, kc_left,
    kc_ctrl_left, kc_pgdn, kc_up,   kc_ctrl_pgup, kc_ctrl_pgdn, kc_home,  hl_snap,       kc_esc};

// Lesson 1: 32 pages, each turned with a blank; page 8 opens the help view.
static Keys lesson1() {
    Keys keys;
    for (int page = 1; page <= 32; page++) {
        if (page == 8)
            add(keys, scroll_view);
        else
            keys.push_back(' ');
    }
    return keys;
}

// Lesson 2: the tour of the keypad, then the two calculations.
static Keys lesson2() {
    Keys keys(8, ' ');
    add(keys,
        {'c', '5', kc_enter, '6', '+', ' ', ' ', 'c', '1', '2', kc_enter, '3', '/', ' ', ' '});
    return keys;
}

// Lesson 3's answers page by page; `schedule` answers the page whose key opens
// the schedule (lessons 4 and 5 alike).
static Keys lesson3(const Keys &schedule) {
    Keys keys = {' ', ' ', ' ', ' ', 'f', '5', kc_f1, ' ', '1', '2', kc_f2, ' ', ' '};
    add(keys, {'1', '0', '0', '0', '0', 's', kc_f3, ' ', kc_f4, ' ', ' ', ' '});
    add(keys, schedule);
    keys.push_back(' ');
    return keys;
}

// Lesson 4's answers, with its schedule.
static Keys lesson4(const Keys &schedule) {
    Keys keys = {' ', ' ', ' ', ' ', ' ', kc_f9, ' ', '0', kc_enter, '.', '5', kc_enter, ' ', ' '};
    add(keys, {kc_esc, kc_alt_f5, 'p', kc_alt_f1, kc_f4});
    add(keys, schedule);
    add(keys, {' ', ' '});
    return keys;
}

// Lesson 5's answers, with its schedule.
static Keys lesson5(const Keys &schedule) {
    Keys keys = {' ', ' ', ' ', ' ', 'f', kc_shift_f1, ' ', '1', '0', '0', '0', '0', 's', kc_enter};
    add(keys, {' ', kc_esc, kc_shift_f2, ' '});
    add(keys, schedule);
    keys.push_back(' ');
    return keys;
}

// A schedule opened with its key and scrolled; a harmless Home is waiting while
// it is built, so the build is not stopped.
static Keys viewed(KeyCode key) {
    Keys keys = {key, kc_home};
    add(keys, scroll_view);
    return keys;
}

// A schedule whose build is stopped by an ESC already waiting.
static Keys stopped(KeyCode key) {
    return {key, kc_esc};
}

// The whole run: each lesson to its end, then the early ways out, then the exit.
static Keys tutorial_script() {
    Keys keys = {'x', 'y'};
    add(keys, choose(1));
    add(keys, lesson1());
    add(keys, choose(2));
    add(keys, lesson2());
    add(keys, choose(3));
    add(keys, lesson3(viewed(kc_alt_f4)));
    add(keys, choose(4));
    add(keys, lesson4(viewed(kc_alt_f4)));
    add(keys, choose(5));
    add(keys, lesson5(viewed(kc_alt_f2)));
    // Leaving early: ESC on an any-key page, and ESC while a schedule is built.
    add(keys, choose(1));
    add(keys, {' ', ' ', kc_esc});
    add(keys, choose(3));
    add(keys, lesson3(stopped(kc_alt_f4)));
    add(keys, choose(4));
    add(keys, lesson4(stopped(kc_alt_f4)));
    add(keys, choose(5));
    add(keys, lesson5(stopped(kc_alt_f2)));
    add(keys, choose(4));
    add(keys, {' ', ' ', ' ', ' ', ' ', kc_f9, kc_esc});
    add(keys, choose(6));
    return keys;
}

// Run the program on the script and check how it ended.
int main() {
    if (chdir(VK_SOURCE_DIR) != 0) {
        perror(VK_SOURCE_DIR);
        return 2;
    }
    setenv("VKTUTOR_PRINTER", "/dev/null", 1);
    Keys keys = tutorial_script();
    hl_reset(keys);
    char name[] = "vktutor", level[] = "2";
    char *arguments[] = {name, level, nullptr};
    int status = -1;
    try {
        vk_main(2, arguments);
    } catch (const HlExit &e) {
        status = e.status;
    } catch (const HlOutOfKeys &) {
        fprintf(stderr, "run_tutorial: the program asked for a key after the script's last\n");
    }
    int failed = status != 0;
    if (status != -1 && status != 0) fprintf(stderr, "run_tutorial: exit status %d\n", status);
    if (hl_next != hl_keys.size()) {
        fprintf(stderr, "run_tutorial: %zu of %zu keys unused\n", hl_keys.size() - hl_next,
                hl_keys.size());
        failed = 1;
    }
    // Every snapshot before a menu choice and in a view: the menu is up, or a view is.
    int menus = 0;
    for (const HlScreen &s : hl_snaps)
        if (hl_row(s, 9).find("TUTORIAL MENU:") != std::string::npos) menus++;
    int expected_menus = 0;
    for (size_t k = 0; k + 1 < keys.size(); k++)
        if (keys[k] == hl_snap && keys[k + 1] != kc_esc) expected_menus++;
    if (menus != expected_menus) {
        fprintf(stderr, "run_tutorial: the menu came back %d times of %d\n", menus, expected_menus);
        failed = 1;
    }
    if (!failed)
        printf("run_tutorial: %zu keys, %d menus, %d bells, exit status 0\n", keys.size(), menus,
               hl_beeps);
    return failed;
}
