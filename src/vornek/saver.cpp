// The writer of the kept state (see saver.h). One record, guarded by its mutex:
// the newest text not yet begun and its path, the count of texts handed over and
// of those done (written, or dropped for a newer one), and the outcome of the
// last write. The writer thread starts with the first text and is stopped and
// joined at the program's end (the kit's end or, for any other way out, an
// atexit routine), so nothing of it is left to destroy while it waits.
#include "vornek/saver.h"

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "vornek/persist.h"

// The writer and what passes between it and the key loop.
struct Saver {
    std::mutex lock;
    std::condition_variable work;    // a text waits, or the writer is to stop
    std::condition_variable written; // a write has ended
    std::string path;                // where the waiting text goes
    std::string text;                // the newest text not yet begun
    int waiting = 0;                 // 1: text is waiting
    long long handed = 0;            // texts handed over so far
    long long done = 0;              // of them, written or dropped for a newer one
    int ended = 0;                   // 1: a write ended since the last saver_take
    int err = 0;                     // the errno of the last write ended (0: written)
    int started = 0;                 // 1: the thread runs
    int stopped = 0;                 // 1: the thread has been stopped for good
    int stopping = 0;                // 1: the thread is to end once nothing waits
    int pipe[2] = {-1, -1};          // a byte for each write ended: the key wait wakes
    std::thread thread;
};
static Saver saver;

// Note a write's outcome and wake the key wait; the lock is held.
static void saver_note(int err, long long upto) {
    saver.done = upto;
    saver.err = err;
    saver.ended = 1;
    if (saver.pipe[1] >= 0) {
        char byte = 0;
        if (write(saver.pipe[1], &byte, 1) < 0) {
            // a full pipe already wakes the wait
        }
    }
    saver.written.notify_all();
}

// The thread: write the newest text, again and again, until told to stop.
static void saver_run() {
    std::unique_lock<std::mutex> hold(saver.lock);
    for (;;) {
        saver.work.wait(hold, [] { return saver.waiting || saver.stopping; });
        if (!saver.waiting) return;
        std::string path = std::move(saver.path), text = std::move(saver.text);
        saver.waiting = 0;
        long long upto = saver.handed;
        hold.unlock();
        int err = persist_write(path, text);
        hold.lock();
        saver_note(err, upto);
    }
}

// Start the thread and its pipe; 0 when the thread cannot be made. The lock is held.
static int saver_start() {
    if (saver.pipe[0] < 0 && pipe2(saver.pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        saver.pipe[0] = saver.pipe[1] = -1;
    try {
        saver.thread = std::thread(saver_run);
    } catch (const std::system_error &) {
        return 0;
    }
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
        saver.waiting = 1;
        saver.work.notify_one();
        return;
    }
    long long upto = saver.handed;
    hold.unlock();
    int err = persist_write(path, text);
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
    if (saver.pipe[0] >= 0) {
        char drain[64];
        while (read(saver.pipe[0], drain, sizeof drain) > 0) {
        }
    }
    if (!saver.ended) return 0;
    saver.ended = 0;
    *err = saver.err;
    return 1;
}

// Wait for every text handed over.
void saver_wait() {
    std::unique_lock<std::mutex> hold(saver.lock);
    saver.written.wait(hold, [] { return saver.done >= saver.handed; });
}

// Wait, then end the thread and join it.
void saver_stop() {
    std::unique_lock<std::mutex> hold(saver.lock);
    saver.written.wait(hold, [] { return saver.done >= saver.handed; });
    saver.stopped = 1;
    if (!saver.started) return;
    saver.started = 0;
    saver.stopping = 1;
    saver.work.notify_one();
    hold.unlock();
    saver.thread.join();
}
