//# allFunctionsCalledOnLoad
// (Put at the head of the programs' scripts, vktutor.js and vornek.js: the line
// above asks the browser to compile all of the script as it arrives, off the
// main thread, rather than each function on the main thread when first called;
// nearly all of it runs before the program's first frame.)
