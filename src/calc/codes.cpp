// The rule of a printer code, shared by the report headings editor and the
// command line: byte values 0 to 255 in decimal, at most three digits each,
// joined by one separator (',' as kept, ':' on the command line), the whole
// at most code_max characters. An empty code sends nothing and is allowed.
#include <charconv>
#include <cstring>

#include "calc/calc.h"

// Check a printer code from first to last, its values joined by sep.
CodeCheck code_check(const char *first, const char *last, char sep) {
    size_t length = 0;
    for (const char *p = first; p < last;) {
        const void *found = memchr(p, sep, size_t(last - p));
        const char *at_sep = static_cast<const char *>(found);
        const char *end = at_sep ? at_sep : last;
        int value = 0;
        auto [stop, ec] = std::from_chars(p, end, value);
        if (ec != std::errc() || stop != end || end - p > 3 || value < 0 || value > 255)
            return {code_not_byte, p, size_t(end - p)};
        length += size_t(end - p) + (length ? 1 : 0);
        if (length > size_t(code_max)) return {code_too_long, p, size_t(end - p)};
        if (!at_sep) break;
        p = at_sep + 1;
        if (p == last) return {code_trailing_separator, at_sep, 1};
    }
    return {code_ok, last, 0};
}
