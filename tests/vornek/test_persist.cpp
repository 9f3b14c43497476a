// The calculator's memory in this process: the state text written and read back
// bit for bit, the lines a script relies on, the faults that make a text unusable,
// the values out of range that take their defaults, and the file itself: its
// place, its modes, the atomic write on a full device or in a directory that
// cannot be written, the names a file is moved aside under, and the temporary
// files of writers that died.
#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calc/state.h"
#include "kit/other_user.h"
#include "persist_files.h"
#include "vornek/persist.h"
#include "vornek/vornek.h"

using namespace persist_files;

namespace {

constexpr double tiny = std::numeric_limits<double>::denorm_min();

// Set a memo line to a text, blank-padded.
void set_memo(int row, const std::string &text) {
    memset(memo.line[row], ' ', memo_cols);
    memcpy(memo.line[row], text.data(), text.size());
    memo.line[row][memo_cols] = 0;
}

// Every character the memo takes: printable ASCII, then the PC's glyphs 128 to 254.
std::string printable() {
    std::string all;
    for (int ch = 0x20; ch <= 0x7e; ch++) all += char(ch);
    for (int ch = 0x80; ch <= 0xfe; ch++) all += char(ch);
    return all;
}

// The memo lines the round trip keeps: every character the memo takes over the
// first four lines, a line that is full to its last column, one that begins with
// blanks and holds a quote and a backslash.
std::vector<std::string> memo_texts() {
    std::vector<std::string> lines(memo_rows);
    std::string all = printable();
    for (int k = 0; k < 4; k++) lines[k] = all.substr(size_t(k * memo_cols), memo_cols);
    lines[4] = "   three blanks first, and a quote \" and a backslash \\ inside";
    for (int k = 5; k < memo_rows; k++) lines[k] = "line " + std::to_string(k);
    lines[10] = std::string(memo_cols - 1, '=') + "|";
    return lines;
}

// Put every kept field away from its default.
void set_every_field() {
    calc_defaults();
    regs = {-0.0, DBL_MAX, -DBL_MAX, DBL_MIN, tiny, -tiny, 0.1, 1.0 / 3.0};
    const double levels[10] = {1.5e308,  -0.0,    123456789012345678.0,
                               3 * tiny, -1e-300, 9.999999999999999e22,
                               -DBL_MIN, 1,       -1,
                               0.1 + 0.2};
    for (int k = 0; k < 10; k++) calc_stack.level[k] = levels[k];
    settings = {0, 6, 1, 5.0, 2, 3, 32767, 12};
    cash_flows.cf[0] = -10000.5;
    cash_flows.cf[1] = 1e-310;
    cash_flows.cf[240] = -0.0;
    cash_flows.cf[table_last] = 7.25;
    cash_flows.cf_last = table_last;
    factors.fac[0] = 0.0;
    factors.fac[1] = -0.0;
    factors.fac[100] = 5.01;
    factors.fac[table_last] = -5.0;
    strcpy(print_info.prnt_str[0], "He said \"hi\" \\ C:\\TMP\\xy"); // 24 characters
    strcpy(print_info.prnt_str[1], "~{}|^_`@ 123.45%");
    strcpy(print_info.prnt_str[2], "#12-345/A");
    strcpy(print_info.prnt_str[3], "27,15"); // the printer codes as their editor takes them
    strcpy(print_info.prnt_str[4], "18");
    std::vector<std::string> lines = memo_texts();
    for (int k = 0; k < memo_rows; k++) set_memo(k, lines[k]);
    vk_displays = {0, 0, 0};
}

// Every field written and read back is the same, bit for bit; what is not kept
// comes back as its default.
TEST(PersistText, RoundTripKeepsEveryField) {
    set_every_field();
    ASSERT_EQ(strlen(print_info.prnt_str[0]), 24u);
    std::string text = persist_format();
    calc_defaults();
    PersistRead r = persist_parse(text);
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_TRUE(r.defaulted.empty());

    const double want_regs[8] = {-0.0, DBL_MAX, -DBL_MAX, DBL_MIN, tiny, -tiny, 0.1, 1.0 / 3.0};
    const double got_regs[8] = {regs.n,  regs.i,   regs.pv, regs.pmt,
                                regs.fv, regs.sfr, regs.rr, regs.lbr};
    for (int k = 0; k < 8; k++)
        EXPECT_TRUE(same_bits(got_regs[k], want_regs[k])) << "register " << k;
    const double levels[10] = {1.5e308,  -0.0,    123456789012345678.0,
                               3 * tiny, -1e-300, 9.999999999999999e22,
                               -DBL_MIN, 1,       -1,
                               0.1 + 0.2};
    for (int k = 0; k < 10; k++) EXPECT_TRUE(same_bits(calc_stack.level[k], levels[k])) << k;

    EXPECT_EQ(settings.calc_mode, 0);
    EXPECT_EQ(settings.disp_dec, 6);
    EXPECT_EQ(settings.tape, 1);
    EXPECT_EQ(settings.adv_pmts, 5.0);
    EXPECT_EQ(settings.pmt_mode, 2);
    EXPECT_EQ(settings.amort_mode, 3);
    EXPECT_EQ(settings.st_beg, 32767);
    EXPECT_EQ(settings.st_freq, 12);
    EXPECT_STREQ(disp_fmt, "%-16.6lf");

    EXPECT_EQ(cash_flows.cf_last, table_last);
    for (int k = 0; k < table_entries; k++) {
        double cf = k == 0            ? -10000.5
                    : k == 1          ? 1e-310
                    : k == 240        ? -0.0
                    : k == table_last ? 7.25
                                      : 0.0;
        double fac = k == 0 ? 0.0 : k == 1 ? -0.0 : k == 100 ? 5.01 : k == table_last ? -5.0 : 1.0;
        EXPECT_TRUE(same_bits(cash_flows.cf[k], cf)) << "cf " << k;
        EXPECT_TRUE(same_bits(factors.fac[k], fac)) << "fac " << k;
    }

    EXPECT_STREQ(print_info.prnt_str[0], "He said \"hi\" \\ C:\\TMP\\xy");
    EXPECT_STREQ(print_info.prnt_str[1], "~{}|^_`@ 123.45%");
    EXPECT_STREQ(print_info.prnt_str[2], "#12-345/A");
    EXPECT_STREQ(print_info.prnt_str[3], "27,15");
    EXPECT_STREQ(print_info.prnt_str[4], "18");
    std::vector<std::string> lines = memo_texts();
    for (int k = 0; k < memo_rows; k++) {
        std::string want = lines[k] + std::string(memo_cols - lines[k].size(), ' ');
        EXPECT_EQ(std::string(memo.line[k]), want) << "memo line " << k;
    }
    EXPECT_EQ(vk_displays.fin, 0);
    EXPECT_EQ(vk_displays.stack, 0);
    EXPECT_EQ(vk_displays.status, 0);

    // Read back, the state writes the same text again.
    EXPECT_EQ(persist_format(), text);
}

// A value that is not a finite number is refused on reading: the field keeps its
// default and is named.
TEST(PersistText, NotANumberIsRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::function<void()> set;
        const char *name;
        std::function<double()> value;
        double fallback;
    };
    const Case cases[] = {
        {[&] { regs.pv = nan; }, "pv", [] { return regs.pv; }, 0.0},
        {[&] { calc_stack.level[3] = -nan; }, "stack[3]", [] { return calc_stack.level[3]; }, 0.0},
        {[&] { cash_flows.cf[480] = inf; }, "cf[480]", [] { return cash_flows.cf[480]; }, 0.0},
        {[&] { factors.fac[5] = -inf; }, "fac[5]", [] { return factors.fac[5]; }, 1.0},
    };
    for (const Case &c : cases) {
        calc_defaults();
        regs.n = 12; // a good field beside it is still read
        c.set();
        std::string text = persist_format();
        PersistRead r = persist_parse(text);
        ASSERT_TRUE(r.ok) << c.name;
        ASSERT_EQ(r.defaulted, std::vector<std::string>{c.name});
        EXPECT_TRUE(same_bits(c.value(), c.fallback)) << c.name;
        EXPECT_EQ(regs.n, 12) << c.name;
    }
}

