// Timed runs: attempts of one kernel at one size, recalibrating the pass count until one
// attempt lasts the test time.
#pragma once

#include <csignal>
#include <cstdint>

#include "engine/kernels.h"

// Passes of the current attempt; one variable shared by all nine kernels.
extern int32_t passCount;

// Raised from a signal handler to end the timed run under way after its current attempt;
// it stays raised (the run is being stopped).
extern volatile std::sig_atomic_t attemptsStopRequested;

// The pass count every kernel of a size starts from: 6400000 / n in integer division, at
// least 1. n > 0 is the size's double element count.
int32_t InitialPasses(int32_t n);

// After an attempt: keeps passCount when engineStopwatch.elapsedSeconds reached
// runSettings.testSeconds, multiplies it by ten below an eighth of it, and otherwise scales it
// to 1.25 times the test time plus one, truncated. Saturates at INT32_MAX instead of
// overflowing.
void AdjustPasses();

// Runs `kernel` at double count n over the arrays x and y (each holding c + 4 elements)
// until an attempt lasts runSettings.testSeconds: every attempt fills, then times passCount
// passes on engineStopwatch. An attempt of INT32_MAX passes is the last one, however short,
// since the count can grow no further; so is the attempt during which
// attemptsStopRequested was raised. Leaves passCount and engineStopwatch.elapsedSeconds as
// the final attempt's and returns its speed in MB/s. Blocks for the attempts' whole length.
double TimedRun(const TestKernel *kernel, void *x, void *y, int32_t n);
