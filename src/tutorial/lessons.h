// The five lesson scripts.
#pragma once

void lesson_overview();
void lesson_calculator();
void lesson_even_payments();
void lesson_uneven_payments();
void lesson_yields();
