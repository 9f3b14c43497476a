#!/usr/bin/env python3
"""Start-up and memory, beside dialog: each program is started in an 80 x 25
pseudo-terminal (TERM=xterm-256color), the time from just before the fork to
the last byte of its first full frame is taken (the frame is over when the
output has been quiet for a while; the program is then waiting for a key),
then it is driven to its end: vktutor through the sponsor and title screens to
the menu's exit item, dialog --msgbox hello 10 40 with Enter, and dialog
--menu with the tutorial's menu items (the peer of the tutorial's menu) with
Enter. Its peak resident memory is read twice: VmHWM of the process itself just before the last key,
and the maximum resident set size /usr/bin/time reports for a second launch
(that figure has time's own pages as a floor). Runs alternate between the
programs; medians are printed.

usage: startup.py --program PATH [--repo DIR] [--runs N]
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leave no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ptyrun  # noqa: E402

ENV = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
       "VKTUTOR_PRINTER": "/dev/null"}
QUIET = 0.3  # seconds of silence that end a frame


def rss_parts(pid):
    """The process's resident anonymous and file-backed KB now."""
    parts = {"RssAnon:": 0, "RssFile:": 0}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                word = line.split()
                if word and word[0] in parts:
                    parts[word[0]] = int(word[1])
    except OSError:
        pass
    return parts["RssAnon:"], parts["RssFile:"]


def launch(argv, keys, cwd, timed):
    """Run one program to its end; returns a dict of its figures or None."""
    out = None
    if timed:
        fd_tmp, out = tempfile.mkstemp(prefix="vkbench-time-")
        os.close(fd_tmp)
        argv = ["/usr/bin/time", "-f", "%M", "-o", out] + argv
    pid, fd, started = ptyrun.spawn(argv, env=ENV, cwd=cwd)
    data, last, ended = ptyrun.read_until_quiet(fd, QUIET, 10.0, 20.0)
    target = pid
    if timed:  # the program is time's child
        kids = ptyrun.children(pid)
        target = kids[0] if kids else pid
    figures = {"first_frame_ms": (last - started) * 1000 if last else float("nan"),
               "anon_kb": 0, "file_kb": 0,
               "first_frame_bytes": len(data),
               "cpu_first_ms": (ptyrun.proc_cpu_ns(target) or 0) / 1e6}
    peak = ptyrun.proc_peak_kb(target) or 0
    for i, key in enumerate(keys):
        if i == len(keys) - 1:  # at the last screen: what the resident pages are
            figures["anon_kb"], figures["file_kb"] = rss_parts(target)
        os.write(fd, key)
        if i < len(keys) - 1:
            ptyrun.read_until_quiet(fd, 0.1, 2.0, 5.0)
            peak = max(peak, ptyrun.proc_peak_kb(target) or 0)
    ptyrun.drain(fd)
    figures["status"] = ptyrun.reap(pid, fd)
    figures["vmhwm_kb"] = peak
    if timed:
        try:
            with open(out) as f:
                figures["maxrss_kb"] = int(f.read().split()[-1])
        except (OSError, ValueError, IndexError):
            figures["maxrss_kb"] = float("nan")
        os.unlink(out)
    return figures


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--program", required=True)
    ap.add_argument("--repo", default=os.getcwd())
    ap.add_argument("--runs", type=int, default=10)
    a = ap.parse_args()

    dialog = shutil.which("dialog")
    if not dialog:
        print("dialog is not installed (apt-get install dialog)", file=sys.stderr)
        return 1
    have_time = os.access("/usr/bin/time", os.X_OK)
    down = b"\x1b[B"
    programs = [
        ("vktutor", [os.path.abspath(a.program)], [b"x", b"y"] + [down] * 5 + [b"\r"], a.repo),
        ("dialog", [dialog, "--msgbox", "hello", "10", "40"], [b"\r"], None),
        ("dialog menu", [dialog, "--menu", "The Vornek Tutorial", "20", "60", "7",
                         "1", "Overview", "2", "The calculator", "3", "Even payments",
                         "4", "Uneven payments", "5", "Yields", "6", "The calculator itself",
                         "7", "Exit"], [b"7", b"\r"], None),
    ]
    results = {name: [] for name, *_ in programs}
    rss = {name: [] for name, *_ in programs}
    for _ in range(a.runs):
        for name, argv, keys, cwd in programs:
            f = launch(argv, keys, cwd, False)
            if f["status"] != 0:
                print(f"{name} ended with status {f['status']}", file=sys.stderr)
                return 1
            results[name].append(f)
            if have_time:
                rss[name].append(launch(argv, keys, cwd, True)["maxrss_kb"])
            time.sleep(0.05)

    def med(name, key):
        return statistics.median(f[key] for f in results[name])

    print(f"Start-up and memory, {a.runs} runs each, alternating, in an 80x25 pty "
          f"(TERM=xterm-256color); medians")
    print(f"{'program':<34} {'1st frame ms':>12} {'(min)':>6} {'cpu ms':>7} {'bytes':>6} "
          f"{'VmHWM KB':>9} {'maxrss KB':>10} {'anon KB':>8} {'file KB':>8}")
    for name, argv, _, _ in programs:
        shown = " ".join([os.path.basename(argv[0])] + argv[1:])[:34]
        m = statistics.median(rss[name]) if rss[name] else float("nan")
        fastest = min(f["first_frame_ms"] for f in results[name])
        print(f"{shown:<34} {med(name, 'first_frame_ms'):>12.1f} {fastest:>6.1f} "
              f"{med(name, 'cpu_first_ms'):>7.1f} "
              f"{med(name, 'first_frame_bytes'):>6.0f} {med(name, 'vmhwm_kb'):>9.0f} {m:>10.0f} "
              f"{med(name, 'anon_kb'):>8.0f} {med(name, 'file_kb'):>8.0f}")
    vk_t, dl_t = med("vktutor", "first_frame_ms"), med("dialog", "first_frame_ms")
    vk_m, dl_m = med("vktutor", "vmhwm_kb"), med("dialog", "vmhwm_kb")
    print(f"first full frame: vktutor {vk_t:.1f} ms, dialog {dl_t:.1f} ms "
          f"({'at or below' if vk_t <= dl_t else 'ABOVE'} dialog)")
    print(f"peak resident:    vktutor {vk_m:.0f} KB, dialog {dl_m:.0f} KB "
          f"({'at or below' if vk_m <= dl_m else 'ABOVE'} dialog)")
    menu_m = med("dialog menu", "vmhwm_kb")
    print(f"at the menu:      vktutor {vk_m:.0f} KB, dialog's menu {menu_m:.0f} KB "
          f"({'at or below' if vk_m <= menu_m else 'ABOVE'} dialog's menu)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
