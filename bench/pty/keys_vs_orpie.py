#!/usr/bin/env python3
"""Keys answered per second and the time from a key to the screen: the
calculator beside orpie (a curses RPN calculator), each in an 80 x 25
pseudo-terminal on the same machine, the two run in turn, round after round.

Both take the same keys with the same meaning: "12 Enter 34 + +" adds 46 to
the number under it, so the stack neither grows nor empties. The calculator
keeps its state in a file on the disk after the keys it changes (VORNEK_STATE
under --dir, which should be on an ordinary disk, not a memory file system);
orpie's HOME is there too.

latency: one key at a time; from writing the key to the last byte of the
screen's answer (the output quiet for --quiet ms after it), median and 95th
percentile over --keys keys, and the CPU time each program (all its threads)
spent per key meanwhile.
stream: --stream keys written as fast as the terminal takes them while the
output is read; keys per second up to the last byte of the last answer. The
calculator's state file is read afterwards: every key must have been acted on.

slow disk: the latency once more with both programs' homes on a throttled
disk: a loop device (a file under --dir) holding ext4, mounted, and the writes
to it limited to --iops a second for this driver and its children by a cgroup
(io.max of cgroup v2 where its io controller is there, else the v1 blkio
controller's write_iops_device). It needs root, losetup and mkfs.ext4; without
them it is skipped with the reason. Everything it made is taken down at the end.

orpie is installed with apt-get when it is missing (as scripts/bench.sh does
for dialog).

usage: keys_vs_orpie.py --program PATH [--dir DIR] [--repo DIR] [--rounds N] [--keys N]
                        [--stream N] [--quiet MS] [--iops N] [--no-slow-disk]
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leave no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ptyrun  # noqa: E402

# One cycle of keys, as the terminal sends them: 12 Enter 34 + +.
CYCLE = [b"1", b"2", b"\r", b"3", b"4", b"+", b"+"]
# Typed first, so that the first "+ +" has two numbers under it.
PRIMER = [b"5", b"\r"]


def keys(count):
    """The first count keys of the cycle repeated."""
    return [CYCLE[k % len(CYCLE)] for k in range(count)]


def ensure_orpie():
    """The path of orpie, installed with apt-get when missing."""
    found = shutil.which("orpie") or (os.path.exists("/usr/bin/orpie") and "/usr/bin/orpie")
    if found:
        return found
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "orpie"], check=True, env=env,
                   stdout=subprocess.DEVNULL)
    return shutil.which("orpie") or "/usr/bin/orpie"


class Program:
    """One of the two, started afresh in its own directory for each measurement."""

    def __init__(self, name, argv, env_of, cwd=None, check=None):
        self.name, self.argv, self.env_of, self.cwd = name, argv, env_of, cwd
        self.check = check  # called after a stream with (home, keys sent)

    def start(self, work):
        home = tempfile.mkdtemp(prefix=self.name + "-", dir=work)
        env = dict(TERM="xterm", LC_ALL="C.UTF-8", HOME=home, **self.env_of(home))
        pid, fd, _ = ptyrun.spawn(self.argv, env=env, cwd=self.cwd or home)
        # The first screen: the output quiet for half a second.
        ptyrun.read_until_quiet(fd, 0.5, 10.0, 20.0)
        for key in PRIMER:
            os.write(fd, key)
            ptyrun.read_until_quiet(fd, 0.05, 2.0, 5.0)
        return pid, fd, home

    def stop(self, pid, fd, home):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        ptyrun.reap(pid, fd)
        shutil.rmtree(home, ignore_errors=True)


def cpu_ns(pid):
    """CPU time of all the process's threads so far, in nanoseconds."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that has just ended
    return total


def latency(program, work, count, quiet):
    """Seconds from each key to the last byte of its answer, and the CPU
    seconds the program spent per key."""
    pid, fd, home = program.start(work)
    times = []
    try:
        cpu_before = cpu_ns(pid)
        for key in keys(count):
            sent = time.monotonic()
            os.write(fd, key)
            _, last, ended = ptyrun.read_until_quiet(fd, quiet, 2.0, 5.0)
            if ended or last is None:
                raise SystemExit(f"{program.name}: no answer to {key!r}")
            times.append(last - sent)
        cpu = (cpu_ns(pid) - cpu_before) / 1e9 / count
    finally:
        program.stop(pid, fd, home)
    return times, cpu


