// Which vector kernels this CPU can run: its cpuid feature bits, and whether the OS saves the
// wider registers (XCR0), since a CPU that has AVX2 under an OS that does not save the YMM
// registers cannot use it. Both are read through the platform record, so that tests can
// feed in any CPU.
#include "engine/vector_kernels.h"
#include "engine/vector_sets.h"
#include "platform/platform.h"

namespace {

// cpuid bits: leaf 1 EDX and ECX, leaf 7 (subleaf 0) EBX.
const uint32_t sse2Bit = 1u << 26;
const uint32_t avxBit = 1u << 28;
const uint32_t avx2Bit = 1u << 5;
const uint32_t avx512FoundationBit = 1u << 16;
// XCR0: XMM and YMM; then also the opmask registers and both upper parts of the ZMM registers.
const uint64_t ymmState = 0x6u;
const uint64_t zmmState = 0xE6u;

}  // namespace

uint32_t CpuVectorFeatures() {
    uint32_t regs[4];
    platform.cpuid(0, regs);
    const uint32_t maxLeaf = regs[0];
    platform.cpuid(1, regs);
    const uint32_t leaf1Ecx = regs[2];
    uint32_t features = (regs[3] & sse2Bit) ? vectorSse2 : 0u;
    uint32_t leaf7Ebx = 0;
    if (maxLeaf >= 7) {
        platform.cpuidSub(7, 0, regs);
        leaf7Ebx = regs[1];
    }
    const uint64_t state = platform.readEnabledRegisterState();
    if ((leaf1Ecx & avxBit) && (leaf7Ebx & avx2Bit) && (state & ymmState) == ymmState) {
        features |= vectorAvx2;
    }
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
