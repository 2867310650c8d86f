// Every figure computed from the speeds of a run: the stores after each kernel with the
// maxima of a row, and the summaries of a complete run (memory ratio, MIPS, maximum MFLOPS).
// The writer, the reader and the panels only read what these leave in the record.
#pragma once

#include <cstdint>

#include "report/results_table.h"

// Stores the speed of the kernel with storage `column` in `row`, and what follows from it
// by the kernel's role: the double dot (the first of a row) counts the row as measured, the
// two floating-point dots keep their maxima, the integer kernels give the row's MIPS.
void StoreSpeed(int32_t row, int32_t column, double speed);

// The maxima of `table` that a speed in `column` may raise: maxDoubleDot for the double dot,
// maxSingleDot for the single dot; nothing for the other columns.
void KeepRowMaxima(ResultsTable *table, int32_t column, double speed);

// At the end of a complete run: summaryRows, the memory ratio figures (more than nine rows;
// the 16 MB ones only with all thirteen reference rows), the MIPS averages and ratios of the
// summary rows, and the maximum MFLOPS. The writer and the panels only read them.
void ComputeSummaries();

// Per-row MIPS of the integer dot, add and copy speeds.
double DotMips(double speed);
double AddMips(double speed);
double CopyMips(double speed);

// When more than nine rows were measured: ratioAverage and ratioStdDev from the speeds of
// the first summaryRows rows (the 16 MB entries only when summaryRows is 13; otherwise they
// keep what they held). Otherwise does nothing at all. Called by ComputeSummaries.
void ComputeMemoryRatio();

// The average and ratio MIPS of the rows below summaryRows, and the maximum MFLOPS from
// maxDoubleDot and maxSingleDot. Called by ComputeSummaries.
void ComputeMips();
