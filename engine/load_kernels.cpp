// The load threads' kernels: a block's words summed, a block copied, and the delay spin.
// Compiled with the transfer kernels' flags (cmake/subsystems.cmake), so that the loads stay
// scalar 8-byte loads and the copy no library call; scripts/check-kernel-code.sh proves it.
#include "engine/loaded_step.h"

namespace {

const size_t words = loadBlockBytes / sizeof(uint64_t);

}  // namespace

uint64_t SumLoadBlock(const uint64_t *block, uint64_t sum) {
    for (size_t i = 0; i < words; i += 4) {
        sum += block[i];
        sum += block[i + 1];
        sum += block[i + 2];
        sum += block[i + 3];
    }
    return sum;
}

void CopyLoadBlock(uint64_t *to, const uint64_t *from) {
    for (size_t i = 0; i < words; i += 4) {
        to[i] = from[i];
        to[i + 1] = from[i + 1];
        to[i + 2] = from[i + 2];
        to[i + 3] = from[i + 3];
    }
    __asm__ __volatile__("" ::: "memory");
}

void Spin(uint32_t rounds) {
    for (uint32_t i = rounds; i > 0; --i) __asm__ __volatile__("");
}
