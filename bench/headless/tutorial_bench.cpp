// The whole tutorial through the measuring backend: every lesson to its end and
// every schedule scrolled, run again and again, each run in a fresh child process
// so that each starts as the program does; the CPU time of each run and of each
// key is measured inside the run. With --screens it instead runs one lesson once
// and writes, for every key, the key, the bytes an xterm sends for it and the
// screen the program then shows, for the terminal driver to compare against.
//
//   vk_bench_tutorial [--runs N] [--no-view]
//   vk_bench_tutorial --screens FILE [--lesson L] [--view]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench_backend.h"
#include "frame/frame.h"
#include "kit/cp437.h"
#include "scripts.h"

// ---- One run ------------------------------------------------------------------------

// What a run of the program on a script came to.
struct RunFigures {
    int status = -1;     // exit status; -1 when it never ended
    int keys_left = 0;   // script keys the program did not take
    int out_of_keys = 0; // 1 when it asked for more keys than the script had
    std::vector<BenchCost> costs;
};

// Run the program once on keys in this process (the caller is a fresh child).
static RunFigures run_here(const Keys &keys, int capture) {
    RunFigures f;
    if (chdir(VK_SOURCE_DIR) != 0) return f;
    setenv("VKTUTOR_PRINTER", "/dev/null", 1);
    static char name[] = "vktutor";
    char *argv[] = {name, nullptr};
    bench_reset(keys, capture);
    try {
        vk_main(1, argv);
    } catch (const BenchExit &e) {
        f.status = e.status;
    } catch (const BenchOutOfKeys &) {
        f.out_of_keys = 1;
    }
    f.keys_left = int(bench_keys.size() - bench_next);
    f.costs = bench_costs;
    return f;
}

// Write a block into a pipe; 0 when it failed.
static int pipe_write(int fd, const void *p, size_t n) {
    for (const char *c = static_cast<const char *>(p); n > 0;) {
        ssize_t k = write(fd, c, n);
        if (k <= 0) return 0;
        c += k;
        n -= size_t(k);
    }
    return 1;
}

// Read a block from a pipe; 0 when it failed.
static int pipe_read(int fd, void *p, size_t n) {
    for (char *c = static_cast<char *>(p); n > 0;) {
        ssize_t k = read(fd, c, n);
        if (k <= 0) return 0;
        c += k;
        n -= size_t(k);
    }
    return 1;
}

// Run the program once on keys in a fresh child and bring its figures back.
static RunFigures run_child(const Keys &keys) {
    RunFigures f;
    int fds[2];
    if (pipe(fds) != 0) return f;
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The program's own output (none expected) must not mix with the table.
        if (!freopen("/dev/null", "w", stdout)) _exit(2);
        RunFigures r = run_here(keys, 0);
        long head[4] = {r.status, r.keys_left, r.out_of_keys, long(r.costs.size())};
        int ok = pipe_write(fds[1], head, sizeof head) &&
                 pipe_write(fds[1], r.costs.data(), r.costs.size() * sizeof(BenchCost));
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    long head[4];
    if (pipe_read(fds[0], head, sizeof head)) {
        f.status = int(head[0]);
        f.keys_left = int(head[1]);
        f.out_of_keys = int(head[2]);
        f.costs.resize(size_t(head[3]));
        if (!pipe_read(fds[0], f.costs.data(), f.costs.size() * sizeof(BenchCost))) f.costs.clear();
    }
    close(fds[0]);
    int ws;
    waitpid(pid, &ws, 0);
    return f;
}

// The bells a run sounded.
static int bells(const RunFigures &f) {
    int n = 0;
    for (const BenchCost &c : f.costs) n += c.beeps;
    return n;
}

// The bells a run of these lessons sounds when it follows its script (the
// scripts only press the keys the pages ask for).
static int bells_expected(const std::vector<int> &items) {
    int n = 0;
    for (int item : items) n += script_bells(item);
    return n;
}

