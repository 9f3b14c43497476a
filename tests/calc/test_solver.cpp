// The solver against figures from outside it: the lessons' loans and yields, the
// schedule recurrence run period by period in long double, the textbook annuity
// formula, rounded-to-cents schedules simulated here, and yields worked by hand
// from factored polynomials. Each register is computed back from the other four
// over a table of loans and put back into the equation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calc/state.h"
#include "calc/solver.h"
#include "calc/solve_state.h"

namespace {

// The factor rule: beyond -5..5 an amount, else a multiple of pmt.
long double ref_factor_payment(double f, long double pmt) {
    return (f > 5 || f < -5) ? (long double)f : pmt * f;
}

// A balance by the recurrence, and the gross amounts carried with it.
struct RefBalance {
    long double value, gross;
};

// Run the schedule's recurrence period by period in long double.
RefBalance ref_balance(double n, double i, double pv, double pmt, double fv) {
    long double r = i / 100.0L, g = 1 + r;
    int whole = n >= 1 ? int(n) : 0;
    long double odd = n - whole;
    long double b, gross;
    if (settings.pmt_mode == 0) {
        double adv = settings.adv_pmts;
        b = pv + (long double)adv * pmt;
        gross = fabsl(b);
        for (int k = 1; k <= whole; k++) {
            long double pay = k > n - adv ? 0 : pmt;
            long double grow = k == 1 ? (1 + r * odd) * g : g;
            b = b * grow + pay;
            gross = gross * grow + fabsl(pay);
        }
    } else {
        auto pay = [&](int k) {
            long double p = ref_factor_payment(factors.fac[k], pmt);
            if (settings.pmt_mode == 2) p += cash_flows.cf[k];
            return p;
        };
        b = pv + pay(0);
        gross = fabsl((long double)pv) + fabsl(pay(0));
        for (int k = 1; k <= whole; k++) {
            b = b * g + pay(k);
            gross = gross * g + fabsl(pay(k));
        }
    }
    return {b + fv, gross + fabsl((long double)fv)};
}

// The payment that zeroes the balance: the annuity formula for EVEN, and for the
// factor modes the two balances with pmt 0 and 1 of the recurrence above.
double ref_payment(double n, double i, double pv, double fv) {
    if (settings.pmt_mode != 0) {
        long double b0 = ref_balance(n, i, pv, 0, fv).value;
        long double b1 = ref_balance(n, i, pv, 1, fv).value;
        return double(-b0 / (b1 - b0));
    }
    long double r = i / 100.0L, adv = settings.adv_pmts;
    int whole = int(n);
    long double odd = 1 + r * (n - whole);
    long double paid = std::min<long double>(whole, std::max<long double>(0, floorl(n - adv)));
    // (1 + r)^k - 1 as expm1(k log1p(r)), which keeps its digits at tiny rates.
    long double x = log1pl(r);
    long double growth = expl(whole * x);
    long double annuity = r == 0 ? paid : expl((whole - paid) * x) * expm1l(paid * x) / r;
    return double(-(pv * odd * growth + fv) / (adv * odd * growth + annuity));
}

// An amount rounded to cents as a report rounds it: printed with two decimals and read back.
double cents(double amount) {
    char text[64];
    snprintf(text, sizeof text, "%.2f", amount);
    return strtod(text, nullptr);
}

// The last balance of the actuarial schedule rounded to cents, and the most that
// a half cent of rounding in each payment and each interest amount, carried to
// the end at the loan's rate, may leave.
struct Rounded {
    double balance, bound;
};

// Simulate the rounded schedule of the registers row by row.
Rounded rounded_schedule() {
    double r = regs.i / 100, g = 1 + r, n = regs.n;
    int whole = n >= 1 ? int(n) : 0;
    double odd = n - whole;
    double b = regs.pv, bound = 0;
    double opening = 0; // payments at time 0
    if (settings.pmt_mode == 0) {
        if (settings.adv_pmts != 0) opening = cents(settings.adv_pmts * regs.pmt);
    } else {
        double p0 = ref_factor_payment(factors.fac[0], regs.pmt);
        if (settings.pmt_mode == 2) p0 += cash_flows.cf[0];
        opening = cents(p0);
    }
    b += opening;
    bound += 0.005 * (1 + std::fabs(r) * odd) * std::pow(g, whole);
    for (int k = 1; k <= whole; k++) {
        double pay;
        if (settings.pmt_mode == 0) {
            pay = k > n - settings.adv_pmts ? 0 : cents(regs.pmt);
        } else {
            pay = ref_factor_payment(factors.fac[k], regs.pmt);
            if (settings.pmt_mode == 2) pay += cash_flows.cf[k];
            pay = cents(pay);
        }
        double x = -b;
        double interest = (settings.pmt_mode == 0 && k == 1 && odd != 0)
                              ? x * (r * odd) + (x * (r * odd) + x) * r
                              : -b * r;
        interest = cents(interest);
        b = (pay - interest) + b;
        bound += 0.01 * std::pow(g, whole - k);
    }
    if (regs.fv != 0) b += cents(regs.fv);
    return {b, bound + 0.005};
}

const char *const reg_names[] = {"n", "i", "pv", "pmt", "fv"};

double &reg_field(int reg) {
    double *fields[] = {&regs.n, &regs.i, &regs.pv, &regs.pmt, &regs.fv};
    return *fields[reg];
}

// How a case fills the factor and cash-flow tables.
enum TableFill {
    fill_none,     // start-up tables: every factor 1
    fill_lesson4,  // lesson 4: 0, 0, 0.5, 3000, then 1
    fill_mixed,    // a payment at time 0, halves, skips, an amount of 250
    fill_flows,    // every factor 1, cash flows of 150 every third period, 400 at time 0
    fill_amounts,  // every factor an amount of 100
    fill_skip_all, // every factor 0
    fill_nan_fac3, // factor 3 not a number
};

// Fill the tables as the case asks.
void fill_tables(TableFill fill) {
    for (int k = 0; k < table_entries; k++) {
        double f = 1;
        double cf = 0;
        switch (fill) {
        case fill_none:
            break;
        case fill_lesson4:
            f = k == 0 || k == 1 ? 0 : k == 2 ? 0.5 : k == 3 ? 3000 : 1;
            break;
        case fill_mixed:
            f = k % 7 == 3 ? 0 : k % 5 == 2 ? 0.5 : k % 11 == 6 ? 250 : 1;
            break;
        case fill_flows:
            cf = k == 0 ? 400 : k % 3 == 0 ? 150 : 0;
            break;
        case fill_amounts:
            f = 100;
            break;
        case fill_skip_all:
            f = 0;
            break;
        case fill_nan_fac3:
            f = k == 3 ? NAN : 1;
            break;
        }
        factors.fac[k] = f;
        cash_flows.cf[k] = cf;
    }
}

// Start from the start-up state with this payment mode, advance payments and tables.
void start_from(short mode, double adv, TableFill fill) {
    calc_defaults();
    settings.pmt_mode = mode;
    settings.adv_pmts = adv;
    fill_tables(fill);
}

class SolverTest : public ::testing::Test {
  protected:
    void SetUp() override { calc_defaults(); }
};

// Compute register reg with its own value hidden as NaN, which must not be read.
int compute(int reg, double *result, const char *why[2]) {
    double saved = reg_field(reg);
    reg_field(reg) = NAN;
    int ok = state_solve(reg, result, why);
    reg_field(reg) = saved;
    return ok;
}

} // namespace

