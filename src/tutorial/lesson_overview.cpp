// Lesson 1, the overview of the windows: how to work the tutorial, then each
// window of the calculator face in turn (keypad, key strips, help, error window,
// financial display with a tour of its registers, stack display, status display
// with a tour of its settings, the three editors). It changes no calculator
// state; every window a page opens is taken down after that page's key, before
// the lesson looks whether the key was ESC.
#include "face/face.h"
#include "help/help.h"
#include "tutorial/driver.h"
#include "tutorial/engine.h"
#include "tutorial/lessons.h"

// Teaches by paging through fixed text: each page function clears the shared tutorial window,
// writes its lines, puts up the window it describes, waits for a key and removes that window
// again. lesson_overview calls the pages in order and leaves at the first ESC that a page hands
// back. The two tours differ: lesson_overview opens their display once, then calls one function
// eight times with a line index, and each call wipes the previous line's pointer before drawing
// its own. Text beside a display on the right depends on the window's keep_tail flag, which must
// be back at 0 afterwards.
static Window *const tw = &tutorial_window;

// Used through prompt_wait, and directly by the pages that must have their prompt on the screen
// before another window opens or a call that does its own waiting begins.
static const char *const any_key_prompt = " ... press any key to continue (or ESC to exit)...";

// One stop of a tour: the label beside the display line and its explanation.
struct TourStop {
    // Register labels start at column 26, just right of their pointer; setting labels start at
    // column 0 and are padded with '=' so that they lead to the pointer at column 49.
    const char *label;
    // At most nine lines, because the tenth element must stay null for explain to stop. Shorter
    // lists need no explicit null: aggregate initialization sets the remaining pointers to null.
    // Nine is also what the screen gives, rows 10 to 18 in the register tour and 12 to 20 in the
    // setting tour.
    const char *text[10]; // the explanation's lines, ended by a null
};

// The register tour, one stop per line of the financial display.
static const TourStop register_stops[8] = {
    {"=This is the 'n' register.",
     {" The 'n' register holds the number of periods: the number of payments of",
      " a loan, or the number of compounding periods of a savings plan or an", " investment.",
      " A period may be any unit of time you like: a month, a quarter, a year or",
      " even a week. Whatever unit you choose, the interest rate in the 'i'",
      " register must be stated for the same period.",
      " A loan paid monthly for 30 years, for example, has an 'n' of 360.",
      " To enter or compute the number of periods, use the F1 key."}},
    {"=This is the 'i' register.",
     {" The 'i' register holds the periodic interest rate, in percent: the rate",
      " for one of the periods counted in 'n'.",
      " If 'n' counts months, 'i' must be a monthly rate. A rate of 12% a year",
      " is therefore entered as 1% when the payments are monthly, and as 3%",
      " when they are quarterly.",
      " The calculator can compute the rate as well as take it from you.",
      " To enter or compute the interest rate, use the F2 key."}},
    {"==This is the 'pv' (present value) register.",
     {" The 'pv' register holds the present value: the value today of money",
      " that is paid or received now or in the future.",
      " For a loan it is the amount borrowed; for an investment it is the",
      " initial cash flow, the amount paid in at the start; for a series of",
      " future payments it is what they are worth today.",
      " Money paid out and money received have opposite signs: the tutorial",
      " enters a loan as a negative 'pv'. Use the F3 key for the present value."}},
    {"==This is the 'pmt' (payment) register.",
     {" The 'pmt' register holds the periodic payment: the amount paid or",
      " received each period, such as the installment of a loan or an annuity.",
      " To enter or compute the payment, use the F4 key."}},
    {"==This is the 'fv' (future value) register.",
     {" The 'fv' register holds the future value: the amount at the end of the",
      " last period, such as the final or balloon payment of a loan.",
      " To enter or compute the future value, use the F5 key."}},
    {"==This is the 'rr' (reinvestment rate) register.",
     {" The 'rr' register holds the reinvestment rate: the periodic rate at",
      " which money taken out of an investment is assumed to earn interest",
      " until the investment ends.",
      " The calculator uses it when it computes the SFR, ORLB and RE yields.",
      " The reinvestment rate is only entered, never computed: set it before",
      " you ask for one of these yields.", " To enter the reinvestment rate, use the F6 key."}},
    {"==This is the 'sfr' (sinking fund rate) register.",
     {" The 'sfr' register holds the sinking fund rate: the periodic rate",
      " earned by a sinking fund, in which money is set aside to meet the",
      " negative cash flows of an investment when they fall due.",
      " The calculator uses it when it computes the SF, SFR and MISF yields.",
      " Like the reinvestment rate, the sinking fund rate is only entered,", " never computed.",
      " To enter the sinking fund rate, use the F7 key."}},
    {"==This is the 'lbr' register.",
     {" The 'lbr' register holds the limited borrowing rate: the periodic",
      " rate at which money may be borrowed to cover a shortfall in the cash",
      " flows of an investment.",
      " The calculator uses it when it computes the ORLB yield. It, too, is",
      " only entered, never computed.", " To enter the limited borrowing rate, use the F8 key."}},
};

