// Doubles to and from text (see numtext.h). Sections: [write] the shortest text,
// [read] the reading of a number, [printf] printf's forms in any locale and the
// text a display shows.
#include "calc/numtext.h"

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef VK_HAVE_DOUBLE_CONVERSION
#include <double-conversion/double-conversion.h>
#include <double-conversion/strtod.h>
#else
#include <charconv>
#endif

// ---- [write] ----------------------------------------------------------------------------

// 1 for a decimal digit.
static int numtext_digit(char ch) {
    return ch >= '0' && ch <= '9';
}

#ifdef VK_HAVE_DOUBLE_CONVERSION
// The shortest digits of a finite double and where the point goes: the value is
// 0.digits x 10^point, the sign apart. The number of digits.
static int numtext_digits(double value, char (&digits)[20], bool *negative, int *point) {
    using double_conversion::DoubleToStringConverter;
    int length = 0;
    DoubleToStringConverter::DoubleToAscii(value, DoubleToStringConverter::SHORTEST, 0, digits,
                                           int(sizeof digits), negative, &length, point);
    return length;
}
#else
// Step the decimal digits d[0..n) by one unit in the last place, up or down;
// 0 when the step leaves n digits (a carry out of the first, or a borrow).
static int numtext_step(char *d, int n, int up) {
    for (int k = n - 1; k >= 0; k--) {
        if (up ? d[k] < '9' : d[k] > '0') {
            d[k] = char(d[k] + (up ? 1 : -1));
            return !(k == 0 && d[0] == '0');
        }
        d[k] = up ? '0' : '9';
    }
    return 0;
}

// 1 when the digits d[0..n) times 10^(exponent - n + 1) read back as value.
static int numtext_reads_back(const char *d, int n, int exponent, double value) {
    char text[48];
    snprintf(text, sizeof text, "%.*se%d", n, d, exponent - n + 1);
    return strtod(text, nullptr) == value;
}

// Without the library (the web build): for each count of significant digits,
// the correctly rounded digits of "%.*e" or their neighbours one unit away (the
// shortest text near a power of two may lie there), the first that strtod
// reads back as the same double.
static int numtext_digits(double value, char (&digits)[20], bool *negative, int *point) {
    *negative = std::signbit(value);
    double magnitude = std::fabs(value);
    if (magnitude == 0) {
        digits[0] = '0';
        *point = 1;
        return 1;
    }
    char text[40];
    for (int n = 1; n <= 17; n++) {
        snprintf(text, sizeof text, "%.*e", n - 1, magnitude);
        char d[20];
        int length = 0;
        const char *p = text;
        for (; *p && *p != 'e'; p++)
            if (numtext_digit(*p)) d[length++] = *p;
        int exponent = atoi(p + 1);
        char best[20];
        int found = numtext_reads_back(d, n, exponent, magnitude);
        if (found) memcpy(best, d, size_t(n));
        for (int up = 0; up < 2 && !found; up++) {
            memcpy(best, d, size_t(n));
            found = numtext_step(best, n, up) && numtext_reads_back(best, n, exponent, magnitude);
        }
        if (found || n == 17) {
            if (!found) memcpy(best, d, size_t(n));
            while (n > 1 && best[n - 1] == '0') n--;
            memcpy(digits, best, size_t(n));
            *point = exponent + 1;
            return n;
        }
    }
    return 0;
}
#endif

// The shortest text of a finite double into text (numtext_room bytes); its length.
static size_t numtext_finite(char *text, double value) {
    char digits[20];
    bool negative = false;
    int point = 0;
    int length = numtext_digits(value, digits, &negative, &point);
    int exponent = point - 1;
    int magnitude = exponent < 0 ? -exponent : exponent;
    int sci = length + (length > 1) + 2 + (magnitude >= 100 ? 3 : 2);
    int fixed = point <= 0 ? 2 - point + length : point >= length ? point : length + 1;
    char *out = text;
    if (negative) *out++ = '-';
    if (fixed <= sci) {
        if (point <= 0) {
            *out++ = '0';
            *out++ = '.';
            for (int k = 0; k < -point; k++) *out++ = '0';
            memcpy(out, digits, size_t(length));
            out += length;
        } else if (point >= length) {
            // A whole number: its every digit, exact (it is one below 2^53 too).
            out += snprintf(out, numtext_room - size_t(out - text), "%.0f", std::fabs(value));
        } else {
            memcpy(out, digits, size_t(point));
            out += point;
            *out++ = '.';
            memcpy(out, digits + point, size_t(length - point));
            out += length - point;
        }
    } else {
        *out++ = digits[0];
        if (length > 1) {
            *out++ = '.';
            memcpy(out, digits + 1, size_t(length - 1));
            out += length - 1;
        }
        out += snprintf(out, 8, "e%c%02d", exponent < 0 ? '-' : '+', magnitude);
    }
    return size_t(out - text);
}

