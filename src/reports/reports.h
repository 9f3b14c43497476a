// Amortization reports: the three schedule generators the lessons call. Each
// builds its schedule from the calculator state and shows it on the screen or
// prints it; the frame they share is the reports' own (reports/schedule.h).
#pragma once

#include "kit/kit.h"

// Where a schedule goes: the screen's report view, or the printer.
enum ReportDest { dest_screen = 0, dest_printer = 1 };

// Schedules: dest_printer prints, any other value shows on the screen.
void amort_payment(int report_dest);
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

// ---- Schedules without the terminal -------------------------------------------------

// How the schedules run: on the full-screen face (batch_off), or for a caller
// that has no terminal. In batch the generators show no banner and no view, do
// not look for ESC and never beep; a finished screen report stays in
// report_buffer for the caller to write out and release with rpt_release, its
// lines as the view holds them (batch_view) or, for reading their amounts back,
// never cut to the buffer's width (batch_uncut); a refused schedule records its
// two message lines in rpt_refusal instead of showing the error box.
enum ReportBatch { batch_off = 0, batch_view = 1, batch_uncut = 2 };
extern int rpt_batch;

// The two lines of the last refusal in batch; the caller clears them before a schedule.
extern const char *rpt_refusal[2];

// The lines of a screen report; in batch a finished one keeps them until rpt_release.
extern TextBuffer report_buffer;

// Release a screen report's lines and line table.
void rpt_release();
