// The state file's text: the kept state written as "name = value" lines and read
// back, field by field, with the ranges each field may hold. Only text: the
// file, its place and its faults on the screen are the shell's.
//
// Kept: the financial registers, the ten stack levels, the settings, both tables
// and cf_last, the five report headings and printer codes, the memo, and which
// of the three displays are shown (vk_displays), the statistics sums and the
// date order of the tools (tools_state). Nothing else: not the screen,
// not a number being typed. The ten storage registers too, as "sto[k]" lines
// where they are not zero; a file without them reads as all zero.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "calc/state.h"

// The first line of the file: the format's name and its version. A file of
// another version is not read; new fields do not change the version, since a
// reader ignores the names it does not know.
constexpr const char persist_format_name[] = "vornek-state";
constexpr int persist_version = 1;

// The last line of the file; a file without it was cut short.
constexpr const char persist_end_line[] = "end";

// Longest line and largest file that are read.
constexpr size_t persist_line_max = 1024;
constexpr size_t persist_file_max = 1 << 20;

// Put every kept field at its start-up value.
void persist_defaults();

// Read a whole number in decimal, with an optional "+": 1, or 0 when the text
// is anything else.
int persist_read_whole(const std::string &text, long *value);

// The kept state as the file's text.
std::string persist_format();

// The stack as it was before the number being typed began; the kept text
// leaves a number half typed out.
extern CalcStack persist_stack_before;

// Note the stack before a key is acted on: a number being typed is not kept,
// X is saved as it was before the number began.
void persist_before_key();

// The kept state as the file's text as a shell saves it: while a number is being
// typed, with the stack as it was before the number began.
std::string persist_format_kept();

// The bytes of every kept field as persist_format_kept reads them: equal bytes
// make an equal text, so a shell that finds them unchanged need not make the
// text again (a full table's text takes a hundred times longer to make).
std::string persist_raw_kept();

// What reading a state text found.
struct PersistRead {
    int ok;                             // 1: read; 0: the text cannot be used
    std::string why;                    // when it cannot: the fault, in a few words
    std::vector<std::string> defaulted; // fields whose value was out of range, by name
};

// Put the kept state at its start-up defaults and read the text over them. A
// field whose value is out of its range keeps its default and is named; when the
// text cannot be used at all, the whole state stays at the defaults.
PersistRead persist_parse(const std::string &text);
