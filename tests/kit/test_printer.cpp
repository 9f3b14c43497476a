// The printer device: created on the first byte and appended to, bytes dropped
// where it cannot be opened or written with the first fault told once in words,
// pipes and devices written without ever waiting, links followed only under the
// rule, and never a wait or an end of the program because of it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "kit/kit.h"
#include "kit/other_user.h"

namespace {

// A fresh temporary directory.
std::string temp_dir() {
    char dir[] = "/tmp/vk_prn_XXXXXX";
    return mkdtemp(dir) ? dir : "";
}

std::string read_file(const std::string &path) {
    std::string text;
    if (FILE *f = fopen(path.c_str(), "rb")) {
        int ch;
        while ((ch = fgetc(f)) != EOF) text += char(ch);
        fclose(f);
    }
    return text;
}

} // namespace

TEST(Printer, FileIsCreatedOnlyWhenSomethingIsPrinted) {
    std::string dir = temp_dir();
    std::string path = dir + "/PRN";
    setenv("VKTUTOR_PRINTER", path.c_str(), 1);
    FILE *quiet = prn_device_open();
    fclose(quiet);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    FILE *p = prn_device_open();
    fprintf(p, "page # %d\n", 1);
    EXPECT_EQ(read_file(path), "page # 1\n"); // a whole line reaches the printer at once
    fputc(27, p);
    fclose(p);
    EXPECT_EQ(read_file(path), "page # 1\n\x1b");
    unlink(path.c_str());
    rmdir(dir.c_str());
}

TEST(Printer, BytesAreDroppedWhereTheyCannotGo) {
    std::string dir = temp_dir();
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    close(pipe_fds[0]); // a reader that has gone
    std::string broken = "/dev/fd/" + std::to_string(pipe_fds[1]);
    for (std::string path :
         {std::string("/nonexistent/dir/PRN"), dir, std::string("/dev/full"), fifo, broken}) {
        setenv("VKTUTOR_PRINTER", path.c_str(), 1);
        FILE *p = prn_device_open();
        ASSERT_NE(p, nullptr) << path;
        EXPECT_GT(fprintf(p, "the sprintf str is =%s \n", "1200.00"), 0) << path;
        EXPECT_EQ(fflush(p), 0) << path;
        EXPECT_EQ(ferror(p), 0) << path;
        fclose(p);
    }
    close(pipe_fds[1]);
    unlink(fifo.c_str());
    rmdir(dir.c_str());
}

// The printer's fault told now, "" when none; the path it names must be the
// printer's.
std::string told_fault(const std::string &path) {
    const char *why = nullptr, *named = nullptr;
    if (!prn_device_fault(&why, &named)) return "";
    EXPECT_EQ(std::string(named), path);
    return why;
}

// One print to the printer at path, a whole line; the stream stays sound.
void print_once(const std::string &path, const std::string &line) {
    setenv("VKTUTOR_PRINTER", path.c_str(), 1);
    FILE *p = prn_device_open();
    ASSERT_NE(p, nullptr);
    EXPECT_GT(fprintf(p, "%s", line.c_str()), 0);
    EXPECT_EQ(fflush(p), 0);
    EXPECT_EQ(ferror(p), 0);
    fclose(p);
}

// Prints accumulate in a regular file, as on paper: one run's after another's,
// never emptied.
TEST(Printer, PrintsAccumulateInAFile) {
    std::string dir = temp_dir();
    std::string path = dir + "/PRN";
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("yesterday's schedule\n", f);
    fclose(f);
    print_once(path, "today's tape\n");
    print_once(path, "\x1b"
                     "E and again\n");
    EXPECT_EQ(read_file(path), "yesterday's schedule\ntoday's tape\n\x1b"
                               "E and again\n");
    EXPECT_EQ(told_fault(path), "");
    unlink(path.c_str());
    rmdir(dir.c_str());
}

