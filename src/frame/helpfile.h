// Where a program finds its help text: the current directory, the install it runs
// from, the configured install.
#pragma once

#include "kit/kit.h"

// The directory tried last: the configured install's share directory, unless the
// caller points it elsewhere; null or empty for none.
extern const char *help_dir;

// Load b from the file of its name, trying in turn the current directory, the share
// directory beside the running program's bin/ (so that an install moved elsewhere
// or staged in a package works), and help_dir; 0 when none loads.
int helpfile_load(TextBuffer *b);

// The directories the last helpfile_load tried, in its order, joined by ", "; for
// the message that says where a missing help text was looked for.
const char *helpfile_tried();