// The lessons' payments: lesson 3's even loan and lesson 4's partial and skipped one.
TEST_F(SolverTest, LessonPayments) {
    const char *why[2] = {};
    double pmt = 0;
    regs = {5, 12, -10000, 0, 0, 0, 0, 0};
    ASSERT_EQ(state_solve(solve_pmt, &pmt, why), 1);
    EXPECT_EQ(std::string(std::to_string(pmt)), "2774.097319");

    settings.pmt_mode = 1;
    fill_tables(fill_lesson4);
    regs = {10, 12, -10000, 0, 0, 0, 0, 0};
    ASSERT_EQ(state_solve(solve_pmt, &pmt, why), 1);
    EXPECT_EQ(std::string(std::to_string(pmt)), "2156.480293");
}

// Factors of exactly 5 and -5 multiply the payment, 5.01 and -7 are amounts:
// with no interest the payments simply add up to the loan.
TEST_F(SolverTest, FactorLimitsByHand) {
    struct Case {
        double fac[4];
        double pmt; // the four payments add up to 1000
    } cases[] = {
        {{0, 5, 5.01, 1}, (1000 - 5.01) / 6},
        {{0, -5, 5.01, 7}, (1000 - 5.01 - 7) / -5},
        {{-7, 5, -5, 2}, (1000 + 7) / 2.0},
    };
    settings.pmt_mode = 1;
    for (const Case &c : cases) {
        for (int k = 0; k < 4; k++) factors.fac[k] = c.fac[k];
        regs = {3, 0, -1000, 0, 0, 0, 0, 0};
        const char *why[2] = {};
        double pmt = NAN;
        ASSERT_EQ(state_solve(solve_pmt, &pmt, why), 1) << c.pmt;
        EXPECT_NEAR(pmt, c.pmt, 1e-10) << c.pmt;
    }
}

