// The status letters: k, t, p and A step their setting through its values; d, a,
// g and h take X as the display decimals, the advance payments, the first
// subtotal period and the subtotal frequency, and drop it from the stack. A
// value outside a setting's range changes nothing and is reported.
#include <cmath>
#include <cstdio>

#include "calc/calc.h"
#include "calc/check.h"

// Status display items of the settings.
enum StatusItem {
    item_calc_mode = 1,
    item_disp_dec = 2,
    item_tape = 3,
    item_adv_pmts = 5,
    item_pmt_mode = 6,
    item_amort_mode = 8,
    item_st_beg = 9,
    item_st_freq = 10,
};

// A setting that takes X: its letter, the range of whole numbers it accepts,
// its status item and the error box's lines.
struct NumberSetting {
    char key;
    int low, high;
    int item;
    const char *why[2];
};

static const NumberSetting number_settings[] = {
    {'d', 0, disp_dec_max, item_disp_dec, {"Display decimals", "must be 0 to 9"}},
    {'a', 0, 5, item_adv_pmts, {"Advance payments", "must be whole 0 to 5"}},
    {'g', 0, 32767, item_st_beg, {"Subtotal start must", "be 0 to 32767"}},
    {'h', 0, 32767, item_st_freq, {"Subtotal frequency", "must be 0 to 32767"}},
};

// Store a whole value in its setting.
static void store_number(char key, int value) {
    switch (key) {
    case 'd':
        settings.disp_dec = short(value);
        disp_format_set();
        break;
    case 'a':
        settings.adv_pmts = value;
        break;
    case 'g':
        settings.st_beg = short(value);
        break;
    default:
        settings.st_freq = short(value);
        break;
    }
}

// Act on a status letter.
EntryResult setting_key(KeyCode key, int *item) {
    switch (key) {
    case 'k':
        settings.calc_mode = settings.calc_mode ? 0 : 1;
        entry_mode_changed();
        *item = item_calc_mode;
        return entry_done;
    case 't':
        settings.tape = settings.tape ? 0 : 1;
        *item = item_tape;
        return entry_done;
    case 'p':
        settings.pmt_mode =
            short(settings.pmt_mode >= 0 && settings.pmt_mode < 2 ? settings.pmt_mode + 1 : 0);
        calc_check(settings.pmt_mode >= 0 && settings.pmt_mode <= 2);
        *item = item_pmt_mode;
        return entry_done;
    case 'A':
        settings.amort_mode = short(
            settings.amort_mode >= 0 && settings.amort_mode < 3 ? settings.amort_mode + 1 : 0);
        *item = item_amort_mode;
        return entry_done;
    default:
        break;
    }
    for (const NumberSetting &s : number_settings) {
        if (key != s.key) continue;
        double x = calc_stack.level[0];
        if (!(x >= s.low && x <= s.high) || x != std::trunc(x)) {
            entry_why[0] = s.why[0];
            entry_why[1] = s.why[1];
            return entry_failed;
        }
        entry_drop_taken();
        store_number(s.key, int(x));
        calc_check(disp_decimals() == settings.disp_dec || s.key != 'd');
        calc_check(settings.adv_pmts >= 0 && settings.adv_pmts <= 5);
        *item = s.item;
        return entry_done;
    }
    return entry_refused;
}