// The setting tour, one stop per line of the status display.
static const TourStop setting_stops[8] = {
    {"This is the 'Calculation mode' status ============",
     {" The calculator works in one of two modes. In RPN mode you enter the",
      " numbers first and then press the operation; in ten-key mode you press",
      " the keys in the order in which you would write the sum down, as on an", " adding machine.",
      " To add 2 and 2 in RPN mode, press [2],[Enter],[2],[+].",
      " To add 2 and 2 in ten-key mode, press [2],[+],[2],[=].",
      " RPN is the default mode; the [k] key switches between the two.",
      " The lessons of this tutorial use RPN mode."}},
    {"The number of decimal places to 'display:'=======",
     {" This setting is the number of decimal places the calculator displays.",
      " To change it, press the [d] key and then a digit from 0 to 6.",
      " The default is 2 decimal places, the usual choice for money amounts.",
      " The setting changes only how numbers are shown: the calculator always",
      " keeps them to its full precision. (The display line of this tutorial",
      " always shows two decimal places.)"}},
    {"This is the 'Tape on/off:' status ===============",
     {" When the tape is on, the calculator prints each number you enter and",
      " each result on the printer, like the paper tape of an adding machine,",
      " so that you keep a record of your calculations.", " The [t] key turns the tape on and off.",
      " The default is OFF."}},
    {"This is the # of 'Advance Payments' status: =====",
     {" Some loans and leases require one or more payments to be made in",
      " advance, at the inception of the loan (period zero), instead of at the",
      " end of the first periods.",
      " This setting tells the calculator how many payments are made in",
      " advance. To change it, press the [a] key and then a number from 0 to 5.",
      " The default is 0: no payments in advance.",
      " The number is shown after 'ADV PMTS' in the status display."}},
    {"This is the 'Payment Computation' status: =======",
     {" This setting tells the calculator how to compute payments:",
      "    EVEN       every payment is the same amount;",
      "    PART/SKIP  some payments are partial or skipped, as the payment",
      "               factors say (the payment-factor editor, F9);",
      "    PS W/CF'S  partial or skipped payments together with other cash",
      "               flows, such as extra payments or fees, taken from the",
      "               cash-flow editor (Shift-F1).",
      " Press the [p] key to step from one computation to the next.", " The default is EVEN."}},
    {"This is the 'Amortization Mode' status:==========",
     {" This setting chooses how interest is divided among the payments of an",
      " amortization schedule: by the actuarial method, by the rule of 78's or",
      " by the straight line method. The default is ACTUARIAL.",
      " Press the [A] key (a capital A) to change it."}},
    {"This is the 'Begin subtotals after' status: =====",
     {" An amortization schedule can show subtotals of the payments, interest",
      " and principal at regular intervals.",
      " This setting gives the period just before the first subtotal: with 3,",
      " the first subtotal comes after the third payment of the schedule.",
      " It lets you line the subtotals up with a calendar or fiscal year when",
      " a loan starts in the middle of one.",
      " Press the [g] key and then the number of the period to change it."}},
    {"This is the 'Subtotal Frequency' status: ========",
     {" This setting is the number of payments covered by each subtotal of an",
      " amortization schedule. For yearly totals of monthly payments, set it", " to 12.",
      " With 0 the schedule shows no subtotals.",
      " Press the [h] key and then the number to change it."}},
};

