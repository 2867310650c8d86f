// The three operations with the widest vector instructions the CPU has, chosen at run time.
#pragma once
#include <cstdint>

#include "engine/kernels.h"

// CPU feature bits the dispatcher looks at (what the CPU has AND the OS saves the registers of).
enum VectorFeature : uint32_t { vectorSse2 = 1u, vectorAvx2 = 2u, vectorAvx512 = 4u };

// Streaming-store variants: double, single, integer add, then double, single, integer copy.
constexpr int32_t streamingKernels = 6;

struct VectorKernelSet {
    const char *instructionSet;              // "SSE2", "AVX2", "AVX-512" (as written in the file)
    TestKernel kernels[resultColumns];       // the nine, same order and columns as testKernels
    TestKernel streaming[streamingKernels];  // add and copy with non-temporal stores
};

// The features of the CPU this runs on (cpuid + xgetbv), as VectorFeature bits.
uint32_t CpuVectorFeatures();
// The widest set that `features` allows; SSE2 is the floor. Pure: tests pass a faked word.
const VectorKernelSet *ChooseVectorKernels(uint32_t features);
