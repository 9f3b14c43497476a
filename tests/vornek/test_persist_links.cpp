// The state file where others could reach it: files planted at a temporary name
// (a hard link to someone's file, a plain file) are never written through, links
// at the file's place are kept when they lead to the user's own file and refused
// otherwise, the temporary files of others are left alone, a VORNEK_STATE that
// names a directory is told in words that name it, a relative HOME is not used,
// a write that failed is tried again and succeeds once the fault is gone, and,
// with a second user where the tests run as root, nothing that user planted (a
// link, a file, a directory) is followed, replaced or renamed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "calc/state.h"
#include "kit/other_user.h"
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

// The words of the first box that waits, its lines joined by blanks.
std::string first_box() {
    std::string joined;
    if (persist.boxes.empty()) return joined;
    for (const std::string &line : persist.boxes[0]) joined += line + " ";
    return joined;
}

// The lines of the first box from line first on, joined as one text (a path is
// broken across lines).
std::string first_box_from(size_t first) {
    std::string joined;
    if (persist.boxes.empty()) return joined;
    for (size_t k = first; k < persist.boxes[0].size(); k++) joined += persist.boxes[0][k];
    return joined;
}

// A file of root's that no state may ever be written into, and its bytes.
const char victim_bytes[] = "export PATH=/usr/bin # someone's own\n";

// A link at the state's place is followed only when it is this user's own in a
// directory no one else may write: another user's link, and this user's own link
// in a directory others may write (sticky or not) or that another user owns, are
// refused at start, and nothing leads to the file they point at: not the load,
// not a save, not --reset.
TEST(PersistOthers, LinksOthersCouldHaveMadeAreNotFollowed) {
    uid_t uid = uid_t(-1);
    gid_t gid = gid_t(-1);
    std::string why;
    int other = other_user::find(&uid, &gid, &why);
    struct Case {
        const char *what;
        mode_t dir_mode;
        int dir_theirs;  // 1: the link's directory is the other user's
        int link_theirs; // 1: the other user made the link
    };
    const Case cases[] = {
        {"their link in a sticky shared directory", 01777, 0, 1},
        {"their link in a directory anyone may write", 0777, 0, 1},
        {"their link in their own directory", 0755, 1, 1},
        {"my link in a sticky shared directory", 01777, 0, 0},
        {"my link in a directory my group may write", 0770, 0, 0},
        {"my link in their directory", 0755, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.dir_theirs || c.link_theirs) && !other) {
            printf("skipped: %s (%s)\n", c.what, why.c_str());
            continue;
        }
        TempDir tmp;
        ASSERT_EQ(chmod(tmp.path.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(tmp.at("mine").c_str(), 0700), 0);
        const std::string victim = tmp.at("mine/bashrc");
        write_bytes(victim, victim_bytes);
        const std::string shared = tmp.at("shared"), path = tmp.at("shared/state");
        ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.dir_mode), 0);
        if (c.dir_theirs) {
            ASSERT_EQ(chown(shared.c_str(), uid, gid), 0);
        }
        if (c.link_theirs) {
            // Made by the other user, who cannot read the file it points at.
            ASSERT_TRUE(other_user::as_user(
                uid, gid, [&] { return symlink(victim.c_str(), path.c_str()) == 0; }));
        } else
            ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
        std::string target;
        EXPECT_EQ(persist_target(path, &target), persist_err_link);
        EXPECT_EQ(persist_write(path, state_file("n = 1\n")), persist_err_link);
        setenv("VORNEK_STATE", path.c_str(), 1);
        persist_load();
        EXPECT_EQ(first_box().rfind("Memory cannot be kept The state file is a link to what "
                                    "is not your own file: ",
                                    0),
                  0u)
            << first_box();
        regs.n = 2;
        persist_save();
        EXPECT_EQ(persist_reset(), 1);
        EXPECT_EQ(read_bytes(victim), victim_bytes);
        EXPECT_EQ(names_in(tmp.at("mine")), std::set<std::string>{"bashrc"});
        EXPECT_EQ(names_in(shared), std::set<std::string>{"state"});
        EXPECT_TRUE(is_link(path));
    }
}

