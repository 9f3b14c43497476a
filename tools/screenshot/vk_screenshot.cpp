// Draw screens of the tutorial as SVG pictures: the whole program runs in this
// process on the headless backend and types the keys of a key file; at each
// "snap:NAME" in it the screen is written as NAME.svg in the output directory.
//   vk_screenshot <key file> <output directory>
// Run it where the help text is (the repository's top directory); keyfile.h says
// how a key file names the keys.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "kit/headless.h"
#include "keyfile.h"
#include "svg.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: vk_screenshot <key file> <output directory>\n");
        return 2;
    }
    std::vector<KeyCode> keys;
    std::vector<std::string> names;
    if (!keyfile_read(argv[1], "vk_screenshot", &keys, &names)) return 2;

    // The colour screens of a run that prints nothing.
    unsetenv("NO_COLOR");
    setenv("VKTUTOR_PRINTER", "/dev/null", 1);
    hl_reset(keys);
    hl_colour = 1;
    char name[] = "vktutor";
    char *program_argv[] = {name, nullptr};
    try {
        vk_main(1, program_argv);
    } catch (const HlExit &e) {
        if (e.status != 0) {
            fprintf(stderr, "vk_screenshot: the program ended with status %d %s\n", e.status,
                    hl_fatal.c_str());
            return 1;
        }
    } catch (const HlOutOfKeys &) {
    }
    if (hl_snaps.size() != names.size()) {
        fprintf(stderr, "vk_screenshot: %zu of %zu pictures taken before the program ended\n",
                hl_snaps.size(), names.size());
        return 1;
    }
    for (size_t k = 0; k < names.size(); k++) {
        std::string path = std::string(argv[2]) + "/" + names[k] + ".svg";
        std::ofstream out(path, std::ios::binary);
        out << svg_screen(hl_snaps[k].cells, hl_snaps[k].cursor);
        if (!out.flush()) {
            fprintf(stderr, "vk_screenshot: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