def stream(program, work, count):
    """Keys per second: count keys written as fast as they are taken, up to the
    last byte of the last answer."""
    pid, fd, home = program.start(work)
    data = b"".join(keys(count))
    try:
        os.set_blocking(fd, False)
        start = time.monotonic()
        sent, last = 0, start
        while sent < len(data):
            readable, writable, _ = select.select([fd], [fd], [], 5.0)
            if not readable and not writable:
                raise SystemExit(f"{program.name}: stalled after {sent} keys")
            if readable:
                try:
                    if os.read(fd, 65536):
                        last = time.monotonic()
                except BlockingIOError:
                    pass
            if writable:
                try:
                    sent += os.write(fd, data[sent:sent + 256])
                except BlockingIOError:
                    pass
        os.set_blocking(fd, True)
        _, tail_last, _ = ptyrun.read_until_quiet(fd, 0.3, 5.0, 60.0)
        last = tail_last or last
        if program.check:
            program.check(home, count)
    finally:
        program.stop(pid, fd, home)
    return count / (last - start)


def check_vornek(home, count):
    """Every key of the stream was acted on: X in the state file is 5 plus 46 for
    each whole cycle (a number left half typed is not kept)."""
    want = 5 + 46 * (count // len(CYCLE))
    with open(home + "/vornek/state") as f:
        lines = [line.strip() for line in f if line.startswith("stack[0] = ")]
    if lines != [f"stack[0] = {want}"]:
        raise SystemExit(f"vornek: after the stream {lines}, want stack[0] = {want}")


class SlowDisk:
    """A loop device with ext4 mounted under work, its writes limited to iops a
    second for this process and its children; taken down by close()."""

    def __init__(self, work, iops):
        self.work, self.iops = work, iops
        self.image = os.path.join(work, "slow-disk.img")
        self.mount = os.path.join(work, "slow-disk")
        self.device = self.group = self.old_group = None
        self.mounted = False
        self.kind = None

    def reason_not(self):
        """Why the disk cannot be made here, or None."""
        if os.geteuid() != 0:
            return "not root (a loop device, a mount and a cgroup need root)"
        for tool in ("losetup", "mkfs.ext4", "mount", "umount"):
            if not shutil.which(tool):
                return f"{tool} is missing"
        if not self.cgroup_kind():
            return "no cgroup I/O controller (neither cgroup v2's io nor v1's blkio)"
        return None

    @staticmethod
    def cgroup_kind():
        """("v2", root) or ("v1", root) of the I/O controller, or None."""
        for root in ("/sys/fs/cgroup", "/sys/fs/cgroup/unified"):
            try:
                with open(os.path.join(root, "cgroup.controllers")) as f:
                    if "io" in f.read().split():
                        return "v2", root
            except OSError:
                pass
        if os.path.exists("/sys/fs/cgroup/blkio/blkio.throttle.write_iops_device"):
            return "v1", "/sys/fs/cgroup/blkio"
        return None

    def open(self):
        """Make, mount and throttle the disk; the directory to keep homes in."""
        run = lambda *argv: subprocess.run(argv, check=True, capture_output=True, text=True)
        with open(self.image, "wb") as f:
            f.truncate(64 << 20)
        self.device = run("losetup", "--find", "--show", self.image).stdout.strip()
        run("mkfs.ext4", "-q", "-F", self.device)
        os.makedirs(self.mount, exist_ok=True)
        run("mount", self.device, self.mount)
        self.mounted = True
        with open(f"/sys/class/block/{os.path.basename(self.device)}/dev") as f:
            number = f.read().strip()
        kind, root = self.cgroup_kind()
        self.group = os.path.join(root, f"keys-vs-orpie-{os.getpid()}")
        os.mkdir(self.group)
        if kind == "v2":
            with open(os.path.join(self.group, "io.max"), "w") as f:
                f.write(f"{number} wiops={self.iops}\n")
        else:
            with open(os.path.join(self.group, "blkio.throttle.write_iops_device"), "w") as f:
                f.write(f"{number} {self.iops}\n")
        with open("/proc/self/cgroup") as f:
            for line in f:
                parts = line.rstrip("\n").split(":", 2)
                if (kind == "v2" and parts[0] == "0") or (kind == "v1" and "blkio" in parts[1].split(",")):
                    self.old_group = os.path.join(root, parts[2].lstrip("/"))
        self.kind = kind
        # The driver joins the group; the programs it starts are born in it.
        with open(os.path.join(self.group, "cgroup.procs"), "w") as f:
            f.write(str(os.getpid()))
        return self.mount

    def fsync_ms(self):
        """The time of one small write and fsync on the disk, in ms."""
        path = os.path.join(self.mount, "probe")
        times = []
        for _ in range(3):
            fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
            os.write(fd, b"x" * 1000)
            start = time.monotonic()
            os.fsync(fd)
            times.append((time.monotonic() - start) * 1000)
            os.close(fd)
        os.unlink(path)
        return statistics.median(times)

    def close(self):
        if self.group:
            try:
                with open(os.path.join(self.old_group or os.path.dirname(self.group),
                                       "cgroup.procs"), "w") as f:
                    f.write(str(os.getpid()))
            except OSError:
                pass
        if self.mounted:
            subprocess.run(["umount", self.mount], check=False)
        if self.device:
            subprocess.run(["losetup", "--detach", self.device], check=False)
        if self.group:
            for _ in range(50):  # the group goes once its last process has left
                try:
                    os.rmdir(self.group)
                    break
                except OSError:
                    time.sleep(0.1)
        for path in (self.image,):
            if os.path.exists(path):
                os.unlink(path)
        if os.path.isdir(self.mount):
            os.rmdir(self.mount)


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(share * (len(ordered) - 1))))]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--program", required=True, help="the calculator (build/vornek)")
    p.add_argument("--dir", default=".", help="where the states are kept (a real disk)")
    p.add_argument("--repo", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."),
                   help="the source tree, where the calculator finds its help file")
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--keys", type=int, default=200)
    p.add_argument("--stream", type=int, default=5000)
    p.add_argument("--quiet", type=float, default=30.0, help="ms of silence that ends an answer")
    p.add_argument("--iops", type=int, default=10, help="writes a second on the slow disk")
    p.add_argument("--no-slow-disk", action="store_true", help="skip the throttled disk")
    a = p.parse_args()

    orpie = ensure_orpie()
    work = tempfile.mkdtemp(prefix="keys-vs-orpie-", dir=os.path.abspath(a.dir))
    programs = [
        Program("vornek", [os.path.abspath(a.program)],
                lambda home: {"VORNEK_STATE": home + "/vornek/state",
                              "VKTUTOR_PRINTER": "/dev/null"},
                os.path.abspath(a.repo), check_vornek),
        Program("orpie", [orpie], lambda home: {}),
    ]
    lat = {prog.name: [] for prog in programs}
    cpu = {prog.name: [] for prog in programs}
    rate = {prog.name: [] for prog in programs}
    slow = {prog.name: [] for prog in programs}
    slow_note = "skipped: --no-slow-disk"
    try:
        with open("/proc/loadavg") as f:
            load_before = f.read().split()[:3]
        for r in range(a.rounds):
            # Alternate which goes first, so neither always meets the same load.
            order = programs if r % 2 == 0 else programs[::-1]
            for prog in order:
                times, per_key = latency(prog, work, a.keys, a.quiet / 1000.0)
                lat[prog.name] += times
                cpu[prog.name].append(per_key)
            for prog in order:
                rate[prog.name].append(stream(prog, work, a.stream))
        if not a.no_slow_disk:
            disk = SlowDisk(work, a.iops)
            slow_note = disk.reason_not()
            if slow_note:
                slow_note = "skipped: " + slow_note
            else:
                try:
                    there = disk.open()
                except (OSError, subprocess.CalledProcessError) as e:
                    there = None
                    detail = getattr(e, "stderr", "") or str(e)
                    slow_note = f"skipped: the slow disk could not be made: {detail.strip()}"
                try:
                    if there:
                        slow_note = (f"{a.iops} writes/s ({disk.kind} cgroup), one fsync "
                                     f"{disk.fsync_ms():.1f} ms")
                        for r in range(a.rounds):
                            order = programs if r % 2 == 0 else programs[::-1]
                            for prog in order:
                                slow[prog.name] += latency(prog, there, a.keys,
                                                           a.quiet / 1000.0)[0]
                finally:
                    disk.close()
        with open("/proc/loadavg") as f:
            load_after = f.read().split()[:3]
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"{time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}; load average before "
          f"{' '.join(load_before)}, after {' '.join(load_after)}; {a.rounds} rounds, "
          f"{a.keys} keys each for the latency, {a.stream} keys each for the stream")
    print(f"{'':8} {'median ms':>10} {'p95 ms':>8} {'keys/s':>9} {'CPU us/key':>11}")
    for prog in programs:
        ms = [t * 1000 for t in lat[prog.name]]
        print(f"{prog.name:8} {statistics.median(ms):10.3f} {percentile(ms, 0.95):8.3f} "
              f"{statistics.median(rate[prog.name]):9.0f} "
              f"{statistics.median(cpu[prog.name]) * 1e6:11.1f}")
    v, o = lat["vornek"], lat["orpie"]
    print(f"vornek/orpie: latency {statistics.median(v) / statistics.median(o):.2f}x, "
          f"keys/s {statistics.median(rate['vornek']) / statistics.median(rate['orpie']):.2f}x, "
          f"CPU per key {statistics.median(cpu['vornek']) / statistics.median(cpu['orpie']):.2f}x")
    print(f"slow disk: {slow_note}")
    if slow["vornek"] and slow["orpie"]:
        for prog in programs:
            ms = [t * 1000 for t in slow[prog.name]]
            print(f"{prog.name:8} {statistics.median(ms):10.3f} {percentile(ms, 0.95):8.3f}")
        print(f"vornek/orpie on the slow disk: p95 "
              f"{percentile(slow['vornek'], 0.95) / percentile(slow['orpie'], 0.95):.2f}x")


if __name__ == "__main__":
    main()
