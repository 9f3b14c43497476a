// Amortization reports: the three schedule generators the lessons call. Each
// builds its schedule from the calculator state and shows it on the screen or
// prints it; the frame they share is the reports' own (reports/schedule.h).
#pragma once

#include <cstdio>

#include "kit/kit.h"

// Where a schedule goes: the screen's report view, the printer, CSV rows on
// rpt_csv's stream, or nowhere while its amounts are checked (dest_check: a
// printed or CSV schedule is run once so before anything of it is written).
enum ReportDest { dest_screen = 0, dest_printer = 1, dest_csv = 2, dest_check = 3 };

// How the payment schedule ends. The lessons' schedule runs as computed, every
// payment the shown one; the calculator's and the command line's is settled as
// a lender's statement is: the advance row is the shown payment times the
// advance payments, and the last payment (the balloon when there is one) pays
// what remains with its interest, so the last balance is 0.00 and the
// principal paid adds up to the loan.
enum ScheduleEnd { end_as_computed = 0, end_settled = 1 };

// The largest amount a report holds, exclusive: 13 digits before the point and
// 2 after, 15 significant digits, all of which a double carries exactly. A
// schedule with a larger or non-finite amount is refused as too large.
constexpr double rpt_amount_max = 1e13;

// Schedules: dest_printer prints, dest_csv writes CSV rows (rpt_csv does both
// steps), any other value shows on the screen.
void amort_payment(int report_dest, int ending);
void amort_partial(int report_dest);
void amort_irr(int report_dest);

// A key the screen report's view hands to its caller while the report stays
// shown, with its words for the key strip; key 0 offers none (the tutorial's
// views). The caller sets it before a schedule and clears it after.
struct RptViewKey {
    KeyCode key;
    const char *label; // "w=write payment.csv": the key, "=", what it does
    void (*act)();
};
extern RptViewKey rpt_view_key;
// The three schedules, as rpt_csv names them.
enum ReportSchedule { schedule_of_payments = 0, schedule_of_partials = 1, schedule_of_irr = 2 };

// Write a schedule of the calculator state as CSV to out: a header line, then
// one line per row, subtotal block and total, each formatted once and written
// as it is made, in constant memory. The amounts are checked first, so a
// refused schedule (refused as the generator refuses it: the error box, or
// rpt_refusal in batch) writes nothing. ending is a ScheduleEnd for the payment
// schedule. 1 when written; the caller checks out for a failed write.
int rpt_csv(FILE *out, int schedule, int ending);

// ---- Schedules without the terminal -------------------------------------------------

// How the schedules run: on the full-screen face (batch_off), or for a caller
// that has no terminal. In batch the generators show no banner and no view, do
// not look for ESC and never beep; a finished screen report stays in
// report_buffer for the caller to write out and release with rpt_release, its
// lines as the view holds them (batch_view); a refused schedule records its
// two message lines in rpt_refusal instead of showing the error box.
enum ReportBatch { batch_off = 0, batch_view = 1 };
extern int rpt_batch;

// The two lines of the last refusal in batch; the caller clears them before a schedule.
extern const char *rpt_refusal[2];

// The refusal of a schedule whose amounts pass rpt_amount_max.
extern const char *const rpt_too_large_msg[2];

// The lines of a screen report; in batch a finished one keeps them until rpt_release.
extern TextBuffer report_buffer;

// Release a screen report's lines and line table.
void rpt_release();