// Root meets another user's things at the state's place (a shared state, or
// root run with that user's XDG_STATE_HOME, which su without "-" keeps): in
// their directory root keeps nothing at all, not even a directory of its own;
// their file in a shared sticky directory, read or not, usable or not, present at
// the start or put there after it, is never renamed aside nor replaced. The box
// says whose it is.
TEST(PersistOthers, AnotherUsersFileIsNeverReplacedOrRenamed) {
    uid_t uid;
    gid_t gid;
    std::string why;
    if (!other_user::find(&uid, &gid, &why)) GTEST_SKIP() << why;
    struct Case {
        const char *what;
        int shared;       // 0: their own directory; 1: a shared sticky one of root's
        const char *text; // their file's; null: none
        int after_start;  // 1: their file comes after the load
        const char *told; // the box's words after "Memory cannot be kept"
    };
    const std::string good = state_file("n = 4\n"), bad = "not a state\n";
    const char *in_theirs = "The state file is in another user's directory: ";
    const char *is_theirs = "The state file is another user's file: ";
    const Case cases[] = {
        {"their usable state in their directory", 0, good.c_str(), 0, in_theirs},
        {"their unusable state in their directory", 0, bad.c_str(), 0, in_theirs},
        {"nothing yet in their directory", 0, nullptr, 0, in_theirs},
        {"their usable state in a shared directory", 1, good.c_str(), 0, is_theirs},
        {"their unusable state in a shared directory", 1, bad.c_str(), 0, is_theirs},
        {"their file put in a shared directory after the start", 1, good.c_str(), 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        ASSERT_EQ(chmod(tmp.path.c_str(), 0755), 0);
        const std::string dir = tmp.at("states"), path = dir + "/vornek/state";
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        if (c.shared) {
            ASSERT_EQ(mkdir((dir + "/vornek").c_str(), 0700), 0);
            ASSERT_EQ(chmod((dir + "/vornek").c_str(), 01777), 0);
        } else {
            ASSERT_EQ(chown(dir.c_str(), uid, gid), 0);
        }
        auto plant = [&] {
            return other_user::as_user(uid, gid, [&] {
                if (!c.shared && mkdir((dir + "/vornek").c_str(), 0755) != 0) return false;
                if (!c.text) return true;
                write_bytes(path, c.text);
                return read_bytes(path) == c.text;
            });
        };
        if (!c.after_start) {
            ASSERT_TRUE(plant());
        }
        const std::set<std::string> before = names_in(dir + "/vornek");
        setenv("XDG_STATE_HOME", dir.c_str(), 1);
        unsetenv("VORNEK_STATE");
        persist_load();
        if (c.after_start) {
            EXPECT_TRUE(persist.boxes.empty()) << first_box();
            ASSERT_TRUE(plant());
            regs.n = 9;
            persist_save();
            EXPECT_EQ(persist.unsaved, 1);
            ASSERT_EQ(persist.boxes.size(), 1u);
            EXPECT_EQ(persist.boxes[0][1], "another user's file");
            EXPECT_EQ(first_box_from(2), dir + "/vornek");
        } else {
            EXPECT_EQ(regs.n, 0);
            EXPECT_EQ(first_box().rfind("Memory cannot be kept " + std::string(c.told), 0), 0u)
                << first_box();
            regs.n = 9;
            persist_save();
        }
        EXPECT_EQ(persist_reset(), 1);
        if (c.text) {
            EXPECT_EQ(read_bytes(path), c.text);
            struct stat st;
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, uid);
            EXPECT_EQ(names_in(dir + "/vornek"), std::set<std::string>{"state"});
        } else {
            EXPECT_EQ(names_in(dir + "/vornek"), before);
        }
        unsetenv("XDG_STATE_HOME");
    }
    // Nothing there at all: root makes no directory in theirs.
    TempDir tmp;
    ASSERT_EQ(chmod(tmp.path.c_str(), 0755), 0);
    ASSERT_EQ(chown(tmp.path.c_str(), uid, gid), 0);
    setenv("XDG_STATE_HOME", tmp.path.c_str(), 1);
    persist_load();
    EXPECT_EQ(first_box().rfind("Memory cannot be kept " + std::string(in_theirs), 0), 0u)
        << first_box();
    regs.n = 9;
    persist_save();
    EXPECT_TRUE(names_in(tmp.path).empty());
    unsetenv("XDG_STATE_HOME");
}

