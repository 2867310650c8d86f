// The memory ratio summary: each speed of the first rows as a percentage of its reference,
// condensed to harmonic averages and standard deviations for the integer and FP groups.
#pragma once

#include <cstdio>

// When more than nine rows were measured: sets summaryRows, ratioAverage and ratioStdDev
// and writes the ratio block to `file`. Otherwise does nothing at all.
void MemoryRatioSummary(FILE *file);
