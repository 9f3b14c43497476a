// Lesson 4, uneven payments: a loan of $10,000 at 12 % over ten years whose first
// payment is skipped, whose second is half a payment and whose third is $3,000.
// The lesson enters the loan itself, lets the user type the first two payment
// factors into a picture of the factor editor, fills in the rest, switches the
// payment mode to PART/SKIP and shows the regular payment (a value of the script)
// and the partial/skipped payment schedule.
#include <cstdarg>
#include <cstdio>

#include "face/face.h"
#include "calc/state.h"
#include "reports/reports.h"
#include "tutorial/driver.h"
#include "tutorial/engine.h"
#include "tutorial/lessons.h"

// Runs as one fixed script from top to bottom, in which pages either accept any key and may be
// left, or wait for the one key they name. The editor the user sees is partly staged: keys are
// checked one at a time, and the lesson itself writes the matching row and stores the value. The
// registers, factors, payment mode and stack are the calculator's real ones, because the displays
// and the payment schedule work from them. From page 4 on the text shares its rows with open
// windows, so keep_tail is set and most lines are padded with blanks to cover the text before
// them.
static Window *const tw = &tutorial_window;

static const char *const continue_prompt = "...press any key to continue (or ESC to exit)...";

// Attributes of the pictured editor: the line being entered and a finished line.
static const int line_entering = attr_display_line, line_finished = attr_editor;

// The regular payment that amortizes the example, to six decimals.
static const double example_payment = 2156.480293;

// Blank part of a row while keep_tail is on.
static void blank(int row, int col, int count) {
    // Changes exactly count columns, so windows elsewhere on the row are left alone; blank(20, 7,
    // 50) clears columns 7 to 56. A single space, enough where keep_tail is 0, would erase only
    // one column here.
    wn_locate(row, col, tw);
    wn_repeat(' ', count, tw);
}

// Recolour a row of the factor editor, leaving the cursor on it.
static void mark_line(int row, int attr) {
    // The row has to be selected first, since the paint call is told only to colour a row, not
    // which one. The cursor stays at column 0 of it, which marks the line being worked on.
    wn_locate(row, 0, &factor_window);
    wn_paint_area(attr, area_row, &factor_window);
}

// Write a row of the factor editor from its column 0 and colour it.
__attribute__((format(printf, 3, 4))) static void factor_line(int row, int attr, const char *format,
                                                              ...) {
    // vsnprintf cuts off anything beyond 63 characters, so the buffer cannot overflow; the rows
    // written here are far shorter, such as the 17 characters of "  1 %13.2lf" with a small
    // factor.
    char text[64];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    wn_locate(row, 0, &factor_window);
    // The finished text is passed as an argument to "%s" and not as the format, so a percent sign
    // in it would be printed and not interpreted a second time.
    wn_printf(&factor_window, "%s", text);
    // The colour comes after the text so that it covers the whole row, including the columns the
    // text does not reach.
    mark_line(row, attr);
}