// The lines a script reads and writes: numbers in %.17g, table entries only where
// they are used, texts quoted with their special characters escaped.
TEST(PersistText, LinesOfTheFile) {
    struct Case {
        std::function<void()> set;
        const char *name;
        const char *value; // "<none>": no such line
    };
    const Case cases[] = {
        {[] { regs.pv = -10000; }, "pv", "-10000"},
        {[] { regs.i = 0.1; }, "i", "0.10000000000000001"},
        {[] { regs.n = -0.0; }, "n", "-0"},
        {[] { regs.fv = DBL_MAX; }, "fv", "1.7976931348623157e+308"},
        {[] { regs.rr = tiny; }, "rr", "4.9406564584124654e-324"},
        {[] { calc_stack.level[9] = 2.5; }, "stack[9]", "2.5"},
        {[] { cash_flows.cf[480] = -0.0; }, "cf[480]", "-0"},
        {[] { cash_flows.cf[5] = 0.0; }, "cf[5]", "<none>"},
        {[] { factors.fac[3] = 1.0; }, "fac[3]", "<none>"},
        {[] { factors.fac[3] = 0.0; }, "fac[3]", "0"},
        {[] { settings.disp_dec = 4; }, "disp_dec", "4"},
        {[] { settings.adv_pmts = 3; }, "adv_pmts", "3"},
        {[] { cash_flows.cf_last = 17; }, "cf_last", "17"},
        {[] { set_memo(0, "say \"hi\" \\ ok"); }, "memo[0]", "\"say \\\"hi\\\" \\\\ ok\""},
        {[] {}, "memo[10]", "\"\""},
        {[] { set_memo(1, "\xB0\xB1\xB2 box"); }, "memo[1]", "\"\\xB0\\xB1\\xB2 box\""},
        {[] { strcpy(print_info.prnt_str[1], "Jo \"Q\""); }, "prnt_str[1]", "\"Jo \\\"Q\\\"\""},
        {[] {}, "prnt_str[3]", "\"\""},
        {[] { strcpy(print_info.prnt_str[4], "27,18"); }, "prnt_str[4]", "\"27,18\""},
        {[] { vk_displays.stack = 0; }, "stack_shown", "0"},
        {[] {}, "status_shown", "1"},
    };
    for (const Case &c : cases) {
        calc_defaults();
        vk_displays = {1, 1, 1};
        c.set();
        std::string text = persist_format();
        EXPECT_EQ(value_in(text, c.name), c.value) << c.name;
        EXPECT_EQ(text.substr(0, 15), "vornek-state 1\n");
        EXPECT_EQ(text.substr(text.size() - 4), "end\n");
    }
}