// Write the page's any-key prompt on row and wait for its key.
static KeyCode prompt_wait(int row) {
    wn_puts_at(row, 0, any_key_prompt, tw);
    // The key is handed back instead of being acted on here, so a page can first close what it
    // opened and lesson_overview alone decides whether the lesson ends.
    return lesson_page_wait();
}

// Write an explanation from row, then blank the rows after it up to last_row.
static void explain(int row, const char *const *text, int last_row) {
    // row moves on with each line written, so the second loop starts just below the text. The
    // three lines of 'pmt', started at row 10, fill rows 10 to 12, and rows 13 to 18 are then
    // blanked, which removes the longer text of 'pv'.
    for (; *text; text++) wn_puts_at(row++, 0, *text, tw);
    // A single space does for a whole row only while keep_tail is 0, when a write also clears what
    // follows it on the row. If the text already reaches last_row, the loop does nothing.
    for (; row <= last_row; row++) wn_puts_at(row, 0, " ", tw);
}

// Open one of the editor windows inline, empty, without its strip or flag.
static void open_editor_shell(Window *w, int row, int col, int height, int width, int border,
                              int text_attr, int border_attr, const char *title) {
    // The order matters: wn_define sets up the window, the fields are filled in after it, and
    // wn_open comes last so that the window appears with its colours and title. The caller owns
    // the open window and must close it with wn_close.
    wn_define(w, row, col, height, width, border);
    w->save_under = 1;
    w->text_attr = text_attr;
    w->border_attr = border_attr;
    w->title = title;
    wn_open(w);
}

// Page 1: what the tutorial covers and where to learn more.
static KeyCode welcome_page() {
    wn_clear(tw);
    wn_puts_at(2, -1, "Welcome to The Vornek(tm) Tutorial. ", tw);
    // lesson_lines puts one string on each row from the given row down. These seven take rows 4 to
    // 10 and the next block starts at row 13, so added lines must be counted against the block
    // below.
    lesson_lines(4, 0,
                 {" This tutorial introduces the windows and keys of the Vornek financial",
                  " calculator and then works through examples of even loan payments,",
                  " uneven loan payments and investment yields. It covers the features you",
                  " will use most often; some features are described only in the manual.",
                  " The manual and further information about the product come with the",
                  " program's documentation, and while you work the help window (F10)",
                  " summarises every key."});
    lesson_lines(13, 0,
                 {" We hope you enjoy the tutorial and find it a quick way to learn the",
                  " calculator. Suggestions for improving the tutorial or the calculator",
                  " are always welcome."});
    // This page words its prompt differently, so it writes the prompt itself and calls
    // lesson_page_wait directly instead of going through prompt_wait.
    wn_puts_at(19, 0, " Now, press any key to continue (or ESC to exit)...", tw);
    return lesson_page_wait();
}

// Page 2: how to work the tutorial.
static KeyCode using_page() {
    wn_clear(tw);
    lesson_lines(1, 0,
                 {" To get the most out of this tutorial you need to do only two things:",
                  "    1. Read every page carefully before you go on to the next one.",
                  "    2. Follow the instructions given at the bottom of each page."});
    // Five lines on rows 5 to 9, leaving row 4 empty as a gap after the three lines above and rows
    // 10 to 12 free before the prompt on row 13.
    lesson_lines(5, 0,
                 {" Most pages go on when you press any key. Some pages ask you to press a",
                  " particular key, such as [c] or [F4]; others ask for a sequence of keys,",
                  " such as [5],[Enter],[6],[+], or for keys held down together, such as",
                  " [Alt]-[F1]. Only the keys asked for are accepted: any other key sounds",
                  " the bell, and the page waits for the right one."});
    return prompt_wait(13);
}