// 1 when a run went exactly as its script says: every key taken, a clean end,
// the bells expected and no other.
static int run_followed(const RunFigures &f, size_t keys, const std::vector<int> &items) {
    return f.status == 0 && f.keys_left == 0 && !f.out_of_keys && f.costs.size() == keys + 1 &&
           bells(f) == bells_expected(items);
}

// ---- Timing the whole tutorial ---------------------------------------------------------

// Nanoseconds as milliseconds.
static double ms(double ns) {
    return ns / 1e6;
}

// The median of some values (they are sorted in place).
static double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Run every lesson that follows its script, runs times, and print the figures.
static int time_tutorial(int runs, int view) {
    // A lesson still being written does not follow its script: leave it out.
    std::vector<int> items;
    for (int item = 1; item <= script_lessons; item++) {
        Keys keys = script_run({item}, view);
        RunFigures f = run_child(keys);
        if (run_followed(f, keys.size(), {item}))
            items.push_back(item);
        else
            printf("lesson %d left out: it does not follow its script (status %d, %d keys "
                   "left, %d bells%s)\n",
                   item, f.status, f.keys_left, bells(f),
                   f.out_of_keys ? ", wanted more keys" : "");
    }

    // Which lesson each key belongs to (0: the opening screens, menu and exit).
    Keys keys = script_opening();
    std::vector<int> owner(keys.size(), 0);
    for (int item : items) {
        Keys choose = script_choose(item), lesson = script_lesson(item, view);
        keys.insert(keys.end(), choose.begin(), choose.end());
        owner.insert(owner.end(), choose.size(), 0);
        keys.insert(keys.end(), lesson.begin(), lesson.end());
        owner.insert(owner.end(), lesson.size(), item);
    }
    Keys exit_keys = script_exit();
    keys.insert(keys.end(), exit_keys.begin(), exit_keys.end());
    owner.insert(owner.end(), exit_keys.size(), 0);

    // cpu[k][r]: CPU time of cost entry k (0 the start) in run r.
    std::vector<std::vector<double>> cpu(keys.size() + 1);
    std::vector<double> run_cpu, run_wall;
    for (int r = 0; r < runs; r++) {
        RunFigures f = run_child(keys);
        if (!run_followed(f, keys.size(), items)) {
            printf("run %d did not follow its script (status %d, %d keys left)\n", r, f.status,
                   f.keys_left);
            return 1;
        }
        double total = 0, wall = 0;
        for (size_t k = 0; k < f.costs.size(); k++) {
            cpu[k].push_back(double(f.costs[k].cpu_ns));
            total += double(f.costs[k].cpu_ns);
            wall += double(f.costs[k].wall_ns);
        }
        run_cpu.push_back(total);
        run_wall.push_back(wall);
    }

    // Each key's figure is its median over the runs.
    std::vector<double> key_cpu(keys.size() + 1);
    for (size_t k = 0; k < key_cpu.size(); k++) key_cpu[k] = median(cpu[k]);
    size_t slowest = 1;
    for (size_t k = 1; k < key_cpu.size(); k++)
        if (key_cpu[k] > key_cpu[slowest]) slowest = k;
    double keys_total = 0;
    for (size_t k = 1; k < key_cpu.size(); k++) keys_total += key_cpu[k];

    printf("Whole tutorial, headless: lessons");
    for (int item : items) printf(" %d", item);
    printf("%s; %zu keys; %d runs, each in a fresh process\n",
           view ? ", every schedule scrolled" : "", keys.size(), runs);
    printf("  CPU per run         median %8.3f ms   min %8.3f ms   (aim: 20 ms)\n",
           ms(median(run_cpu)), ms(*std::min_element(run_cpu.begin(), run_cpu.end())));
    printf("  wall per run        median %8.3f ms\n", ms(median(run_wall)));
    printf("  start to 1st screen median %8.3f ms\n", ms(key_cpu[0]));
    printf("  CPU per key         mean   %8.3f ms   slowest %8.3f ms   (aim: < 1 ms)\n",
           ms(keys_total / double(keys.size())), ms(key_cpu[slowest]));
    printf("  slowest key         %s, key %zu of the run (%s)\n",
           script_key_name(keys[slowest - 1]).c_str(), slowest,
           owner[slowest - 1] ? ("lesson " + std::to_string(owner[slowest - 1])).c_str()
                              : "opening, menu or exit");

    printf("\n  %-8s %5s %12s %14s  %s\n", "part", "keys", "CPU ms", "slowest ms", "slowest key");
    for (int part = 0; part <= script_lessons; part++) {
        double sum = 0, worst = 0;
        int n = 0;
        size_t worst_k = 0;
        for (size_t k = 1; k < key_cpu.size(); k++) {
            if (owner[k - 1] != part) continue;
            n++;
            sum += key_cpu[k];
            if (key_cpu[k] > worst) {
                worst = key_cpu[k];
                worst_k = k;
            }
        }
        if (n == 0) continue;
        std::string label = part ? "lesson " + std::to_string(part) : "menus";
        printf("  %-8s %5d %12.3f %14.3f  %s\n", label.c_str(), n, ms(sum), ms(worst),
               script_key_name(keys[worst_k - 1]).c_str());
    }
    return 0;
}

