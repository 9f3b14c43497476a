// The end of a program on an exception nothing caught. The C++ runtime's own
// handler for it names the exception's type, and so brings the runtime's
// demangler (some 37 KB) into the statically linked programs; this one, under
// the name the runtime calls, says the exception's own words and aborts, and the
// runtime's is then never linked.
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

// Say what ended the program, then abort (a core where the user allows one).
void __verbose_terminate_handler() {
    if (std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception &e) {
            fprintf(stderr, "terminate called after an exception: %s\n", e.what());
        } catch (...) {
            fputs("terminate called after an exception that is not a std::exception\n", stderr);
        }
    } else {
        fputs("terminate called without an exception\n", stderr);
    }
    abort();
}

} // namespace __gnu_cxx