// The balance in closed form agrees with the recurrence run period by period.
TEST_F(SolverTest, BalanceMatchesRecurrence) {
    struct Case {
        short mode;
        double adv;
        TableFill fill;
        double n, i, pv, pmt, fv;
    } cases[] = {
        {0, 0, fill_none, 5, 12, -10000, 2774.097319, 0},
        {0, 0, fill_none, 12.5, 1, -5000, 430, 0},
        {0, 2, fill_none, 12, 1.5, -10000, 900, 0},
        {0, 1.5, fill_none, 12.25, 2, -10000, 900, 50},
        {0, 3, fill_none, 2, 4, -1000, 300, 0},      // every payment in advance
        {0, 0, fill_none, 0.75, 3, -1000, 100, 500}, // no whole period
        {0, 0, fill_none, 360, 0.5, -200000, 1199.1, 0},
        {0, 0, fill_none, 10, -2, -1000, 90, 0},
        {0, 0, fill_none, 24, 0, -1200, 50, 10},
        {0, 0, fill_none, 3000, 0.01, -1e6, 400, 20000},
        {1, 0, fill_lesson4, 10, 12, -10000, 2156.48, 0},
        {1, 0, fill_mixed, 480, 0.3, -100000, 420, 500},
        {2, 0, fill_flows, 60, 0.8, -8000, 140, -100},
        {2, 0, fill_flows, 0, 0.8, -8000, 140, -100},
    };
    for (const Case &c : cases) {
        settings.pmt_mode = c.mode;
        settings.adv_pmts = c.adv;
        fill_tables(c.fill);
        RefBalance ref = ref_balance(c.n, c.i, c.pv, c.pmt, c.fv);
        double got = state_balance(c.n, c.i, c.pv, c.pmt, c.fv);
        EXPECT_NEAR(got, double(ref.value), 1e-12 * double(ref.gross))
            << "mode " << c.mode << " n " << c.n << " i " << c.i;
    }
}

// Inputs the equation cannot take give no balance at all.
TEST_F(SolverTest, BalanceOfUnusableInputsIsNaN) {
    EXPECT_TRUE(std::isnan(state_balance(NAN, 1, -100, 10, 0)));
    EXPECT_TRUE(std::isnan(state_balance(10, INFINITY, -100, 10, 0)));
    EXPECT_TRUE(std::isnan(state_balance(10, -100, -100, 10, 0)));
    settings.adv_pmts = NAN;
    EXPECT_TRUE(std::isnan(state_balance(10, 1, -100, 10, 0)));
    settings.pmt_mode = 1;
    EXPECT_TRUE(std::isnan(state_balance(481, 1, -100, 10, 0)));
    fill_tables(fill_nan_fac3);
    EXPECT_TRUE(std::isnan(state_balance(3, 1, -100, 10, 0)));
    EXPECT_FALSE(std::isnan(state_balance(2, 1, -100, 10, 0))); // factor 3 not reached
    settings.pmt_mode = 3;
    EXPECT_TRUE(std::isnan(state_balance(10, 1, -100, 10, 0)));
}

namespace {

// A loan for the round trips: its payment comes from the reference formulas.
struct LoanCase {
    const char *name;
    short mode;
    double adv;
    TableFill fill;
    double n, i, pv, fv;
    bool n_back; // n comes back whole: n whole and the balance crosses zero at n
};

const LoanCase loan_cases[] = {
    {"lesson 3", 0, 0, fill_none, 5, 12, -10000, 0, true},
    {"30 years monthly", 0, 0, fill_none, 360, 0.5, -200000, 0, true},
    {"no interest", 0, 0, fill_none, 24, 0, -1200, 0, true},
    {"odd first period", 0, 0, fill_none, 12.5, 1, -5000, 0, false},
    {"advance payments", 0, 2, fill_none, 12, 1.5, -10000, 0, true},
    {"balloon", 0, 0, fill_none, 60, 0.75, -25000, 10000, true},
    {"balloon and odd period", 0, 1, fill_none, 36.4, 0.9, -25000, 5000, false},
    {"negative rate", 0, 0, fill_none, 10, -2, -1000, 0, true},
    {"savings to a goal", 0, 0, fill_none, 120, 0.4, 0, 50000, true},
    {"huge amounts", 0, 0, fill_none, 480, 0.1, -1e15, 0, true},
    {"huge rate", 0, 0, fill_none, 8, 400, -1000, 0, true},
    {"tiny rate", 0, 0, fill_none, 12, 1e-7, -1200, 0, true},
    {"tiny amounts", 0, 0, fill_none, 6, 2, -0.03, 0, false},
    {"the most periods", 0, 0, fill_none, double(solve_periods_max), 1e-3, -1e6, 0, true},
    {"lesson 4", 1, 0, fill_lesson4, 10, 12, -10000, 0, true},
    {"mixed factors", 1, 0, fill_mixed, 48, 1, -5000, 1000, true},
    {"480 factors", 1, 0, fill_mixed, 480, 0.3, -100000, 0, true},
    {"factors and flows", 2, 0, fill_flows, 60, 0.8, -8000, 0, true},
    {"factor savings", 1, 0, fill_none, 36, 0.6, 0, 20000, true},
};

} // namespace

