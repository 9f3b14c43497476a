// The yield tools against values worked by hand and against the definitions
// written again here in long double: NPV and NFV summed term by term, the
// paybacks walked, MISF's balance and the IRRs found by plain bisection on the
// rate, SFR and ORLB from their closed forms. Then the identities between the
// tools, the refusals, and the answer going into X, i and the tape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "calc/shell.h"
#include "calc/state.h"
#include "calc/yields.h"

namespace {

using Flows = std::vector<double>;
using ld = long double;

// A tool over a list of flows; NAN when it refuses.
double tool(int which, const Flows &cf, YieldRates r = {}) {
    double value = 0;
    const char *why[2] = {nullptr, nullptr};
    if (!yield_compute(which, cf.data(), int(cf.size()) - 1, r, &value, why)) return NAN;
    return value;
}

// The second error line of a refusal, or "" when the tool answers.
std::string refusal(int which, const Flows &cf, YieldRates r = {}) {
    double value = 0;
    const char *why[2] = {nullptr, nullptr};
    if (yield_compute(which, cf.data(), int(cf.size()) - 1, r, &value, why)) return "";
    EXPECT_LE(strlen(why[0]), 21u);
    EXPECT_LE(strlen(why[1]), 21u);
    return why[1];
}

// ---- The definitions again, in long double -------------------------------------------

ld npv_def(const Flows &cf, ld i) {
    ld sum = 0, factor = 1;
    for (size_t k = 0; k < cf.size(); k++, factor *= 1 + i / 100) sum += cf[k] / factor;
    return sum;
}

// The payback of a list of flows, or NAN.
ld payback_def(const std::vector<ld> &cf) {
    if (cf[0] >= 0) return NAN;
    ld sum = cf[0];
    for (size_t k = 1; k < cf.size(); k++) {
        if (sum + cf[k] >= 0) return ld(k) - 1 + (-sum / cf[k]);
        sum += cf[k];
    }
    return NAN;
}

// The root in percent of a function of the rate that is positive at lo and
// negative at hi, by halving.
template <class F> ld bisect(F f, ld lo, ld hi) {
    for (int step = 0; step < 200; step++) {
        ld mid = (lo + hi) / 2;
        (f(mid) > 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// The one rate of flows that start negative and change sign once.
ld irr_def(const Flows &cf) {
    return bisect([&](ld r) { return npv_def(cf, r); }, -99, 1e4);
}

ld misf_balance_def(const Flows &cf, ld y, ld sfr) {
    ld b = cf[0];
    for (size_t k = 1; k < cf.size(); k++) b = b * (1 + (b < 0 ? y : sfr) / 100) + cf[k];
    return b;
}

Flows sf_flows_def(const Flows &cf, ld sfr) {
    Flows m = cf;
    ld carry = 0;
    for (size_t k = cf.size() - 1; k >= 1; k--) {
        ld v = cf[k] + carry;
        m[k] = v < 0 ? 0 : double(v);
        carry = v < 0 ? v / (1 + sfr / 100) : 0;
    }
    m[0] = double(cf[0] + carry);
    return m;
}

ld sfr_def(const Flows &cf, ld sfr, ld rr) {
    Flows m = sf_flows_def(cf, sfr);
    int n = int(cf.size()) - 1;
    ld tv = 0;
    for (int k = 1; k <= n; k++) tv += m[k] * std::pow(1 + rr / 100, ld(n - k));
    return 100 * (std::pow(tv / -m[0], 1.0L / n) - 1);
}

Flows re_list_def(const Flows &cf, ld rr) {
    int n = int(cf.size()) - 1;
    Flows list(cf.size(), 0.0);
    list[0] = cf[0];
    ld tv = 0;
    for (int k = 1; k <= n; k++) {
        if (cf[k] > 0) tv += cf[k] * std::pow(1 + rr / 100, ld(n - k));
        if (cf[k] < 0) list[k] = cf[k];
    }
    list[n] += double(tv);
    return list;
}

ld orlb_def(const Flows &cf, ld rr, ld lbr) {
    int n = int(cf.size()) - 1;
    ld b = 0;
    for (int k = 1; k <= n; k++) b = b * (1 + (b >= 0 ? rr : lbr) / 100) + cf[k];
    return 100 * (std::pow(b / -cf[0], 1.0L / n) - 1);
}

// ---- Cases worked by hand ----------------------------------------------------------------

// The lesson's investment: -10000, then 1000, 2000, 2000, 2000 and 5000.
const Flows lesson = {-10000, 1000, 2000, 2000, 2000, 5000};

struct HandCase {
    const char *name;
    int tool;
    Flows cf;
    YieldRates rates; // i, rr, sfr, lbr
    double expected;
    double tolerance;
};

// The lesson's IRR is the root of -10000 + 1000 v + 2000 v^2 + ... + 5000 v^5, v = 1/(1+r);
// its MIRR at 6 % is (13011.70896 / 10000)^(1/5) - 1, the returns compounded by hand.
// -100, 230, -132 has the rates 10 % and 20 % (-100 (1+r)^2 + 230 (1+r) - 132 = 0).
const HandCase hand_cases[] = {
    {"lesson IRR", yield_irr, lesson, {}, 5.1676826465873, 1e-9},
    {"lesson MISF", yield_misf, lesson, {0, 0, 4, 0}, 5.1676826465873, 1e-9},
    {"lesson SF", yield_sf, lesson, {0, 0, 4, 0}, 5.1676826465873, 1e-9},
    {"lesson SFR", yield_sfr, lesson, {0, 6, 4, 0}, 5.4063726286896, 1e-9},
    {"lesson RE", yield_re, lesson, {0, 6, 0, 0}, 5.4063726286896, 1e-9},
    {"lesson ORLB", yield_orlb, lesson, {0, 6, 0, 9}, 5.4063726286896, 1e-9},
    // 1.1^5 = 1.61051: -16105.1 + 1464.1 + 2662 + 2420 + 2200 + 5000.
    {"lesson NFV at 10 %", yield_nfv, lesson, {10, 0, 0, 0}, -2359.0, 1e-9},
    {"lesson NPV at 10 %", yield_npv, lesson, {10, 0, 0, 0}, -2359.0 / 1.61051, 1e-9},
    // Running sums -9000, -7000, -5000, -3000, then 3000 of the 5000 needed.
    {"lesson PB", yield_pb, lesson, {}, 4.6, 1e-12},
    // Discounted at 100 %: -100, 200 / 2 = 100 pays back at the end of period 1.
    {"MPB exact at a period's end", yield_mpb, {-100, 200, 400}, {100, 0, 0, 0}, 1.0, 1e-12},
    // At 100 %: -100, 50, 100: the sum -50 after period 1, then half of period 2's 100.
    {"MPB inside a period", yield_mpb, {-100, 100, 400}, {100, 0, 0, 0}, 1.5, 1e-12},
    // At 100 %: -100, 25, 25, 100: the sum -50 after period 2, then half of period 3's.
    {"MPB of 3 periods", yield_mpb, {-100, 50, 100, 800}, {100, 0, 0, 0}, 2.5, 1e-12},
    {"IRR 10 %", yield_irr, {-100, 110}, {}, 10.0, 1e-10},
    {"NPV at the IRR", yield_npv, {-100, 110}, {10, 0, 0, 0}, 0.0, 1e-10},
    {"PB in period 1", yield_pb, {-100, 110}, {}, 100.0 / 110, 1e-12},
    // B1 = 130 - 100 y, then 1.05 B1 = 132.
    {"MISF of two changes",
     yield_misf,
     {-100, 230, -132},
     {0, 0, 5, 0},
     100 * (130 - 132 / 1.05) / 100,
     1e-9},
    // -132 covered by 230: 230 - 132 / 1.05 in period 1.
    {"SF of two changes",
     yield_sf,
     {-100, 230, -132},
     {0, 0, 5, 0},
     100 * (130 - 132 / 1.05) / 100,
     1e-9},
    // 230 at 10 % is 253 in period 2, less 132: 121 = 100 * 1.1^2.
    {"RE of two changes", yield_re, {-100, 230, -132}, {0, 10, 0, 0}, 10.0, 1e-9},
    // B1 = 230, B2 = 253 - 132 = 121.
    {"ORLB reinvested", yield_orlb, {-100, 230, -132}, {0, 10, 0, 8}, 10.0, 1e-9},
    // B1 = -50 borrowed at 21 %: B2 = -60.5 + 181.5 = 121.
    {"ORLB borrowed", yield_orlb, {-100, -50, 181.5}, {0, 5, 0, 21}, 10.0, 1e-9},
    // SF at 10 %: -55 covered from period 0 as -55 / 1.1 = -50: m = -150, 0, 181.5.
    {"SFR with a cover from period 0",
     yield_sfr,
     {-100, -55, 181.5},
     {0, 0, 10, 0},
     100 * (std::sqrt(181.5 / 150) - 1),
     1e-9},
    {"PB of a late payback", yield_pb, {-100, 10, -20, 0, 200}, {}, 3.55, 1e-12},
};

TEST(YieldHand, Table) {
    for (const HandCase &c : hand_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.tool, c.cf, c.rates), "");
        EXPECT_NEAR(tool(c.tool, c.cf, c.rates), c.expected, c.tolerance);
    }
}

TEST(YieldHand, AllIrrsOfTwoChanges) {
    Flows cf = {-100, 230, -132};
    double rates[8];
    const char *why[2] = {nullptr, nullptr};
    ASSERT_EQ(yield_all_irrs(cf.data(), 2, rates, 8, why), 2);
    EXPECT_NEAR(rates[0], 10.0, 1e-9);
    EXPECT_NEAR(rates[1], 20.0, 1e-9);
    // The flows' value at period 3 is -1000 (x - 1.1)(x - 1.2)(x - 1.3) with x = 1 + r.
    Flows three = {-1000, 3600, -4310, 1716};
    ASSERT_EQ(yield_all_irrs(three.data(), 3, rates, 8, why), 3);
    EXPECT_NEAR(rates[0], 10.0, 1e-7);
    EXPECT_NEAR(rates[1], 20.0, 1e-7);
    EXPECT_NEAR(rates[2], 30.0, 1e-7);
    Flows none = {100, 50};
    EXPECT_EQ(yield_all_irrs(none.data(), 1, rates, 8, why), 0);
    EXPECT_STREQ(why[0], "No IRR exists");
}

// ---- Random flows against the definitions ---------------------------------------------------

// A list of 1 to 480 periods that starts with an outlay and pays it back with
// interest: some later flows negative when asked, a total above the outlay.
Flows random_flows(std::mt19937 &rng, bool outlays) {
    std::uniform_int_distribution<int> periods(1, 480);
    std::uniform_real_distribution<double> amount(0, 1000), share(0.2, 0.9), coin(0, 1);
    int n = periods(rng);
    Flows cf(size_t(n) + 1);
    double total = 0;
    for (int k = 1; k <= n; k++) {
        cf[k] = std::round(amount(rng) * 100) / 100;
        if (outlays && coin(rng) < 0.15) cf[k] = -cf[k] / 2;
        total += cf[k];
    }
    if (total <= 0) cf[n] += 1000 - total;
    cf[0] = -std::round(share(rng) * std::max(total, 1000.0) * 100) / 100;
    return cf;
}

// Close in relative terms for the yields, near zero for the amounts.
void expect_close(double got, ld want, double share) {
    EXPECT_NEAR(got, double(want), share * (1 + std::fabs(double(want))));
}

TEST(YieldRandom, NpvNfvAndPaybacks) {
    std::mt19937 rng(20261225);
    for (int run = 0; run < 60; run++) {
        Flows cf = random_flows(rng, run % 2);
        int n = int(cf.size()) - 1;
        ld i = std::uniform_real_distribution<double>(-20, 30)(rng);
        SCOPED_TRACE("periods " + std::to_string(n) + " i " + std::to_string(double(i)));
        YieldRates r = {double(i), 0, 0, 0};
        ld npv = npv_def(cf, i);
        ld gross = 0;
        for (size_t k = 0; k < cf.size(); k++)
            gross += std::fabs(cf[k]) / std::pow(1 + i / 100, ld(k));
        EXPECT_NEAR(tool(yield_npv, cf, r), double(npv), 1e-10 * double(gross));
        ld nfv = npv * std::pow(1 + i / 100, ld(n));
        EXPECT_NEAR(tool(yield_nfv, cf, r), double(nfv),
                    1e-10 * double(gross * std::pow(1 + i / 100, ld(n))));
        std::vector<ld> plain(cf.begin(), cf.end()), discounted(cf.size());
        for (size_t k = 0; k < cf.size(); k++) discounted[k] = cf[k] / std::pow(1 + i / 100, ld(k));
        ld pb = payback_def(plain), mpb = payback_def(discounted);
        if (std::isnan(pb)) {
            EXPECT_TRUE(std::isnan(tool(yield_pb, cf, r)));
        } else {
            expect_close(tool(yield_pb, cf, r), pb, 1e-9);
        }
        if (std::isnan(mpb)) {
            EXPECT_EQ(refusal(yield_mpb, cf, r), "never paid back");
        } else {
            expect_close(tool(yield_mpb, cf, r), mpb, 1e-9);
        }
    }
}

TEST(YieldRandom, MisfSfSfrReOrlb) {
    std::mt19937 rng(4801);
    for (int run = 0; run < 40; run++) {
        Flows cf = random_flows(rng, true);
        int n = int(cf.size()) - 1;
        std::uniform_real_distribution<double> rate(0, 12);
        YieldRates r = {0, rate(rng), rate(rng), rate(rng) + 2};
        SCOPED_TRACE("periods " + std::to_string(n));
        // MISF: the balance falls as y rises; positive at -99 %, negative at 10000 %.
        ld misf = bisect([&](ld y) { return misf_balance_def(cf, y, r.sfr); }, -99, 1e4);
        expect_close(tool(yield_misf, cf, r), misf, 1e-8);
        Flows m = sf_flows_def(cf, r.sfr);
        expect_close(tool(yield_sf, cf, r), irr_def(m), 1e-8);
        expect_close(tool(yield_sfr, cf, r), sfr_def(cf, r.sfr, r.rr), 1e-9);
        Flows list = re_list_def(cf, r.rr);
        int changes = 0;
        for (size_t k = 1, s = 0; k < list.size(); k++) {
            if (list[k] == 0) continue;
            if ((list[k] > 0) != (list[s] > 0)) changes++;
            s = k;
        }
        if (changes == 1) {
            expect_close(tool(yield_re, cf, r), irr_def(list), 1e-8);
        } else {
            EXPECT_EQ(refusal(yield_re, cf, r), "not one sign change");
        }
        ld orlb = orlb_def(cf, r.rr, r.lbr);
        if (std::isnan(double(orlb))) {
            EXPECT_EQ(refusal(yield_orlb, cf, r), "final balance <= 0");
        } else {
            expect_close(tool(yield_orlb, cf, r), orlb, 1e-9);
        }
    }
}

// With one change of sign MISF, SF and the IRR agree; with only the first flow
// negative SFR, RE and ORLB are the compounded returns' rate.
TEST(YieldRandom, Identities) {
    std::mt19937 rng(77);
    for (int run = 0; run < 40; run++) {
        Flows cf = random_flows(rng, false);
        int n = int(cf.size()) - 1;
        std::uniform_real_distribution<double> rate(0, 12);
        YieldRates r = {0, rate(rng), rate(rng), rate(rng)};
        SCOPED_TRACE("periods " + std::to_string(n));
        double irr = tool(yield_irr, cf, r);
        expect_close(irr, irr_def(cf), 1e-8);
        expect_close(tool(yield_misf, cf, r), irr, 1e-8);
        expect_close(tool(yield_sf, cf, r), irr, 1e-8);
        ld tv = 0;
        for (int k = 1; k <= n; k++) tv += cf[k] * std::pow(1 + ld(r.rr) / 100, ld(n - k));
        ld mirr = 100 * (std::pow(tv / -cf[0], 1.0L / n) - 1);
        expect_close(tool(yield_sfr, cf, r), mirr, 1e-9);
        expect_close(tool(yield_re, cf, r), mirr, 1e-8);
        expect_close(tool(yield_orlb, cf, r), mirr, 1e-9);
    }
}

// ---- Refusals ----------------------------------------------------------------------------------

struct RefusalCase {
    const char *name;
    int tool;
    Flows cf;
    YieldRates rates;
    const char *why;
};

const RefusalCase refusal_cases[] = {
    {"PB without an outlay", yield_pb, {100, 50}, {}, "cf[0] must be < 0"},
    {"PB never reached", yield_pb, {-100, 50, 40}, {}, "never paid back"},
    {"MPB not within the flows", yield_mpb, {-100, 110}, {20, 0, 0, 0}, "never paid back"},
    {"NPV at -100 %", yield_npv, {-100, 110}, {-100, 0, 0, 0}, "i must exceed -100"},
    {"NFV at a rate not finite", yield_nfv, {-100, 110}, {NAN, 0, 0, 0}, "a rate is not finite"},
    {"a flow not finite", yield_npv, {-100, INFINITY}, {}, "a flow is not finite"},
    {"MISF without an outlay", yield_misf, {100, -50}, {}, "cf[0] must be < 0"},
    {"MISF of one flow", yield_misf, {-100}, {}, "only one cash flow"},
    // The balance never comes back to 0: nothing is ever recovered.
    {"MISF with no returns", yield_misf, {-100, -10, 0}, {}, "no rate fits"},
    {"MISF at sfr -100 %", yield_misf, {-100, 110}, {0, 0, -100, 0}, "sfr must exceed -100"},
    // 100 - 200 / 1.1 < 0, then nothing: all one sign.
    {"SF without a change of sign", yield_sf, {100, -200}, {0, 0, 10, 0}, "not one sign change"},
    {"SFR with no returns", yield_sfr, {-100, -50}, {}, "no returns"},
    {"SFR with no outlay", yield_sfr, {100, 50}, {}, "no net investment"},
    {"RE of two changes", yield_re, {100, -300, 250}, {}, "not one sign change"},
    {"RE at rr -100 %", yield_re, {-100, 110}, {0, -100, 0, 0}, "rr must exceed -100"},
    {"ORLB short at the end", yield_orlb, {-100, 10, -50}, {}, "final balance <= 0"},
    {"ORLB at lbr -100 %", yield_orlb, {-100, 110}, {0, 0, 0, -100}, "lbr must exceed -100"},
    {"IRR of one sign", yield_irr, {-100, -10}, {}, "flows all one sign"},
};

TEST(YieldRefusal, Table) {
    for (const RefusalCase &c : refusal_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.tool, c.cf, c.rates), c.why);
    }
}

