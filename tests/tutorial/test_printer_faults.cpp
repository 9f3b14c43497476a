// The printer device when it cannot take the bytes: with trace lines asked for on
// the command line, a printer path that cannot be opened or a device that is full
// changes nothing on the screen, and every lesson's schedule still shows and the
// program ends normally. A writable path gets the trace lines; without a trace
// level nothing is written and no file is made.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "lesson_runs.h"

using namespace lesson_runs;

namespace {

struct Lesson {
    int item;
    const std::vector<Keys> *answers;
    int schedule_page;
    const char *title; // the schedule window's top row begins with it
};

const Lesson lessons[] = {
    {3, &lesson3_answers, 17, "┌PAYMENT AMORTIZATION─"},
    {4, &lesson4_answers, 17, "┌PAYMENT (WITH PARTIAL/SKIPPED) AMORTIZATION─"},
    {5, &lesson5_answers, 12, "┌INTERNAL RATE OF RETURN YIELD AMORTIZATION─"},
};

// The whole lesson from the menu, a snapshot as its schedule comes up (before
// anything scrolls it) and another back at the menu, then the exit item.
Keys lesson_run(const Lesson &l) {
    const std::vector<Keys> &answers = *l.answers;
    Keys keys = opening + choose(l.item) + through_pages(answers, l.schedule_page);
    const Keys &at_schedule = answers[size_t(l.schedule_page - 1)];
    keys.push_back(at_schedule[0]);
    keys.push_back(hl_snap);
    keys.insert(keys.end(), at_schedule.begin() + 1, at_schedule.end());
    for (size_t p = size_t(l.schedule_page); p < answers.size(); p++) add(keys, answers[p]);
    add(keys, {hl_snap, kc_end, kc_enter});
    return keys;
}

RunResult run_with_printer(const Lesson &l, const std::string &level, const std::string &printer) {
    reset_program_state();
    RunOptions options;
    options.keys = lesson_run(l);
    if (!level.empty()) options.args = {level};
    options.env["VKTUTOR_PRINTER"] = printer;
    return run_program(options);
}

// A fresh directory for the test's files, removed with them at the end.
struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/vk-printer-XXXXXX";
        path = mkdtemp(name) ? name : "";
    }
    ~TempDir() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
};

std::string file_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// With trace lines on and a printer that takes nothing, every lesson's schedule
// and the menu after it look as they do with a working printer and no trace,
// and the program ends with status 0.
TEST(PrinterFaults, SchedulesShowWhateverThePrinter) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string printers[] = {
        "/nonexistent/dir/PRN", // a directory that is not there
        dir.path,               // a directory, not a file
        "/dev/full",            // every write fails with no space left
    };
    for (const Lesson &l : lessons) {
        RunResult good = run_with_printer(l, "", "/dev/null");
        ASSERT_EQ(good.status, 0) << "lesson " << l.item;
        ASSERT_EQ(good.snaps.size(), 2u) << "lesson " << l.item;
        ASSERT_EQ(screen_text(good.snaps[0])[0].rfind(l.title, 0), 0u)
            << "lesson " << l.item << "\n"
            << join_rows(screen_text(good.snaps[0]));
        for (const std::string &printer : printers) {
            RunResult r = run_with_printer(l, "9", printer);
            std::string where = "lesson " + std::to_string(l.item) + ", printer " + printer;
            EXPECT_EQ(r.crashed, 0) << where;
            EXPECT_EQ(r.out_of_keys, 0) << where;
            EXPECT_EQ(r.status, 0) << where;
            EXPECT_EQ(r.fatal, "") << where;
            EXPECT_EQ(r.beeps, good.beeps) << where;
            ASSERT_EQ(r.snaps.size(), 2u) << where;
            for (size_t k = 0; k < 2; k++)
                EXPECT_TRUE(same_screen(r.snaps[k], good.snaps[k])) << where << ", snapshot " << k;
        }
    }
    EXPECT_FALSE(exists("/nonexistent/dir/PRN"));
}

// A writable printer file gets the trace lines from level 2 up (the split of n
// only from level 4); below 2 nothing is printed and the file is never made.
TEST(PrinterFaults, TraceLinesGoToAWritablePrinter) {
    struct Case {
        const char *level; // "" for no argument
        bool made, rounding, split;
    } cases[] = {
        {"", false, false, false}, {"0", false, false, false}, {"1", false, false, false},
        {"2", true, true, false},  {"4", true, true, true},    {"9", true, true, true},
    };
    const Lesson &l = lessons[0];
    for (const Case &c : cases) {
        TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        std::string printer = dir.path + "/PRN";
        RunResult r = run_with_printer(l, c.level, printer);
        std::string where = std::string("level \"") + c.level + "\"";
        EXPECT_EQ(r.status, 0) << where;
        ASSERT_EQ(exists(printer), c.made) << where;
        if (!c.made) continue;
        std::string text = file_text(printer);
        EXPECT_EQ(text.find("the sprintf str is =2774.10      \n") != std::string::npos, c.rounding)
            << where << "\n"
            << text;
        EXPECT_EQ(text.find("the rounded value the number is =2774.100000 \n") != std::string::npos,
                  c.rounding)
            << where;
        EXPECT_EQ(text.find("\nn_odd=0.000000 n_int=5.000000\n") != std::string::npos, c.split)
            << where;
    }
}

} // namespace