// Every register computed back from the other four gives a balance of zero, near
// the value the loan was built from.
TEST_F(SolverTest, RegistersComputedBack) {
    for (const LoanCase &c : loan_cases) {
        start_from(c.mode, c.adv, c.fill);
        double pmt = ref_payment(c.n, c.i, c.pv, c.fv);
        regs = {c.n, c.i, c.pv, pmt, c.fv, 0, 0, 0};
        FinancialRegisters before = regs;
        double gross = double(ref_balance(c.n, c.i, c.pv, pmt, c.fv).gross);
        double amounts = std::fabs(c.pv) + std::fabs(pmt) + std::fabs(c.fv);
        for (int reg = solve_n; reg <= solve_fv; reg++) {
            if (reg == solve_n && !c.n_back) continue;
            std::string where = std::string(c.name) + ": " + reg_names[reg];
            const char *why[2] = {};
            double value = NAN;
            ASSERT_EQ(compute(reg, &value, why), 1)
                << where << ": " << (why[0] ? why[0] : "") << " / " << (why[1] ? why[1] : "");
            ASSERT_TRUE(std::isfinite(value)) << where;
            FinancialRegisters put = regs;
            reg_field(reg) = value;
            RefBalance back = ref_balance(regs.n, regs.i, regs.pv, regs.pmt, regs.fv);
            regs = put;
            if (reg == solve_n) {
                EXPECT_EQ(value, c.n) << where;
            } else if (reg == solve_i) {
                EXPECT_NEAR(value, c.i, 1e-9 * std::max(std::fabs(c.i), 1e-3)) << where;
                EXPECT_LE(std::fabs(double(back.value)), 1e-12 * gross) << where;
            } else {
                EXPECT_NEAR(value, reg_field(reg), 1e-11 * amounts) << where;
                EXPECT_LE(std::fabs(double(back.value)), 1e-12 * gross) << where;
            }
        }
        EXPECT_EQ(memcmp(&regs, &before, sizeof regs), 0) << c.name;
    }
}

// The computed payment, paid in cents on a schedule that rounds its interest to
// cents, leaves at most one cent per row (carried at the rate) on the last balance.
TEST_F(SolverTest, ComputedPaymentsPayOffRoundedSchedules) {
    for (const LoanCase &c : loan_cases) {
        if (c.n > 1000 || std::fabs(c.pv) > 1e9 || std::max(std::fabs(c.pv), std::fabs(c.fv)) < 1)
            continue;
        start_from(c.mode, c.adv, c.fill);
        regs = {c.n, c.i, c.pv, 0, c.fv, 0, 0, 0};
        const char *why[2] = {};
        ASSERT_EQ(state_solve(solve_pmt, &regs.pmt, why), 1) << c.name;
        Rounded last = rounded_schedule();
        EXPECT_LE(std::fabs(last.balance), last.bound) << c.name << " pmt " << regs.pmt;
    }
}

// Lesson 3's payment in cents leaves the two cents its schedule shows.
TEST_F(SolverTest, LessonThreeScheduleEndsAtTwoCents) {
    regs = {5, 12, -10000, 0, 0, 0, 0, 0};
    const char *why[2] = {};
    ASSERT_EQ(state_solve(solve_pmt, &regs.pmt, why), 1);
    EXPECT_NEAR(rounded_schedule().balance, 0.02, 1e-9);
}

// n counts the payments until the balance crosses zero or is within half a cent
// of it: a deficit below half a cent, float noise included, adds no period.
TEST_F(SolverTest, PeriodsRoundUpToTheLastPayment) {
    const double n = 360, r = 0.005, pv = -200000;
    double annuity = (std::pow(1 + r, n) - 1) / r;
    double exact = -pv * std::pow(1 + r, n) / annuity;
    struct Case {
        double left; // balance after 360 payments: negative is still owed
        double n;
    } cases[] = {{-1e-9, 360},  {1e-9, 360}, {-0.004, 360}, {0.004, 360},
                 {-0.006, 361}, {0.5, 360},  {-0.5, 361},   {-exact * 1.5, 362}};
    for (const Case &c : cases) {
        regs = {0, 100 * r, pv, exact + c.left / annuity, 0, 0, 0, 0};
        const char *why[2] = {};
        double got = 0;
        ASSERT_EQ(compute(solve_n, &got, why), 1) << c.left;
        EXPECT_EQ(got, c.n) << c.left;
    }
}

