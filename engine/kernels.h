// The nine transfer kernels: what the arrays hold before an attempt, what one pass does,
// and how a pass count and a time become MB/s. Kept scalar and unvectorised on purpose.
#pragma once

#include <cstdint>

#include "core/results_grid.h"

// The dot products' running sums, stored back after every pass and never reported. Each
// thread that runs kernels has its own, on a cache line of its own, so that no two threads
// write one line.
struct alignas(64) DotSums {
    double doubleDot;
    float singleDot;
    int32_t intDot;
};

// The sums of the run on one thread.
extern DotSums dotSums;

struct TestKernel {
    const char *name;         // e.g. "double dot", for messages and tests
    int32_t column;           // storage column in a row of speeds (a ResultColumn)
    int32_t countFactor;      // c = countFactor * n: 1 for double, 2 for single and integer
    int32_t bytesPerElement;  // B, bytes credited per element and pass
    // Writes the contents x and y hold before an attempt, `count` = c elements of each (c + 4
    // for the copies), and clears a dot kernel's sum in `sums`. Elements past those keep
    // their values.
    void (*fill)(void *x, void *y, int32_t count, DotSums *sums);
    // Performs `passes` passes over `count` = c elements, four a step, so up to three past c
    // when c is not a multiple of four; none when passes <= 0. The arrays must hold c + 4.
    // A dot kernel adds into its sum in `sums`.
    void (*runPasses)(void *x, void *y, int32_t count, int32_t passes, DotSums *sums);
};

// The kernels in run order: double, single, integer dot; the three adds; the three copies.
extern const TestKernel testKernels[resultColumns];

// speed = c * P * B * 0.000001 / t, in exactly that order, in floating point.
double KernelSpeed(const TestKernel *kernel, int32_t n, int32_t passes, double seconds);
