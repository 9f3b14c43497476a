// The runner: the whole program on the headless backend, started afresh by the
// harness for every run so that each run begins from the state the program has
// when it is loaded. It reads the run's options on descriptor 3 and writes the
// results on descriptor 4.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "frame/frame.h"
#include "calc/state.h"
#include "wire.h"

int main() {
    RunOptions o;
    if (!wire_read_options(3, &o)) return 120;
    close(3);
    if (chdir(o.cwd.empty() ? VK_SOURCE_DIR : o.cwd.c_str()) != 0) return 121;
    for (auto &[k, v] : o.env) setenv(k.c_str(), v.c_str(), 1);
    if (!o.env.count("VKTUTOR_PRINTER")) setenv("VKTUTOR_PRINTER", "/dev/null", 1);
    // Unless the test names one, the calculator keeps its state in a directory of
    // this run's own, so that every run starts from the defaults and leaves nothing.
    char state_dir[] = "/tmp/vkrun-state-XXXXXX";
    int own_state = !o.env.count("VORNEK_STATE") && mkdtemp(state_dir);
    if (own_state) setenv("VORNEK_STATE", (std::string(state_dir) + "/state").c_str(), 1);
    help_dir = o.help_dir.c_str();
    hl_reset(o.keys);
    hl_colour = o.colour;

    int calculator = o.program == "vornek";
    std::vector<std::string> args = {calculator ? "vornek" : "vktutor"};
    args.insert(args.end(), o.args.begin(), o.args.end());
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    RunResult r;
    try {
        if (calculator)
            vornek_main(int(args.size()), argv.data());
        else
            vk_main(int(args.size()), argv.data());
    } catch (const HlExit &e) {
        r.status = e.status;
    } catch (const HlOutOfKeys &) {
        r.out_of_keys = 1;
    }
    r.beeps = hl_beeps;
    r.fatal = hl_fatal;
    r.snaps = std::move(hl_snaps);
    r.flushes = std::move(hl_flushes);
    r.last = hl_capture();
    // The program's own end: the printer stream is closed, the screen data freed.
    if (printer_stream) fclose(printer_stream);
    printer_stream = nullptr;
    if (own_state) std::filesystem::remove_all(state_dir);
    wire_send_result(4, r);
    return 0;
}
