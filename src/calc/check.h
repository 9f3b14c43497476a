// The calculator's assertion of its invariants: on in test builds (Debug and the
// sanitizer builds define VK_CHECKS), gone from the release build. A failed check
// names its condition, file and line on standard error and aborts, so a test that
// breaks an invariant stops where it broke. It needs nothing but the C library,
// so every layer above the kit may use it.
#pragma once

#ifdef VK_CHECKS
#include <cstdio>
#include <cstdlib>

// Report a broken invariant and stop.
[[noreturn]] inline void calc_check_failed(const char *condition, const char *file, int line) {
    fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    abort();
}

#define calc_check(cond) ((cond) ? (void)0 : calc_check_failed(#cond, __FILE__, __LINE__))
#else
#define calc_check(cond) ((void)0)
#endif
