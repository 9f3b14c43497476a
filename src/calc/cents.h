// Rounding amounts to cents as a schedule's two-decimal columns show them: the
// one rule the schedules and the calculator's range of periods share, so that an
// amount computed on the keys equals the one its schedule prints.
#pragma once

// x rounded to cents as "%.2f" shows it, read back as a double; a zero is +0.
double cents_round(double x);
