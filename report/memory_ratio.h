// The memory ratio summary: each speed of the first rows as a percentage of its reference,
// condensed to harmonic averages and standard deviations for the integer and FP groups.
#pragma once

#include <cstdio>

// When more than nine rows were measured: ratioAverage and ratioStdDev from the speeds of
// the first summaryRows rows (the 16 MB entries only when summaryRows is 13; otherwise they
// keep what they held). Otherwise does nothing at all. Called by ComputeSummaries.
void ComputeMemoryRatio();

// When more than nine rows were measured, the ratio block from the record; else nothing.
// Changes no record.
void WriteMemoryRatio(FILE *file);
