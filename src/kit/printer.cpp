// The printer device. "PRN" is a file: the path in VKTUTOR_PRINTER, else PRN in
// the current directory. It is opened only when the first byte is written, so a
// run that prints nothing leaves no file, and never waits:
//
// - a regular file is appended to, as paper takes one print after another; it is
//   never emptied, never another user's, and never reached through a link the
//   rule of safe_path.h does not let be followed;
// - a named pipe or a character device, this user's or root's, named on
//   purpose, is written without waiting: what its reader has not taken yet
//   waits in a bounded queue, and what would overflow it is dropped, so a reader
//   that stops never stops the keys; a pipe whose reader has gone is opened
//   again at the next line.
//
// A byte that cannot go where it should is dropped and the stream goes on as
// the printer's callers expect (their writes are never checked); the first fault
// of the run waits, in words, for the program to tell (prn_device_fault).
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/kit.h"
#include "kit/safe_path.h"

// Bytes a slow reader may leave waiting; milliseconds the end of the run waits
// for a reader that goes on taking them.
constexpr size_t printer_queue_max = 256 * 1024;
constexpr int printer_close_wait_ms = 100;

// Faults of the printer that are not the system's errors.
constexpr int printer_fault_link = safe_refused; // a link the rule does not follow
constexpr int printer_fault_theirs = -3;         // another user's file
constexpr int printer_fault_kind = -4;           // neither a file, a pipe nor a device
constexpr int printer_fault_dropped = -5;        // the reader did not take the bytes

struct PrinterDevice {
    int fd;            // the device once opened; -1 before
    int stream;        // 1: a pipe or a character device, written without waiting
    int failed;        // 1 after it could not be opened for a reason that lasts
    int fault;         // the first fault of the run, 0 before one
    int told;          // 1 once the fault was handed to the program
    std::string queue; // bytes of a pipe or device its reader has not taken yet
    int dropping;      // 1 from bytes dropped until the queue is empty again
    char path[4096];
};

static PrinterDevice printer_device;

// Keep the first fault of the run.
static void printer_fault(PrinterDevice *d, int err) {
    if (!d->fault) d->fault = err;
}

// Open the device: the path resolved under the link rule, a file for appending,
// a pipe or a device without waiting. 0 or the fault.
static int printer_open(PrinterDevice *d) {
    SafeTarget at;
    int err = safe_resolve(d->path, 0, &at);
    if (err) return err;
    int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    // A descriptor of this process named through /proc is opened as the kernel
    // follows it; every other link was resolved above.
    if (!at.magic) flags |= O_NOFOLLOW;
    int fd = openat(at.dir_fd, at.name.c_str(), flags, 0666);
    err = fd < 0 ? errno : 0;
    safe_close(&at);
    if (err) return err;
    struct stat st;
    if (fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISREG(st.st_mode) && st.st_uid != geteuid())
        err = printer_fault_theirs;
    // A pipe or a terminal another user made would show them the prints.
    else if (st.st_uid != geteuid() && st.st_uid != 0)
        err = printer_fault_theirs;
    else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))
        err = printer_fault_kind;
    if (err) {
        close(fd);
        return err;
    }
    d->stream = !S_ISREG(st.st_mode);
    if (!d->stream) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    d->fd = fd;
    return 0;
}

// Close the device's descriptor; bytes waiting are dropped.
static void printer_shut(PrinterDevice *d) {
    if (d->fd >= 0) close(d->fd);
    d->fd = -1;
    d->queue.clear();
    d->dropping = 0;
}