// ---- Screens for the terminal driver ------------------------------------------------------

// Write one lesson's screens, key by key.
static int write_screens(const char *path, int item, int view) {
    Keys keys = script_run({item}, view);
    RunFigures f = run_here(keys, 1);
    if (!run_followed(f, keys.size(), {item})) {
        fprintf(stderr, "lesson %d does not follow its script (status %d, %d keys left)\n", item,
                f.status, f.keys_left);
        return 1;
    }
    FILE *out = fopen(path, "w");
    if (!out) {
        perror(path);
        return 1;
    }
    fprintf(out, "vkscreens %zu\n", bench_screens.size());
    for (size_t k = 0; k < bench_screens.size(); k++) {
        const BenchScreen &s = bench_screens[k];
        KeyCode key = k ? keys[k - 1] : 0;
        std::string send;
        char hex[4];
        for (unsigned char c : script_xterm(key)) {
            snprintf(hex, sizeof hex, "%02x", c);
            send += hex;
        }
        fprintf(out, "step %zu key %d name %s send %s beeps %d cursor %d %d %d\n", k, key,
                script_key_name(key).c_str(), k ? send.c_str() : "-", f.costs[k].beeps,
                s.cursor.row, s.cursor.col, s.cursor.visible);
        for (int r = 0; r < screen_rows; r++) {
            for (int c = 0; c < screen_cols; c++)
                fprintf(out, "%04x%02x", unsigned(cp437_unicode[s.cells[r][c].ch]),
                        s.cells[r][c].attr);
            fputc('\n', out);
        }
    }
    fclose(out);
    return 0;
}

int main(int argc, char **argv) {
    int runs = 20, view = -1, item = 3;
    const char *screens = nullptr;
    for (int a = 1; a < argc; a++) {
        if (!strcmp(argv[a], "--runs") && a + 1 < argc)
            runs = atoi(argv[++a]);
        else if (!strcmp(argv[a], "--lesson") && a + 1 < argc)
            item = atoi(argv[++a]);
        else if (!strcmp(argv[a], "--screens") && a + 1 < argc)
            screens = argv[++a];
        else if (!strcmp(argv[a], "--view"))
            view = 1;
        else if (!strcmp(argv[a], "--no-view"))
            view = 0;
        else {
            fprintf(stderr,
                    "usage: %s [--runs N] [--no-view] | --screens FILE [--lesson L] [--view]\n",
                    argv[0]);
            return 2;
        }
    }
    if (screens) return write_screens(screens, item, view == 1);
    return time_tutorial(runs < 1 ? 1 : runs, view != 0);
}
