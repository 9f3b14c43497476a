// Placeholders until lessons 3, 4 and 5 are written.
#include "tutorial/lessons.h"

void lesson_even_payments() {}
void lesson_uneven_payments() {}
void lesson_yields() {}