// Page 3: what the calculator does.
static KeyCode capabilities_page() {
    wn_clear(tw);
    wn_puts_at(1, 0, " WHAT CAN YOU DO WITH THE VORNEK?", tw);
    // The fullest page of the lesson: thirteen items fill rows 2 to 14, the closing paragraph
    // takes rows 17 to 20 and the prompt stands on row 22. Two more items would close the gap
    // before the paragraph; a third would be overwritten by it.
    lesson_lines(2, 0,
                 {"    - Everyday arithmetic in RPN or ten-key mode, with a ten-level stack",
                  "    - A printed tape of your calculations",
                  "    - Even loan payments, loan amounts, terms and balloon payments",
                  "    - Uneven loan payments: partial, skipped and advance payments",
                  "    - Interest rates of loans, annuities and savings plans",
                  "    - Amortization schedules on the screen or on the printer",
                  "    - Actuarial, rule of 78's and straight line amortization",
                  "    - The internal rate of return (IRR) of uneven cash flows",
                  "    - Other yields: MISF, SF, SFR, ORLB and RE",
                  "    - Net present value and net future value",
                  "    - Payback and modified payback periods",
                  "    - Memos and notes kept with your calculations", "    - ... and more."});
    lesson_lines(17, 0,
                 {" Don't worry if some of these terms are new to you: the tutorial explains",
                  " each one as it comes to it. For anything the tutorial does not cover,",
                  " look in the manual, or in any good textbook on the mathematics of",
                  " finance."});
    return prompt_wait(22);
}

// Page 4: the calculator keeps its information in windows.
static KeyCode windows_page() {
    wn_clear(tw);
    lesson_lines(1, 0,
                 {" The calculator organises its information in windows. Each window has a",
                  " job of its own: one shows the keypad and the display line, others show",
                  " the financial registers, the stack, the settings, the valid keys or help.",
                  " On a colour display every window has colours of its own; on a monochrome",
                  " display the windows are told apart by their borders and brightness.",
                  " The next pages introduce the windows one at a time."});
    return prompt_wait(22);
}

// Page 5: the keypad picture with its display line.
static KeyCode keypad_page() {
    wn_clear(tw);
    draw_keypad();
    // The text is split around the picture: two lines above it on rows 1 and 2, the rest from row
    // 17 on. Rows 3 to 16 are left to the keypad, so neither block can grow towards the middle.
    lesson_lines(1, 0,
                 {" This is the calculator. You will see it most of the time while you",
                  " work, with the display line at its top."});
    lesson_lines(17, 0,
                 {" The keypad reminds you of the function of each key, and the display line",
                  " shows the results of your calculations, messages and other information.",
                  " You need not call it up or put it away: the calculator shows it when it",
                  " is needed and removes it when another window needs the room."});
    // The key is kept in a local because the windows have to be closed between the wait and the
    // return. The other pages that open a window do the same, so an ESC leaves nothing of theirs
    // on the screen.
    KeyCode key = prompt_wait(22);
    // draw_keypad leaves two windows to close, the display line and the keypad. Both lessons take
    // the display line down first and the keypad second; keep to that order.
    wn_close(&display_window);
    wn_close(&keypad_window);
    return key;
}

// Page 6: the valid-key strip of the main keys.
static KeyCode main_strip_page() {
    wn_clear(tw);
    // The strip is put up by a call that gives no handle, so the page cannot close it through a
    // window pointer; close_strip takes down whichever strip is showing.
    strip_main();
    lesson_lines(1, 0,
                 {" At the bottom of the screen is the valid-key strip. The calculator always",
                  " shows it, to remind you which function is on which key. For example,",
                  " ESC=quit means that the ESC key leaves what you are doing, and F10=help",
                  " means that F10 brings up the help window. A combination such as",
                  " ALT-F1 means: hold down the Alt key and press F1.",
                  " The strip has room only for the keys you need most often. The help",
                  " window lists every key, and the manual describes each of them in", " detail."});
    lesson_lines(10, 0,
                 {" The keys on the strip change with what you are doing. While you edit",
                  " cash flows, review an amortization schedule or read the help text, the",
                  " strip lists the keys that work there and nothing else.",
                  " Press a key now to see the strip that is shown while you edit a memo",
                  " or a note."});
    KeyCode key = prompt_wait(20);
    // This strip has to go before the function returns, since the next page puts up the memo
    // editor's strip in its place.
    close_strip();
    return key;
}

