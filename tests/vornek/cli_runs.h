// Helpers for the command line's tests: a command run in this process with its
// output and messages caught in memory, the real program run as a process with
// no terminal at all (a new session, standard input from /dev/null, no TERM),
// and a CSV text read back by Python's csv module, a reader independent of ours.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "vornek/cli.h"

namespace cli_runs {

// What a command gave: its exit status, its output and its messages.
struct CliOutcome {
    int status = -1;
    std::string out, err;
};

// The arguments as the program gets them, with its name first.
struct Argv {
    std::vector<std::string> words;
    std::vector<char *> pointers;
    explicit Argv(const std::vector<std::string> &args) : words{"vornek"} {
        words.insert(words.end(), args.begin(), args.end());
        for (std::string &w : words) pointers.push_back(w.data());
        pointers.push_back(nullptr);
    }
};

// Arguments one after the other.
inline std::vector<std::string> operator+(std::vector<std::string> a,
                                          const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Run a command in this process.
inline CliOutcome cli_call(const std::vector<std::string> &args) {
    Argv argv(args);
    char *out_data = nullptr, *err_data = nullptr;
    size_t out_size = 0, err_size = 0;
    FILE *out = open_memstream(&out_data, &out_size);
    FILE *err = open_memstream(&err_data, &err_size);
    CliOutcome r;
    r.status = cli_main(int(argv.words.size()), argv.pointers.data(), out, err);
    fclose(out);
    fclose(err);
    r.out.assign(out_data, out_size);
    r.err.assign(err_data, err_size);
    free(out_data);
    free(err_data);
    return r;
}

// Everything a file descriptor gives until its end.
inline std::string read_fd(int fd) {
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, size_t(got));
    }
    return text;
}

// Run the real program as a process without a terminal: in a session of its own,
// standard input from /dev/null (or the text input, when given), output into a
// pipe, messages into a file, TERM unset, in the directory dir (the source tree
// when empty).
inline CliOutcome run_vornek(const std::vector<std::string> &args, const std::string &dir = "",
                             const std::string *input = nullptr) {
    Argv argv(args);
    char err_name[] = "/tmp/vk-cli-err-XXXXXX";
    int err_fd = mkstemp(err_name);
    char in_name[] = "/tmp/vk-cli-in-XXXXXX";
    int in_fd = -1;
    if (input) {
        in_fd = mkstemp(in_name);
        if (in_fd < 0 || write(in_fd, input->data(), input->size()) != ssize_t(input->size()))
            return {};
    }
    int pipe_fds[2];
    if (err_fd < 0 || pipe(pipe_fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int in = in_fd;
        if (in >= 0)
            lseek(in, 0, SEEK_SET);
        else
            in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(pipe_fds[1], 1);
        dup2(err_fd, 2);
        close(pipe_fds[0]);
        unsetenv("TERM");
        if (chdir(dir.empty() ? VK_SOURCE_DIR : dir.c_str()) != 0) _exit(126);
        execv(VK_VORNEK_BIN, argv.pointers.data());
        _exit(127);
    }
    close(pipe_fds[1]);
    CliOutcome r;
    r.out = read_fd(pipe_fds[0]);
    close(pipe_fds[0]);
    int ws = 0;
    waitpid(pid, &ws, 0);
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 1000 + WTERMSIG(ws);
    lseek(err_fd, 0, SEEK_SET);
    r.err = read_fd(err_fd);
    close(err_fd);
    unlink(err_name);
    if (in_fd >= 0) {
        close(in_fd);
        unlink(in_name);
    }
    return r;
}

// Split text into lines at line feeds; a final line feed ends the last line.
inline std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The Python that reads the CSV: one record a line, its fields joined by tabs.
constexpr const char *python_reader = "import csv, sys\n"
                                      "with open(sys.argv[1], newline='') as f:\n"
                                      "    for record in csv.reader(f, strict=True):\n"
                                      "        print('\\t'.join(record))\n";

// A CSV text read back by Python's csv module into records of fields; false in
// *ran when Python could not be run here.
inline std::vector<std::vector<std::string>> read_csv(const std::string &csv, bool *ran) {
    std::vector<std::vector<std::string>> records;
    *ran = false;
    if (access("/usr/bin/python3", X_OK) != 0) return records;
    char name[] = "/tmp/vk-cli-csv-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0 || write(fd, csv.data(), csv.size()) != ssize_t(csv.size())) return records;
    close(fd);
    std::string command = "/usr/bin/python3 -c \"$VK_CSV_READER\" " + std::string(name);
    setenv("VK_CSV_READER", python_reader, 1);
    FILE *p = popen(command.c_str(), "r");
    std::string text;
    if (p) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, got);
        *ran = pclose(p) == 0;
    }
    unlink(name);
    for (const std::string &line : lines_of(text)) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (;;) {
            size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        records.push_back(fields);
    }
    return records;
}

} // namespace cli_runs
