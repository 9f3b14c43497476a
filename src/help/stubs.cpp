// Placeholder until the help view is written.
#include "help/help.h"

TextBuffer help_text;

void help_show() {}
