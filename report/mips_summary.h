// The integer MIPS table and the maximum MFLOPS of a complete run.
#pragma once

#include <cstdio>

// Per-row MIPS of the integer dot, add and copy speeds.
double DotMips(double speed);
double AddMips(double speed);
double CopyMips(double speed);

// Maximum MFLOPS from maxDoubleDot and maxSingleDot.
double MaxDoubleMflops();
double MaxSingleMflops();

// Sets summaryRows and mips[j][3], [4] for j below it, and writes the MIPS table and the
// maximum MFLOPS line to `file`.
void MipsSummary(FILE *file);
