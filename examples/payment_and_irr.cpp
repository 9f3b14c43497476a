// The calculator's core used alone, as a library: the monthly payment of a loan
// and the rate of return of a list of cash flows, each answer checked in its
// equation by the core before it comes back. It links vkcalc and nothing else:
// no terminal, no screen, no calculator state.
//
//   payment 2774.10 on 10000.00 at 12 % over 5 periods
//   irr 10.0000 % of -1000, 0, 1210
#include <cstdio>

#include "calc/solver.h"

int main() {
    // A loan of 10,000 received (negative: money in) at 12 % per period, 5 payments.
    SolveInputs loan = {};
    loan.n = 5;
    loan.i = 12;
    loan.pv = -10000;
    SolveAnswer pmt = solve_tvm(loan, solve_pmt);
    if (!pmt.ok) {
        fprintf(stderr, "%s: %s\n", pmt.why[0], pmt.why[1]);
        return 1;
    }
    printf("payment %.2f on %.2f at %g %% over %g periods\n", pmt.value, -loan.pv, loan.i, loan.n);

    // 1,000 paid out now, nothing after one period, 1,210 back after two.
    const double flows[] = {-1000, 0, 1210};
    SolveAnswer irr = solve_irr(flows, 2);
    if (!irr.ok) {
        fprintf(stderr, "%s: %s\n", irr.why[0], irr.why[1]);
        return 1;
    }
    printf("irr %.4f %% of -1000, 0, 1210%s\n", irr.value, irr.more ? " (one of several)" : "");
    return 0;
}
