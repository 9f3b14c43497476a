// Doubles to and from text, for the state file and the command line: the
// shortest text that reads back to the same bits, and the reading of a number's
// text. The text is the one std::to_chars and std::from_chars give; the work is
// done by the double-conversion library and the C library's strtod, which bring
// a fraction of the C++ runtime's conversion tables into the programs.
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
