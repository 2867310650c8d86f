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

// The calibration rule of every timed run, chase and team: the count of the attempt after
// one of `count` that took `elapsed` of the `target` seconds. The same once it lasted the
// target, ten times below an eighth of it, otherwise scaled to 1.25 times the target plus one,
// in floating point and left for the caller to truncate and saturate to its count's type.
double NextAttemptCount(double count, double elapsed, double target);

// After an attempt: passCount by NextAttemptCount from engineStopwatch.elapsedSeconds and
// runSettings.testSeconds, truncated, and saturated at INT32_MAX instead of overflowing.
void AdjustPasses();

// Times one attempt of `passes` passes as the caller's `context` says; returns its seconds.
typedef double (*AttemptTimer)(const void *context, int32_t passes);

// Attempts from `initial` passes, each timed by `timer` and its time kept in
// engineStopwatch.elapsedSeconds, passCount recalibrated by AdjustPasses after each, until one
// lasts runSettings.testSeconds. An attempt of INT32_MAX passes is the last one, however short,
// since the count can grow no further; so is the attempt during which attemptsStopRequested
// was raised. Leaves passCount and engineStopwatch.elapsedSeconds as the final attempt's.
void CalibratedAttempts(int32_t initial, AttemptTimer timer, const void *context);

// Runs `kernel` at double count n over the arrays x and y (each holding c + 4 elements) by
// CalibratedAttempts from InitialPasses(n): every attempt fills, then times passCount passes
// on engineStopwatch. Returns the final attempt's speed in MB/s. Blocks for the attempts'
// whole length.
double TimedRun(const TestKernel *kernel, void *x, void *y, int32_t n);