// A file a person or a script wrote: comments, blank lines, blanks around the
// names, carriage returns, names this program does not know, and fields left out.
TEST(PersistText, ScriptWrittenFile) {
    std::string text = "vornek-state 1\r\n"
                       "# a loan, by hand\n"
                       "\n"
                       "  n = 360 \r\n"
                       "i=0.5\n"
                       "pv = +100000\n"
                       "colour_scheme = \"amber\"\n"
                       "future[3] = 12\n"
                       "fac[12] = 0.5\n"
                       "memo[4] = \"call the bank\"\n"
                       "end\n";
    calc_defaults();
    regs.fv = 99; // not in the file: back to its default
    PersistRead r = persist_parse(text);
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_TRUE(r.defaulted.empty());
    EXPECT_EQ(regs.n, 360);
    EXPECT_EQ(regs.i, 0.5);
    EXPECT_EQ(regs.pv, 100000);
    EXPECT_EQ(regs.fv, 0);
    EXPECT_EQ(factors.fac[12], 0.5);
    EXPECT_EQ(factors.fac[11], 1.0);
    EXPECT_EQ(std::string(memo.line[4]).substr(0, 14), "call the bank ");
    EXPECT_EQ(settings.calc_mode, 1);
    EXPECT_EQ(settings.disp_dec, 2);
    EXPECT_EQ(vk_displays.fin + vk_displays.stack + vk_displays.status, 3);
}

// A text that cannot be used says why, and leaves every field at its default,
// even those read before the fault.
TEST(PersistText, UnusableTexts) {
    struct Case {
        std::string text;
        const char *why;
    };
    const Case cases[] = {
        {"", "it is empty"},
        {"vornek-state 1\nn = 5\n", "it is cut short"},
        {"vornek-state 1\nn = 5\npv = -10", "it is cut short"},
        {std::string("vornek-state 1\nn = 5\n\0\x01\x02\x03", 25) + "end\n", "it is not text"},
        {"\x7f"
         "ELF\x02\x01\x01",
         "it is not text"},
        {"vornek-state 1\nn = 5\nmemo[0] = \"" + std::string(2000, 'a') + "\"\nend\n",
         "line 3 is too long"},
        {"vornek-state 2\nn = 5\nend\n", "unknown version 2"},
        {"vornek-state one\nn = 5\nend\n", "unknown version one"},
        {"vornek-statement 1\nn = 5\nend\n", "it is not a state file"},
        {"n = 5\nend\n", "it is not a state file"},
        {"vornek-state 1\nn = 5\nn 6\nend\n", "line 3 has no \"=\""},
        {"vornek-state 1\nn = 5\n" + std::string(persist_file_max, '\n') + "end\n",
         "it is too large"},
    };
    for (const Case &c : cases) {
        calc_defaults();
        regs.pv = 42;
        PersistRead r = persist_parse(c.text);
        EXPECT_FALSE(r.ok) << c.why;
        EXPECT_EQ(r.why, c.why);
        EXPECT_EQ(regs.n, 0) << c.why;
        EXPECT_EQ(regs.pv, 0) << c.why;
    }
}