// What cannot take a print gives the first fault of the run in words, once;
// the stream goes on taking lines as if they were printed.
TEST(Printer, FaultIsToldOnceInWords) {
    std::string dir = temp_dir();
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    close(pipe_fds[0]); // a reader that has gone
    struct Case {
        std::string path;
        const char *why;
    };
    const Case cases[] = {
        {dir, "Is a directory"},
        {"/dev/full", "No space left on device"},
        {fifo, "no program reads the pipe"},
        {"/nonexistent/dir/PRN", "No such file or directory"},
        {"/dev/fd/" + std::to_string(pipe_fds[1]), "Broken pipe"},
        {dir + "/", "Is a directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        setenv("VKTUTOR_PRINTER", c.path.c_str(), 1);
        FILE *p = prn_device_open();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(told_fault(c.path), "") << "nothing printed yet";
        EXPECT_GT(fprintf(p, "      2.00 ENTER\n"), 0);
        EXPECT_EQ(told_fault(c.path), c.why);
        EXPECT_GT(fprintf(p, "      3.00 *\n"), 0);
        EXPECT_EQ(fflush(p), 0);
        EXPECT_EQ(ferror(p), 0);
        EXPECT_EQ(told_fault(c.path), "") << "told once";
        fclose(p);
    }
    close(pipe_fds[1]);
    unlink(fifo.c_str());
    rmdir(dir.c_str());
}

// A directory the user may not write: the print is refused and told. Root
// writes anywhere, so as root it runs as another user.
TEST(Printer, ReadOnlyDirectoryIsTold) {
    std::string dir = temp_dir();
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    const std::string path = dir + "/PRN";
    auto check = [&] {
        print_once(path, "a line\n");
        return told_fault(path) == "Permission denied" && access(path.c_str(), F_OK) != 0;
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(check());
    } else {
        uid_t uid;
        gid_t gid;
        std::string why;
        if (!other_user::find(&uid, &gid, &why)) GTEST_SKIP() << why;
        EXPECT_TRUE(other_user::as_user(uid, gid, check));
    }
    rmdir(dir.c_str());
}

// A pipe with a reader, named or a descriptor of this process, gets every byte
// in order.
TEST(Printer, PipeReaderGetsEveryByte) {
    std::string dir = temp_dir();
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int named = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(named, 0);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    struct Case {
        std::string path;
        int reader;
    };
    const Case cases[] = {{fifo, named}, {"/dev/fd/" + std::to_string(pipe_fds[1]), pipe_fds[0]}};
    std::string lines;
    for (int k = 0; k < 200; k++) lines += "  " + std::to_string(k) + "   1574.10   -8425.90\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        print_once(c.path, lines);
        EXPECT_EQ(told_fault(c.path), "");
        std::string got;
        char block[4096];
        ssize_t n;
        while ((n = read(c.reader, block, sizeof block)) > 0) {
            got.append(block, size_t(n));
            if (got.size() >= lines.size()) break;
        }
        EXPECT_EQ(got, lines);
    }
    close(named);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    unlink(fifo.c_str());
    rmdir(dir.c_str());
}

// A reader that stops reading (a pager left waiting) never stops the printing:
// a megabyte of lines goes by without a wait, what would overflow the queue is
// dropped and told, and the reader gets the start of what was printed, in order.
TEST(Printer, ReaderThatStopsNeverStopsThePrinting) {
    std::string dir = temp_dir();
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string lines;
    for (int k = 0; lines.size() < (1u << 20); k++)
        lines += "      " + std::to_string(k) + ".00 ENTER\n";
    alarm(20); // a printer that waits ends the test here, by the signal
    print_once(fifo, lines);
    alarm(0);
    EXPECT_EQ(told_fault(fifo), "lines were dropped: the reader takes none");
    std::string got;
    char block[4096];
    ssize_t n;
    while ((n = read(reader, block, sizeof block)) > 0) got.append(block, size_t(n));
    EXPECT_GE(got.size(), 4096u);
    EXPECT_LT(got.size(), lines.size());
    EXPECT_EQ(got, lines.substr(0, got.size()));
    close(reader);
    unlink(fifo.c_str());
    rmdir(dir.c_str());
}

