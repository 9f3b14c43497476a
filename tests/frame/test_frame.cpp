// The command-line rule, the start-up defaults of the calculator state, the
// fatal end when the help text cannot be loaded, and the end on an exception
// nothing caught.
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "face/face.h"
#include "frame/frame.h"
#include "calc/state.h"
#include "harness.h"
#include "help/help.h"

namespace {

// Run startup on these arguments in this process; the number of bells it rang.
int start_with(std::vector<std::string> args) {
    hl_reset({});
    // The program name goes in before the pointers are taken, because inserting moves the strings
    // and would leave earlier pointers dangling.
    args.insert(args.begin(), "vktutor");
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    startup(int(argv.size()), argv.data());
    return hl_beeps;
}

} // namespace

// The level is the first character's code minus that of "0": "x" is 120 - 48 = 72 and "A" is 65 -
// 48 = 17. "25" gives 2, since later characters are ignored. Two arguments ring the bell and leave
// the level at 0.
TEST(TraceLevel, FromTheFirstCharacterOfTheOnlyArgument) {
    struct Case {
        std::vector<std::string> args;
        int level, beeps;
    } cases[] = {
        {{}, 0, 0},     {{"2"}, 2, 0}, {{"25"}, 2, 0},     {{"x"}, 72, 0},
        {{"A"}, 17, 0}, {{"9"}, 9, 0}, {{"3", "4"}, 0, 1},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so that the 9 set just before the two-argument case cannot pass
        // for its result.
        trace_level = 0;
        int beeps = start_with(c.args);
        EXPECT_EQ(trace_level, c.level) << c.args.size();
        EXPECT_EQ(beeps, c.beeps) << c.args.size();
    }
}

TEST(StartupDefaults, EveryValueButThreeStartsAtZero) {
    start_with({});
    for (double v : {regs.n, regs.i, regs.pv, regs.pmt, regs.fv, regs.sfr, regs.rr, regs.lbr})
        EXPECT_EQ(v, 0.0);
    for (double v : calc_stack.level) EXPECT_EQ(v, 0.0);
    for (double v : cash_flows.cf) EXPECT_EQ(v, 0.0);
    // The factors start at one; with calc_mode and disp_dec below they are the exceptions in the
    // test's name.
    for (double v : factors.fac) EXPECT_EQ(v, 1.0);
    EXPECT_EQ(cash_flows.cf_last, 0);
    EXPECT_EQ(settings.calc_mode, 1);
    EXPECT_EQ(settings.disp_dec, 2);
    EXPECT_EQ(settings.tape, 0);
    EXPECT_EQ(settings.adv_pmts, 0.0);
    EXPECT_EQ(settings.pmt_mode, 0);
    EXPECT_EQ(settings.amort_mode, 0);
    EXPECT_EQ(settings.st_beg, 0);
    EXPECT_EQ(settings.st_freq, 0);
    for (auto &s : print_info.prnt_str) EXPECT_STREQ(s, "");
    // The format's two decimals agree with disp_dec, and the minus sign pads on the right to 16
    // characters.
    EXPECT_STREQ(disp_fmt, "%-16.2lf");
    EXPECT_STREQ(display_text, " 0.00");
    EXPECT_EQ(hw_cursor.visible, 0); // hidden, to be restored at the end
}

