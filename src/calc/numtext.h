// Doubles to and from text, for the state file, the command line and the
// displays: the shortest text that reads back to the same bits, the reading of a
// number's text, and printf's fixed and scientific forms. The shortest text and
// the reading are the ones std::to_chars and std::from_chars give; the work is
// done by the double-conversion library, which brings a fraction of the C++
// runtime's conversion tables into the programs (without it, the web build,
// by std::from_chars and the C library's "%e"). Nothing here depends on the
// locale: a program that sets one with a decimal comma still reads and writes
// "1.5".
#pragma once

#include <cstddef>

// Room a shortest text needs: "-", 17 digits, ".", "e-308", or 309 digits before
// the point and "-" in fixed notation.
constexpr size_t numtext_room = 328;

// Write the shortest text of value that reads back to the same bits into
// [first, last): fixed or scientific notation, whichever is shorter (fixed on a
// tie), as std::to_chars writes it; "inf", "-inf", "nan" for the others. The
// end of the text, or nullptr when it does not fit (nothing then is promised of
// the bytes).
char *numtext_shortest(char *first, char *last, double value);

// What reading a number found.
enum NumtextStatus { numtext_ok, numtext_invalid, numtext_out_of_range };
struct NumtextRead {
    const char *end;      // just past the number read (first when it is invalid)
    NumtextStatus status; // out of range: beyond the doubles, or below them but not 0
};

// Read the number at the start of [first, last) as std::from_chars does: an
// optional "-", digits with an optional point, an optional exponent, or "inf",
// "infinity", "nan"; no blank, no "+", no hexadecimal. *value is set only when
// the status is numtext_ok.
NumtextRead numtext_read(const char *first, const char *last, double *value);

// snprintf's text for a format of numbers (%f, %e, %g with their flags, widths and
// precisions, and plain text) as the "C" locale writes it, whatever the locale:
// the same digits, rounded as printf rounds, with '.' for the point. Its length.
int numtext_printf(char *out, size_t size, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// Most digits after the point a shown value in scientific form takes.
constexpr int numtext_shown_digits = 12;

// The text a display shows of value in at most room characters: "%.*f" with
// decimals when it fits and does not show a value other than zero as zero, else
// the scientific form ("%.*e") with the most digits after the point, up to
// numtext_shown_digits, that fit, less its trailing zeros. Right-aligned in
// width columns, left-aligned for a negative width, as far as room allows.
void numtext_shown(char *out, size_t size, double value, int decimals, int width, int room);