// The place is resolved once, at start: a link put at the state's place later,
// or the state's directory moved away and a link to another directory put where
// it was, is never followed; the state goes where the start found it.
TEST(PersistLinks, LinksPutInTheWayLaterAreNeverFollowed) {
    struct Case {
        const char *what;
        int swap_dir; // 0: the file becomes a link; 1: its directory does
    };
    for (const Case &c : {Case{"the file", 0}, Case{"the directory", 1}}) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        ASSERT_EQ(mkdir(tmp.at("victim").c_str(), 0700), 0);
        write_bytes(tmp.at("victim/state"), victim_bytes);
        ASSERT_EQ(mkdir(tmp.at("d").c_str(), 0700), 0);
        const std::string path = tmp.at("d/state");
        write_bytes(path, state_file("n = 3\n"));
        setenv("VORNEK_STATE", path.c_str(), 1);
        persist_load();
        ASSERT_EQ(regs.n, 3);
        std::string kept = path;
        if (c.swap_dir) {
            ASSERT_EQ(rename(tmp.at("d").c_str(), tmp.at("d.moved").c_str()), 0);
            ASSERT_EQ(symlink(tmp.at("victim").c_str(), tmp.at("d").c_str()), 0);
            kept = tmp.at("d.moved/state");
        } else {
            ASSERT_EQ(unlink(path.c_str()), 0);
            ASSERT_EQ(symlink(tmp.at("victim/state").c_str(), path.c_str()), 0);
        }
        regs.n = 12;
        persist_save();
        EXPECT_EQ(persist.unsaved, 0);
        EXPECT_EQ(read_bytes(tmp.at("victim/state")), victim_bytes);
        EXPECT_EQ(names_in(tmp.at("victim")), std::set<std::string>{"state"});
        EXPECT_FALSE(is_link(kept));
        EXPECT_EQ(value_in(read_bytes(kept), "n"), "12");
    }
}

