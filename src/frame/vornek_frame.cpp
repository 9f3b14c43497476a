// The calculator program's spine: the same start-up as the tutorial's (printer,
// kit, fixed windows, state defaults, help text), then the calculator itself
// until the user quits, then the same shutdown.
#include "frame/frame.h"
#include "kit/kit.h"
#include "vornek/vornek.h"

// Start up, run the calculator until the user quits, and shut down.
void vornek_main(int count, char **arguments) {
    (void)count;
    kit_program = "vornek";
    startup(1, arguments);
    vk_run();
    shutdown();
}
