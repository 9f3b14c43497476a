// The program's entry point.
#include "frame/frame.h"

// Hand the command line to the program's sequence, which never returns.
int main(int argc, char **argv) {
    vk_main(argc, argv);
}