// A value out of its range is taken as the field's default and named; the other
// fields of the file are still read.
TEST(PersistText, ValuesOutOfRange) {
    struct Case {
        std::string line;
        const char *name;
        std::function<bool()> at_default;
    };
    const std::string too_long_memo = "\"" + std::string(memo_cols + 1, 'm') + "\"";
    const Case cases[] = {
        {"cf[481] = 5", "cf[481]", [] { return cash_flows.cf[table_last] == 0.0; }},
        {"fac[-1] = 2", "fac[-1]", [] { return factors.fac[0] == 0.0; }},
        {"fac[x] = 2", "fac[x]", [] { return factors.fac[0] == 0.0; }},
        {"stack[10] = 1", "stack[10]", [] { return calc_stack.level[9] == 0.0; }},
        {"i[1] = 4", "i[1]", [] { return regs.i == 0.0; }},
        {"cf = 4", "cf", [] { return cash_flows.cf[0] == 0.0; }},
        {"cf_last = 481", "cf_last", [] { return cash_flows.cf_last == 0; }},
        {"cf_last = -1", "cf_last", [] { return cash_flows.cf_last == 0; }},
        {"disp_dec = 10", "disp_dec",
         [] { return settings.disp_dec == 2 && std::string(disp_fmt) == "%-16.2lf"; }},
        {"disp_dec = 2.0", "disp_dec", [] { return settings.disp_dec == 2; }},
        {"calc_mode = 2", "calc_mode", [] { return settings.calc_mode == 1; }},
        {"tape = yes", "tape", [] { return settings.tape == 0; }},
        {"adv_pmts = 2.5", "adv_pmts", [] { return settings.adv_pmts == 0.0; }},
        {"adv_pmts = 6", "adv_pmts", [] { return settings.adv_pmts == 0.0; }},
        {"pmt_mode = 3", "pmt_mode", [] { return settings.pmt_mode == 0; }},
        {"amort_mode = -1", "amort_mode", [] { return settings.amort_mode == 0; }},
        {"st_beg = 32768", "st_beg", [] { return settings.st_beg == 0; }},
        {"st_freq = 99999999999999999999", "st_freq", [] { return settings.st_freq == 0; }},
        {"n = nan", "n", [] { return regs.n == 0.0; }},
        {"i = -inf", "i", [] { return regs.i == 0.0; }},
        {"pv = 1e999", "pv", [] { return regs.pv == 0.0; }},
        {"pmt = 12 34", "pmt", [] { return regs.pmt == 0.0; }},
        {"fv =", "fv", [] { return regs.fv == 0.0; }},
        {"memo[0] = " + too_long_memo, "memo[0]", [] { return memo.line[0][0] == ' '; }},
        {"memo[1] = no quotes", "memo[1]", [] { return memo.line[1][0] == ' '; }},
        {"memo[2] = \"tab\\x09\"", "memo[2]", [] { return memo.line[2][0] == ' '; }},
        {"memo[4] = \"\\xFF\"", "memo[4]", [] { return memo.line[4][0] == ' '; }},
        {"prnt_str[1] = \"caf\\xE9\"", "prnt_str[1]",
         [] { return print_info.prnt_str[1][0] == 0; }},
        {"memo[3] = \"bad \\q escape\"", "memo[3]", [] { return memo.line[3][0] == ' '; }},
        {"memo[11] = \"x\"", "memo[11]", [] { return true; }},
        {"prnt_str[0] = \"" + std::string(25, 'p') + "\"", "prnt_str[0]",
         [] { return print_info.prnt_str[0][0] == 0; }},
        {"prnt_str[3] = \"\\x1B\"", "prnt_str[3]", [] { return print_info.prnt_str[3][0] == 0; }},
        {"fin_shown = 2", "fin_shown", [] { return vk_displays.fin == 1; }},
    };
    for (const Case &c : cases) {
        calc_defaults();
        PersistRead r = persist_parse(state_file("lbr = 5\n" + c.line + "\nsfr = 4\n"));
        ASSERT_TRUE(r.ok) << c.line;
        EXPECT_EQ(r.defaulted, std::vector<std::string>{c.name}) << c.line;
        EXPECT_TRUE(c.at_default()) << c.line;
        EXPECT_EQ(regs.lbr, 5) << c.line;
        EXPECT_EQ(regs.sfr, 4) << c.line;
    }
}

