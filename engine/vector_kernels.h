// The three operations on double, single and integer arrays with the CPU's vector units, one
// set of kernels per instruction set, and the choice of the widest set this CPU allows.
#pragma once

#include <cstdint>

#include "engine/kernels.h"  // TestKernel, DotSums, resultColumns

// CPU feature bits the dispatcher looks at (what the CPU has AND the OS saves the registers of).
enum VectorFeature : uint32_t { vectorSse2 = 1u, vectorAvx2 = 2u, vectorAvx512 = 4u };

// Streaming-store variants: double, single, integer add, then double, single, integer copy.
constexpr int32_t streamingKernels = 6;

// A set's kernels take the arguments of the scalar ones, under a contract of their own:
// - `count` = c elements, as for the scalar kernels; fill and passes touch exactly elements
//   0 to c - 1 (a vector body, then a scalar tail), so x and y need hold only c;
// - x and y must start on a 64-byte line;
// - a dot pass keeps independent partial sums (so that it runs at the speed of the loads, not
//   of one chain of additions), adds their total to its sum in `sums` and stores it there
//   after every pass; the integer dot adds the elements of x and y, as the scalar one;
// - `countFactor` and `bytesPerElement` are the scalar kernels' own, so that KernelSpeed gives
//   figures comparable with theirs (bytes credited, not bytes moved);
// - a streaming variant stores x with non-temporal stores and fences them at the end of every
//   pass; its `column` is that of the add or copy it streams.
struct VectorKernelSet {
    const char *instructionSet;              // "SSE2", "AVX2", "AVX-512" (as written in the file)
    TestKernel kernels[resultColumns];       // the nine, same order and columns as testKernels
    TestKernel streaming[streamingKernels];  // add and copy with non-temporal stores
};

// The features of the CPU this runs on (cpuid + xgetbv), as VectorFeature bits.
uint32_t CpuVectorFeatures();
// The widest set that `features` allows; SSE2 is the floor (every x86-64 CPU and every CPU this
// 32-bit build can meet has it). Pure: tests pass a faked feature word.
const VectorKernelSet *ChooseVectorKernels(uint32_t features);