// The shortest text into [first, last).
char *numtext_shortest(char *first, char *last, double value) {
    char text[numtext_room];
    size_t length = 0;
    if (std::isnan(value))
        length = size_t(snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan"));
    else if (std::isinf(value))
        length = size_t(snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf"));
    else
        length = numtext_finite(text, value);
    if (length == 0 || length > size_t(last - first)) return nullptr;
    memcpy(first, text, length);
    return first + length;
}

// ---- [read] -----------------------------------------------------------------------------

// The end of a word at p, matched without regard to case; p when it is not there.
static const char *numtext_word(const char *p, const char *last, const char *word) {
    const char *q = p;
    for (; *word; word++, q++)
        if (q >= last || (*q | 0x20) != *word) return p;
    return q;
}

// The end of "inf", "infinity" or "nan" with its optional "(chars)" at p; p when none.
static const char *numtext_special(const char *p, const char *last) {
    const char *q = numtext_word(p, last, "inf");
    if (q != p) {
        const char *longer = numtext_word(q, last, "inity");
        return longer != q ? longer : q;
    }
    q = numtext_word(p, last, "nan");
    if (q == p || q >= last || *q != '(') return q;
    const char *r = q + 1;
    while (r < last &&
           (numtext_digit(*r) || ((*r | 0x20) >= 'a' && (*r | 0x20) <= 'z') || *r == '_'))
        r++;
    return r < last && *r == ')' ? r + 1 : q;
}

// The value of [first, last), a number of digits with an optional '-', point and
// exponent; beyond the doubles it is infinite, below them zero.
static double numtext_number(const char *first, const char *last) {
#ifdef VK_HAVE_DOUBLE_CONVERSION
    // A power of ten far beyond the doubles' either way, where exponents stop.
    constexpr long numtext_exponent_cap = 100000000;
    // The significant digits and their power of ten, for the library's Strtod
    // (its text reader would bring the C++ locales into the programs).
    const char *p = first + (*first == '-');
    std::string digits;
    long shift = 0;
    for (; p < last && numtext_digit(*p); p++)
        if (!digits.empty() || *p != '0') digits += *p;
    if (p < last && *p == '.')
        for (p++; p < last && numtext_digit(*p); p++) {
            shift--;
            if (!digits.empty() || *p != '0') digits += *p;
        }
    long exponent = 0;
    if (p < last && (*p | 0x20) == 'e') {
        p++;
        int negative = p < last && *p == '-';
        if (p < last && (*p == '-' || *p == '+')) p++;
        // Far beyond the doubles either way: kept there without overflowing.
        for (; p < last && numtext_digit(*p); p++)
            if (exponent < numtext_exponent_cap) exponent = exponent * 10 + (*p - '0');
        if (negative) exponent = -exponent;
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        shift++;
    }
    double v = 0.0;
    if (!digits.empty()) {
        long power = exponent + shift;
        power = power > numtext_exponent_cap ? numtext_exponent_cap : power;
        power = power < -numtext_exponent_cap ? -numtext_exponent_cap : power;
        v = double_conversion::Strtod(
            double_conversion::Vector<const char>(digits.data(), int(digits.size())), int(power));
    }
    return *first == '-' ? -v : v;
#else
    double v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the doubles or below them: the power of ten of the first digit
        // that is not zero, with the exponent, tells which.
        const char *p = first + (*first == '-');
        long whole = 0, zeros = 0;
        for (; p < last && *p != '.' && (*p | 0x20) != 'e'; p++)
            if (whole || *p != '0') whole++;
        if (p < last && *p == '.')
            for (p++; p < last && *p == '0' && !whole; p++) zeros++;
        while (p < last && (*p | 0x20) != 'e') p++;
        long power = whole ? whole - 1 : -(zeros + 1);
        long exponent = p < last ? strtol(p + 1, nullptr, 10) : 0;
        v = power + exponent > 0 ? HUGE_VAL : 0.0;
        if (*first == '-') v = -v;
    }
    return v;
#endif
}

// Read the number at the start of [first, last).
NumtextRead numtext_read(const char *first, const char *last, double *value) {
    const char *p = first;
    if (p < last && *p == '-') p++;
    const char *start = p;
    int digits = 0, nonzero = 0;
    for (; p < last && numtext_digit(*p); p++, digits++) nonzero |= *p != '0';
    if (p < last && *p == '.') {
        const char *q = p + 1;
        int after = 0;
        for (; q < last && numtext_digit(*q); q++, after++) nonzero |= *q != '0';
        if (digits + after > 0) p = q;
        digits += after;
    }
    if (digits == 0) {
        p = numtext_special(start, last);
        if (p == start) return {first, numtext_invalid};
    } else if (p < last && (*p | 0x20) == 'e') {
        const char *q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) q++;
        if (q < last && numtext_digit(*q)) {
            while (q < last && numtext_digit(*q)) q++;
            p = q;
        }
    }
    double v = 0;
    if (digits == 0) {
        // "inf", "infinity" or "nan", its "(chars)" saying nothing of the value.
        int negative = *first == '-';
        v = (*start | 0x20) == 'i' ? HUGE_VAL : std::nan("");
        v = negative ? -v : v;
    } else {
        v = numtext_number(first, p);
    }
    if (digits > 0 && (std::isinf(v) || (v == 0 && nonzero))) return {p, numtext_out_of_range};
    *value = v;
    return {p, numtext_ok};
}

