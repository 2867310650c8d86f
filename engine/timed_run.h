// Timed runs: attempts of one kernel at one size, recalibrating the pass count until one
// attempt lasts the test time.
#pragma once

#include <cstdint>

#include "engine/kernels.h"

// Passes of the current attempt; one variable shared by all nine kernels.
extern int32_t passCount;

// 6400000 / n in integer division, at least 1.
int32_t InitialPasses(int32_t n);

// Adjusts passCount from engineStopwatch.elapsedSeconds and testSeconds; never overflows.
void AdjustPasses();

// Runs `kernel` at double count n over the arrays x and y until an attempt lasts
// testSeconds; returns the speed in MB/s of the final attempt.
double TimedRun(const TestKernel *kernel, void *x, void *y, int32_t n);