// Page 7: the strip of the memo editor.
static KeyCode memo_strip_page() {
    wn_clear(tw);
    strip_memo();
    // The text compares this strip with the one on the page before, so the two pages must stay
    // next to each other in lesson_overview.
    lesson_lines(1, 0,
                 {" This is the strip shown while you edit a memo. Compare it with the",
                  " strip on the previous page: it names the keys of the memo editor.",
                  " Not every function of the editor fits on the strip; the help window",
                  " (F10) lists the rest."});
    KeyCode key = prompt_wait(17);
    close_strip();
    return key;
}

// Page 8: the help window; ESC in the view only ends the view.
static void help_page() {
    wn_clear(tw);
    lesson_lines(
        1, 0,
        {" Help is always at hand: press F10 and the help window comes up. It lists",
         " the key assignments first, followed by explanations of the calculator's", " functions.",
         " The help you get depends on where you are: in an editor, for example,",
         " it starts with the keys of that editor.",
         " Scroll the help text with the Up and Down arrow keys (Left and Right",
         " move it sideways, Home and End go to its beginning and its end), and",
         " press ESC to put the help window away.", " Try it now in the help window below."});
    // The prompt has to be written before help_show, which handles the keys itself and comes back
    // only when the user has finished with the help text.
    wn_puts_at(10, 0, "                   ... press the [Esc] key to continue ...", tw);
    // There is no page wait after the view and nothing is returned: the ESC that the prompt asks
    // for must not reach lesson_overview, where it would be taken as a wish to leave the lesson.
    help_show();
}

// Page 9: the error window; the key that closes it is the page's key.
static KeyCode error_page() {
    wn_clear(tw);
    // The text starts as low as row 14 because the error window appears above it, as the first
    // sentence tells the user.
    lesson_lines(14, 0,
                 {" Above is the error window. It comes up whenever the calculator detects",
                  " an error; here it shows the message you would see after dividing a",
                  " number by zero. The error window tells you what happened and what to",
                  " do next: follow its instructions, which usually means pressing any key",
                  " to put it away and carry on."});
    // Written before show_error, because that call puts up the message and also waits for the key.
    // A prompt placed after it would appear only when the page was already over.
    wn_puts_at(22, 0, any_key_prompt, tw);
    return show_error(2, division_msg);
}

// Page 10: the financial display as a whole.
static KeyCode fin_display_page() {
    wn_clear(tw);
    open_fin_display();
    // The display occupies the left of the screen, so the text begins at column 25 and its lines
    // are kept short enough to fit beside it. The register tour starts its pointer at the same
    // column.
    lesson_lines(1, 25,
                 {"This is the financial display. Alt-F1 shows it",
                  "and removes it again, whenever you like.",
                  "It holds the values of the financial registers:",
                  "the figures of a loan, an annuity or an",
                  "investment that the calculator works with.",
                  "The key of each register stands in front of",
                  "its name. The next pages explain the registers", "one at a time."});
    KeyCode key = prompt_wait(22);
    // Closed here although the tour needs the same display next: lesson_overview clears the
    // tutorial window and opens the display afresh, so this page and the tour each clean up after
    // themselves.
    close_fin_display();
    return key;
}

// Point at line k of the financial display and explain its register.
static KeyCode register_tour_page(int k) {
    if (k > 0) wn_puts_at(k - 1, 25, " ", tw);
    wn_locate(k, 25, tw);
    // The pointer is written as a character code and takes one column, so the label follows at
    // column 26. The setting tour uses another code, 16, because its display lies on the other
    // side of the text.
    wn_putch(17, tw);
    // k picks the register and the row alike, so the order of register_stops has to match the
    // order of the lines in the financial display, with the first register on row 0.
    wn_puts_at(k, 26, register_stops[k].label, tw);
    // The nine rows from 10 to 18 lie below the eight display lines, and blanking up to row 18
    // clears what a longer explanation on the page before left behind.
    explain(10, register_stops[k].text, 18);
    return prompt_wait(22);
}