namespace {

// A register that cannot be computed, and the error box it gives.
struct Refusal {
    const char *name;
    short mode;
    double adv;
    TableFill fill;
    double n, i, pv, pmt, fv;
    int reg;
    const char *line1, *line2;
};

const Refusal refusals[] = {
    {"n zero", 0, 0, fill_none, 0, 1, -1000, 0, 0, solve_pmt, "Cannot compute pmt",
     "n must be positive"},
    {"n negative", 0, 0, fill_none, -5, 1, 0, 100, 0, solve_pv, "Cannot compute pv",
     "n must be positive"},
    {"no period for i", 0, 0, fill_none, 0.5, 0, -1000, 100, 900, solve_i, "Cannot compute i",
     "n must be 1 or more"},
    {"no payment in reach", 0, 0, fill_none, 0.5, 1, -1000, 0, 0, solve_pmt, "Cannot compute pmt",
     "no payment fits"},
    {"all factors amounts", 1, 0, fill_amounts, 10, 1, -1000, 0, 0, solve_pmt, "Cannot compute pmt",
     "no payment fits"},
    {"rate at -100", 0, 0, fill_none, 10, -100, -1000, 0, 0, solve_pmt, "Cannot compute pmt",
     "i must exceed -100"},
    {"rate below -100", 0, 0, fill_none, 10, -150, 0, 100, 0, solve_fv, "Cannot compute fv",
     "i must exceed -100"},
    {"pv not a number", 0, 0, fill_none, 10, 1, NAN, 100, 0, solve_fv, "Cannot compute fv",
     "a value is not finite"},
    {"pmt infinite", 0, 0, fill_none, 10, 1, -1000, INFINITY, 0, solve_i, "Cannot compute i",
     "a value is not finite"},
    {"n infinite", 0, 0, fill_none, INFINITY, 1, -1000, 100, 0, solve_pv, "Cannot compute pv",
     "a value is not finite"},
    {"adv_pmts not a number", 0, NAN, fill_none, 10, 1, -1000, 0, 0, solve_pmt,
     "Cannot compute pmt", "a value is not finite"},
    {"factor not a number", 1, 0, fill_nan_fac3, 10, 1, -1000, 0, 0, solve_pmt,
     "Cannot compute pmt", "a value is not finite"},
    {"factor not a number for n", 1, 0, fill_nan_fac3, 0, 1, -1000, 100, 0, solve_n,
     "Cannot compute n", "a value is not finite"},
    {"no rate: same signs", 0, 0, fill_none, 10, 0, -1000, -100, 0, solve_i, "Cannot compute i",
     "no interest rate fits"},
    {"no rate: nothing moves", 0, 0, fill_none, 10, 0, 0, 0, 100, solve_i, "Cannot compute i",
     "no interest rate fits"},
    {"every rate", 0, 0, fill_none, 5, 0, 0, 0, 0, solve_i, "Cannot compute i", "rate not unique"},
    {"interest only", 0, 0, fill_none, 0, 1, -1000, 10, 1000, solve_n, "Cannot compute n",
     "n not unique"},
    {"payment below interest", 0, 0, fill_none, 0, 1, -10000, 50, 0, solve_n, "Cannot compute n",
     "loan never paid off"},
    {"payment the wrong way", 0, 0, fill_none, 0, 1, -10000, -500, 0, solve_n, "Cannot compute n",
     "loan never paid off"},
    {"2e6 payments", 0, 0, fill_none, 0, 0, -1e6, 0.5, 0, solve_n, "Cannot compute n",
     "too many periods"},
    {"1000 factor payments", 1, 0, fill_none, 0, 0, -100000, 100, 0, solve_n, "Cannot compute n",
     "too many periods"},
    {"every payment skipped", 1, 0, fill_skip_all, 0, 1, -1000, 100, 0, solve_n, "Cannot compute n",
     "loan never paid off"},
    {"factor n past the table", 1, 0, fill_none, 481, 1, -1000, 0, 0, solve_pmt,
     "Cannot compute pmt", "too many periods"},
    {"unknown payment mode", 3, 0, fill_none, 10, 1, -1000, 0, 0, solve_pmt, "Cannot compute pmt",
     "unknown payment mode"},
    {"unknown register", 0, 0, fill_none, 10, 1, -1000, 100, 0, 7, "Cannot compute",
     "unknown register"},
    // Period counts past 2^31 and past the most periods, for every register.
    {"3e9 periods", 0, 0, fill_none, 3e9, 0, 1000, -1e-7, 0, solve_fv, "Cannot compute fv",
     "too many periods"},
    {"1e10 periods", 0, 0, fill_none, 1e10, 0.5, 0, -5, 0, solve_pv, "Cannot compute pv",
     "too many periods"},
    {"2e9 periods", 0, 0, fill_none, 2e9, 0.01, -1, 0, 0, solve_pmt, "Cannot compute pmt",
     "too many periods"},
    {"one past the most", 0, 0, fill_none, 100001, 1, -1000, 0, 0, solve_pmt, "Cannot compute pmt",
     "too many periods"},
    {"a fraction past the most", 0, 0, fill_none, 100000.5, 0, -1000, 0, 2000, solve_i,
     "Cannot compute i", "too many periods"},
    {"paid off one past the most", 0, 0, fill_none, 0, 0, -100001, 1, 0, solve_n,
     "Cannot compute n", "too many periods"},
    // 1 (1 + 1e-5)^n = 100001 pays off at n = 1.15 million.
    {"paid off far past the most", 0, 0, fill_none, 0, 0.001, -1e5, 1.00001, 0, solve_n,
     "Cannot compute n", "too many periods"},
    // The advance payment repays the loan at period 0: the balance is 0 at every rate.
    {"every rate, paid in advance", 0, 1, fill_none, 1, 0, -100, 100, 0, solve_i,
     "Cannot compute i", "rate not unique"},
    {"every rate, two in advance", 0, 2, fill_none, 2, 0, -200, 100, 0, solve_i, "Cannot compute i",
     "rate not unique"},
};

} // namespace

