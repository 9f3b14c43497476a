// The code page 437 glyph of every byte, as a Unicode code point.
#pragma once

#include <string>

extern const char32_t cp437_unicode[256];

// Append the UTF-8 form of code point c to out.
void cp437_append_utf8(std::string &out, char32_t c);
