// The web build's std::from_chars for double: the C++ library of Debian's
// Emscripten (libc++ 13) declares the integer forms only, and the core reads the
// state text's numbers with the double form. Read here with strtod (Emscripten's
// C library, musl, reads '.' as the point whatever the locale, as from_chars
// does) under the same rules as the standard's general format: no leading
// blanks, no "+", no hexadecimal (a "0x" reads as the 0 alone), "inf" and "nan"
// as they are, and a value beyond the range of doubles refused. Force-included
// in the web build only; a library that has the form never sees this file.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

inline from_chars_result from_chars(const char *first, const char *last, double &value) {
    const char *p = first;
    if (p < last && *p == '-') p++;
    if (p == last || !(isdigit((unsigned char)*p) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, errc::invalid_argument};
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = *first == '-' ? -0.0 : 0.0;
        return {p + 1, errc()};
    }
    string text(first, last);
    char *end = nullptr;
    errno = 0;
    double v = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char *stop = first + (end - text.c_str());
    if (errno == ERANGE && (v > 1 || v < -1)) return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc()};
}

} // namespace std

#endif
