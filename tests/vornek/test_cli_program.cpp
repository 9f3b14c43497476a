// The real calculator program run as a process without a terminal: the lessons'
// schedules line for line as the tutorial's report view shows them, the printed
// pages byte for byte as the full-screen calculator sends them to the printer,
// and the command line's answers, options and statuses in a pipe.
#include <dirent.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calc_runs.h"
#include "cli_runs.h"
#include "tutorial/lesson_runs.h"

using namespace cli_runs;

namespace {

// A line without its trailing blanks.
std::string rtrim(const std::string &s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

// Every line a lesson's schedule holds, read from the report view as the user
// scrolls it: the first page whole, then the bottom row after each Down.
std::vector<std::string> lesson_schedule(int item, const std::vector<lesson_runs::Keys> &answers,
                                         int page, KeyCode schedule_key) {
    using lesson_runs::operator+;
    lesson_runs::Keys keys = lesson_runs::menu_item(item) +
                             lesson_runs::through_pages(answers, page) +
                             lesson_runs::Keys{schedule_key, hl_snap};
    for (int k = 0; k < 19; k++) keys.push_back(kc_down);
    keys.push_back(hl_snap);
    for (int k = 0; k < 40; k++) {
        keys.push_back(kc_down);
        keys.push_back(hl_snap);
    }
    RunResult r = lesson_runs::run(keys);
    std::vector<std::string> lines;
    if (r.snaps.size() < 3) return lines;
    auto row = [](const HlScreen &s, int r) { return rtrim(screen_span(s, 1 + r, 2, 77)); };
    for (int k = 0; k < 20; k++) {
        if (row(r.snaps[0], k) == "###-bottom-###") return lines;
        lines.push_back(row(r.snaps[0], k));
    }
    for (size_t k = 2; k < r.snaps.size() && row(r.snaps[k], 19) != "###-bottom-###"; k++)
        lines.push_back(row(r.snaps[k], 19));
    return lines;
}

struct LessonCase {
    int item;                                      // the tutorial's menu item
    const std::vector<lesson_runs::Keys> *answers; // the keys of its pages
    int page;                                      // the page that asks for the schedule
    KeyCode key;                                   // the schedule's key
    std::vector<std::string> args;                 // the same schedule on the command line
    // The lines the command line's settled payment schedule has in place of the
    // lesson's (the last payment pays the 2,476.86 left and 297.22 of interest).
    std::vector<std::pair<std::string, std::string>> settled;
};

// The lessons' examples and headings, given as arguments; lesson 4's payment and
// lesson 5's rate are left for the command line to compute.
const std::vector<LessonCase> lesson_cases = {
    {3,
     &lesson_runs::lesson3_answers,
     17,
     kc_alt_f4,
     {"schedule", "payment", "n=5", "i=12", "pv=-10000", "for=Your Banker", "by=You",
      "ref=Tutorial"},
     {{"  5       2774.10        297.22       2476.88          0.02",
       "  5       2774.08        297.22       2476.86          0.00"},
      {"         13870.50       3870.48      10000.02          0.02",
       "         13870.48       3870.48      10000.00          0.00"}}},
    {4,
     &lesson_runs::lesson4_answers,
     17,
     kc_alt_f4,
     {"schedule", "partial", "n=10", "i=12", "pv=-10000", "fac=0,0,0.5,3000,1*7", "for=Your Banker",
      "by=You", "ref=Tutorial"},
     {}},
    {5,
     &lesson_runs::lesson5_answers,
     12,
     kc_alt_f2,
     {"schedule", "irr", "cf=-10000,1000,2000*3,5000", "for=Your Brother-In-Law", "by=You",
      "ref=Tutorial"},
     {}},
};

TEST(CliProgram, LessonSchedulesLineForLine) {
    for (const LessonCase &c : lesson_cases) {
        std::vector<std::string> shown = lesson_schedule(c.item, *c.answers, c.page, c.key);
        ASSERT_GE(shown.size(), 16u) << "lesson " << c.item;
        for (std::string &line : shown)
            for (const auto &[lesson, settled] : c.settled)
                if (line == lesson) line = settled;
        CliOutcome r = run_vornek(c.args);
        EXPECT_EQ(r.status, 0) << "lesson " << c.item << ": " << r.err;
        EXPECT_EQ(r.err, "") << "lesson " << c.item;
        std::vector<std::string> written;
        for (const std::string &line : lines_of(r.out)) written.push_back(rtrim(line));
        EXPECT_EQ(written, shown) << "lesson " << c.item;
    }
}

// Read a whole file.
std::string file_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A monthly loan of 50000 at 1 % over 150 months with yearly subtotals, five
// printed pages: typed on the full-screen calculator and printed with Ctrl-F4,
// and written by the command line with --printed. (The snapshot keeps the ESC
// that quits from being seen while the pages are printed.)
TEST(CliProgram, PrintedAsThePrinterReceivesIt) {
    char dir[] = "/tmp/vk-cli-prn-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string printer = std::string(dir) + "/PRN";
    using calc_runs::operator+;
    RunOptions o;
    o.program = "vornek";
    o.env["VKTUTOR_PRINTER"] = printer;
    o.keys = calc_runs::type("f150") + calc_runs::Keys{kc_f1, '1', kc_f2} +
             calc_runs::type("50000s") + calc_runs::Keys{kc_f3, kc_f4} + calc_runs::type("0g12h") +
             calc_runs::Keys{kc_ctrl_f4, hl_snap, kc_esc, 'y'};
    RunResult calc = run_program(o);
    EXPECT_EQ(calc.status, 0);
    EXPECT_EQ(calc.beeps, 0);
    std::string received = file_text(printer);
    unlink(printer.c_str());
    rmdir(dir);

    CliOutcome r = run_vornek(
        {"schedule", "payment", "--printed", "n=150", "i=1", "pv=-50000", "subtotals=0,12"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(lines_of(received).size(), 5u * 66);
    EXPECT_EQ(r.out, received);
}

// Names left in a directory.
std::vector<std::string> entries(const std::string &path) {
    std::vector<std::string> names;
    DIR *d = opendir(path.c_str());
    while (dirent *e = d ? readdir(d) : nullptr)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.push_back(e->d_name);
    if (d) closedir(d);
    return names;
}

struct PipeCase {
    std::vector<std::string> args;
    int status;
    const char *out;   // a pattern the whole output matches
    const char *error; // the messages, exactly
};

const std::vector<PipeCase> pipe_cases = {
    {{"solve", "pmt", "n=5", "i=12", "pv=-10000"}, 0, R"(2774\.0973194\d+\n)", ""},
    {{"solve", "i", "n=5", "pv=-10000", "pmt=2774.10"}, 0, R"(12\.0000\d+\n)", ""},
    {{"solve", "pmt", "n=five"}, 2, "", "vornek: n: 'five' is not a number\n"},
    {{"solve", "irr", "cf=1,2"}, 1, "", "vornek: irr: No IRR exists: flows all one sign\n"},
    {{"schedule", "payment", "--csv", "n=2", "i=0", "pv=-100"},
     0,
     "period,payment,interest,principal,balance,kind\n"
     "0,0\\.00,0\\.00,0\\.00,-100\\.00,row\n"
     "1,50\\.00,0\\.00,50\\.00,-50\\.00,row\n"
     "2,50\\.00,0\\.00,50\\.00,0\\.00,row\n"
     ",100\\.00,0\\.00,100\\.00,0\\.00,total\n",
     ""},
    {{"--help"},
     0,
     R"(Usage: vornek \[--reset\]\n +vornek solve REGISTER \[NAME=VALUE\]\.\.\.\n +vornek schedule )"
     R"(payment\|partial\|irr \[--printed \| --csv\] \[NAME=VALUE\]\.\.\.\n(.|\n)*)",
     ""},
    {{"solve", "--help"}, 0, R"(Usage: vornek solve (.|\n)*pmt-mode=MODE(.|\n)*)", ""},
    {{"schedule", "partial", "--help"}, 0, R"(Usage: vornek solve (.|\n)*codes=(.|\n)*)", ""},
    {{"--version"}, 0, R"(vornek \d+\.\d+\.\d+\n)", ""},
    // No command: the calculator itself, which needs a terminal.
    {{}, 2, "", "vornek: standard input and output must be a terminal\n"},
};

// Each run in an empty directory, in a session with no terminal: no help text is
// needed, no printer file is made, and the directory stays empty.
TEST(CliProgram, InAPipeWithoutATerminal) {
    for (const PipeCase &c : pipe_cases) {
        std::string what;
        for (const std::string &a : c.args) what += a + " ";
        char dir[] = "/tmp/vk-cli-dir-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        CliOutcome r = run_vornek(c.args, dir);
        EXPECT_EQ(r.status, c.status) << what << r.err;
        EXPECT_TRUE(std::regex_match(r.out, std::regex(c.out))) << what << "\n" << r.out;
        EXPECT_EQ(r.err, c.error) << what;
        EXPECT_EQ(entries(dir), std::vector<std::string>{}) << what;
        rmdir(dir);
    }
}

} // namespace