// A link at the printer's place is followed only when it is this user's own in
// a directory no one else may write, and only to what a printer may be; another
// user's file is never written. Each case: the file the link leads to keeps its
// bytes, or gets the line after them.
TEST(Printer, LinksAreFollowedOnlyUnderTheRule) {
    uid_t uid = uid_t(-1);
    gid_t gid = gid_t(-1);
    std::string no_other;
    int other = other_user::find(&uid, &gid, &no_other);
    int held = -1; // a reader held open by a case
    struct Case {
        const char *what;
        mode_t dir_mode; // of the directory the link is in
        std::function<void(const std::string &dir, const std::string &prn)> plant;
        const char *why; // "" when the line is printed at the target
        int needs_other;
    };
    const std::string line = "      6.00 ***\n";
    const Case cases[] = {
        {"my link in my own directory", 0700,
         [](const std::string &d, const std::string &prn) {
             symlink((d + "/paper").c_str(), prn.c_str());
         },
         "", 0},
        {"my link, relative, to a link of mine", 0755,
         [](const std::string &d, const std::string &prn) {
             symlink("../paper", (d + "/links/second").c_str());
             symlink("second", prn.c_str());
         },
         "", 0},
        {"my link to a file not there yet", 0700,
         [](const std::string &d, const std::string &prn) {
             unlink((d + "/paper").c_str());
             symlink((d + "/paper").c_str(), prn.c_str());
         },
         "", 0},
        {"my link in a sticky shared directory", 01777,
         [](const std::string &d, const std::string &prn) {
             symlink((d + "/paper").c_str(), prn.c_str());
         },
         "it is a link that is not followed", 0},
        {"my link in a directory anyone may write", 0777,
         [](const std::string &d, const std::string &prn) {
             symlink((d + "/paper").c_str(), prn.c_str());
         },
         "it is a link that is not followed", 0},
        {"a loop", 0700,
         [](const std::string &, const std::string &prn) { symlink(prn.c_str(), prn.c_str()); },
         "Too many levels of symbolic links", 0},
        {"my link to a directory", 0700,
         [](const std::string &d, const std::string &prn) { symlink(d.c_str(), prn.c_str()); },
         "Is a directory", 0},
        {"their link in my directory", 0700,
         [&](const std::string &d, const std::string &prn) {
             symlink((d + "/paper").c_str(), prn.c_str());
             EXPECT_EQ(lchown(prn.c_str(), uid, gid), 0);
         },
         "it is a link that is not followed", 1},
        {"my link to their file", 0700,
         [&](const std::string &d, const std::string &prn) {
             EXPECT_EQ(chown((d + "/paper").c_str(), uid, gid), 0);
             symlink((d + "/paper").c_str(), prn.c_str());
         },
         "it is another user's file", 1},
        {"their named pipe", 0700,
         [&](const std::string &d, const std::string &prn) {
             EXPECT_EQ(mkfifo(prn.c_str(), 0666), 0);
             EXPECT_EQ(chown(prn.c_str(), uid, gid), 0);
             // A reader of theirs would get the prints; none may reach it.
             held = open(prn.c_str(), O_RDONLY | O_NONBLOCK);
             EXPECT_GE(held, 0);
             (void)d;
         },
         "it is another user's file", 1},
        {"their file itself", 0700,
         [&](const std::string &d, const std::string &prn) {
             EXPECT_EQ(rename((d + "/paper").c_str(), prn.c_str()), 0);
             EXPECT_EQ(chown(prn.c_str(), uid, gid), 0);
             symlink(prn.c_str(), (d + "/paper").c_str()); // read through below
         },
         "it is another user's file", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_other && !other) {
            printf("skipped: %s (%s)\n", c.what, no_other.c_str());
            continue;
        }
        std::string dir = temp_dir();
        const std::string paper = dir + "/paper", links = dir + "/links", prn = links + "/PRN";
        FILE *f = fopen(paper.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("already printed\n", f);
        fclose(f);
        ASSERT_EQ(mkdir(links.c_str(), 0700), 0);
        ASSERT_EQ(chmod(links.c_str(), c.dir_mode), 0);
        c.plant(dir, prn);
        const std::string before = read_file(paper);
        print_once(prn, line);
        EXPECT_EQ(told_fault(prn), c.why);
        EXPECT_EQ(read_file(paper), *c.why ? before : before + line);
        if (held >= 0) close(held);
        held = -1;
        std::string clean = "rm -rf '" + dir + "'";
        EXPECT_EQ(system(clean.c_str()), 0);
    }
}
