// Lesson 5, investment yields: $10,000 invested for returns of $1,000, three times
// $2,000 and $5,000 over five years. The user clears the registers, types the
// initial outflow into a picture of the cash-flow editor, the lesson fills in the
// other flows, Shift-F2 shows the internal rate of return (a value of the script)
// and the IRR yield schedule follows on the screen, headed for the one who asked.
#include <cstdarg>
#include <cstdio>

#include "face/face.h"
#include "calc/state.h"
#include "reports/reports.h"
#include "tutorial/driver.h"
#include "tutorial/engine.h"
#include "tutorial/lessons.h"

// Plays a guided session in which the user presses keys but the script supplies every number.
// lesson_expect waits for a key, then the code writes the matching value into the shared
// cash_flows, calc_stack and regs and redraws the picture through flow_line, mark_line or show_x.
// Pages 1 to 4 are plain text on a cleared window, while from page 5 on one screen is kept and its
// rows are overwritten in place. The state built up along the way has to be complete before
// amort_irr, which is told only where to send its schedule. The last page zeroes the flows and
// stack levels and closes the calculator's windows.
static Window *const tw = &tutorial_window;

// This is 48 characters long. Pages that write over an older prompt in row 22 use a copy with one
// more blank, because the prompts there are padded to 49.
static const char *const continue_prompt = "...press any key to continue (or ESC to exit)...";

// Attributes of the pictured editor: the row being entered and a finished row.
static const int line_entering = attr_display_line, line_finished = attr_editor;

// The internal rate of return of the example in percent, to six decimals, and
// as the display line shows it.
static const double example_irr = 5.167683, example_irr_shown = 5.17;

// Blank part of a row while keep_tail is on.
static void blank(int row, int col, int count) {
    wn_locate(row, col, tw);
    // The count must match what was written there before: 74 for the text above the editor, 49 for
    // a prompt, 15 for the narrow lines in rows 4 to 7.
    wn_repeat(' ', count, tw);
}

// Recolour a row of the cash-flow editor, leaving the cursor on it.
static void mark_line(int row, int attr) {
    wn_locate(row, 0, &periodic_cf_window);
    // The call takes no row number, so the cursor placed just before it selects the row to paint.
    wn_paint_area(attr, area_row, &periodic_cf_window);
}

// Write a row of the cash-flow editor from its column 0 and colour it.
__attribute__((format(printf, 3, 4))) static void flow_line(int row, int attr, const char *format,
                                                            ...) {
    char text[64];
    va_list args;
    va_start(args, format);
    // Text beyond 63 characters is cut off. The longest row written here, "  0 " plus a 13-wide
    // amount, takes 17.
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    wn_locate(row, 0, &periodic_cf_window);
    // The finished text goes through "%s" so that a percent sign in it is not read as a format
    // again.
    wn_printf(&periodic_cf_window, "%s", text);
    // Colouring comes after the text, and its wn_locate also brings the cursor back to column 0 of
    // the row.
    mark_line(row, attr);
}

// Put a text in the display line as the calculator shows its modes.
static void display_mode(const char *text) {
    display_window.text_attr = attr_display_line;
    wn_clear(&display_window);
    wn_locate(0, 0, &display_window);
    wn_printf(&display_window, "%s", text);
}

// Set the prepared-for text that heads a schedule.
static void prepared_for(const char *text) {
    // A longer name is cut to fit the field and still ends in a null character.
    snprintf(print_info.prnt_str[0], sizeof print_info.prnt_str[0], "%s", text);
}