// Run the lesson; it returns early when the user leaves with ESC.
void lesson_uneven_payments() {
    // Page 1: what the lesson covers.
    wn_clear(tw);
    wn_puts_at(1, -1, "Uneven Payment Calculation Tutorial", tw);
    lesson_lines(3, 7,
                 {"This lesson shows you how to compute a new even payment for a loan",
                  "whose payments do not all come as agreed: some are missed, some are",
                  "paid only in part, and some are skipped by arrangement. The new",
                  "payment is the one that still repays the loan over the same term",
                  "and at the same yield, with the uneven payments taken into account.",
                  "You will enter the loan on the calculator, describe each uneven",
                  "payment in the Edit Pmt Factors window, switch the payment mode,",
                  "compute the payment, and then look at the schedule of payments it", "produces.",
                  "", "The lesson shows only how the calculator handles such a loan. It",
                  "does not discuss the financial principles behind partial or skipped",
                  "payments, nor when a lender would agree to them; the manual and the",
                  "textbooks on loan mathematics cover those questions.",
                  "Follow the instructions on each page and press the keys it names;",
                  "the calculator beeps at any other key."});
    wn_puts_at(20, 7, continue_prompt, tw);
    // A true result means that the user chose to leave. Pages that ask for a particular key use
    // lesson_expect instead, which gives no result to test.
    if (lesson_continue()) return;

    // Page 2: the inputs and the example.
    wn_clear(tw);
    wn_puts_at(0, -1, "Partial/Skipped Payment Loan Calculation", tw);
    lesson_lines(
        2, 7,
        {"A partial or skipped payment calculation needs the inputs of an",
         "even payment, 'n', 'i' and 'PV', and for each uneven payment:", "",
         "   - its timing, that is, the period in which it falls, and",
         "   - its amount, or the factor by which the regular payment is",
         "     multiplied to give it.", "",
         "The calculator then computes the regular payment that, together",
         "with the partial and skipped payments, repays the loan exactly over",
         "its term. A period you do not describe keeps the factor 1, a full", "regular payment.",
         "", "Example: you borrow $10,000 at 12% annual interest and agree to",
         "repay it in 10 annual payments. The lender allows you to skip the",
         "first payment, to pay only half of the second one, and to pay",
         "exactly $3,000.00 as the third one. The other seven payments are", "regular payments.",
         "What regular annual payment still repays the loan in 10 years at", "12%?"});
    wn_puts_at(22, 7, continue_prompt, tw);
    if (lesson_continue()) return;

    // Page 3: the rules of payment factors.
    wn_clear(tw);
    wn_puts_at(1, -1, "Partial/Skipped Payment Loan Calculation (Cont.)", tw);
    lesson_lines(3, 6,
                 {"The calculator describes each payment by a payment factor, one for",
                  "each period of the loan. Unless you change it, every factor is 1,",
                  "a full regular payment. Three rules apply to the factors:", "",
                  "  1. A factor up to 5.0 is a fraction of the regular payment: 1 is",
                  "     100% of it, .5 is half of it, and 2 is twice the payment.",
                  "  2. A factor above 5.0 is not a fraction but the amount of the",
                  "     payment itself: 3000 stands for a payment of $3,000.00.",
                  "  3. A factor of 0 skips the payment: nothing is paid in that",
                  "     period, and its interest is added to the balance.", "",
                  "You enter the factors in the Edit Pmt Factors window, which the key",
                  "[F9] brings up. It lists one factor per period, and you move through",
                  "it with the arrow keys.",
                  "Before the payment is computed, the payment mode in the Status",
                  "Display must be changed from EVEN to PART/SKIP, so that the",
                  "calculator uses the factors. The next pages take you through all",
                  "of this one step at a time."});
    wn_puts_at(22, 6, continue_prompt, tw);
    if (lesson_continue()) return;

    // Page 4: the calculator, started as for an even payment.
    tw->keep_tail = 1;
    wn_clear(tw);
    // These windows stay up over several pages: the financial display until the factor editor
    // replaces it, the keypad with its display line until that editor is closed.
    draw_keypad();
    open_fin_display();
    lesson_lines(0, 25,
                 {"Start as you would for an even payment: enter     ",
                  "the number of payments in 'n', the periodic       ",
                  "interest rate in 'i', and the loan amount as a    ",
                  "negative number in 'PV'.                          "});
    wn_puts_at(20, 7, continue_prompt, tw);
    if (lesson_continue()) return;

    // Page 5: the lesson enters the loan itself.
    lesson_lines(0, 25,
                 {"To save you the typing, the lesson now clears     ",
                  "the financial registers and enters 'n', 'i'       ",
                  "and 'PV' itself. Watch the Financial Display      ",
                  "as the values appear.                             "});
    wn_puts_at(20, 7, continue_prompt, tw);
    if (lesson_continue()) return;

    // Page 6: the loan is entered; the factors come next. The payment mode goes
    // back to EVEN, so that a second run of the lesson starts as the first did.
    clear_fin_registers();
    settings.pmt_mode = 0;
    // Shows the emptied registers first; the second call, after the three assignments, shows the
    // loan. The page tells the user that the values are entered, so both steps are drawn.
    draw_fin_display(0);
    // Level 0 of the stack is the X value on the display line, so it is cleared and then redrawn
    // with show_x.
    calc_stack.level[0] = 0.0;
    show_x();
    regs.n = 10.0;
    // The rate is stated per period, and the periods here are years, so 12% a year goes in
    // unchanged. The loan is negative by the calculator's sign rule, which makes the payment come
    // out positive.
    regs.i = 12.0;
    regs.pv = -10000.0;
    draw_fin_display(0);
    lesson_lines(0, 25,
                 {"'n' now holds 10 payments, 'i' the rate of 12%    ",
                  "and 'PV' the loan of -10000. Before the           ",
                  "payment is computed, the calculator must know     ",
                  "the partial and skipped payments.                 "});
    // Wipes the any-key prompt of the page before, because this page accepts only F9 and puts its
    // own prompt on row 22.
    blank(20, 7, 50);
    wn_puts_at(18, 0, "Please bring up the Edit Pmt Factors window by pressing [F9].", tw);
    wn_puts_at(22, 7, "...press [F9] to continue...      ", tw);
    lesson_expect(kc_f9);

    // Page 7: the factor editor, without its key strip.
    for (int row = 0; row <= 3; row++) blank(row, 25, 50);
    blank(18, 0, 70);
    blank(22, 7, 50);
    // The display is taken down first because the text that follows starts at column 0, in the
    // columns where the display stood.
    close_fin_display();
    open_factor_window();
    // Period k is held in fac[k] and shown on row k - 1, so the first factor stands on row 0. The
    // format prints a factor of 1 as "1." in the entry style, without decimals.
    factor_line(0, line_entering, "  1 %2.0lf.", factors.fac[1]);
    lesson_lines(1, 0,
                 {"This is the Edit Pmt Factors window. The key strip at the bottom of   ",
                  "the screen lists all of its keys, more than this lesson needs, so     ",
                  "the strip is taken away when you go on.                               "});
    wn_puts_at(20, 25, "...press any key to continue (or ESC to exit)... ", tw);
    if (lesson_continue()) return;
    close_strip();

    // Page 8: the skipped first payment.
    lesson_lines(1, 0,
                 {"The first payment is skipped, so its factor is 0. Type [0] and        ",
                  "then press [Enter] to store it.                                       "});
    // The page before had three lines and this one has two, so row 3 must be cleared separately.
    blank(3, 0, 70);
    wn_puts_at(20, 25, "...press [0] then [Enter] to continue...         ", tw);
    lesson_expect('0');
    // The value is stored as soon as the digit arrives; [Enter] afterwards only changes how the
    // row looks and moves the highlight on to the next period.
    factors.fac[0] = factors.fac[1] = 0.0;
    factor_line(0, line_entering, "  1 %2.0lf", factors.fac[1]);
    lesson_expect(kc_enter);
    factor_line(0, line_finished, "  1 %13.2lf", factors.fac[1]);
    factor_line(1, line_entering, "  2 %2.0lf.", factors.fac[2]);

    // Page 9: the half payment.
    lesson_lines(1, 0,
                 {"The second payment is half of a regular payment, so its factor is     ",
                  ".5, that is, 50%. Type [.] and [5], and then press [Enter] to         ",
                  "store the factor of period 2.                                         "});
    wn_puts_at(20, 25, "...press [.],[5], and [Enter] to continue...     ", tw);
    lesson_expect('.');
    // After the point alone there is no number to store yet, so the row is a fixed text. The
    // factor is set to 0.5 once the 5 has been typed.
    factor_line(1, line_entering, "  2  .    ");
    lesson_expect('5');
    factors.fac[2] = 0.5;
    factor_line(1, line_entering, "  2  .5    ");
    lesson_expect(kc_enter);
    factor_line(1, line_finished, "  2 %13.2lf", factors.fac[2]);
    factor_line(2, line_entering, "  3 %2.0lf.", factors.fac[3]);

    // Page 10: the payment of $3,000; the lesson fills in the rest.
    lesson_lines(1, 0,
                 {"The third payment is $3,000.00. A factor above 5.0 is the amount      ",
                  "of the payment itself, so its factor is 3000. The lesson enters it    ",
                  "for you, together with the factors of the remaining periods.          "});
    wn_puts_at(20, 25, "...press any key to continue (or ESC to exit)... ", tw);
    if (lesson_continue()) return;
    // Writes the factors for periods 3 to 10 on rows 2 to 9: 3000 for period 3 and 1 for the
    // others. The ones are stored explicitly, so factors left from earlier work cannot change the
    // example.
    for (int k = 3; k <= 10; k++) {
        factors.fac[k] = k == 3 ? 3000.0 : 1.0;
        factor_line(k - 1, line_finished, " %2d %13.2lf", k, factors.fac[k]);
    }
    // Puts the highlight and the cursor on period 10, the last line, as if the user had just typed
    // down to it.
    mark_line(9, line_entering);

    // Page 11: the full payments of the last seven years.
    lesson_lines(1, 0,
                 {"The factors of periods 4 to 10 are 1: full regular payments in the    ",
                  "last seven years. Any of them could be changed the same way, by       ",
                  "moving to its line with the arrow keys and typing a new factor.       "});
    wn_puts_at(20, 25, "...press any key to continue (or ESC to exit)... ", tw);
    if (lesson_continue()) return;

    // Page 12: leave the factor editor.
    lesson_lines(1, 0,
                 {"All the factors are entered. You leave the Edit Pmt Factors window    ",
                  "with [ESC], and the factors stay in place for the payment. Press      ",
                  "[ESC] now to take the window off the screen; the lesson goes on       ",
                  "without it."});
    wn_puts_at(20, 25, "...press [ESC] to continue...                    ", tw);
    // ESC is the key asked for here, so it is awaited with lesson_expect; with lesson_continue it
    // would end the lesson.
    lesson_expect(kc_esc);
    close_factor_window();
    wn_close(&display_window);
    wn_close(&keypad_window);
    wn_clear(tw);

    // Page 13: the steps so far, and the status display.
    wn_puts_at(1, -1, "Uneven Payment Calculation Review", tw);
    lesson_lines(3, 3,
                 {"Here are the steps you have taken so far:",
                  "  1. The financial registers were cleared and the loan was entered:",
                  "     10 in 'n', 12 in 'i' and -10000 in 'PV'.",
                  "  2. [F9] brought up the Edit Pmt Factors window.",
                  "  3. The factor of the first payment was set to 0, a skipped payment.",
                  "  4. The factor of the second payment was set to .5, half a payment.",
                  "  5. The factor of the third payment was set to 3000, an amount,",
                  "     since it is above 5.0.",
                  "  6. The factors of payments 4 to 10 were left at 1, full payments.",
                  "  7. [ESC] took the Edit Pmt Factors window away.",
                  "The factors are now stored, but the calculator still computes an",
                  "even payment until you change its payment mode.", "",
                  "The payment mode is one of the settings of the Status Display. Bring",
                  "up the Status Display by holding down [Alt] and pressing [F5]. It",
                  "shows every setting of the calculator, each with the key that", "changes it."});
    wn_puts_at(21, 3, "...press [Alt]+[F5] to continue...", tw);
    lesson_expect(kc_alt_f5);

    // Page 14: the payment mode.
    wn_clear(tw);
    draw_keypad();
    open_status_display();
    lesson_lines(17, 7,
                 {"The Status Display is at the top right. Its PMT MODE line shows",
                  "EVEN, the mode of even payments. Press [p] to change the mode  ",
                  "to PART/SKIP, so that the payment factors are used.            "});
    wn_puts_at(22, 7, "...press [p] to continue...       ", tw);
    lesson_expect('p');
    // Mode 1 is PART/SKIP, as the page says, and 0 was EVEN. The setting is changed before the
    // redraw so that the display shows the new mode.
    settings.pmt_mode = 1;
    draw_status_display(6);

    // Page 15: the financial display again.
    lesson_lines(17, 7,
                 {"The payment mode is now PART/SKIP. Next bring the Financial    ",
                  "Display back, to see the payment when it is computed: hold     ",
                  "down [Alt] and press [F1].                                     "});
    wn_puts_at(22, 7, "...press [Alt]+[F1] to continue...", tw);
    lesson_expect(kc_alt_f1);
    open_fin_display();

    // Page 16: compute the payment.
    wn_puts_at(17, 7, "Now press [F4] to calculate your payment.                      ", tw);
    // The page before used rows 17 to 19 and this one needs only the first, so the other two are
    // cleared over the width of the padded text.
    blank(18, 7, 63);
    blank(19, 7, 63);
    wn_puts_at(22, 7, "...press [F4] to continue...      ", tw);
    lesson_expect(kc_f4);
    // The payment is the script's constant and is not computed here, so it must be worked out anew
    // if the loan or a factor changes. Check: 10,000 grows to 11,200 with nothing paid, then to
    // 12,544 less 1,078.24, leaving 11,465.76, then to 12,841.65 less 3,000, leaving 9,841.65,
    // which seven payments of 2,156.48 repay at 12%.
    regs.pmt = calc_stack.level[0] = example_payment;
    draw_fin_display(4);
    show_x();

    // Page 17: the schedule on the screen.
    lesson_lines(17, 7,
                 {"The regular payment is $2,156.48. To see the schedule of       ",
                  "payments, hold down [Alt] and press [F4]; the schedule fills   ",
                  "the screen, and [ESC] brings you back to the tutorial.         "});
    wn_puts_at(22, 7, "...press [Alt]+[F4] to continue...", tw);
    lesson_expect(kc_alt_f4);
    // Receives only the destination, so it takes the loan, the payment and the factors from the
    // shared state that the earlier pages filled in. Each of those values must be in place before
    // this call.
    amort_partial(dest_screen);
    close_strip();

    // Page 18: what the schedule shows.
    lesson_lines(17, 0,
                 {"The schedule shows the skipped first payment, the half payment and    ",
                  "the payment of $3,000.00, then seven regular payments of $2,156.48.   ",
                  "Together these payments repay the loan in full: the balance after     ",
                  "the last one is zero, but for the rounding of each amount to cents.   "});
    // Starts at column 0 and is long enough to cover the prompt of the page before, which began at
    // column 7, so nothing has to be blanked first.
    wn_puts_at(22, 0, continue_prompt, tw);
    if (lesson_continue()) return;
    close_fin_display();
    close_status_display();

    // Page 19: the end of the lesson.
    lesson_lines(17, 0,
                 {"This is the end of the uneven payment lesson. The manual describes    ",
                  "the payment modes in full, including partial and skipped payments     ",
                  "together with other cash flows. Try your own loans in the regular     ",
                  "program, where every key of this lesson works the same way.           "});
    wn_puts_at(22, 0, continue_prompt, tw);
    if (lesson_continue()) return;
    wn_close(&display_window);
    wn_close(&keypad_window);
    clear_fin_registers();
    for (double &level : calc_stack.level) level = 0.0;
    // Returns the entries the lesson wrote, 0 to 10, to 1, the full regular payment, so that the
    // example's skipped and fixed payments do not enter the user's next calculation.
    for (int k = 0; k <= 10; k++) factors.fac[k] = 1.0;
    // Other lessons share this window and erase rows by writing a single space, which works only
    // with the flag at 0.
    tw->keep_tail = 0;
}