// Page 19: the stack display.
static KeyCode stack_page() {
    wn_clear(tw);
    open_stack_display();
    // Unlike the financial and status displays, which the pages only open, the stack display is
    // also drawn by a call of its own. It must be open before it is drawn.
    draw_stack_display();
    lesson_lines(8, 0,
                 {" Above is the stack display. It shows the four lowest levels of the",
                  " calculator's stack: X, Y, Z and T. The stack holds the intermediate",
                  " results of long calculations, and you can keep values in it to use them",
                  " again later. Press Alt-F3 to show the stack display, and again to",
                  " remove it. The manual explains the stack in detail."});
    KeyCode key = prompt_wait(14);
    close_stack_display();
    return key;
}

// Page 20: the status display as a whole; the first rows lie beside it.
static KeyCode status_page() {
    wn_clear(tw);
    open_status_display();
    // The status display stands at the right end of these rows. With keep_tail at 0 each write
    // would clear the rest of its row and so wipe part of the display; at 1 only the columns of
    // the text itself change.
    tw->keep_tail = 1;
    lesson_lines(1, 0,
                 {"To the right is the status display. It shows",
                  "the settings of the calculator: the calculation",
                  "mode, the number of decimal places displayed,",
                  "the printing tape, the number of advance",
                  "payments, the payment computation, the",
                  "amortization mode, and when and how often", "subtotals appear in a schedule.",
                  "The next pages explain each setting in turn.",
                  "Press Alt-F5 to show the status display, and", "again to remove it."});
    // The ten lines beside the display end at row 10, so the flag goes back to 0 here. Later pages
    // rely on that: explain and the register tour erase with a single space.
    tw->keep_tail = 0;
    lesson_lines(11, 0,
                 {" Let us now look at the settings one at a time. Each page points at the",
                  " setting it explains."});
    KeyCode key = prompt_wait(20);
    close_status_display();
    return key;
}

// Point at line k of the status display and explain its setting.
static KeyCode setting_tour_page(int k) {
    // Rows 0 to 7 are shared with the open display on the right, so the tail must be kept while
    // the old label is erased and the new one and its pointer are drawn.
    tw->keep_tail = 1;
    // A full run of blanks is needed here, where the register tour gets by with one space: while
    // keep_tail is 1, a write changes no more columns than it has characters. The run covers the
    // label and its pointer, and stops short of the display.
    if (k > 0) wn_puts_at(k - 1, 0, "                                                  ", tw);
    wn_puts_at(k, 0, setting_stops[k].label, tw);
    // The pointer is drawn after the label, so it stays visible at column 49 even where a label
    // reaches that far. As in the register tour, k is both the index of the stop and its row on
    // the display.
    wn_locate(k, 49, tw);
    wn_putch(16, tw);
    // Must come before explain, whose blanks clear a row only with keep_tail at 0. Otherwise the
    // ends of longer lines from the previous setting would stay on the screen.
    tw->keep_tail = 0;
    // The tape setting, for example, has five lines: they fill rows 12 to 16, and rows 17 to 20
    // are blanked. The payment computation has nine and uses all the rows.
    explain(12, setting_stops[k].text, 20);
    return prompt_wait(22);
}

// Page 29: the cash-flow editor, shown empty on the right.
static KeyCode cash_flow_page() {
    wn_clear(tw);
    lesson_lines(1, 0,
                 {" On the right is the cash-flow editor. In this window you enter the",
                  " cash flows of an investment or a loan, period by period. They are used",
                  " to compute the internal rate of return (IRR), the net present value",
                  " (NPV), the payback and modified payback periods and the MISF, SF, SFR,",
                  " ORLB and RE yields, and to compute payments with other cash flows.",
                  " The window comes up when you press Shift-F1; the valid-key strip then",
                  " shows the keys that work in it."});
    // Written while the editor window is still closed, because row 10 is one of the rows the
    // window will cover and a write clears the rest of its row. The prompt ends left of column 56,
    // where the window begins.
    wn_puts_at(10, 0, any_key_prompt, tw);
    open_editor_shell(&periodic_cf_window, 9, 56, 14, 22, border_double, attr_editor, attr_editor,
                      "Edit Periodic CFS");
    // The prompt is already on the screen, so the page waits directly; prompt_wait would write it
    // again across the row that the editor now shares.
    KeyCode key = lesson_page_wait();
    wn_close(&periodic_cf_window);
    return key;
}

