// The help text: loaded once at start-up, shown on request in help_window.
#pragma once

#include "kit/kit.h"

extern TextBuffer help_text;

// Show the help text in help_window under the help key strip until ESC.
void help_show();
