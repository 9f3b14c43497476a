"""Running a terminal program in a pseudo-terminal of a fixed size and reading
what it sends, with the time each byte arrived: the common part of the drivers
in this folder. Only the standard library."""

import fcntl
import os
import select
import struct
import termios
import time


def spawn(argv, env=None, cwd=None, rows=25, cols=80):
    """Start argv in a new pseudo-terminal of rows x cols, as its controlling
    terminal; return (pid, master fd, the monotonic time just before the start).
    posix_spawn starts it without copying this interpreter first, so the
    program's CPU and memory figures are its own from the first instruction."""
    environ = dict(os.environ)
    if env:
        environ.update(env)
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    path = os.ttyname(slave)
    actions = [(os.POSIX_SPAWN_OPEN, 0, path, os.O_RDWR, 0),
               (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)]
    here = os.getcwd()
    if cwd:
        os.chdir(cwd)
    try:
        started = time.monotonic()
        # The session is new, so opening the terminal makes it the controlling one.
        pid = os.posix_spawnp(argv[0], argv, environ, file_actions=actions, setsid=True)
    finally:
        os.chdir(here)
    os.close(slave)
    return pid, master, started


def read_some(fd, timeout):
    """Bytes the program sent within timeout seconds; b"" on silence, None at
    the end of the program's output."""
    ready, _, _ = select.select([fd], [], [], max(timeout, 0))
    if not ready:
        return b""
    try:
        data = os.read(fd, 65536)
    except OSError:  # EIO: the other side is closed
        return None
    return data if data else None


def read_until_quiet(fd, quiet, first_wait, limit, on_bytes=None):
    """Read until the output has been quiet for `quiet` seconds after it began;
    when nothing comes within `first_wait` seconds, stop. Never longer than
    `limit`. Returns (bytes, time of the last byte or None, ended)."""
    out = bytearray()
    start = time.monotonic()
    last = None
    while True:
        now = time.monotonic()
        if now - start > limit:
            return bytes(out), last, False
        wait = (first_wait - (now - start)) if last is None else (quiet - (now - last))
        if wait <= 0:
            return bytes(out), last, False
        data = read_some(fd, wait)
        if data is None:
            return bytes(out), last, True
        if data:
            last = time.monotonic()
            out += data
            if on_bytes and on_bytes(bytes(out)):
                return bytes(out), last, False


def drain(fd, limit=5.0):
    """Read everything until the program's output ends; the bytes."""
    out = bytearray()
    end = time.monotonic() + limit
    while time.monotonic() < end:
        data = read_some(fd, 0.1)
        if data is None:
            break
        out += data
    return bytes(out)


def proc_peak_kb(pid):
    """The process's peak resident memory so far (VmHWM, KB), or None."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def proc_cpu_ns(pid):
    """CPU time the process has used so far, in nanoseconds, or None."""
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return None


def children(pid):
    """The process ids of pid's children."""
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def reap(pid, fd, limit=5.0):
    """Wait for the program to end (killing it after limit seconds); its exit
    status, or -signal."""
    end = time.monotonic() + limit
    while True:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        if time.monotonic() > end:
            os.kill(pid, 9)
            _, status = os.waitpid(pid, 0)
            break
        read_some(fd, 0.05)
    try:
        os.close(fd)
    except OSError:
        pass
    return os.waitstatus_to_exitcode(status)
