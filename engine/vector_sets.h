// The kernel sets of the instruction sets, each defined in the file of its own (compiled with
// that set's flags), for the dispatcher.
#pragma once

#include "engine/vector_kernels.h"

extern const VectorKernelSet sse2KernelSet;
extern const VectorKernelSet avx2KernelSet;
extern const VectorKernelSet avx512KernelSet;
