// Keeps the second work buffer off the first one's address pattern. Two buffers of 256 or
// 512 MB mapped side by side lie exactly 2^28 or 2^29 bytes apart; arrays at such a distance
// collide element by element in the processor's address-based structures, and the add and
// copy kernels ran at half to three quarters of their speed, at every size. Distances with
// bits set between 2^16 and 2^27 ran at full speed. So the next block starts 64 KB (the Win32
// allocation step) off a multiple of 1 MB from the latest: x - y is then never a multiple of
// 128 KB, wherever the system finds room (0x200F0000 for 512 MB buffers on Linux).
#include "platform/block_placement.h"

namespace {

const uintptr_t offsetInMegabyte = 0x10000;  // 64 KB

}  // namespace

HeldBlocks heldBlocks;

uintptr_t SpacedStart(uintptr_t rangeStart) {
    if (heldBlocks.latest == 0) return rangeStart;
    // The slack is the 1 MB period of the spaced starts, so one always lies within it.
    return rangeStart +
           ((heldBlocks.latest + offsetInMegabyte - rangeStart) & (placementSlack - 1));
}

void NoteBlockHeld(void *block, size_t bytes) {
    heldBlocks.totalBytes += bytes;
    heldBlocks.latest = reinterpret_cast<uintptr_t>(block);
}

void NoteBlockReleased(void *block, size_t bytes) {
    heldBlocks.totalBytes = heldBlocks.totalBytes > bytes ? heldBlocks.totalBytes - bytes : 0;
    if (reinterpret_cast<uintptr_t>(block) == heldBlocks.latest) heldBlocks.latest = 0;
}