// Run the lesson; it returns early when the user leaves with ESC.
void lesson_yields() {
    // Page 1: what the lesson shows.
    wn_clear(tw);
    wn_puts_at(1, -1, "Cash Flow Input and Yield Calculation Tutorial", tw);
    lesson_lines(3, 7,
                 {"This lesson shows you how to enter the cash flows of an investment",
                  "and how to compute its yield, the internal rate of return (IRR).",
                  "Many investments do not pay back the same amount every period: a",
                  "rental property or a small business returns uneven amounts, year",
                  "by year. The yield of such cash flows has no simple formula; the",
                  "calculator finds it by successive trials, in a few seconds.",
                  "The Edit Cash Flows window makes the flows quick to enter, one per",
                  "period, and easy to correct: you can change, insert, delete or",
                  "repeat any of them before you compute the yield, and compute it",
                  "again after every change."});
    wn_puts_at(20, 7, continue_prompt, tw);
    // A nonzero result means the user is leaving. Up to page 4 the script has written only text to
    // the tutorial window; the calculator's state is first changed after [f] on page 5.
    if (lesson_continue()) return;

    // Page 2: the inputs and the example.
    wn_clear(tw);
    wn_puts_at(1, -1, "Internal Rate of Return (IRR) Calculation", tw);
    lesson_lines(3, 7,
                 {"The internal rate of return of an investment is computed from its",
                  "cash flows. The calculator needs to know:", "",
                  "   - the initial outlay, the amount invested at the start,",
                  "   - the timing of each later cash flow, one per period, and",
                  "   - the amount of each of those cash flows.", "",
                  "A period without a cash flow is entered as 0, so that every flow",
                  "keeps its place in time. The flows need not be equal, and a flow",
                  "is negative when more money has to be put in.", "",
                  "Example: your brother-in-law asks you to invest $10,000 in his",
                  "business. He promises to pay you $1,000 after the first year,",
                  "$2,000 after each of the second, third and fourth years, and",
                  "$5,000 after the fifth year, $12,000 in all.",
                  "Your savings account pays 6% a year.",
                  "What is the yield of the investment, and is it a better use of",
                  "your money than the savings account?"});
    wn_puts_at(22, 7, continue_prompt, tw);
    if (lesson_continue()) return;

    // Page 3: what the IRR tells.
    wn_clear(tw);
    wn_puts_at(1, -1, "Internal Rate of Return (IRR) Calculation (Cont.)", tw);
    lesson_lines(
        3, 7,
        {"The internal rate of return is the periodic interest rate at which",
         "the later cash flows of the investment, discounted to its start,",
         "are exactly worth the initial outlay. It is the yield that the",
         "money still invested earns, period by period.", "", "",
         "Because the flows of the example come once a year, their IRR is an",
         "annual rate, and you can compare it directly with the 6% a year of",
         "the savings account:", "   - an IRR above 6% means the investment earns more than the",
         "     savings account would on the same money;",
         "   - an IRR below 6% means the money earns more in the bank.",
         "The IRR measures only the yield of the flows as they are projected.",
         "Whether the promised amounts will really be paid is a question that",
         "no calculator can answer for you."});
    wn_puts_at(22, 7, continue_prompt, tw);
    if (lesson_continue()) return;

    // Page 4: the rules of entering flows.
    wn_clear(tw);
    wn_puts_at(1, -1, "Internal Rate of Return (IRR) Calculation (Cont.)", tw);
    lesson_lines(3, 6,
                 {"  1. Money you pay out, an outflow, is entered as a negative number.",
                  "  2. Money you receive, an inflow, is entered as a positive number.",
                  "  3. The initial outlay, cash flow 0, is therefore always negative.", "",
                  "The flows are entered in the Edit Cash Flows window, one line per",
                  "flow: line 0 for the initial outlay, then one line for each period.",
                  "You move through the window with the arrow keys, and you can insert,",
                  "delete or repeat flows as you go.", "", "The example has six cash flows:",
                  "   cash flow 0        -10,000.00   the initial outlay",
                  "   cash flow 1          1,000.00   after the first year",
                  "   cash flows 2 to 4    2,000.00   after each of years two to four",
                  "   cash flow 5          5,000.00   after the fifth year",
                  "The Edit Cash Flows window holds up to 480 periodic cash flows,",
                  "enough for forty years of monthly flows."});
    wn_puts_at(22, 6, continue_prompt, tw);
    if (lesson_continue()) return;

    // Page 5: clear the financial registers.
    tw->keep_tail = 1;
    // This is the last time the lesson clears the whole tutorial window. Later pages change single
    // rows, so each must cover or blank what the page before it left there.
    wn_clear(tw);
    draw_keypad();
    // With keep_tail on, a text leaves the rest of its row standing, so the trailing blanks are
    // part of the layout. These lines are padded to 74 columns and wipe whatever a shorter one
    // would leave. Keep the width when rewording them.
    lesson_lines(1, 0,
                 {"First clear the financial registers, so that no value of an earlier       ",
                  "problem is left in them: press [f].                                       "});
    wn_puts_at(22, 0, "...press [f] to continue...                      ", tw);
    lesson_expect('f');
    // This is the calculator's own clearing routine acting on the shared registers, not a picture
    // of it.
    clear_fin_registers();

    // Page 6: the cash-flow editor, without its key strip.
    wn_puts_at(1, 0, "Please bring up the Edit Cash Flows window by pressing [Shift] plus [F1]. ",
               tw);
    blank(2, 0, 74);
    wn_puts_at(22, 0, "...press [Shift]+[F1] to continue...             ", tw);
    lesson_expect(kc_shift_f1);
    lesson_lines(1, 0,
                 {"This is the Edit Cash Flows window, at the right. The key strip at the    ",
                  "bottom of the screen lists its editing keys: moving, inserting,           ",
                  "deleting, repeating and clearing flows. This lesson uses only a few       ",
                  "of them, so the", "strip is taken", "away when you", "go on."});
    // The prompt moves up to row 20 for this page because the editor's key strip takes the bottom
    // of the screen. Row 22 is blanked for the same reason, and the prompt returns there once
    // close_strip has run.
    wn_puts_at(20, 0, continue_prompt, tw);
    blank(22, 0, 49);
    display_mode("EDIT CASH FLOWS");
    open_periodic_cf_window();
    flow_line(0, line_entering, "  0 %2.0lf.", cash_flows.cf[0]);
    if (lesson_continue()) return;
    close_strip();

    // Page 7: the initial outflow, typed.
    blank(20, 0, 49);
    lesson_lines(1, 0,
                 {"Enter the initial investment of $10,000 as cash flow 0. It is money       ",
                  "you pay out, so it is a negative number: type [10000], press [s] to       ",
                  "change its sign, and then press [Enter] to store it.                      "});
    // The previous page ran on into rows 4 to 7 with lines of at most 15 characters, beside the
    // editor at the right, so only that width is blanked.
    for (int row = 4; row <= 7; row++) blank(row, 0, 15);
    wn_puts_at(22, 0, "...press [10000],[s], and [Enter] to continue... ", tw);
    lesson_expect('1');
    // The key is only waited for; the number comes from the script. Flow 0 is set to 1, 10, 100,
    // 1000 and 10000 in turn, as if each digit were appended to the value.
    cash_flows.cf[0] = 1.0;
    // The field is one wider than the number, %2 for 1 up to %6 for 10000, so the first digit
    // stays in column 5 and the number grows to the right as when typed.
    flow_line(0, line_entering, "  0 %2.0lf", cash_flows.cf[0]);
    lesson_expect('0');
    cash_flows.cf[0] = 10.0;
    flow_line(0, line_entering, "  0 %3.0lf", cash_flows.cf[0]);
    lesson_expect('0');
    cash_flows.cf[0] = 100.0;
    flow_line(0, line_entering, "  0 %4.0lf", cash_flows.cf[0]);
    lesson_expect('0');
    cash_flows.cf[0] = 1000.0;
    flow_line(0, line_entering, "  0 %5.0lf", cash_flows.cf[0]);
    lesson_expect('0');
    cash_flows.cf[0] = 10000.0;
    flow_line(0, line_entering, "  0 %6.0lf", cash_flows.cf[0]);
    lesson_expect('s');
    cash_flows.cf[0] = -10000.0;
    // The sign needs a place of its own, so the field grows to 7 and the minus takes column 5,
    // where the first digit stood.
    flow_line(0, line_entering, "  0 %7.0lf.", cash_flows.cf[0]);
    lesson_expect(kc_enter);
    cash_flows.cf[0] = -10000.0;
    // A stored flow changes to the finished layout: two decimals, right-aligned in 13 columns, so
    // -10000.00 gets four leading blanks.
    flow_line(0, line_finished, "  0 %13.2lf", cash_flows.cf[0]);
    flow_line(1, line_entering, "  1 %2.0lf. ", cash_flows.cf[1]);

    // Page 8: the lesson enters the other flows.
    lesson_lines(1, 0,
                 {"The lesson now enters the other five cash flows for you: $1,000,          ",
                  "then $2,000 three times, and $5,000 for the fifth year.                   "});
    blank(3, 0, 74);
    for (int row = 4; row <= 7; row++) blank(row, 0, 15);
    wn_puts_at(22, 0, "...press any key to continue (or ESC to exit)... ", tw);
    if (lesson_continue()) return;
    cash_flows.cf[1] = 1000.0;
    cash_flows.cf[2] = cash_flows.cf[3] = cash_flows.cf[4] = 2000.0;
    cash_flows.cf[5] = 5000.0;
    // Same layout as the stored row 0. The columns line up because k stays a single digit.
    for (int k = 1; k <= 5; k++) flow_line(k, line_finished, "  %d %13.2lf", k, cash_flows.cf[k]);
    // Only the colour changes, so row 5 keeps its 5000.00 while it is shown as the current line.
    mark_line(5, line_entering);

    // Page 9: leave the editor.
    lesson_lines(1, 0,
                 {"All six cash flows are entered. Leave the Edit Cash Flows window          ",
                  "with [ESC] before you compute the IRR.                                    "});
    blank(3, 0, 74);
    wn_puts_at(22, 0, "...press [ESC] to continue ...                   ", tw);
    lesson_expect(kc_esc);
    close_periodic_cf_window();
    // X is set to zero before show_x, so the display line goes from EDIT CASH FLOWS to a number
    // when the editor closes.
    calc_stack.level[0] = 0.0;
    show_x();

    // Page 10: compute the IRR.
    lesson_lines(1, 0,
                 {"Now compute the IRR of the cash flows: hold down [Shift] and press        ",
                  "[F2], both together.                                                      "});
    blank(3, 0, 74);
    wn_puts_at(22, 0, "...press [Shift]+[F2] to continue...             ", tw);
    lesson_expect(kc_shift_f2);
    // The calculator shows this banner before it calls entry_irr; here no solving follows, and the
    // results are assigned below.
    banner_computing();
    calc_stack.level[0] = example_irr_shown;
    // The register gets the six-decimal rate, X only the rounded one. At 5.167683% the inflows are
    // worth about 950.86 + 5162.64 + 3886.50 = 10000.00 at the start, which equals the outlay. If
    // the example flows change, both constants and the 5.17% in the page text must change too.
    regs.i = example_irr;
    // This is the index of the last flow, not the number of flows: six flows run from 0 to 5.
    cash_flows.cf_last = 5;
    show_x();

    // Page 11: the yield against the savings account.
    lesson_lines(1, 0,
                 {"The display line shows the IRR: 5.17% a year. The investment earns        ",
                  "less than the 6% of the savings account, so on these figures your         ",
                  "money would do better in the bank.                                        "});
    wn_puts_at(22, 0, "...press any key to continue (or ESC to exit)... ", tw);
    if (lesson_continue()) return;

    // Page 12: the IRR schedule, prepared for the one who asked.
    for (int row = 1; row <= 3; row++) blank(row, 0, 74);
    // The text now goes to rows 17 to 20, padded to 72 columns. The closing page writes four lines
    // of the same width there and so covers these completely.
    lesson_lines(17, 0,
                 {"Yield calculations have amortization schedules too. The IRR schedule    ",
                  "splits each cash flow into the interest earned at the IRR and the       ",
                  "capital it returns. Hold down [Alt] and press [F2] to see the IRR       ",
                  "amortization of these flows on the screen; [Esc] brings you back.       "});
    wn_puts_at(22, 0, "...press [Alt]+[F2] to continue...               ", tw);
    lesson_expect(kc_alt_f2);
    // The heading is read from print_info, so it must be in place before the schedule is produced.
    prepared_for("Your Brother-In-Law");
    amort_irr(dest_screen);
    // After a schedule the calculator itself puts its main strip back; the lesson takes the strip
    // down instead, before it writes to the lower rows again.
    close_strip();
    prepared_for("Your Banker");

    // Page 13: the end of the lesson.
    lesson_lines(17, 0,
                 {"This is the end of the yield lesson. Besides the IRR the calculator     ",
                  "offers other measures of yield: MISF, SF, SFR, ORLB, RE, PB and MPB.    ",
                  "The manual describes each of them, with examples of the investments     ",
                  "for which it is used.                                                   "});
    wn_puts_at(22, 0, "...press any key to continue (or ESC to exit)... ", tw);
    // A plain key_get instead of lesson_continue: ESC counts like any other key here, so the
    // clean-up below runs in either case.
    key_get();
    clear_fin_registers();
    wn_close(&display_window);
    wn_close(&keypad_window);
    // The lesson filled flows 0 to 5; the loop also zeroes the one after them.
    for (int k = 0; k <= 6; k++) cash_flows.cf[k] = 0.0;
    for (int k = 0; k <= 6; k++) calc_stack.level[k] = 0.0;
    // Switched off last, so that later text in the tutorial window no longer leaves old row ends
    // standing.
    tw->keep_tail = 0;
}
