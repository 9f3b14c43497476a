#!/usr/bin/env python3
"""Bytes per key: run the real program in an 80 x 25 pseudo-terminal, type a
lesson key by key, and count the bytes the terminal receives after each key,
beside the least a terminal program could send for the same change.

The screens the program shows after each key come from the headless run of
the same keys (vk_bench_tutorial --screens FILE). From two consecutive screens
the bound is: for every run of changed cells in a row one cursor move
(ESC [ row ; col H), the glyphs of the run in UTF-8, and an attribute change
(ESC [ ... m, only the fields that differ: foreground, background, blink)
wherever a cell's attribute differs from the one before it; then the cursor's
own move and show/hide, and one byte per bell. Erase sequences (ESC [ K, ESC [ X)
can beat it on blank stretches, so a ratio below 1 is possible.

After each key the driver reads until the output has been quiet for a while
(and, when the pyte module is there, until the emulated screen shows the
expected text), then sends the next key.

usage: bytes_per_key.py --program PATH --screens FILE [--repo DIR] [--quiet MS]
                        [--wrapper CMD] [--trace]
"""

import argparse
import os
import shlex
import sys
import time

sys.dont_write_bytecode = True  # leave no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ptyrun  # noqa: E402

try:
    import pyte  # optional: checks that the terminal shows what the program drew
except ImportError:
    pyte = None

ROWS, COLS = 25, 80
BLANK = (0x20, 0x07)


class Step:
    """One entry of the screens file: the key typed and the screen it left."""

    def __init__(self, key, name, send, beeps, cursor, cells):
        self.key, self.name, self.send, self.beeps = key, name, send, beeps
        self.cursor, self.cells = cursor, cells


def load_screens(path):
    """Read the headless run's screens, one Step per key (step 0: the start)."""
    with open(path) as f:
        head = f.readline().split()
        if head[0] != "vkscreens":
            raise SystemExit(f"{path}: not a screens file")
        steps = []
        for _ in range(int(head[1])):
            w = f.readline().split()
            fields = dict(zip(w[0::2], w[1::2]))
            cursor = tuple(int(x) for x in w[w.index("cursor") + 1:w.index("cursor") + 4])
            send = b"" if fields["send"] == "-" else bytes.fromhex(fields["send"])
            cells = []
            for _ in range(ROWS):
                row = f.readline().strip()
                cells.append([(int(row[i:i + 4], 16), int(row[i + 4:i + 6], 16))
                              for i in range(0, COLS * 6, 6)])
            steps.append(Step(int(fields["key"]), fields["name"], send, int(fields["beeps"]),
                              cursor, cells))
    return steps


def cup_len(r, c):
    return len(f"\x1b[{r + 1};{c + 1}H")


def sgr_len(pen, attr):
    """Bytes of the shortest attribute change from pen (None: unknown) to attr."""
    fg, bg, blink = attr & 15, (attr >> 4) & 7, attr >> 7
    if pen is None:
        params = [2, 2] + ([1] if blink else [])
    else:
        params = []
        if fg != pen & 15:
            params.append(2)
        if bg != (pen >> 4) & 7:
            params.append(2)
        if blink != pen >> 7:
            params.append(1 if blink else 2)
    return 0 if not params else 3 + sum(params) + len(params) - 1


def utf8_len(cp):
    return len(chr(cp).encode())


def bound(before, after, cursor_before, cursor_after, beeps):
    """The least bytes that turn screen `before` into `after` (see the top);
    returns (bytes, changed cells)."""
    total, changed, pen, at = 0, 0, None, None
    for r in range(ROWS):
        c = 0
        while c < COLS:
            if before[r][c] == after[r][c]:
                c += 1
                continue
            if at != (r, c):
                total += cup_len(r, c)
            while c < COLS and before[r][c] != after[r][c]:
                cp, attr = after[r][c]
                if attr != pen:
                    total += sgr_len(pen, attr)
                    pen = attr
                total += utf8_len(cp)
                changed += 1
                c += 1
            at = (r, c) if c < COLS else None
    row, col, visible = cursor_after
    if visible != cursor_before[2]:
        total += 6  # ESC [ ? 25 h or l
    if visible and at != (row, col):
        total += cup_len(row, col)
    return total + beeps, changed