// A register that cannot be computed says why in two short lines and changes nothing.
TEST_F(SolverTest, RefusalsExplainAndChangeNothing) {
    for (const Refusal &c : refusals) {
        start_from(c.mode, c.adv, c.fill);
        regs = {c.n, c.i, c.pv, c.pmt, c.fv, 0, 0, 0};
        FinancialRegisters before = regs;
        const char *why[2] = {nullptr, nullptr};
        double result = 12345;
        EXPECT_EQ(state_solve(c.reg, &result, why), 0) << c.name << " gave " << result;
        ASSERT_NE(why[0], nullptr) << c.name;
        ASSERT_NE(why[1], nullptr) << c.name;
        EXPECT_STREQ(why[0], c.line1) << c.name;
        EXPECT_STREQ(why[1], c.line2) << c.name;
        EXPECT_LE(strlen(why[0]), 21u) << c.name;
        EXPECT_LE(strlen(why[1]), 21u) << c.name;
        EXPECT_EQ(result, 12345) << c.name;
        EXPECT_EQ(memcmp(&regs, &before, sizeof regs), 0) << c.name;
    }
}

// Rates of small loans worked by hand from their equations, each with one root above -100 %.
TEST_F(SolverTest, RateOfHandWorkedLoans) {
    struct Case {
        double n, pv, pmt, fv, i;
    } cases[] = {
        {2, -1000, 500, 0, 0},   // 500 + 500 repay 1000 exactly
        {1, -1000, 1100, 0, 10}, // one period, 10 % on top
        {2, -1000, 0, 1210, 10}, // two periods compounded, paid at the end
        {2, -1000, 400, 0, 100 * ((1 + std::sqrt(11.0)) / 5 - 1)}, // 5 g^2 - 2 g - 2 = 0
        {3, -100, 0, 800, 100},                                    // doubled three times
    };
    for (const Case &c : cases) {
        regs = {c.n, 0, c.pv, c.pmt, c.fv, 0, 0, 0};
        const char *why[2] = {};
        double i = NAN;
        ASSERT_EQ(compute(solve_i, &i, why), 1) << c.i;
        EXPECT_NEAR(i, c.i, 1e-8) << c.i;
    }
}

