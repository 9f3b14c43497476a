// Lesson 3, even loan payments: the user clears the financial registers, enters
// 'n', 'i' and a negative 'PV' for a loan of $10,000 over 5 years at 12 %, takes
// the payment with F4 and reads the payment amortization schedule on the screen.
// The payment is a value of the script; the lesson computes nothing itself.
#include "face/face.h"
#include "calc/state.h"
#include "reports/reports.h"
#include "tutorial/driver.h"
#include "tutorial/engine.h"
#include "tutorial/lessons.h"

static Window *const tw = &tutorial_window;

static const char *const continue_prompt = "...press any key to continue (or ESC to exit)...";

// The even annual payment of the example, to six decimals.
static const double example_payment = 2774.097319;

// Write a page's prompt at the column every prompt of this lesson uses.
static void prompt(int row, const char *text) {
    wn_puts_at(row, 7, text, tw);
}

// Write four lines below the keypad picture, rows 17 to 20.
static void lower_lines(std::initializer_list<const char *> lines) {
    lesson_lines(17, 0, lines);
}

// Run the lesson; it returns early when the user leaves with ESC.
void lesson_even_payments() {
    // Page 1: what the lesson shows.
    wn_clear(tw);
    wn_puts_at(1, -1, "Payment and Loan Amortization Tutorial", tw);
    lesson_lines(3, 7,
                 {"This lesson shows you how to compute an even loan payment and how to",
                  "produce the amortization schedule that belongs to it. You will enter",
                  "the number of payments, the interest rate and the loan amount on the",
                  "calculator, compute the payment with a single key, and then see each",
                  "payment divided into its interest and its principal.",
                  "The Vornek does much more than a financial calculator. Besides the",
                  "usual register keys it keeps tables of cash flows and payment",
                  "factors, builds schedules in four amortization methods with",
                  "subtotals, and shows every schedule on the screen before you print."});
    prompt(20, continue_prompt);
    if (lesson_continue()) return;

    // Page 2: the three inputs and the example.
    wn_clear(tw);
    wn_puts_at(1, -1, "Loan Payment Calculation", tw);
    lesson_lines(5, 7,
                 {"The payment of a loan is computed from three values, each kept in",
                  "its own register of the calculator:", "",
                  "   'n'   the number of payments over the term of the loan,",
                  "   'i'   the periodic interest rate, for the period of a payment,",
                  "   'PV'  the present value, that is, the amount of the loan.", "",
                  "The payment goes into the register 'pmt'. Once 'n', 'i' and 'PV'",
                  "are entered, one key computes it; change any of the three and the",
                  "same key gives the new payment.", "", "Here is the example of this lesson:",
                  "You borrow $10,000 and agree to repay it in equal installments",
                  "over 5 years, one payment at the end of each year. The lender",
                  "charges 12% annual interest.", "What is the annual payment?"});
    prompt(22, continue_prompt);
    if (lesson_continue()) return;

    // Page 3: the calculator and its financial display.
    wn_clear(tw);
    draw_keypad();
    open_fin_display();
    lesson_lines(0, 25,
                 {"At the top left is the Financial Display. It",
                  "shows the registers n, i, pv, pmt, fv, rr, sfr",
                  "and lbr. Watch it as you enter each value, so",
                  "that you learn where the calculator keeps it."});
    prompt(20, continue_prompt);
    if (lesson_continue()) return;

    // Page 4: how the window comes up.
    lesson_lines(0, 25,
                 {"", "In the main program you bring this window up,",
                  "or take it down again, by holding down [Alt]",
                  "and pressing [F1]: [Alt]+[F1]."});
    prompt(20, continue_prompt);
    if (lesson_continue()) return;

    // Page 5: clear the financial registers.
    lesson_lines(0, 25, {"", "", "", ""});
    wn_puts_at(20, 7, "", tw);
    lesson_lines(18, 0,
                 {"Before you start a new calculation, clear the financial registers so",
                  "that no value of an earlier problem is left in them. The key [f]",
                  "clears them all at once; press it now."});
    prompt(22, "...press [f] to continue...");
    lesson_expect('f');
    clear_fin_registers();
    calc_stack.level[0] = 0.0;
    show_x();
    draw_fin_display(0);

    // Page 6: the number of payments.
    lower_lines({"First enter the number of payments, 'n'. Type [5] and then press [F1],",
                 "the register key of 'n', and watch the display line and the 'n' line",
                 "of the Financial Display. If the computer beeps, you have pressed a",
                 "wrong key or the keys in the wrong order; just press the right one."});
    prompt(22, "...press [5] then [F1] to continue...");
    lesson_expect('5');
    regs.n = 5.0;
    lesson_set_x(5.0);
    lesson_expect(kc_f1);
    draw_fin_display(1);

    // Page 7: 'n' is stored; 'i' comes next.
    lower_lines({"The 'n' line of the Financial Display now shows 5.00: the calculator",
                 "has stored 5 payments in 'n'. Each register has its own key, shown",
                 "beside its name in the Financial Display. The periodic interest",
                 "rate, 'i', is entered the same way, with the key [F2]."});
    prompt(22, continue_prompt);
    if (lesson_continue()) return;

    // Page 8: the interest rate.
    lower_lines({"The rate is 12% a year, and since the payments are annual, 12% is",
                 "also the periodic rate. Type [12] and then press [F2]. Watch the",
                 "display line as you type, and then the 'i' line of the Financial",
                 "Display when you press [F2]."});
    prompt(22, "...type [12] then press [F2] to continue...");
    lesson_expect('1');
    lesson_set_x(1.0);
    lesson_expect('2');
    lesson_set_x(12.0);
    regs.i = 12.0;
    lesson_expect(kc_f2);
    draw_fin_display(2);

    // Page 9: the change-sign key.
    lower_lines({"Only the loan amount, 'PV', is still missing. Before you enter it, a",
                 "word about the change-sign key [s]. It changes the sign of the number",
                 "in the display line: a positive number becomes negative, and a",
                 "negative number becomes positive."});
    prompt(22, continue_prompt);
    if (lesson_continue()) return;

    // Page 10: why the loan amount is negative.
    lower_lines({"Money you pay out and money you receive have opposite signs, so the",
                 "loan amount and the payments always differ in sign. The loan amount",
                 "is normally entered as a negative number, and the payment then comes",
                 "out positive; enter it as a positive number and the payment is negative."});
    prompt(22, continue_prompt);
    if (lesson_continue()) return;

    // Page 11: the loan amount with its sign changed.
    lower_lines({"Now enter the loan amount of $10,000 as a negative number: type",
                 "[10000], press [s] to change its sign, and then press [F3], the",
                 "register key of 'PV'. The display line shows -10000.00 before the",
                 "amount goes into the 'PV' line of the Financial Display."});
    prompt(22, "...type [10000],[s], and [F3] to continue...");
    lesson_expect('1');
    lesson_set_x(1.0);
    for (double value : {10.0, 100.0, 1000.0, 10000.0}) {
        lesson_expect('0');
        lesson_set_x(value);
    }
    lesson_expect('s');
    lesson_set_x(-10000.0);
    regs.pv = -10000.0;
    lesson_expect(kc_f3);
    draw_fin_display(3);

    // Page 12: the inputs in review.
    lower_lines({"All three inputs are in place: the Financial Display shows 5 in 'n',",
                 "12 in 'i' (12% per period) and -10,000.00 in 'PV'. Nothing more is",
                 "needed for an even payment. The balloon amount 'fv' stays 0, since",
                 "the five payments repay the whole loan."});
    prompt(22, continue_prompt);
    if (lesson_continue()) return;

    // Page 13: compute the payment.
    lower_lines({"Now press [F4], the key of 'pmt', to compute the annual payment.", "", "", ""});
    prompt(22, "...press [F4] to continue...");
    lesson_expect(kc_f4);
    lesson_set_x(example_payment);
    regs.pmt = example_payment;
    draw_fin_display(4);

    // Page 14: the payment is shown and stored.
    lower_lines({"", "The calculator has computed the payment, $2,774.10 a year, shows it in",
                 "the display line and has stored it in 'pmt' (F4). To see what another",
                 "rate or term would cost, change that input and press [F4] again."});
    prompt(22, continue_prompt);
    if (lesson_continue()) return;

    // Page 15: what the schedule is.
    lower_lines({"Next you will see the amortization schedule of this loan: each payment",
                 "split into its interest and its principal, and the balance left after",
                 "it. The schedule fills the screen; the key strip at the bottom lists",
                 "the keys that move through it and the key that leads back."});
    prompt(22, continue_prompt);
    if (lesson_continue()) return;

    // Page 16: the printer instead of the screen.
    lower_lines({"In the main program [Ctrl]+[F4] sends the schedule to the printer,",
                 "where [Alt]+[F4] shows it on the screen. A printed schedule carries",
                 "its column headings and a page number on every page. The manual",
                 "tells more about printing and about the settings of a schedule."});
    prompt(22, continue_prompt);
    if (lesson_continue()) return;

    // Page 17: the schedule on the screen.
    lower_lines({"To see the schedule on the screen, hold down [Alt] and press [F4].",
                 "Move through it with the arrow keys, [Home] and [End], and press",
                 "[Esc] to come back to the tutorial. The help facility, [F10], lists",
                 "these keys and every other key of the calculator."});
    prompt(22, "...press and hold [Alt]+[F4] to continue...");
    lesson_expect(kc_alt_f4);
    amort_payment(dest_screen, end_as_computed);
    close_strip();

    // Page 18: the end of the lesson.
    lower_lines({"You are back from the schedule, and this lesson is at its end: you",
                 "have computed an even loan payment and reviewed its amortization.",
                 "The manual describes the other amortization methods, payments in",
                 "advance, balloon payments and subtotals."});
    prompt(22, continue_prompt);
    key_get();
    clear_fin_registers();
    close_fin_display();
    close_strip();
    wn_close(&display_window);
    wn_close(&keypad_window);
}
