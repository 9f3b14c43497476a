// The calculator's entry point.
#include "frame/frame.h"

// Hand the command line to the calculator's sequence, which never returns.
int main(int argc, char **argv) {
    vornek_on_terminal = 1;
    vornek_main(argc, argv);
}
