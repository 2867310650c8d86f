// The three operations as plain loops compiled for this machine, beside the vector kernels.
#pragma once

#include "engine/kernels.h"

// In the order of testKernels, with their columns and weights; each kernel fills and runs
// exactly c elements (x and y need hold only c).
extern const TestKernel compilerLoops[resultColumns];
