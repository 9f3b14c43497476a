// The writer of the kept state on its own: of texts handed over in quick
// succession only the newest is written (one rename, watched with inotify), waiting waits for it,
// each outcome is taken once, and a failure comes back as the errno of the step that failed.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>

#include "persist_files.h"
#include "vornek/saver.h"

using namespace persist_files;

namespace {

// The files renamed into a directory watched since watch_renames, read without
// waiting.
int renames_seen(int watch) {
    int count = 0;
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = read(watch, buf, sizeof buf)) > 0;)
        for (char *p = buf; p < buf + n;) {
            const inotify_event *e = reinterpret_cast<const inotify_event *>(p);
            count += (e->mask & IN_MOVED_TO) != 0;
            p += sizeof(inotify_event) + e->len;
        }
    return count;
}

TEST(Saver, NewestTextLandsAndItsOutcomeIsTakenOnce) {
    TempDir tmp;
    const std::string path = tmp.at("state");
    int err = -1;
    saver_wait();
    saver_take(&err); // whatever an earlier test left
    int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, tmp.path.c_str(), IN_MOVED_TO), 0);
    for (const char *text : {"first\n", "second\n", "third\n"}) saver_hand(path, text);
    saver_wait();
    // Handed over at once, the three texts are one write.
    EXPECT_EQ(renames_seen(watch), 1);
    close(watch);
    EXPECT_EQ(saver_busy(), 0);
    EXPECT_EQ(read_bytes(path), "third\n");
    ASSERT_EQ(saver_take(&err), 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(saver_take(&err), 0); // taken already
    EXPECT_EQ(names_in(tmp.path), std::set<std::string>{"state"});
}

TEST(Saver, AFailureComesBackAsItsErrno) {
    TempDir tmp;
    write_bytes(tmp.at("file"), "in the way");
    int err = -1;
    saver_wait();
    saver_take(&err);
    saver_hand(tmp.at("file/state"), "x\n");
    saver_wait();
    ASSERT_EQ(saver_take(&err), 1);
    EXPECT_EQ(err, ENOTDIR);
    // The next write, where it can be made, succeeds.
    saver_hand(tmp.at("state"), "y\n");
    saver_wait();
    ASSERT_EQ(saver_take(&err), 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(read_bytes(tmp.at("state")), "y\n");
}

// The writer's thread takes none of the terminal's signals: they go to the key
// loop's thread, whose waits they wake. Read from each thread's blocked mask.
TEST(Saver, WriterThreadBlocksTheTerminalsSignals) {
    TempDir tmp;
    saver_hand(tmp.at("state"), "z\n");
    saver_wait();
    auto blocks = [](const std::string &mask, int sig) {
        unsigned long long bits = std::stoull(mask, nullptr, 16);
        return (bits >> (sig - 1)) & 1;
    };
    int writers = 0, mains = 0;
    DIR *tasks = opendir("/proc/self/task");
    ASSERT_NE(tasks, nullptr);
    for (dirent *e; (e = readdir(tasks));) {
        if (e->d_name[0] == '.') continue;
        std::ifstream status(std::string("/proc/self/task/") + e->d_name + "/status");
        std::string line, mask;
        while (std::getline(status, line))
            if (line.rfind("SigBlk:", 0) == 0) mask = line.substr(7);
        ASSERT_FALSE(mask.empty());
        if (blocks(mask, SIGTERM) && blocks(mask, SIGWINCH) && blocks(mask, SIGINT) &&
            !blocks(mask, SIGSEGV))
            writers++;
        else if (!blocks(mask, SIGTERM))
            mains++;
    }
    closedir(tasks);
    EXPECT_EQ(writers, 1);
    EXPECT_GE(mains, 1);
}

} // namespace
