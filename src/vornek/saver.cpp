// The writer of the kept state (see saver.h). One record, guarded by its mutex:
// the newest text not yet begun and its path, the count of texts handed over and
// of those done (written, or dropped for a newer one), and the outcome of the
// last write. A text waits a moment for a newer one before it is written, so
// that keys that come in quick succession (a key held down and repeating) cost
// one write, not one each: it is written once no newer one came for
// saver_quiet, and never later than saver_longest after it was first due, so
// that what the screen shows is on the disk within a tenth of a second. Waiting
// for the writes (saver_wait, saver_stop) cuts the moment short. The writer thread starts with the
// first text and is stopped and joined at the program's end (the kit's end or, for any other way
// out, an atexit routine), so nothing of it is left to destroy while it waits.
#include "vornek/saver.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "vornek/persist.h"

// How long a text waits for a newer one, and the longest a text is kept back.
constexpr std::chrono::milliseconds saver_quiet{40};
constexpr std::chrono::milliseconds saver_longest{60};

using SaverClock = std::chrono::steady_clock;

// The writer and what passes between it and the key loop.
struct Saver {
    std::mutex lock;
    std::condition_variable work;    // a text waits, or the writer is to stop
    std::condition_variable written; // a write has ended
    std::string path;                // where the waiting text goes
    std::string text;                // the newest text not yet begun
    int waiting = 0;                 // 1: text is waiting
    SaverClock::time_point first;    // when the waiting text's first forerunner came
    SaverClock::time_point latest;   // when the waiting text came
    int hurry = 0;                   // 1: write the waiting text without waiting longer
    long long handed = 0;            // texts handed over so far
    long long done = 0;              // of them, written or dropped for a newer one
    int ended = 0;                   // 1: a write ended since the last saver_take
    int err = 0;                     // the errno of the last write ended (0: written)
    int started = 0;                 // 1: the thread runs
    int stopped = 0;                 // 1: the thread has been stopped for good
    int stopping = 0;                // 1: the thread is to end once nothing waits
    int pipe[2] = {-1, -1};          // a byte for each write failed: the key wait wakes
    int signalled = 0;               // 1: bytes may wait in the pipe
    std::thread thread;
};
static Saver saver;

// Write a text at path, or at the kept state's place resolved at start when the
// path is empty.
static int saver_write(const std::string &path, const std::string &text) {
    return path.empty() ? persist_write_kept(text) : persist_write(path, text);
}

// Note a write's outcome, and wake the key wait for a failure, which has a box
// to show; the lock is held.
static void saver_note(int err, long long upto) {
    saver.done = upto;
    saver.err = err;
    saver.ended = 1;
    if (err && saver.pipe[1] >= 0) {
        char byte = 0;
        if (write(saver.pipe[1], &byte, 1) < 0) {
            // a full pipe already wakes the wait
        }
        saver.signalled = 1;
    }
    saver.written.notify_all();
}

// The thread: write the newest text, again and again, until told to stop.
static void saver_run() {
    std::unique_lock<std::mutex> hold(saver.lock);
    for (;;) {
        saver.work.wait(hold, [] { return saver.waiting || saver.stopping; });
        if (!saver.waiting) return;
        // A moment for a newer text, unless someone waits for this one.
        while (!saver.hurry && !saver.stopping) {
            SaverClock::time_point due =
                std::min(saver.latest + saver_quiet, saver.first + saver_longest);
            if (SaverClock::now() >= due) break;
            saver.work.wait_until(hold, due);
        }
        saver.hurry = 0;
        std::string path = std::move(saver.path), text = std::move(saver.text);
        saver.waiting = 0;
        long long upto = saver.handed;
        hold.unlock();
        int err = saver_write(path, text);
        hold.lock();
        saver_note(err, upto);
    }
}

// Start the thread and its pipe; 0 when the thread cannot be made. The lock is held.
// The thread starts with every signal blocked but the faults of its own, so
// that the terminal's signals (an end, a stop, a new size) always reach the key
// loop's thread, whose waits they wake.
static int saver_start() {
    if (saver.pipe[0] < 0 && pipe2(saver.pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        saver.pipe[0] = saver.pipe[1] = -1;
    sigset_t blocked, before;
    sigfillset(&blocked);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
        sigdelset(&blocked, fault);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    int made = 1;
    try {
        saver.thread = std::thread(saver_run);
    } catch (const std::system_error &) {
        made = 0;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!made) return 0;
    saver.started = 1;
    atexit(saver_stop);
    return 1;
}

// Hand a text over; without a writer it is written here and now.
void saver_hand(const std::string &path, const std::string &text) {
    std::unique_lock<std::mutex> hold(saver.lock);
    saver.handed++;
    if (!saver.stopped && (saver.started || saver_start())) {
        saver.path = path;
        saver.text = text;
        saver.latest = SaverClock::now();
        // A writer that already holds a text back looks at the time again when
        // its wait ends: only an idle one is woken, once the lock is let go, so
        // that it does not wake only to wait for the lock.
        int idle = !saver.waiting;
        if (idle) saver.first = saver.latest;
        saver.waiting = 1;
        hold.unlock();
        if (idle) saver.work.notify_one();
        return;
    }
    long long upto = saver.handed;
    hold.unlock();
    int err = saver_write(path, text);
    hold.lock();
    saver_note(err, upto);
}

// A text handed over is not yet written.
int saver_busy() {
    std::lock_guard<std::mutex> hold(saver.lock);
    return saver.done < saver.handed;
}

// The descriptor the key wait watches.
int saver_fd() {
    return saver.pipe[0];
}

// The outcome of the writes ended since the last call.
int saver_take(int *err) {
    std::lock_guard<std::mutex> hold(saver.lock);
    if (saver.signalled && saver.pipe[0] >= 0) {
        saver.signalled = 0;
        char drain[64];
        while (read(saver.pipe[0], drain, sizeof drain) > 0) {
        }
    }
    if (!saver.ended) return 0;
    saver.ended = 0;
    *err = saver.err;
    return 1;
}

// Have the waiting text written now; the lock is held.
static void saver_hurry() {
    if (!saver.waiting) return;
    saver.hurry = 1;
    saver.work.notify_one();
}

// Wait for every text handed over.
void saver_wait() {
    std::unique_lock<std::mutex> hold(saver.lock);
    saver_hurry();
    saver.written.wait(hold, [] { return saver.done >= saver.handed; });
}

// Wait, then end the thread and join it.
void saver_stop() {
    std::unique_lock<std::mutex> hold(saver.lock);
    saver_hurry();
    saver.written.wait(hold, [] { return saver.done >= saver.handed; });
    saver.stopped = 1;
    if (!saver.started) return;
    saver.started = 0;
    saver.stopping = 1;
    saver.work.notify_one();
    hold.unlock();
    saver.thread.join();
}