def screen_text(cells):
    return ["".join(chr(cp) for cp, _ in row) for row in cells]


class Terminal:
    """The emulated terminal, when pyte is there. pyte lacks a few xterm
    sequences that curses uses with this terminal type: scrolling the region
    up and down (CSI n S, CSI n T) and repeating the last character (CSI n b)."""

    def __init__(self):
        class Screen(pyte.Screen):
            last = " "

            def draw(self, data):
                if data:
                    self.last = data[-1]
                super().draw(data)

            def scroll_lines(self, count, up):
                top, bottom = self.margins or pyte.screens.Margins(0, self.lines - 1)
                count = min(max(count or 1, 1), bottom - top + 1)
                self.dirty.update(range(self.lines))
                rows = list(range(top, bottom + 1))
                if not up:
                    rows.reverse()
                for i, y in enumerate(rows):
                    source = rows[i + count] if i + count < len(rows) else None
                    if source is None:
                        self.buffer.pop(y, None)
                    else:
                        self.buffer[y] = self.buffer[source]

            def scroll_up(self, count=None, *args, **kwargs):
                self.scroll_lines(count, True)

            def scroll_down(self, count=None, *args, **kwargs):
                self.scroll_lines(count, False)

            def repeat_last(self, count=None, *args, **kwargs):
                self.draw(self.last * max(count or 1, 1))

        class Stream(pyte.ByteStream):
            csi = dict(pyte.ByteStream.csi, S="scroll_up", T="scroll_down", b="repeat_last")
            events = pyte.ByteStream.events | {"scroll_up", "scroll_down", "repeat_last"}

        self.screen = Screen(COLS, ROWS)
        self.stream = Stream(self.screen)

    def feed(self, data):
        self.stream.feed(data)

    def shows(self, cells):
        """The number of cells whose glyph differs from those of cells."""
        want = screen_text(cells)
        have = self.screen.display
        return sum(1 for r in range(ROWS) for c in range(COLS) if want[r][c] != have[r][c])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--program", required=True)
    ap.add_argument("--screens", required=True)
    ap.add_argument("--repo", default=os.getcwd())
    ap.add_argument("--quiet", type=float, default=100, help="ms of silence that ends a key")
    ap.add_argument("--wait", type=float, default=2500, help="ms to wait for a change to start")
    ap.add_argument("--wrapper", default="", help="a command to run the program under "
                    "(a profiler); the timings are then the wrapper's")
    ap.add_argument("--summary", default="", metavar="LABEL",
                    help="print only the totals, on one line headed LABEL")
    ap.add_argument("--trace", action="store_true", help="show the bytes received for each key")
    a = ap.parse_args()

    steps = load_screens(a.screens)
    quiet, wait = a.quiet / 1000, a.wait / 1000
    env = {"TERM": "xterm-256color", "VKTUTOR_PRINTER": "/dev/null", "LANG": "C.UTF-8",
           "LC_ALL": "C.UTF-8"}
    os.environ.pop("NO_COLOR", None)  # the colour palette is the one measured
    term = Terminal() if pyte else None
    argv = shlex.split(a.wrapper) + [os.path.abspath(a.program)]
    pid, fd, _ = ptyrun.spawn(argv, env=env, cwd=a.repo)

    rows = []
    blank = [[BLANK] * COLS for _ in range(ROWS)]
    mismatched = 0
    for k, step in enumerate(steps):
        before = steps[k - 1].cells if k else blank
        cursor_before = steps[k - 1].cursor if k else (0, 0, 1)
        b, changed = bound(before, step.cells, cursor_before, step.cursor, step.beeps)
        expect_output = changed > 0 or step.beeps > 0 or step.cursor != cursor_before
        cpu0 = ptyrun.proc_cpu_ns(pid)
        sent = time.monotonic()
        if k:
            os.write(fd, step.send)
        last_exit = k == len(steps) - 1

        def settled(data):
            if term is None:
                return False
            term.feed(data[settled.fed:])
            settled.fed = len(data)
            return term.shows(step.cells) == 0
        settled.fed = 0

        data, last, ended = ptyrun.read_until_quiet(
            fd, quiet, wait if expect_output else 3 * quiet, 4 * wait,
            None if last_exit else settled)
        if term is not None and not last_exit and not ended:
            # The screen matched: take what still comes at once (cursor, attributes).
            more, more_last, ended = ptyrun.read_until_quiet(fd, quiet, quiet, wait)
            term.feed(more)
            data += more
            last = more_last or last
        cpu1 = ptyrun.proc_cpu_ns(pid)
        off = 0
        if term is not None and not last_exit:
            off = term.shows(step.cells)
            mismatched += 1 if off else 0
        cpu_us = (cpu1 - cpu0) / 1000 if cpu0 is not None and cpu1 is not None else float("nan")
        full, _ = bound(blank, step.cells, (0, 0, 1), step.cursor, 0)
        late_ms = (last - sent) * 1000 if last else float("nan")
        rows.append((k, step.name, changed, len(data), b, cpu_us, off, full, late_ms))
        if a.trace:
            print(f"--- step {k} {step.name}: {len(data)} bytes\n{data!r}", file=sys.stderr)
            if off:
                want, have = screen_text(step.cells), term.screen.display
                for r in range(ROWS):
                    if want[r] != have[r]:
                        print(f"row {r:2} want |{want[r]}|\n       have |{have[r]}|",
                              file=sys.stderr)
        if ended and not last_exit:
            print(f"the program ended early, after key {k} ({step.name})", file=sys.stderr)
            break
    status = ptyrun.reap(pid, fd)

    lines = []
    tot_bytes = tot_bound = 0
    worst = None
    whole = []
    for k, name, changed, got, b, cpu_us, off, full, late_ms in rows:
        lesson_key = 0 < k < len(steps) - 1
        ratio = got / b if b else (float("inf") if got else 1.0)
        notes = []
        if k == 0:
            notes.append("start (not in the totals)")
        elif not lesson_key:
            notes.append("exit (not in the totals)")
        if lesson_key and changed < 500 and got > 0.8 * full and got > 200:
            notes.append("WHOLE SCREEN REPAINTED")
            whole.append(k)
        if off:
            notes.append(f"{off} cells differ on the terminal")
        if lesson_key:
            tot_bytes += got
            tot_bound += b
            if b and (worst is None or ratio > worst[0]):
                worst = (ratio, k, name)
        lines.append(f"{k:>4}  {name:<9} {changed:>5} {got:>6} {b:>6} {ratio:>6.2f} "
                     f"{cpu_us:>7.0f} {late_ms:>6.1f}  " + "; ".join(notes))
    keys = len([r for r in rows if 0 < r[0] < len(steps) - 1])
    ratio = tot_bytes / tot_bound if tot_bound else float("nan")
    most_cpu = max((r[5], r[1]) for r in rows if 0 < r[0] < len(steps) - 1)
    if a.summary:
        print(f"{a.summary:<10} {keys:>4} keys {tot_bytes:>7} bytes, bound {tot_bound:>7}, "
              f"ratio {ratio:.3f}; whole-screen repaints {len(whole)}; "
              f"most CPU {most_cpu[0]:.0f} us ({most_cpu[1]})"
              + (f"; {mismatched} keys showed other text" if mismatched else ""))
        return 0 if status == 0 else 1
    print(f"Bytes per key: {os.path.basename(a.program)} in an 80x25 pty, TERM=xterm-256color, "
          f"{len(steps) - 1} keys" + ("" if pyte else " (pyte not installed: screens not checked)"))
    print("cells: cells changed; bound: least bytes for them; cpu us: the program's CPU time "
          "for the key; ms: key sent to last byte")
    print(f"{'step':>4}  {'key':<9} {'cells':>5} {'bytes':>6} {'bound':>6} {'ratio':>6} "
          f"{'cpu us':>7} {'ms':>6}  note")
    print("\n".join(lines))
    print(f"total over the {keys} keys: {tot_bytes} bytes, bound {tot_bound}, ratio {ratio:.3f} "
          f"(aim: at most 1.25); whole-screen repaints of a small change: {len(whole)}")
    if worst:
        print(f"highest ratio of one key: {worst[0]:.2f} at step {worst[1]} ({worst[2]}); "
              f"most CPU for one key: {most_cpu[0]:.0f} us ({most_cpu[1]})")
    if term is not None:
        print(f"keys after which the terminal showed other text than the program drew: {mismatched}")
    print(f"exit status {status}")
    return 0 if status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