// A name given twice counts with its last value, good or bad.
TEST(PersistText, LastValueOfANameCounts) {
    calc_defaults();
    PersistRead r = persist_parse(state_file("n = 5\nn = 6\ndisp_dec = 4\ndisp_dec = 10\n"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(regs.n, 6);
    EXPECT_EQ(settings.disp_dec, 2);
    EXPECT_EQ(r.defaulted, std::vector<std::string>{"disp_dec"});
}

// ---- The file --------------------------------------------------------------------------

// The environment, set for one case and put back afterwards.
struct EnvCase {
    const char *vornek_state, *xdg_state_home, *home; // null: unset
    std::string want;
};

void set_or_unset(const char *name, const char *value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// The file's place follows VORNEK_STATE, then an absolute XDG_STATE_HOME, then the home.
TEST(PersistFile, Place) {
    const passwd *pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    std::string own_home = pw->pw_dir;
    // A relative VORNEK_STATE is taken against the directory of the start, once.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const EnvCase cases[] = {
        {"/x/y.state", "/s", "/h", "/x/y.state"},
        {"rel/state", nullptr, "/h", std::string(here) + "/rel/state"},
        {"", "/s", "/h", "/s/vornek/state"},
        {nullptr, "/s", "/h", "/s/vornek/state"},
        {nullptr, "relative/dir", "/h", "/h/.local/state/vornek/state"},
        {nullptr, "", "/h", "/h/.local/state/vornek/state"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/state/vornek/state"},
        {nullptr, nullptr, nullptr, own_home + "/.local/state/vornek/state"},
        {nullptr, nullptr, "", own_home + "/.local/state/vornek/state"},
    };
    for (const EnvCase &c : cases) {
        set_or_unset("VORNEK_STATE", c.vornek_state);
        set_or_unset("XDG_STATE_HOME", c.xdg_state_home);
        set_or_unset("HOME", c.home);
        EXPECT_EQ(persist_path(), c.want);
    }
}

// A write makes the missing directories with mode 0700 (existing ones keep
// theirs), gives the file mode 0600 whatever the umask, and leaves no temporary file.
TEST(PersistFile, WriteMakesDirectoriesAndModes) {
    TempDir tmp;
    ASSERT_EQ(chmod(tmp.path.c_str(), 0755), 0);
    mode_t old_mask = umask(0277);
    std::string path = tmp.at("a/b/state");
    int err = persist_write(path, "first\n");
    umask(old_mask);
    ASSERT_EQ(err, 0) << strerror(err);
    EXPECT_EQ(read_bytes(path), "first\n");
    EXPECT_EQ(mode_of(path), 0600);
    EXPECT_EQ(mode_of(tmp.at("a")), 0700);
    EXPECT_EQ(mode_of(tmp.at("a/b")), 0700);
    EXPECT_EQ(mode_of(tmp.path), 0755);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(persist_write(path, "second\n"), 0);
    EXPECT_EQ(read_bytes(path), "second\n");
    EXPECT_EQ(mode_of(path), 0600);
    EXPECT_EQ(names_in(tmp.at("a/b")), std::set<std::string>{"state"});
}

// The file size limit, lowered for a test (writes beyond it fail as on a full
// device) and put back at the end of the scope.
struct FileSizeLimit {
    rlimit old;
    void (*old_handler)(int);
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        old_handler = signal(SIGXFSZ, SIG_IGN);
        rlimit low = old;
        low.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, old_handler);
    }
};

// A write that fails, on a full device or where the directory cannot be written,
// leaves the old file as it was and no temporary file.
TEST(PersistFile, FailedWriteKeepsTheOldFile) {
    const std::string old_text = state_file("n = 5\n");
    {
        TempDir tmp;
        write_bytes(tmp.at("state"), old_text);
        int err = 0;
        {
            FileSizeLimit limit(16);
            err = persist_write(tmp.at("state"), old_text + std::string(100, '#'));
        }
        EXPECT_EQ(err, EFBIG);
        EXPECT_EQ(read_bytes(tmp.at("state")), old_text);
        EXPECT_EQ(names_in(tmp.path), std::set<std::string>{"state"});
    }
    {
        // A path under a file: its directory cannot exist (this works as root too).
        TempDir tmp;
        write_bytes(tmp.at("file"), old_text);
        EXPECT_EQ(persist_write(tmp.at("file/vornek/state"), "x\n"), ENOTDIR);
        EXPECT_EQ(read_bytes(tmp.at("file")), old_text);
        EXPECT_EQ(names_in(tmp.path), std::set<std::string>{"file"});
    }
}

// A directory without write permission refuses the write. Root is not refused,
// so as root the case runs as another user, in that user's directory.
TEST(PersistFile, ReadOnlyDirectory) {
    TempDir tmp;
    const std::string old_text = state_file("n = 5\n");
    std::string dir = tmp.path;
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (geteuid() == 0) {
        std::string why;
        if (!other_user::find(&uid, &gid, &why)) GTEST_SKIP() << why;
        ASSERT_EQ(chmod(tmp.path.c_str(), 0755), 0);
        dir = tmp.at("theirs");
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        ASSERT_EQ(chown(dir.c_str(), uid, gid), 0);
    }
    const std::string path = dir + "/state";
    write_bytes(path, old_text);
    ASSERT_EQ(chown(path.c_str(), uid, gid), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
    auto refused = [&] { return persist_write(path, "x\n") == EACCES; };
    if (geteuid() == 0)
        EXPECT_TRUE(other_user::as_user(uid, gid, refused));
    else
        EXPECT_TRUE(refused());
    EXPECT_EQ(read_bytes(path), old_text);
    EXPECT_EQ(names_in(dir), std::set<std::string>{"state"});
}

// A file is moved aside under the first free name, never over another.
TEST(PersistFile, MovedAsideUnderAFreeName) {
    TempDir tmp;
    std::string path = tmp.at("state"), aside;
    const char *names[] = {"state.bad", "state.bad.1", "state.bad.2"};
    for (int k = 0; k < 3; k++) {
        write_bytes(path, "version " + std::to_string(k));
        ASSERT_EQ(persist_move_aside(path, ".bad", &aside), 0);
        EXPECT_EQ(aside, tmp.at(names[k]));
    }
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(read_bytes(tmp.at(names[k])), "version " + std::to_string(k));
    EXPECT_EQ(persist_move_aside(path, ".bad", &aside), ENOENT);
    // A directory in the file's place goes aside whole.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    write_bytes(path + "/inside", "kept");
    ASSERT_EQ(persist_move_aside(path, ".bad", &aside), 0);
    EXPECT_EQ(aside, tmp.at("state.bad.3"));
    EXPECT_EQ(read_bytes(aside + "/inside"), "kept");
}

// The process id of a child that has ended.
long dead_pid() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return long(pid);
}

// At start, the temporary files of writers that died are removed; those of a live
// writer and every other file stay.
TEST(PersistFile, TemporaryFilesOfDeadWritersGo) {
    TempDir tmp;
    setenv("VORNEK_STATE", tmp.at("state").c_str(), 1);
    std::string dead = "state.tmp." + std::to_string(dead_pid()) + ".Zx81abQ0c7Kp";
    std::string live = "state.tmp." + std::to_string(long(getppid())) + ".Zx81abQ0c7Kp";
    std::string other = "other.tmp." + std::to_string(dead_pid()) + ".Zx81abQ0c7Kp";
    for (const std::string &name : {dead, live, other, std::string("state.tmp.x")})
        write_bytes(tmp.at(name), "partial");
    write_bytes(tmp.at("state"), state_file("n = 8\n"));
    persist_load();
    EXPECT_EQ(regs.n, 8);
    EXPECT_TRUE(persist.boxes.empty());
    EXPECT_EQ(names_in(tmp.path), (std::set<std::string>{"state", live, other, "state.tmp.x"}));
}

// A state file that cannot be moved aside (a pipe) is left alone and never
// written over: the run keeps nothing, and says so.
TEST(PersistFile, UnmovableFileIsNeverWritten) {
    TempDir tmp;
    std::string path = tmp.at("state");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    setenv("VORNEK_STATE", path.c_str(), 1);
    persist_load();
    ASSERT_EQ(persist.boxes.size(), 1u);
    EXPECT_EQ(persist.boxes[0],
              (std::vector<std::string>{"Saved state unusable:", "it is not a file",
                                        "It is left as it is", "Memory cannot be kept"}));
    regs.n = 3;
    persist_save();
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(names_in(tmp.path), std::set<std::string>{"state"});
}

} // namespace