// Page 30: the payment-factor editor, shown empty on the left.
static KeyCode factor_page() {
    wn_clear(tw);
    lesson_lines(1, 0,
                 {" On the left is the payment-factor editor. In this window you enter the",
                  " payment factors of uneven loan payments: partial or skipped payments,",
                  " with or without other cash flows. Each factor says what part of the",
                  " regular payment is made in its period.",
                  " The window comes up when you press F9."});
    // The window starts at column 1 and is 22 columns wide, so it ends at column 22 and the prompt
    // can begin at 23. A wider window would need the prompt moved too.
    wn_puts_at(10, 23, any_key_prompt, tw);
    open_editor_shell(&factor_window, 9, 1, 14, 22, border_double, attr_editor, attr_editor,
                      "Edit Pmt Factors");
    KeyCode key = lesson_page_wait();
    wn_close(&factor_window);
    return key;
}

// Page 31: the memo editor, shown empty across the middle.
static KeyCode memo_page() {
    wn_clear(tw);
    lesson_lines(1, 0,
                 {" Below is the memo editor. In this window you write short memos or notes,",
                  " for example about the figures of a loan, and keep them with your",
                  " calculations. The window comes up when you press the [m] key."});
    wn_puts_at(6, 0, any_key_prompt, tw);
    // Row 9 and a height of 13 put the window on rows 9 to 21, and column 7 with a width of 65
    // puts it on columns 7 to 71. The text and the prompt on row 6 therefore stay visible above
    // it.
    open_editor_shell(&memo_window, 9, 7, 13, 65, border_single, attr_memo_text, attr_memo_border,
                      "Edit/Review Memo/Notes");
    KeyCode key = lesson_page_wait();
    wn_close(&memo_window);
    return key;
}

// Page 32: the end of the introduction; any key ends the lesson.
static void end_page() {
    wn_clear(tw);
    lesson_lines(1, 0,
                 {" This completes the general introduction to the calculator and its",
                  " windows. You may go through it again at any time, and if you have any",
                  " questions, the manual answers them in detail."});
    // The key is dropped on purpose: this is the last page, so ESC and any other key have the same
    // effect.
    prompt_wait(6);
}

// Show each window of the calculator in turn; ESC at a page leaves the lesson.
void lesson_overview() {
    if (welcome_page() == kc_esc) return;
    if (using_page() == kc_esc) return;
    if (capabilities_page() == kc_esc) return;
    if (windows_page() == kc_esc) return;
    if (keypad_page() == kc_esc) return;
    if (main_strip_page() == kc_esc) return;
    if (memo_strip_page() == kc_esc) return;
    // The one page before the end whose key is not tested, since the ESC that closes the help view
    // is the normal way on to the error page.
    help_page();
    if (error_page() == kc_esc) return;
    if (fin_display_page() == kc_esc) return;

    // The tour needs an empty window to start from, because its first call erases nothing. The
    // display is opened once and stays up through all eight calls, while the pointer moves down
    // beside it.
    wn_clear(tw);
    open_fin_display();
    KeyCode key = 0;
    // The limit 8 is the length of register_stops and must change with it. An ESC ends the loop
    // early, but control still reaches the close below.
    for (int k = 0; k < 8 && key != kc_esc; k++) key = register_tour_page(k);
    // Stands between the loop and the ESC test so that the display is removed on both ways out,
    // after the eighth register as well as after an early ESC.
    close_fin_display();
    if (key == kc_esc) return;

    if (stack_page() == kc_esc) return;
    if (status_page() == kc_esc) return;

    wn_clear(tw);
    open_status_display();
    key = 0;
    // Works like the register tour, with the status display and the eight entries of
    // setting_stops. Each call leaves keep_tail at 0, so an ESC after any setting leaves the flag
    // as the other pages expect it.
    for (int k = 0; k < 8 && key != kc_esc; k++) key = setting_tour_page(k);
    close_status_display();
    if (key == kc_esc) return;

    if (cash_flow_page() == kc_esc) return;
    if (factor_page() == kc_esc) return;
    if (memo_page() == kc_esc) return;
    end_page();
}
