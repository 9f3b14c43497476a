// The state file where others could reach it: files planted at a temporary name
// (a hard link to someone's file, a plain file) are never written through, links
// at the file's place are kept when they lead to the user's own file and refused
// otherwise, the temporary files of others are left alone, a VORNEK_STATE that
// names a directory is told in words that name it, a relative HOME is not used,
// and a write that failed is tried again and succeeds once the fault is gone.
#include <gtest/gtest.h>

#include <pwd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "calc/state.h"
#include "persist_files.h"
#include "vornek/persist.h"

using namespace persist_files;

namespace {

// A user id that is not this process's, for files of another user; -1 when this
// process cannot give files away (it is not root).
uid_t other_uid() {
    return geteuid() == 0 ? uid_t(65534) : uid_t(-1);
}

// The kind of a path itself, not of what a link there leads to.
bool is_link(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The process id of a child that has ended.
long dead_pid() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return long(pid);
}

// Whatever waits at the names a writer of this process might once have used (the
// old name, the process id alone) and at the state's own place is never written
// through: the file someone linked there keeps its bytes, the state goes to a
// file of its own.
TEST(PersistPlanted, NothingPlantedIsWrittenThrough) {
    struct Case {
        const char *what;
        std::function<void(const TempDir &, const std::string &name)> plant;
    };
    const Case cases[] = {
        {"a hard link to another file",
         [](const TempDir &t, const std::string &name) {
             ASSERT_EQ(link(t.at("victim").c_str(), t.at(name).c_str()), 0);
         }},
        {"a file of its own",
         [](const TempDir &t, const std::string &name) { write_bytes(t.at(name), "planted"); }},
        {"a symbolic link to another file",
         [](const TempDir &t, const std::string &name) {
             ASSERT_EQ(symlink(t.at("victim").c_str(), t.at(name).c_str()), 0);
         }},
    };
    const std::string pid = std::to_string(long(getpid()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        write_bytes(tmp.at("victim"), "someone's file");
        const std::vector<std::string> names = {"state.tmp." + pid, "state.tmp." + pid + ".",
                                                "state.tmp"};
        for (const std::string &name : names) c.plant(tmp, name);
        std::set<std::string> before = names_in(tmp.path);
        ASSERT_EQ(persist_write(tmp.at("state"), state_file("n = 4\n")), 0);
        EXPECT_EQ(read_bytes(tmp.at("victim")), "someone's file");
        EXPECT_EQ(read_bytes(tmp.at("state")), state_file("n = 4\n"));
        struct stat st;
        ASSERT_EQ(lstat(tmp.at("state").c_str(), &st), 0);
        EXPECT_EQ(st.st_nlink, 1u);
        before.insert("state");
        EXPECT_EQ(names_in(tmp.path), before);
    }
}

// At start only this user's own regular files of writers that died go (a writer
// whose id another process has now, started after the file was written, is one);
// a file of another user, a link and a file of a writer that lives stay.
TEST(PersistPlanted, OnlyOwnTemporaryFilesOfTheDeadGo) {
    TempDir tmp;
    setenv("VORNEK_STATE", tmp.at("state").c_str(), 1);
    const std::string dead = std::to_string(dead_pid());
    const std::string gone_new = "state.tmp." + dead + ".q8Xk2mZp0aLw";
    const std::string link_name = "state.tmp." + dead + ".L1nkL1nkL1nk";
    const std::string theirs = "state.tmp." + dead + ".Th31rsTh31rs";
    const std::string live = "state.tmp." + std::to_string(long(getppid())) + ".abcdefghijkl";
    // Written a day before the process that has its id now started: that
    // process cannot be its writer.
    const std::string reused = "state.tmp." + std::to_string(long(getppid())) + ".0ld0ld0ld0ld";
    for (const std::string &name : {gone_new, live, theirs, reused})
        write_bytes(tmp.at(name), "partial");
    const timespec day_ago[2] = {{time(nullptr) - 86400, 0}, {time(nullptr) - 86400, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, tmp.at(reused).c_str(), day_ago, 0), 0);
    ASSERT_EQ(symlink(tmp.at("state").c_str(), tmp.at(link_name).c_str()), 0);
    std::set<std::string> want = {"state", live, link_name};
    if (other_uid() != uid_t(-1)) {
        ASSERT_EQ(chown(tmp.at(theirs).c_str(), other_uid(), other_uid()), 0);
        want.insert(theirs);
    }
    write_bytes(tmp.at("state"), state_file("n = 8\n"));
    persist_load();
    EXPECT_EQ(regs.n, 8);
    EXPECT_EQ(names_in(tmp.path), want);
}

// A link at the state's place that leads to the user's own file: the file is
// read and replaced in its own directory, and the link stays a link.
TEST(PersistLinks, LinkToOwnFileIsKept) {
    struct Case {
        const char *what;
        const char *to; // the link's text, from the directory "home"
    };
    const Case cases[] = {{"absolute", nullptr}, {"relative", "../dots/state"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        ASSERT_EQ(mkdir(tmp.at("dots").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(tmp.at("home").c_str(), 0700), 0);
        const std::string target = tmp.at("dots/state"), path = tmp.at("home/state");
        write_bytes(target, state_file("n = 6\n"));
        ASSERT_EQ(symlink(c.to ? c.to : target.c_str(), path.c_str()), 0);
        setenv("VORNEK_STATE", path.c_str(), 1);
        persist_load();
        EXPECT_EQ(regs.n, 6);
        EXPECT_TRUE(persist.boxes.empty());
        regs.n = 9;
        persist_save();
        EXPECT_EQ(persist.unsaved, 0);
        EXPECT_TRUE(is_link(path));
        EXPECT_EQ(value_in(read_bytes(target), "n"), "9");
        EXPECT_EQ(names_in(tmp.at("dots")), std::set<std::string>{"state"});
        EXPECT_EQ(names_in(tmp.at("home")), std::set<std::string>{"state"});
    }
}

// A link that leads to anything but the user's own regular file is refused: the
// box says so at start, nothing is read or written, and the link stays as it was.
TEST(PersistLinks, LinkToAnythingElseIsRefused) {
    struct Case {
        const char *what;
        std::function<std::string(const TempDir &)> target; // made, returns the link's text
        int needs_root;
        const char *told = "The state file is a link to what is not your own file: ";
    };
    const Case cases[] = {
        {"dangling", [](const TempDir &t) { return t.at("nothing"); }, 0},
        {"a device", [](const TempDir &) { return std::string("/dev/null"); }, 0},
        {"a directory",
         [](const TempDir &t) {
             mkdir(t.at("dir").c_str(), 0700);
             return t.at("dir");
         },
         0, "VORNEK_STATE names a directory; it must name a file: "},
        {"another user's file",
         [](const TempDir &t) {
             write_bytes(t.at("theirs"), state_file("n = 3\n"));
             if (chown(t.at("theirs").c_str(), other_uid(), other_uid()) != 0) return std::string();
             return t.at("theirs");
         },
         1},
        {"a loop", [](const TempDir &t) { return t.at("state"); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_root && other_uid() == uid_t(-1)) {
            // Only root can give a file to another user; the other cases still run.
            printf("skipped: %s (not root)\n", c.what);
            continue;
        }
        TempDir tmp;
        const std::string to = c.target(tmp), path = tmp.at("state");
        ASSERT_FALSE(to.empty());
        const std::string to_bytes = read_bytes(to);
        ASSERT_EQ(symlink(to.c_str(), path.c_str()), 0);
        std::string target;
        EXPECT_EQ(persist_target(path, &target), persist_err_link);
        EXPECT_EQ(persist_write(path, state_file("n = 1\n")), persist_err_link);

        setenv("VORNEK_STATE", path.c_str(), 1);
        persist_load();
        EXPECT_EQ(regs.n, 0) << "nothing is read through the link";
        ASSERT_EQ(persist.boxes.size(), 1u);
        std::string joined;
        for (const std::string &line : persist.boxes[0]) joined += line + " ";
        EXPECT_EQ(joined.rfind("Memory cannot be kept " + std::string(c.told), 0), 0u) << joined;
        regs.n = 2;
        persist_save();
        EXPECT_TRUE(is_link(path));
        EXPECT_EQ(read_bytes(to), to_bytes);
        char text[4096];
        ssize_t n = readlink(path.c_str(), text, sizeof text);
        EXPECT_EQ(std::string(text, size_t(n > 0 ? n : 0)), to);
    }
}

// VORNEK_STATE that names a directory, or ends in "/", is told at start in words
// that name the variable; nothing in the directory is moved or written.
TEST(PersistPaths, NamedDirectoryIsTold) {
    TempDir tmp;
    write_bytes(tmp.at("inside"), "kept");
    const std::string cases[] = {tmp.path, tmp.path + "/", tmp.at("missing/")};
    for (const std::string &named : cases) {
        SCOPED_TRACE(named);
        setenv("VORNEK_STATE", named.c_str(), 1);
        EXPECT_EQ(persist_named_directory(), 1);
        persist_load();
        ASSERT_EQ(persist.boxes.size(), 1u);
        std::vector<std::string> box = persist.boxes[0];
        ASSERT_GE(box.size(), 4u);
        EXPECT_EQ(box[0], "Memory cannot be kept");
        EXPECT_EQ(box[1], "VORNEK_STATE names a");
        EXPECT_EQ(box[2], "directory; it must");
        EXPECT_EQ(box[3], "name a file:");
        regs.n = 2;
        persist_save();
        EXPECT_EQ(names_in(tmp.path), std::set<std::string>{"inside"});
        EXPECT_EQ(persist_reset(), 1);
        EXPECT_EQ(names_in(tmp.path), std::set<std::string>{"inside"});
    }
    setenv("VORNEK_STATE", tmp.at("inside").c_str(), 1);
    EXPECT_EQ(persist_named_directory(), 0);
}

// A relative HOME is not used, as a relative XDG_STATE_HOME is not: the home
// comes from the password database.
TEST(PersistPaths, RelativeHomeIsNotUsed) {
    const passwd *pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    unsetenv("VORNEK_STATE");
    unsetenv("XDG_STATE_HOME");
    for (const char *home : {"relative/home", ".", "~"}) {
        setenv("HOME", home, 1);
        EXPECT_EQ(persist_path(), std::string(pw->pw_dir) + "/.local/state/vornek/state") << home;
    }
    setenv("HOME", "/h", 1);
    EXPECT_EQ(persist_path(), "/h/.local/state/vornek/state");
}

// A write that fails (the state's directory replaced by a file) is tried again
// at the next save though nothing changed, and succeeds once the fault is gone,
// its directory made again.
TEST(PersistRetry, FailedWriteIsTriedAgain) {
    TempDir tmp;
    const std::string path = tmp.at("dir/state");
    setenv("VORNEK_STATE", path.c_str(), 1);
    persist_load();
    EXPECT_TRUE(persist.boxes.empty());
    // The fault: where the directory was, a file.
    ASSERT_EQ(rmdir(tmp.at("dir").c_str()), 0);
    write_bytes(tmp.at("dir"), "in the way");
    regs.n = 11;
    persist_save();
    EXPECT_EQ(persist.unsaved, 1);
    ASSERT_EQ(persist.boxes.size(), 1u);
    EXPECT_EQ(persist.boxes[0][1], "Not a directory");
    persist_save(); // still failing: no second box
    EXPECT_EQ(persist.boxes.size(), 1u);
    // The fault gone: the same state is written, without a further change.
    ASSERT_EQ(unlink(tmp.at("dir").c_str()), 0);
    persist_save();
    EXPECT_EQ(persist.unsaved, 0);
    EXPECT_EQ(value_in(read_bytes(path), "n"), "11");
    EXPECT_EQ(mode_of(tmp.at("dir")), 0700);
}

} // namespace
