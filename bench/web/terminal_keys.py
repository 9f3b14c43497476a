#!/usr/bin/env python3
"""The terminal backend's time from a key to its updated screen, for the web
figures to stand beside: vktutor in an 80 x 25 pseudo-terminal
(TERM=xterm-256color), the time from writing a key's bytes to the last byte of
the screen it draws (the output then quiet for a while), for the menu's bar
moved down and up and for lesson 3's schedule shown from its end and its top.
Medians and the slowest are printed.

usage: terminal_keys.py --program PATH [--repo DIR] [--keys N]
"""

import argparse
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True  # leave no cache beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pty"))
import ptyrun  # noqa: E402

ENV = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
       "VKTUTOR_PRINTER": "/dev/null"}
QUIET = 0.05  # seconds of silence that end a screen

UP, DOWN, HOME, END = b"\x1b[A", b"\x1b[B", b"\x1b[H", b"\x1b[F"
F1, F2, F3, F4, ALT_F4 = b"\x1bOP", b"\x1bOQ", b"\x1bOR", b"\x1bOS", b"\x1b[1;3S"

# From the start to lesson 3's schedule, as tests/web/keys/lesson3.keys types it.
TO_SCHEDULE = ([b"x", b"y", DOWN, DOWN, b"\r"] + [b" "] * 4 + [b"f", b"5", F1, b" ", b"1", b"2", F2]
               + [b" "] * 2 + [b"1", b"0", b"0", b"0", b"0", b"s", F3, b" ", F4] + [b" "] * 3
               + [ALT_F4])


def type_keys(fd, keys):
    """Type keys one by one, each once the screen before it is drawn."""
    for key in keys:
        os.write(fd, key)
        ptyrun.read_until_quiet(fd, QUIET, 2.0, 5.0)


def key_times(fd, keys, count):
    """The milliseconds from each key to the last byte it drew."""
    times = []
    for k in range(count):
        started = time.monotonic()
        os.write(fd, keys[k % len(keys)])
        _, last, _ = ptyrun.read_until_quiet(fd, QUIET, 2.0, 5.0)
        if last is not None:
            times.append((last - started) * 1000)
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--repo", default=".")
    parser.add_argument("--keys", type=int, default=100)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    figures = {}
    for name, before, keys in (("menu bar Down/Up", [b"x", b"y"], [DOWN, UP]),
                               ("lesson 3 schedule Home/End", TO_SCHEDULE + [END], [HOME, END])):
        pid, fd, _ = ptyrun.spawn([program], env=ENV, cwd=args.repo)
        ptyrun.read_until_quiet(fd, 0.3, 10.0, 20.0)
        type_keys(fd, before)
        figures[name] = key_times(fd, keys, args.keys)
        os.kill(pid, 15)
        ptyrun.reap(pid, fd)
    for name, times in figures.items():
        print(f"Terminal, key to its last byte drawn, {name} ({len(times)} keys): "
              f"median {statistics.median(times):.2f} ms, slowest {max(times):.2f} ms")


if __name__ == "__main__":
    main()
