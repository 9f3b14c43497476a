// The program's entry point.
#include "frame/frame.h"

int main(int argc, char **argv) { vk_main(argc, argv); }