TEST(StartupDefaults, FixedWindowsAreDefined) {
    start_with({});
    struct Case {
        const Window *w;
        int row, col, height, width, border, border_attr, text_attr;
    } cases[] = {
        {&keypad_window, 5, 22, 12, 35, border_double, attr_plain, attr_plain},
        {&strip_window, 23, 0, 2, 79, border_none, attr_plain, attr_plain},
        {&report_window, 0, 0, 22, 79, border_single, attr_plain, attr_plain},
        {&help_window, 12, 0, 10, 79, border_single, attr_help_border, attr_help_text},
    };
    // Heights and widths include the border: the keypad's 12 by 35 from row 5, column 22 ends at
    // row 16, column 56.
    for (const Case &c : cases) {
        EXPECT_EQ(c.w->row, c.row);
        EXPECT_EQ(c.w->col, c.col);
        EXPECT_EQ(c.w->height, c.height);
        EXPECT_EQ(c.w->width, c.width);
        EXPECT_EQ(c.w->border, c.border);
        EXPECT_EQ(c.w->border_attr, c.border_attr);
        EXPECT_EQ(c.w->text_attr, c.text_attr);
        EXPECT_EQ(c.w->save_under, 1);
    }
    // Without a border the text area is as wide as the window itself.
    EXPECT_EQ(wn_text_cols(&strip_window), 79);
    EXPECT_STREQ(help_window.title, "Help Information");
    // startup has loaded the help text by now, so these tests need a readable help file; 125 lines
    // is the most it may hold.
    EXPECT_GT(help_text.count, 0);
    EXPECT_LE(help_text.count, 125);
}

TEST(HelpFile, MissingEndsWithTheMessageBeforeAnyScreen) {
    char dir[] = "/tmp/vk_nohelp_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    RunOptions o;
    o.cwd = dir;
    // The keys are there to expose a program that carries on: the first would take a snapshot, and
    // the test expects none.
    o.keys = {hl_snap, 'x', hl_snap, 'y'};
    RunResult r = run_program(o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.snaps.size(), 0u); // the sponsor screen was never shown
    EXPECT_EQ(r.fatal, "error in reading file vk_help.gen");
    // The message is 33 characters long and stands on the bottom row; the 24 rows above must be
    // blank.
    EXPECT_EQ(screen_span(r.last, 24, 0, 33), "error in reading file vk_help.gen");
    for (int row = 0; row < 24; row++)
        EXPECT_EQ(screen_span(r.last, row, 0, 80), std::string(80, ' '));
    rmdir(dir);
}

TEST(HelpFile, FoundInTheInstallDirectory) {
    char dir[] = "/tmp/vk_nohelp_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    RunOptions o;
    o.cwd = dir;
    // The working directory is empty, so the help text can only come from this second place.
    o.help_dir = VK_SOURCE_DIR;
    o.keys = {hl_snap};
    RunResult r = run_program(o);
    // Running out of keys means the program got past loading and was waiting for input.
    EXPECT_EQ(r.out_of_keys, 1);
    EXPECT_EQ(r.snaps.size(), 1u);
    rmdir(dir);
}

TEST(HelpFile, A126thLineIsALoadFailure) {
    char dir[] = "/tmp/vk_longhelp_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/vk_help.gen";
    FILE *f = fopen(path.c_str(), "w");
    for (int k = 0; k < 126; k++) fprintf(f, "line %d\n", k);
    fclose(f);
    RunOptions o;
    o.cwd = dir;
    o.keys = {hl_snap};
    RunResult r = run_program(o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.fatal, "error in reading file vk_help.gen");
    // The file goes first, because rmdir removes only an empty directory.
    unlink(path.c_str());
    rmdir(dir);
}

// An exception nothing catches: the programs' own handler says its words and
// aborts; without an exception it says so.
TEST(Terminate, SaysTheExceptionAndAborts) {
    // In this style the child process runs the test binary afresh instead of continuing from a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            try {
                throw std::runtime_error("the disk is on fire");
            } catch (...) {
                // Called inside the catch block, while the exception is still the current one and
                // its text can be read.
                __gnu_cxx::__verbose_terminate_handler();
            }
        },
        "terminate called after an exception: the disk is on fire");
    EXPECT_DEATH(
        {
            try {
                // An int has no what() text, so the handler must word this case differently.
                throw 7;
            } catch (...) {
                __gnu_cxx::__verbose_terminate_handler();
            }
        },
        "not a std::exception");
    // Called outside any catch block, where no exception is current.
    EXPECT_DEATH(__gnu_cxx::__verbose_terminate_handler(), "without an exception");
}
