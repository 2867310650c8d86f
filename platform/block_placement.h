// Where a new memory block goes relative to the one handed out before it, and the total of
// the blocks still held; shared by both platform files.
#pragma once

#include <cstddef>
#include <cstdint>

struct HeldBlocks {
    uint64_t totalBytes;  // sizes of the blocks handed out and not yet released
    uintptr_t latest;     // start of the block handed out last while it is held, else 0
    size_t latestBytes;   // its size as asked for
};

extern HeldBlocks heldBlocks;

// The starts at which a new block of `bytes` keeps its distance from the latest held block:
// [0] below it, [1] above it; 0 for a start that does not exist (no block held, or past
// either end of the address range). Both are multiples of 64 KB when the latest start is.
void SpacedStarts(size_t bytes, uintptr_t starts[2]);

// Bookkeeping after a block was handed out or released (`bytes` as asked for).
void NoteBlockHeld(void *block, size_t bytes);
void NoteBlockReleased(void *block, size_t bytes);
