// Stands in for the vector kernels until they are merged: the scalar kernels under the name
// of the floor set, so that the part above compiles and runs.
#include "engine/vector_kernels.h"

namespace {

VectorKernelSet placeholderSet;

}  // namespace

uint32_t CpuVectorFeatures() {
    return vectorSse2;
}

const VectorKernelSet *ChooseVectorKernels(uint32_t) {
    placeholderSet.instructionSet = "SSE2";
    for (int32_t i = 0; i < resultColumns; ++i) placeholderSet.kernels[i] = testKernels[i];
    for (int32_t i = 0; i < streamingKernels; ++i) placeholderSet.streaming[i] = testKernels[3 + i];
    return &placeholderSet;
}