namespace {

// A table of cash flows and its rate of return worked from outside the solver.
struct IrrCase {
    const char *name;
    std::vector<double> flows;
    double rate; // percent
    int more;
};

const IrrCase irr_cases[] = {
    {"lesson 5 investment", {-10000, 1000, 2000, 2000, 2000, 5000}, 5.167683, 0},
    {"lesson 5 schedule", {-1000, 250, 350, 450, 150}, 7.955304, 0},
    {"one period", {-100, 110}, 10, 0},
    {"two periods, end only", {-100, 0, 121}, 10, 0},
    {"money back, no gain", {-100, 50, 50}, 0, 0},
    {"a loss", {-100, 0, 81}, -10, 0},
    {"leading zero flow", {0, -100, 110}, 10, 0},
    // -100 g^2 + 230 g - 132 = -100 (g - 1.1)(g - 1.2): yields 10 % and 20 %.
    {"two yields above zero", {-100, 230, -132}, 10, 1},
    // -100 (g - 1.1)(g - 1.11): yields 10 % and 11 %, close together.
    {"close yields", {-100, 221, -122.1}, 10, 1},
    // -100 (g - 0.9)(g - 1.25): yields -10 % and 25 %.
    {"yields on both sides", {-100, 215, -112.5}, -10, 1},
    // -100 (g - 0.8)(g - 1.1): yields -20 % and 10 %.
    {"nearer yield above", {-100, 190, -88}, 10, 1},
};

// Put the flows into the cash-flow table.
void set_flows(const std::vector<double> &flows) {
    for (size_t k = 0; k < flows.size(); k++) cash_flows.cf[k] = flows[k];
    cash_flows.cf_last = short(flows.size() - 1);
}

} // namespace

// The rate of return of hand-worked and lesson flows, the nearest zero where several fit.
TEST_F(SolverTest, RatesOfReturn) {
    for (const IrrCase &c : irr_cases) {
        calc_defaults();
        set_flows(c.flows);
        CashFlowTable before = cash_flows;
        double rate = NAN;
        int more = -1;
        const char *why[2] = {};
        ASSERT_EQ(state_irr(&rate, &more, why), 1) << c.name;
        EXPECT_NEAR(rate, c.rate, 5e-7) << c.name;
        EXPECT_EQ(more, c.more) << c.name;
        EXPECT_EQ(memcmp(&cash_flows, &before, sizeof before), 0) << c.name;
    }
}

// Two yields a tenth apart, at small, large and negative rates, are both found:
// the flows are -100 (g - g1)(g - g2) with g1 = 1 + a and g2 = 1 + 1.1 a.
TEST_F(SolverTest, CloseYieldsAreTold) {
    for (double a : {0.001, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 3.0, -0.05, -0.3, -0.6}) {
        double g1 = 1 + a, g2 = 1 + 1.1 * a;
        set_flows({-100, 100 * (g1 + g2), -100 * g1 * g2});
        double rate = NAN;
        int more = -1;
        const char *why[2] = {};
        ASSERT_EQ(state_irr(&rate, &more, why), 1) << a;
        EXPECT_NEAR(rate, 100 * a, 1e-6 * std::fabs(100 * a)) << a;
        EXPECT_EQ(more, 1) << a;
    }
}

// 480 flows of a level annuity: the yield is the rate at which the annuity
// formula gives back the flow from the investment.
TEST_F(SolverTest, RateOfReturnOf480Flows) {
    std::vector<double> flows(table_entries, 1000);
    flows[0] = -250000;
    set_flows(flows);
    double rate = NAN;
    int more = -1;
    const char *why[2] = {};
    ASSERT_EQ(state_irr(&rate, &more, why), 1);
    long double r = rate / 100.0L;
    long double payment = 250000 * r / (1 - powl(1 + r, -table_last));
    EXPECT_NEAR(double(payment), 1000, 1e-8);
    EXPECT_EQ(more, 0);
}

// Tables with no rate of return say why.
TEST_F(SolverTest, NoRateOfReturn) {
    struct Case {
        const char *name;
        std::vector<double> flows;
        int cf_last; // -2: the flows' own count
        const char *line2;
    } cases[] = {
        {"one flow", {-100}, -2, "only one cash flow"},
        {"all zero", {0, 0, 0}, -2, "all flows are zero"},
        {"all out", {-100, -50, -20}, -2, "flows all one sign"},
        {"all in after zeros", {0, 0, 5}, -2, "flows all one sign"},
        // -100 g^2 + 250 g - 160 has no real root.
        {"no real root", {-100, 250, -160}, -2, "no rate fits"},
        {"flow not a number", {-100, NAN, 120}, -2, "a flow is not finite"},
        {"count past the table", {-100, 120}, table_entries, "bad cash flow count"},
        {"negative count", {-100, 120}, -1, "bad cash flow count"},
    };
    for (const Case &c : cases) {
        calc_defaults();
        set_flows(c.flows);
        if (c.cf_last != -2) cash_flows.cf_last = short(c.cf_last);
        double rate = 12345;
        int more = -1;
        const char *why[2] = {};
        EXPECT_EQ(state_irr(&rate, &more, why), 0) << c.name;
        EXPECT_STREQ(why[0], "No IRR exists") << c.name;
        EXPECT_STREQ(why[1], c.line2) << c.name;
        EXPECT_LE(strlen(why[1]), 21u) << c.name;
        EXPECT_EQ(rate, 12345) << c.name;
        EXPECT_EQ(more, 0) << c.name;
    }
}