// Hand a pipe or device what waits, as much as it takes now. 1 when some went.
static int printer_pump(PrinterDevice *d) {
    int went = 0;
    while (!d->queue.empty() && d->fd >= 0) {
        ssize_t n = write(d->fd, d->queue.data(), d->queue.size());
        if (n > 0) {
            d->queue.erase(0, size_t(n));
            went = 1;
            if (d->queue.empty()) d->dropping = 0;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        printer_fault(d, n < 0 ? errno : EIO);
        // A pipe whose reader has gone is opened again for the next line; a
        // device that failed keeps its descriptor.
        if (n < 0 && errno == EPIPE)
            printer_shut(d);
        else {
            d->queue.clear();
            d->dropping = 0;
        }
    }
    return went;
}

// Write bytes to a regular file, all of them, the file size limit's signal held
// off; 0 or the errno.
static int printer_append(int fd, const char *data, size_t size) {
    int err = 0;
    safe_fsize_hold();
    for (size_t done = 0; !err && done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) err = n < 0 ? errno : ENOSPC;
        if (n > 0) done += size_t(n);
    }
    safe_fsize_release();
    return err;
}

// Write bytes to the device; what cannot go is dropped and reported as done.
static ssize_t printer_write(void *cookie, const char *data, size_t size) {
    PrinterDevice *d = static_cast<PrinterDevice *>(cookie);
    if (d->fd < 0 && !d->failed) {
        int err = printer_open(d);
        if (err) {
            printer_fault(d, err);
            // A pipe nobody reads yet may find a reader by the next line.
            if (err != ENXIO) d->failed = 1;
            return ssize_t(size);
        }
    }
    if (d->fd < 0) return ssize_t(size);
    if (!d->stream) {
        int err = printer_append(d->fd, data, size);
        if (err) printer_fault(d, err);
        return ssize_t(size);
    }
    // Once bytes are dropped, nothing more is taken until the reader has caught
    // up, so what it gets is whole up to the gap.
    if (!d->dropping) {
        size_t room = printer_queue_max - d->queue.size();
        d->queue.append(data, size < room ? size : room);
        if (size > room) {
            d->dropping = 1;
            printer_fault(d, printer_fault_dropped);
        }
    }
    printer_pump(d);
    return ssize_t(size);
}

// Close the device's file, after a short wait for a reader still taking bytes.
static int printer_close(void *cookie) {
    PrinterDevice *d = static_cast<PrinterDevice *>(cookie);
    while (d->fd >= 0 && !d->queue.empty()) {
        pollfd p = {d->fd, POLLOUT, 0};
        if (poll(&p, 1, printer_close_wait_ms) <= 0 || !printer_pump(d)) break;
    }
    printer_shut(d);
    return 0;
}

// Open the printer device for writing. A printer whose reader has gone must not
// end the program, so a broken pipe is an ordinary failed write.
FILE *prn_device_open() {
    signal(SIGPIPE, SIG_IGN);
    const char *path = getenv("VKTUTOR_PRINTER");
    if (!path || !*path) path = "PRN";
    printer_device = {};
    printer_device.fd = -1;
    snprintf(printer_device.path, sizeof printer_device.path, "%s", path);
    cookie_io_functions_t io = {nullptr, printer_write, nullptr, printer_close};
    FILE *stream = fopencookie(&printer_device, "w", io);
    // Line by line, as a printer takes it: nothing waits in memory for the end.
    if (stream) setvbuf(stream, nullptr, _IOLBF, 0);
    return stream;
}

// The words of a fault.
static const char *printer_why(int err) {
    switch (err) {
    case ENXIO:
        return "no program reads the pipe";
    case printer_fault_link:
        return "it is a link that is not followed";
    case printer_fault_theirs:
        return "it is another user's file";
    case printer_fault_kind:
        return "it is not a file, a pipe or a device";
    case printer_fault_dropped:
        return "lines were dropped: the reader takes none";
    default:
        return strerror(err);
    }
}

// The first fault of the run, once.
int prn_device_fault(const char **why, const char **path) {
    PrinterDevice *d = &printer_device;
    if (!d->fault || d->told) return 0;
    d->told = 1;
    *why = printer_why(d->fault);
    *path = d->path;
    return 1;
}