// ---- Into X, i and the tape ------------------------------------------------------------------

std::vector<std::string> printed;

void catch_line(const char *line) {
    printed.push_back(line);
}

struct YieldKey : ::testing::Test {
    void SetUp() override {
        calc_defaults();
        entry_reset();
        calc_shell = {catch_line};
        printed.clear();
        for (size_t k = 0; k < lesson.size(); k++) cash_flows.cf[k] = lesson[k];
        cash_flows.cf_last = short(lesson.size() - 1);
    }
    void TearDown() override { calc_shell = {}; }
};

TEST_F(YieldKey, YieldLiftsIntoXAndI) {
    settings.tape = 1;
    regs.rr = 6;
    calc_stack.level[0] = 42;
    entry.lift = 1;
    ASSERT_EQ(yield_key(yield_orlb), entry_done);
    EXPECT_NEAR(calc_stack.level[0], 5.4063726286896, 1e-9);
    EXPECT_EQ(calc_stack.level[1], 42);
    EXPECT_EQ(regs.i, calc_stack.level[0]);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], "      5.41 ORLB");
}

TEST_F(YieldKey, AmountLeavesI) {
    settings.tape = 1;
    regs.i = 10;
    ASSERT_EQ(yield_key(yield_nfv), entry_done);
    EXPECT_NEAR(calc_stack.level[0], -2359.0, 1e-9);
    EXPECT_EQ(regs.i, 10);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], "  -2359.00 NFV");
}