// Every rate of a list of flows, ascending: -1 + 2.3 v - 1.32 v^2 with v = 1 / (1 + r)
// has v = 2.4 / 2.64 and 2.2 / 2.64, so r = 10 % and 20 %.
TEST(SolveRates, EveryRateAscending) {
    const double cf[] = {-1, 2.3, -1.32};
    double rates[4];
    const char *why = nullptr;
    ASSERT_EQ(solve_rates(cf, 2, rates, 4, &why), 2);
    EXPECT_NEAR(rates[0], 10, 1e-9);
    EXPECT_NEAR(rates[1], 20, 1e-9);
    const double one_sign[] = {1, 2};
    EXPECT_EQ(solve_rates(one_sign, 1, rates, 4, &why), -1);
    EXPECT_STREQ(why, "flows all one sign");
}

namespace {

// The first whole n at which a level-payment loan's balance, run period by period
// in long double from pv at r per period, is within half a cent of zero or past
// it; 0 when it is not within limit periods.
long model_periods(long double pv, long double r, long double pmt, long limit) {
    long double b = pv, sign = pv > 0 ? 1 : -1;
    for (long k = 1; k <= limit; k++) {
        b = b + b * r + pmt;
        if (sign * b <= 0.005L) return k;
    }
    return 0;
}

} // namespace

// Answers at the most periods and near the line between paid off and never,
// against the annuity formula and the schedule run here.
TEST_F(SolverTest, AnswersAtTheEdges) {
    const char *why[2] = {};
    double value = NAN;
    // At no interest 100,000 payments of 1 repay 100,000, the most periods.
    regs = {1e5, 0, -1e5, 0, 0, 0, 0, 0};
    ASSERT_EQ(state_solve(solve_pmt, &value, why), 1) << why[1];
    EXPECT_NEAR(value, 1, 1e-12);
    regs = {0, 0, -1e5, 1, 0, 0, 0, 0};
    ASSERT_EQ(state_solve(solve_n, &value, why), 1) << why[1];
    EXPECT_EQ(value, 1e5);
    // The annuity formula at the most periods: pv r / (1 - (1 + r)^-n).
    regs = {1e5, 0.001, -1e6, 0, 0, 0, 0, 0};
    ASSERT_EQ(state_solve(solve_pmt, &value, why), 1) << why[1];
    long double r = 1e-5L, expected = 1e6L * r / (1 - powl(1 + r, -1e5L));
    EXPECT_NEAR(value, double(expected), 1e-10 * double(expected));
    // The payment of 1249 periods gives back 1249 periods.
    regs = {1249, 1, -100000, 0, 0, 0, 0, 0};
    ASSERT_EQ(state_solve(solve_pmt, &value, why), 1) << why[1];
    expected = 100000 * 0.01L / (1 - powl(1.01L, -1249));
    EXPECT_NEAR(value, double(expected), 1e-9);
    regs = {0, 1, -100000, value, 0, 0, 0, 0};
    ASSERT_EQ(state_solve(solve_n, &value, why), 1) << why[1];
    EXPECT_EQ(value, 1249);
    // 10.004 a period on 1,000 at 1 %: 0.004 above the interest, paid off late.
    // 1000 - (1000 - 1000.4) 1.01^n = 1000.4 - 0.4 1.01^n reaches 0.005 at n = 786.3.
    long want = model_periods(1000, 0.01L, -10.004L, 100000);
    EXPECT_EQ(want, 787);
    regs = {0, 1, 1000, -10.004, 0, 0, 0, 0};
    ASSERT_EQ(state_solve(solve_n, &value, why), 1) << why[1];
    EXPECT_EQ(value, double(want));
}

// Touching roots: 1 - 8.79 g + ... + 9.061849454742 g^6 (scaled by 10^12) is
// (g - 1.02)(g - 1.29)(g - 1.61)^2 (g - 1.63)^2, whose coefficients are whole numbers.
TEST(SolveRates, DoubleRootsTogether) {
    const double cf[] = {1e12,           -8.79e12,          32.0308e12,       -61.90557e12,
                         66.88842229e12, -38.2846451631e12, 9.061849454742e12};
    double rates[8];
    const char *why = nullptr;
    ASSERT_EQ(solve_rates(cf, 6, rates, 8, &why), 4) << why;
    const double want[] = {2, 29, 61, 63};
    for (int k = 0; k < 4; k++) EXPECT_NEAR(rates[k], want[k], 1e-9) << k;
}
