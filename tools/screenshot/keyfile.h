// Key files, as the screen tools read them: key names separated by blanks ("#"
// starts a comment). A single character is that key; Enter, ESC, Space,
// Backspace, Tab, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1 to
// F12, Shift-, Ctrl- and Alt-F1 to F10, Ctrl-Left, Ctrl-Right, Ctrl-Home,
// Ctrl-End, Ctrl-PgUp and Ctrl-PgDn name the others; KEY*N types a key N times;
// "snap:NAME" takes the screen there.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"

// The code of a key name, or 0 when it names no key.
KeyCode keyfile_key(const std::string &name);

// Read a key file into a script with snapshot markers and the snapshots' names;
// 0, with a message on standard error that begins with tool, when a word names
// no key or the file cannot be read.
int keyfile_read(const char *path, const char *tool, std::vector<KeyCode> *keys,
                 std::vector<std::string> *names);
