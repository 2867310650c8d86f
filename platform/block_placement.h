// Where a new memory block starts relative to the one handed out before it, and the total of
// the blocks still held; shared by both platform files.
#pragma once

#include <cstddef>
#include <cstdint>

struct HeldBlocks {
    uint64_t totalBytes;  // sizes of the blocks handed out and not yet released
    uintptr_t latest;     // start of the block handed out last while it is held, else 0
};

extern HeldBlocks heldBlocks;

// A spaced block is cut from a free range this much longer than the block.
const size_t placementSlack = 0x100000;

// The start, within a free range of at least the block's size plus placementSlack beginning
// at `rangeStart`, whose distance from the latest held block is 64 KB more than a multiple of
// 1 MB. `rangeStart` itself when no block is held. Page and 64 KB alignment are kept.
uintptr_t SpacedStart(uintptr_t rangeStart);

// Bookkeeping after a block was handed out or released (`bytes` as asked for).
void NoteBlockHeld(void *block, size_t bytes);
void NoteBlockReleased(void *block, size_t bytes);