// ---- [printf] ---------------------------------------------------------------------------

// snprintf's text in the "C" locale: the locale's point, where it is not '.',
// made '.' again. Texts up to the room of a double's fixed form are made on the
// stack, longer ones in a string.
int numtext_printf(char *out, size_t size, const char *format, ...) {
    char room[numtext_room + 128];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(room, sizeof room, format, args);
    va_end(args);
    if (length < 0) {
        if (size) out[0] = 0;
        return length;
    }
    std::string longer;
    char *text = room;
    if (size_t(length) >= sizeof room) {
        longer.assign(size_t(length) + 1, '\0');
        va_start(args, format);
        vsnprintf(&longer[0], longer.size(), format, args);
        va_end(args);
        text = &longer[0];
    }
    const char *point = localeconv()->decimal_point;
    size_t point_len = point ? strlen(point) : 0;
    if (point_len && strcmp(point, ".") != 0) {
        // Each point in place, the text after it moved up when the point was longer.
        char *w = text;
        for (const char *r = text; *r;) {
            if (!strncmp(r, point, point_len)) {
                *w++ = '.';
                r += point_len;
            } else {
                *w++ = *r++;
            }
        }
        *w = 0;
        length = int(w - text);
    }
    if (size) snprintf(out, size, "%s", text);
    return length;
}

// 1 when a fixed text shows some digit other than zero.
static int numtext_shows_nonzero(const char *text) {
    for (const char *p = text; *p; p++)
        if (*p >= '1' && *p <= '9') return 1;
    return 0;
}

// The scientific form with digits after the point, less the trailing zeros of its
// mantissa: "1.234000e-07" becomes "1.234e-07", "1.000e+20" "1e+20".
static void numtext_sci(std::string &out, double value, int digits) {
    char text[64];
    numtext_printf(text, sizeof text, "%.*e", digits, value);
    out = text;
    size_t e = out.find('e');
    size_t point = out.find('.');
    if (e == std::string::npos || point == std::string::npos || point > e) return;
    size_t keep = e;
    while (keep > point + 1 && out[keep - 1] == '0') keep--;
    if (keep == point + 1) keep = point;
    out.erase(keep, e - keep);
}

// The text a display shows of value in at most room characters, padded to width.
void numtext_shown(char *out, size_t size, double value, int decimals, int width, int room) {
    std::string text;
    char fixed[numtext_room + 128];
    int length = decimals >= 0 && decimals <= 100 && !(std::fabs(value) >= 1e300)
                     ? numtext_printf(fixed, sizeof fixed, "%.*f", decimals, value)
                     : -1;
    if (length > 0 && length <= room && length < int(sizeof fixed) &&
        (value == 0 || !std::isfinite(value) || numtext_shows_nonzero(fixed))) {
        text = fixed;
    } else {
        for (int digits = numtext_shown_digits; digits >= 0; digits--) {
            numtext_sci(text, value, digits);
            if (int(text.size()) <= room) break;
        }
    }
    int pad = width < 0 ? -width : width;
    if (pad > room) pad = room;
    if (pad < 0) pad = 0;
    snprintf(out, size, width < 0 ? "%-*s" : "%*s", pad, text.c_str());
}
