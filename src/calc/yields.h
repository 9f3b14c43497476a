// The yield tools of the cash-flow table: the net present and future values,
// the payback and the discounted payback, the multiple investment sinking fund
// (MISF), the sinking fund (SF), the sinking fund and reinvestment (SFR), the
// reinvestment (RE) and the overall rate with limited borrowing (ORLB) yields,
// the rate of return and every rate of return of the flows. Each routine reads
// only the flows and rates it is given; yield_key takes them from cash_flows and
// regs and puts the answer into X, i and the tape as a computed key does.
//
// Flows cf[0..N]; rates and yields in percent per period, paybacks in periods,
// NPV and NFV in money. Every answer is put back into its defining equation
// before it is returned; where it does not hold, the tool refuses.
#pragma once

#include "calc/calc.h"

// The tools, in the order of the yield menu.
enum YieldTool {
    yield_irr,
    yield_npv,
    yield_nfv,
    yield_pb,
    yield_mpb,
    yield_misf,
    yield_sf,
    yield_sfr,
    yield_re,
    yield_orlb,
    yield_count
};

// Each tool's short name, for the menu and the tape: "IRR", "NPV", ... "ORLB".
extern const char *const yield_names[yield_count];

// The rates the tools read, in percent per period.
struct YieldRates {
    double i;   // discount rate of NPV, NFV and MPB
    double rr;  // reinvestment rate of SFR, RE and ORLB
    double sfr; // sinking fund rate of SF, SFR and MISF
    double lbr; // limited borrowing rate of ORLB
};

// 1 for the tools whose answer is a yield, which goes into i as well as X.
int yield_is_rate(int tool);

// Compute a tool from the flows cf[0..last] and the rates. Return 1 and the
// answer in *result, or 0 and two error lines (at most 21 characters each) in why.
int yield_compute(int tool, const double *cf, int last, const YieldRates &rates, double *result,
                  const char *why[2]);

// Find every rate of return of the flows on (-100 %, 1e10 %), ascending, each
// checked against the flows' value. Return how many (the first max written to
// rates), or 0 and two error lines.
int yield_all_irrs(const double *cf, int last, double *rates, int max, const char *why[2]);

// The modified flows of the sinking fund method at sfr (percent): each negative
// flow after period 0 covered by the flows before it, the rest carried to period 0.
void yield_sf_flows(const double *cf, int last, double sfr, double *modified);

// Compute a tool from the cash-flow table and the rate registers into X (the
// stack lifts as for a computed result), a yield also into i, and onto the tape
// under the tool's name. On failure entry_why holds the error lines and nothing
// has changed.
EntryResult yield_key(int tool);
