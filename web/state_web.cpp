// The calculator's state as text for the page's phone face: the stack's four
// named levels, the five time-value registers as the displays would show them,
// and the settings that decide an answer, one "name<TAB>text" line each. The
// face reads it after every frame, so it shows what the 80 x 25 screen's
// displays would, whether or not they are open.
#include <emscripten.h>

#include <cstdio>

#include "calc/calc.h"
#include "face/face_parts.h"

namespace {

// Room of a value: as wide as the financial display's widest line leaves it.
constexpr int state_value_room = 18;
// The whole text: a dozen short lines.
constexpr int state_text_max = 1024;

char state_text[state_text_max];

const char *const state_pmt_modes[3] = {"EVEN", "PART/SKIP", "PS W/CF'S"};
const char *const state_amort_modes[4] = {"ACTUARIAL", "SL", "RULE 78'S", "ACCR. INT"};

// Add one "name<TAB>value" line, the value as the displays format it.
int state_value(int at, const char *name, double value) {
    char text[64];
    face_fit_number(text, sizeof text, state_value_room, "", 0, disp_decimals(), value);
    int end = snprintf(state_text + at, size_t(state_text_max - at), "%s\t%s\n", name, text);
    return end > 0 && at + end < state_text_max ? at + end : at;
}

// Pick a mode's name, or "?" for a value out of its range.
const char *state_pick(const char *const *names, int count, int k) {
    return k >= 0 && k < count ? names[k] : "?";
}

} // namespace

extern "C" {

// The state's text, rebuilt on each call; the page copies it at once.
EMSCRIPTEN_KEEPALIVE const char *vornek_web_state() {
    int at = 0;
    const char *const stack_names[4] = {"x", "y", "z", "t"};
    for (int k = 0; k < 4; k++) at = state_value(at, stack_names[k], calc_stack.level[k]);
    at = state_value(at, "n", regs.n);
    at = state_value(at, "i", regs.i);
    at = state_value(at, "pv", regs.pv);
    at = state_value(at, "pmt", regs.pmt);
    at = state_value(at, "fv", regs.fv);
    snprintf(state_text + at, size_t(state_text_max - at),
             "mode\t%s\ndecimals\t%d\npmt_mode\t%s\nadv\t%g\namort\t%s\ntape\t%s\n",
             settings.calc_mode ? "RPN" : "10 KEY", disp_decimals(),
             state_pick(state_pmt_modes, 3, settings.pmt_mode), settings.adv_pmts,
             state_pick(state_amort_modes, 4, settings.amort_mode), settings.tape ? "on" : "off");
    return state_text;
}
}
