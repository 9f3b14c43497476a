// Amortization reports: the three schedule generators the lessons call. Each
// builds its schedule from the calculator state and shows it on the screen or
// prints it; the frame they share is the reports' own (reports/schedule.h).
#pragma once

// Where a schedule goes: the screen's report view, or the printer.
enum ReportDest { dest_screen = 0, dest_printer = 1 };

// Schedules: dest_printer prints, any other value shows on the screen.
void amort_payment(int report_dest);
void amort_partial(int report_dest);
void amort_irr(int report_dest);
