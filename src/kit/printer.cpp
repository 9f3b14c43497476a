// The printer device. "PRN" is a file: the path in VKTUTOR_PRINTER, else PRN in
// the current directory. It is created only when the first byte is written, so a
// run that prints nothing leaves no file; when it cannot be opened, or a write
// fails, the bytes are dropped and the program goes on as the printer's callers
// expect (printer writes are never checked).
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "kit/kit.h"

struct PrinterDevice {
    FILE *file; // the real file once opened
    int failed; // 1 after the file could not be opened
    char path[4096];
};

static PrinterDevice printer_device;

// Open the file on the first write, once. The open does not wait: a named pipe
// that nobody reads counts as a printer that cannot be opened.
static FILE *printer_file(PrinterDevice *d) {
    if (!d->file && !d->failed) {
        int fd = open(d->path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            d->file = fdopen(fd, "wb");
            if (!d->file) close(fd);
        }
        if (!d->file) d->failed = 1;
    }
    return d->file;
}

// Write bytes to the device; a failed write is dropped and reported as done.
static ssize_t printer_write(void *cookie, const char *data, size_t size) {
    FILE *f = printer_file(static_cast<PrinterDevice *>(cookie));
    if (f) {
        fwrite(data, 1, size, f);
        fflush(f);
        clearerr(f);
    }
    return ssize_t(size);
}

// Close the device's file.
static int printer_close(void *cookie) {
    PrinterDevice *d = static_cast<PrinterDevice *>(cookie);
    if (d->file) fclose(d->file);
    d->file = nullptr;
    return 0;
}

// Open the printer device for writing. A printer whose reader has gone must not
// end the program, so a broken pipe is an ordinary failed write.
FILE *prn_device_open() {
    signal(SIGPIPE, SIG_IGN);
    const char *path = getenv("VKTUTOR_PRINTER");
    if (!path || !*path) path = "PRN";
    printer_device = {};
    snprintf(printer_device.path, sizeof printer_device.path, "%s", path);
    cookie_io_functions_t io = {nullptr, printer_write, nullptr, printer_close};
    FILE *stream = fopencookie(&printer_device, "w", io);
    // Line by line, as a printer takes it: nothing waits in memory for the end.
    if (stream) setvbuf(stream, nullptr, _IOLBF, 0);
    return stream;
}
