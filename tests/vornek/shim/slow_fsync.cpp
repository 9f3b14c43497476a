// A slow disk for the tests of the calculator's writer, without a slow disk:
// preloaded into the real calculator, every fsync first sleeps for a while, so
// that a write is sure to be under way when the test ends the program.
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

// How long each flush takes.
constexpr long slow_fsync_ns = 300'000'000;

// Sleep, then flush as the system would.
extern "C" int fsync(int fd) {
    timespec pause = {0, slow_fsync_ns};
    while (nanosleep(&pause, &pause) != 0) {
    }
    return int(syscall(SYS_fsync, fd));
}
