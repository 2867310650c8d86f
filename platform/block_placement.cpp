// Keeps the second work buffer off the first one's address pattern. Two buffers of 256 or
// 512 MB mapped side by side lie exactly 2^28 or 2^29 bytes apart; arrays at such a distance
// collide element by element in the processor's address-based structures, and the add and
// copy kernels ran at half to three quarters of their speed, at every size. Distances with
// bits set between 2^16 and 2^27 ran at full speed. So the next block starts its own size
// (rounded up to 64 KB, the Win32 allocation step) plus 4 MB + 64 KB away from the latest:
// 0x20410000 for 512 MB buffers, and for buffers of any power of two no multiple of 1 MB.
#include "platform/block_placement.h"

namespace {

const uintptr_t allocationStep = 0x10000;      // 64 KB
const uintptr_t spacing = 0x400000 + 0x10000;  // 4 MB + 64 KB

// `bytes` rounded up to the allocation step, plus the spacing; false when that overflows.
bool Stride(size_t bytes, uintptr_t *stride) {
    const uintptr_t size = static_cast<uintptr_t>(bytes);
    if (size > UINTPTR_MAX - allocationStep - spacing) return false;
    *stride = ((size + allocationStep - 1) & ~(allocationStep - 1)) + spacing;
    return true;
}

}  // namespace

HeldBlocks heldBlocks;

void SpacedStarts(size_t bytes, uintptr_t starts[2]) {
    starts[0] = starts[1] = 0;
    const uintptr_t latest = heldBlocks.latest;
    if (latest == 0) return;
    uintptr_t stride;
    if (Stride(bytes, &stride) && latest > stride) starts[0] = latest - stride;
    if (Stride(heldBlocks.latestBytes, &stride) && latest <= UINTPTR_MAX - stride &&
        UINTPTR_MAX - (latest + stride) >= bytes) {
        starts[1] = latest + stride;
    }
}

void NoteBlockHeld(void *block, size_t bytes) {
    heldBlocks.totalBytes += bytes;
    heldBlocks.latest = reinterpret_cast<uintptr_t>(block);
    heldBlocks.latestBytes = bytes;
}

void NoteBlockReleased(void *block, size_t bytes) {
    heldBlocks.totalBytes = heldBlocks.totalBytes > bytes ? heldBlocks.totalBytes - bytes : 0;
    if (reinterpret_cast<uintptr_t>(block) == heldBlocks.latest) {
        heldBlocks.latest = 0;
        heldBlocks.latestBytes = 0;
    }
}
