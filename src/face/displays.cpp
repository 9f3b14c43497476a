// The financial, stack and status displays: the label of every line, which state
// field it shows, and the redraw of all lines or of one. Every line is written
// from column 0 and never past its row, and the kit blanks the rest of the row.
#include <cmath>
#include <cstdio>

#include "face/face.h"
#include "face/face_parts.h"
#include "calc/state.h"

// One line of the financial display: its code, label and register.
struct FinLine {
    int code;
    const char *label;
    double *value;
};

static const FinLine fin_lines[] = {
    {1, "F1  n=", &regs.n},   {2, "F2  i=", &regs.i},   {3, "F3 pv=", &regs.pv},
    {4, "F4pmt=", &regs.pmt}, {5, "F5 fv=", &regs.fv},  {6, "F6 rr=", &regs.rr},
    {7, "F7sfr=", &regs.sfr}, {8, "F8lbr=", &regs.lbr},
};

// Columns a value of the displays takes, left-aligned, when the room allows.
constexpr int disp_value_cols = 16;

// Labels of the stack display, from the top: levels 3 to 0.
static const char *const stack_labels[4] = {"  T=", "  Z=", "  Y=", "  X="};

// One line of the status display: its item code and label; a label with "%d"
// takes the setting's number, the others a value text.
struct StatusLine {
    int code;
    const char *label;
};

static const StatusLine status_lines[] = {
    {1, "k CALC. MODE:"}, {2, "d DISPLAY...:%d"}, {3, "t TAPE......:"},   {5, "a ADV PMTS..:%d"},
    {6, "p PMT MODE..:"}, {8, "A AMORT MODE:"},   {9, "g BEG SUBTTL:%d"}, {10, "h SUBTL FREQ:%d"},
};

static const char *const pmt_mode_texts[3] = {"EVEN", "PART/SKIP", "PS W/CF'S"};
static const char *const amort_mode_texts[4] = {"ACTUARIAL", "SL", "RULE 78'S", "ACCR. INT"};

// Write a label, then a value fitted into what is left of the row.
static void write_value_line(int row, const char *label, double value, Window *w) {
    char text[64];
    wn_locate(row, 0, w);
    face_write(label, w);
    face_fit_number(text, sizeof text, wn_text_cols(w) - w->cur_col, "", -disp_value_cols,
                    disp_decimals(), value);
    face_write(text, w);
}

// Redraw every register line (code 0) or the one line of that code.
void draw_fin_display(int code) {
    if (!fin_shown) return;
    fin_window.text_attr = attr_fin_status;
    int row = 0;
    for (const FinLine &line : fin_lines) {
        if (code == 0 || code == line.code) {
            write_value_line(row, line.label, *line.value, &fin_window);
            wn_locate(row, 0, &fin_window);
            wn_paint_cell(key_hilite, &fin_window);
            wn_paint_cell(key_hilite, &fin_window);
        }
        row++;
    }
}

// Redraw the four named stack levels, T at the top and X at the bottom.
void draw_stack_display() {
    if (!stack_shown) return;
    for (int row = 0; row < 4; row++)
        write_value_line(row, stack_labels[row], calc_stack.level[3 - row], &stack_window);
}

// The number a status label shows: the setting, or adv_pmts cut toward zero and
// kept within the range of the calculator's integers.
static int status_number(int code) {
    switch (code) {
    case 2:
        return settings.disp_dec;
    case 5: {
        double whole = std::trunc(settings.adv_pmts);
        if (std::isnan(whole)) return 0;
        if (whole > 32767.0) return 32767;
        if (whole < -32768.0) return -32768;
        return int(whole);
    }
    case 9:
        return settings.st_beg;
    case 10:
        return settings.st_freq;
    default:
        return 0;
    }
}

// The value text of a status item, or null for an item that shows a number or an
// unknown setting.
static const char *status_text(int code) {
    switch (code) {
    case 1:
        return settings.calc_mode ? "RPN" : "10 KEY";
    case 3:
        return settings.tape ? "ON" : "OFF";
    case 6:
        return settings.pmt_mode >= 0 && settings.pmt_mode < 3 ? pmt_mode_texts[settings.pmt_mode]
                                                               : nullptr;
    case 8:
        return settings.amort_mode >= 0 && settings.amort_mode < 4
                   ? amort_mode_texts[settings.amort_mode]
                   : nullptr;
    default:
        return nullptr;
    }
}

// Redraw every setting line (code 0) or the one item of that code.
void draw_status_display(int code) {
    if (!status_shown) return;
    status_window.text_attr = attr_fin_status;
    int row = 0;
    for (const StatusLine &line : status_lines) {
        if (code == 0 || code == line.code) {
            char label[64];
            snprintf(label, sizeof label, line.label, status_number(line.code));
            wn_locate(row, 0, &status_window);
            face_write(label, &status_window);
            const char *value = status_text(line.code);
            if (value) face_write(value, &status_window);
            wn_locate(row, 0, &status_window);
            wn_paint_cell(key_hilite, &status_window);
        }
        row++;
    }
}
