// Placeholders until lessons 1 and 2 are written.
#include "tutorial/lessons.h"

void lesson_overview() {}
void lesson_calculator() {}
