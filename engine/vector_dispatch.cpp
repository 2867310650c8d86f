// Which vector kernels this CPU can run: its cpuid feature bits, and whether the OS saves the
// wider registers (xgetbv), since a CPU that has AVX2 under an OS that does not save the YMM
// registers cannot use it.
#include <cpuid.h>

#include "engine/vector_kernels.h"
#include "engine/vector_sets.h"

namespace {

// cpuid bits: leaf 1 EDX and ECX, leaf 7 (subleaf 0) EBX.
const uint32_t sse2Bit = 1u << 26;
const uint32_t osxsaveBit = 1u << 27;
const uint32_t avxBit = 1u << 28;
const uint32_t avx2Bit = 1u << 5;
const uint32_t avx512FoundationBit = 1u << 16;
// XCR0: the register state the OS saves. XMM and YMM; then the opmask registers and both
// upper parts of the ZMM registers.
const uint32_t ymmState = 0x6u;
const uint32_t zmmState = 0xE6u;

uint32_t EnabledRegisterState() {
    uint32_t low = 0;
    uint32_t high = 0;
    __asm__ __volatile__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return low;
}

}  // namespace

uint32_t CpuVectorFeatures() {
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return 0;
    uint32_t features = (edx & sse2Bit) ? vectorSse2 : 0u;
    if (!(ecx & osxsaveBit)) return features;
    uint32_t state = EnabledRegisterState();
    bool avx = (ecx & avxBit) && (state & ymmState) == ymmState;
    unsigned int leaf7Ebx = 0;
    if (__get_cpuid_max(0, nullptr) >= 7) {
        __cpuid_count(7, 0, eax, leaf7Ebx, ecx, edx);
    }
    if (avx && (leaf7Ebx & avx2Bit)) features |= vectorAvx2;
    if ((leaf7Ebx & avx512FoundationBit) && (state & zmmState) == zmmState) {
        features |= vectorAvx512;
    }
    return features;
}

const VectorKernelSet *ChooseVectorKernels(uint32_t features) {
    if (features & vectorAvx512) return &avx512KernelSet;
    if (features & vectorAvx2) return &avx2KernelSet;
    return &sse2KernelSet;
}