TEST_F(YieldKey, RefusalChangesNothing) {
    settings.tape = 1;
    regs.i = 20;
    calc_stack.level[0] = 7;
    ASSERT_EQ(yield_key(yield_mpb), entry_failed);
    EXPECT_STREQ(entry_why[0], "Cannot compute MPB");
    EXPECT_STREQ(entry_why[1], "never paid back");
    EXPECT_EQ(calc_stack.level[0], 7);
    EXPECT_EQ(calc_stack.level[1], 0);
    EXPECT_EQ(regs.i, 20);
    EXPECT_TRUE(printed.empty());
}

} // namespace

// Long lists whose yield is hundreds or thousands of percent a period: the
// outlay grows so fast that the balance run forward holds nothing of the late
// flows, yet MISF answers. With one change of sign it is the IRR, found here by
// halving on the present value; with a late outlay too it is where the
// balance, run forward here, changes sign.
TEST(YieldRandom, MisfOfFastGrowingLists) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    const double scales[] = {0.5, 3, 10, 100};
    const double sfrs[] = {-50, 0, 5, 100};
    for (int run = 0; run < 60; run++) {
        Flows cf = {-(1 + 1e6 * u(rng))};
        int count = 50 + int(430 * u(rng));
        double scale = scales[run % 4];
        for (int k = 1; k < count; k++)
            cf.push_back(u(rng) < 0.7 ? std::round(100 * u(rng) * -cf[0] * scale) / 100 : 0);
        cf.back() += 1;
        bool late_outlay = run % 3 == 2;
        if (late_outlay) cf[count * 3 / 4] = -std::fabs(cf[count * 3 / 4]) - 1;
        YieldRates r = {0, 0, sfrs[run / 4 % 4], 0};
        SCOPED_TRACE("run " + std::to_string(run));
        ld want = late_outlay
                      ? bisect([&](ld y) { return misf_balance_def(cf, y, r.sfr); }, -99, 1e6)
                      : bisect([&](ld y) { return npv_def(cf, y); }, -99, 1e6);
        expect_close(tool(yield_misf, cf, r), want, 1e-8);
    }
}