// An unusable state reached through the user's own link is set aside where the
// link leads, and a new state is written there at once, so the link leads to a
// file again and the next run reads it without a word.
TEST(PersistLinks, UnusableStateThroughOwnLinkIsSetAsideAtTheTarget) {
    TempDir tmp;
    ASSERT_EQ(mkdir(tmp.at("dots").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(tmp.at("home").c_str(), 0700), 0);
    const std::string target = tmp.at("dots/state"), path = tmp.at("home/state");
    write_bytes(target, "vornek-state 99\n");
    ASSERT_EQ(symlink("../dots/state", path.c_str()), 0);
    setenv("VORNEK_STATE", path.c_str(), 1);
    persist_load();
    ASSERT_EQ(persist.boxes.size(), 1u);
    EXPECT_EQ(persist.boxes[0][0], "Saved state unusable:");
    EXPECT_NE(first_box_from(0).find("file is now" + target + ".bad"), std::string::npos)
        << first_box();
    EXPECT_EQ(read_bytes(target + ".bad"), "vornek-state 99\n");
    EXPECT_TRUE(is_link(path));
    EXPECT_EQ(names_in(tmp.at("home")), std::set<std::string>{"state"});
    EXPECT_EQ(names_in(tmp.at("dots")), (std::set<std::string>{"state", "state.bad"}));
    EXPECT_EQ(value_in(read_bytes(target), "n"), "0");
    persist_load();
    EXPECT_TRUE(persist.boxes.empty()) << first_box();
    regs.n = 7;
    persist_save();
    persist_load();
    EXPECT_EQ(regs.n, 7);
    EXPECT_TRUE(is_link(path));
}

// The cleaner takes only names of the writer's exact form for this state file,
// "<name>.tmp.<id>.<12 letters and digits>": a spreadsheet that happens to begin
// like one, a random part one letter short or long or with a mark in it, an id
// with a leading zero, another state's name, stay.
TEST(PersistPlanted, CleanerTakesOnlyTheWritersExactNames) {
    TempDir tmp;
    setenv("VORNEK_STATE", tmp.at("budget").c_str(), 1);
    const std::string dead = std::to_string(dead_pid());
    const std::string gone = "budget.tmp." + dead + ".Ab3dEf6hIj9L";
    const std::vector<std::string> kept = {
        "budget.tmp.2024.xlsx",
        "budget.tmp." + dead + ".xlsx",
        "budget.tmp." + dead + ".Ab3dEf6hIj9",
        "budget.tmp." + dead + ".Ab3dEf6hIj9LM",
        "budget.tmp." + dead + ".Ab3dEf6h-j9L",
        "budget.tmp." + dead + ".Ab3dEf6hIj9L.xlsx",
        "budget.tmp.0" + dead + ".Ab3dEf6hIj9L",
        "budget.tmp." + dead + "x.Ab3dEf6hIj9L",
        "budget.tmp..Ab3dEf6hIj9L",
        "xbudget.tmp." + dead + ".Ab3dEf6hIj9L",
        "budge.tmp." + dead + ".Ab3dEf6hIj9L",
        "budget.tmp.tmp." + dead + ".Ab3dEf6hIj9L",
    };
    write_bytes(tmp.at(gone), "partial");
    for (const std::string &name : kept) write_bytes(tmp.at(name), "someone's work");
    persist_load();
    std::set<std::string> want(kept.begin(), kept.end());
    EXPECT_EQ(names_in(tmp.path), want);
    for (const std::string &name : kept) EXPECT_EQ(read_bytes(tmp.at(name)), "someone's work");
}

// A state name near the file-name limit (255 bytes) is written through a
// shorter temporary name, the name cut so that the writer's id and random part
// fit; a dead writer's temporary of that form is cleaned, and the whole name is
// what the state is called.
TEST(PersistFile, NameNearTheLimitGetsAShorterTemporaryName) {
    for (size_t length : {size_t(200), size_t(237), size_t(238), size_t(254), size_t(255)}) {
        SCOPED_TRACE(length);
        TempDir tmp;
        std::string name(length, 's');
        name[0] = 'L';
        const std::string path = tmp.at(name);
        ASSERT_EQ(persist_write(path, state_file("n = 2\n")), 0);
        EXPECT_EQ(names_in(tmp.path), std::set<std::string>{name});
        // The writer's name form, worked out from the limit: ".tmp." (5), the id, a
        // dot and 12 random characters after as much of the name as still fits.
        const std::string dead = std::to_string(dead_pid());
        const size_t room = 255 - 5 - dead.size() - 1 - 12;
        const std::string temp =
            name.substr(0, std::min(room, name.size())) + ".tmp." + dead + ".Q1w2E3r4T5y6";
        ASSERT_EQ(temp.size() <= 255, true);
        write_bytes(tmp.at(temp), "partial");
        ASSERT_EQ(read_bytes(tmp.at(temp)), "partial");
        setenv("VORNEK_STATE", path.c_str(), 1);
        persist_load();
        EXPECT_EQ(regs.n, 2);
        regs.n = 3;
        persist_save();
        EXPECT_EQ(persist.unsaved, 0);
        EXPECT_EQ(names_in(tmp.path), std::set<std::string>{name});
        EXPECT_EQ(value_in(read_bytes(path), "n"), "3");
    }
}

// A relative VORNEK_STATE is taken against the directory of the start, once: a
// later change of directory does not move the state, and a box names the whole
// directory, not ".".
TEST(PersistPaths, RelativeStateIsMadeAbsoluteOnce) {
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    for (const char *named : {"state", "./sub/../state", "sub/state"}) {
        SCOPED_TRACE(named);
        TempDir tmp;
        ASSERT_EQ(chdir(tmp.path.c_str()), 0);
        setenv("VORNEK_STATE", named, 1);
        persist_load();
        ASSERT_EQ(chdir("/"), 0);
        EXPECT_EQ(persist.path, tmp.path + "/" + named);
        const std::string dir = std::string(named) == "sub/state" ? tmp.at("sub") : tmp.path;
        {
            rlimit old, low;
            getrlimit(RLIMIT_FSIZE, &old);
            low = old;
            low.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &low);
            regs.n = 5;
            persist_save();
            setrlimit(RLIMIT_FSIZE, &old);
        }
        ASSERT_EQ(persist.boxes.size(), 1u);
        EXPECT_EQ(persist.boxes[0][1], "File too large");
        EXPECT_EQ(first_box_from(2), dir);
        persist_save();
        EXPECT_EQ(persist.unsaved, 0);
        EXPECT_EQ(value_in(read_bytes(dir + "/state"), "n"), "5");
        EXPECT_EQ(access("/state", F_OK), -1);
        ASSERT_EQ(chdir(before), 0);
    }
}

// A file size limit makes the write fail with its box, whatever the signal's
// disposition was (the default ends the process), and the disposition is put
// back after the write.
TEST(PersistFile, FileSizeLimitIsAFaultNotAnEnd) {
    for (int handled : {0, 1}) {
        SCOPED_TRACE(handled);
        TempDir tmp;
        const std::string old_text = state_file("n = 5\n");
        write_bytes(tmp.at("state"), old_text);
        pid_t pid = fork();
        if (pid == 0) {
            struct sigaction act = {}, now = {};
            act.sa_handler = handled ? [](int) { _exit(9); } : SIG_DFL;
            sigaction(SIGXFSZ, &act, nullptr);
            rlimit low;
            getrlimit(RLIMIT_FSIZE, &low);
            low.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &low);
            int err = persist_write(tmp.at("state"), old_text + std::string(100, '#'));
            sigaction(SIGXFSZ, nullptr, &now);
            _exit(err != EFBIG ? 3 : now.sa_handler != act.sa_handler ? 4 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(read_bytes(tmp.at("state")), old_text);
        EXPECT_EQ(names_in(tmp.path), std::set<std::string>{"state"});
    }
}

} // namespace
