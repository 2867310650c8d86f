// The integer MIPS table and the maximum MFLOPS of a complete run.
#pragma once

#include <cstdio>

// Per-row MIPS of the integer dot, add and copy speeds.
double DotMips(double speed);
double AddMips(double speed);
double CopyMips(double speed);

// mips[j][3] (harmonic average) and [4] (ratio to the reference) for j below summaryRows,
// and the maximum MFLOPS from maxDoubleDot and maxSingleDot. Called by ComputeSummaries.
void ComputeMips();

// The MIPS table of the summary rows and the maximum MFLOPS line, from the record. Changes
// no record.
void WriteMips(FILE *file);
