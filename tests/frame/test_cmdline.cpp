// The command-line conventions: --help and --version answered by the real program
// without a terminal, unknown options refused, and every argument that does not
// begin with "--" still read by the trace rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "calc/state.h"
#include "frame/cmdline.h"
#include "frame/frame.h"
#include "harness.h"

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// The whole text of a file.
std::string read_all(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Run the real program with these arguments, no terminal on any descriptor, its
// output to a temporary file, or to the existing file out_path (a device) when given.
Outcome run_real(const std::vector<std::string> &args, const std::string &out_path = "") {
    char dir_template[] = "/tmp/vk-cmdline-XXXXXX";
    std::string dir = mkdtemp(dir_template);
    std::string out = out_path.empty() ? dir + "/out" : out_path, err = dir + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int o = out_path.empty() ? open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                 : open(out.c_str(), O_WRONLY);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        setenv("VKTUTOR_PRINTER", "/dev/null", 1);
        std::vector<char *> argv = {const_cast<char *>("vktutor")};
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(VK_TUTOR_BIN, argv.data());
        _exit(127);
    }
    int ws = 0;
    waitpid(pid, &ws, 0);
    Outcome r;
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 1000 + WTERMSIG(ws);
    if (out_path.empty()) {
        r.out = read_all(out);
        unlink(out.c_str());
    }
    r.err = read_all(err);
    unlink(err.c_str());
    rmdir(dir.c_str());
    return r;
}

// The version the build files give the project.
std::string project_version() {
    std::string text = read_all(std::string(VK_SOURCE_DIR) + "/CMakeLists.txt");
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(R"(project\(vktutor\s+VERSION\s+([0-9.]+))")))
        return "(none)";
    return m[1];
}

// What the tests give cmdline_options: only its answers would read it.
const ProgramAbout test_about = {"vktutor", "Usage: vktutor\n"};

// Count the lines of a text.
int lines_of(const std::string &text) {
    return int(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(Options, AnsweredOrRefusedBeforeTheTerminal) {
    const std::string version_line = "vktutor " + project_version() + "\n";
    ASSERT_NE(project_version(), "(none)");
    enum Expect { usage, version, refused, terminal };
    struct Case {
        std::vector<std::string> args;
        Expect expect;
    } cases[] = {
        {{"--help"}, usage},
        {{"--version"}, version},
        {{"2", "--version"}, version},      // wherever it stands
        {{"--version", "--help"}, version}, // the first answers
        {{"--bogus"}, refused},
        {{"--help=all"}, refused},
        {{"--HELP"}, refused},
        {{"---help"}, refused},
        {{"7", "--colour"}, refused},
        {{"-h"}, usage}, // as most programs take it
        {{"3", "-h"}, usage},
        // Not options: the trace rule takes them, and the program wants its terminal.
        {{"--", "-h"}, terminal},
        {{"-H"}, terminal},
        {{"-help"}, terminal},
        {{"-"}, terminal},
        {{"-version"}, terminal},
        {{"--", "--help"}, terminal},
        {{"x"}, terminal},
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const std::string &a : c.args) shown += " " + a;
        SCOPED_TRACE("vktutor" + shown);
        Outcome r = run_real(c.args);
        switch (c.expect) {
        case usage:
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out.rfind("Usage: vktutor [CHARACTER]\n", 0), 0u) << r.out;
            for (const char *word : {"trace level", "VKTUTOR_PRINTER", "NO_COLOR", "Exit status",
                                     "--version", "vk_help.gen", "130"})
                EXPECT_NE(r.out.find(word), std::string::npos) << word;
            EXPECT_EQ(r.err, "");
            break;
        case version:
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, version_line);
            EXPECT_EQ(r.err, "");
            break;
        case refused:
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(lines_of(r.err), 1) << r.err;
            EXPECT_NE(r.err.find("vktutor: unknown option '" + c.args.back() + "'"),
                      std::string::npos)
                << r.err;
            EXPECT_NE(r.err.find("vktutor --help"), std::string::npos) << r.err;
            break;
        case terminal:
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
            break;
        }
    }
}

TEST(Options, AnswerThatCannotBeWrittenEndsWithAnError) {
    for (const char *option : {"--help", "--version"}) {
        Outcome r = run_real({option}, "/dev/full");
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_NE(r.err.find("vktutor: write error"), std::string::npos) << r.err;
    }
}

TEST(Options, EveryOtherArgumentKeepsTheTraceRule) {
    // The code of the first character of the only argument left, minus the code of
    // "0" ("-" is 45); two or more arguments ring the bell and leave the level at 0.
    struct Case {
        std::vector<std::string> args;
        int level, beeps;
    } cases[] = {
        {{"-3"}, -3, 0},           {{"-"}, -3, 0},           {{"--", "-h"}, -3, 0},
        {{"--", "--help"}, -3, 0}, {{"--", "7"}, 7, 0},      {{"--", "--"}, -3, 0},
        {{"5", "--"}, 5, 0},       {{"x", "--", "y"}, 0, 1}, {{"--"}, 0, 0},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "vktutor");
        std::vector<char *> argv;
        for (std::string &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int count = int(args.size());
        hl_reset({});
        trace_level = 0;
        cmdline_options(&count, argv.data(), &test_about);
        startup(count, argv.data());
        EXPECT_EQ(trace_level, c.level) << args[1];
        EXPECT_EQ(hl_beeps, c.beeps) << args[1];
        EXPECT_EQ(argv[size_t(count)], nullptr);
    }
}

TEST(Options, AfterTwoDashesTheTutorialStarts) {
    RunOptions o;
    o.args = {"--", "--version"};
    o.keys = {hl_snap, 'x'};
    RunResult r = run_program(o);
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_NE(join_rows(screen_text(r.snaps[0])).find("THE VORNEK TUTORIAL"), std::string::npos);
}
