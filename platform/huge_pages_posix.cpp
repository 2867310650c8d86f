// Blocks in 2 MB pages on Linux: transparent huge pages asked for on an aligned mapping, and
// counted once touched, since the kernel may give 4 KB pages without saying so.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>

#include <cstdint>

#include "platform/block_placement.h"
#include "platform/huge_pages.h"
#include "platform/platform.h"

namespace {

// Hands out memory in 2 MB pages, or refuses with a reason in `why`. Allocation checks the
// kernel's mode and the free memory, maps more than it needs, trims that to an aligned block,
// touches it and compares the huge-page count with the size; if the count falls short, the block
// is unmapped again. Success and release both update the shared heldBlocks bookkeeping with the
// rounded size, so release must be given the size first asked for.
const size_t hugePageBytes = size_t(2) << 20;
const char thpModePath[] = "/sys/kernel/mm/transparent_hugepage/enabled";

// Rounds up to whole huge pages: 3 MB becomes 4 MB, and 0 stays 0. Near SIZE_MAX the sum wraps and
// the result is smaller than `bytes`, which AllocateHuge tests for.
size_t HugeSize(size_t bytes) {
    return (bytes + hugePageBytes - 1) / hugePageBytes * hugePageBytes;
}

// The KB of the mapping holding `block` that are in huge pages, from /proc/self/smaps;
// -1 when it cannot be read.
long long HugeKBAt(const void *block) {
    FILE *smaps = fopen("/proc/self/smaps", "r");
    if (!smaps) return -1;
    const uintptr_t at = reinterpret_cast<uintptr_t>(block);
    char line[512];
    bool inside = false;
    long long kb = -1;
    while (fgets(line, sizeof line, smaps)) {
        unsigned long long start = 0, end = 0;
        char dash = 0;
        // A mapping's header line opens with its hexadecimal range, start-end, with the end
        // exclusive; the lines after it are its fields. A field that does not match leaves kb at
        // -1.
        if (sscanf(line, "%llx%c%llx", &start, &dash, &end) == 3 && dash == '-') {
            inside = start <= at && at < end;
        } else if (inside && sscanf(line, "AnonHugePages: %lld kB", &kb) == 1) {
            break;
        }
    }
    fclose(smaps);
    return kb;
}

}  // namespace

void *AllocateHuge(size_t bytes, char *why, size_t whySize) {
    why[0] = 0;
    char mode[128] = "";
    FILE *file = fopen(thpModePath, "r");
    if (file) {
        if (!fgets(mode, sizeof mode, file)) mode[0] = 0;
        fclose(file);
    }
    if (!mode[0]) {
        snprintf(why, whySize, "this kernel has no transparent huge pages");
        return nullptr;
    }
    // The kernel lists all the modes and puts brackets around the active one, so the bare word
    // would match every time.
    if (strstr(mode, "[never]")) {
        snprintf(why, whySize, "transparent huge pages set to never");
        return nullptr;
    }
    const size_t size = HugeSize(bytes);
    PhysicalMemory memory = {};
    platform.readPhysicalMemory(&memory);
    // The SIZE_MAX test keeps the extra page added below from wrapping. An availBytes of 0 lifts
    // the memory limit; otherwise size is compared first, so that the subtraction cannot go below
    // zero. With 8 GB available and 6 GB held, a 3 GB request is refused, as 6 exceeds 5.
    if (bytes == 0 || size < bytes || size > SIZE_MAX - hugePageBytes ||
        (memory.availBytes != 0 && (uint64_t(size) > memory.availBytes ||
                                    heldBlocks.totalBytes > memory.availBytes - size))) {
        snprintf(why, whySize, "not enough free memory for %llu KB more",
                 static_cast<unsigned long long>(size / 1024));
        return nullptr;
    }
    // One spare huge page guarantees that an aligned block of `size` bytes lies somewhere in the
    // range.
    void *range = mmap(nullptr, size + hugePageBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (range == MAP_FAILED) {
        snprintf(why, whySize, "cannot map %llu KB", static_cast<unsigned long long>(size / 1024));
        return nullptr;
    }
    const uintptr_t first = reinterpret_cast<uintptr_t>(range);
    const uintptr_t aligned = (first + hugePageBytes - 1) / hugePageBytes * hugePageBytes;
    char *block = reinterpret_cast<char *>(aligned);
    // The two cuts add up to the spare page: a range starting 1 MB past a boundary loses 1 MB in
    // front and 1 MB behind. An aligned one loses nothing in front, where munmap would reject a
    // zero length.
    if (aligned > first) munmap(range, aligned - first);
    if (hugePageBytes > aligned - first) munmap(block + size, hugePageBytes - (aligned - first));
    if (madvise(block, size, MADV_HUGEPAGE) != 0) {
        // The text is made before munmap, which may change errno.
        snprintf(why, whySize, "madvise: %s", strerror(errno));
        munmap(block, size);
        return nullptr;
    }
    // A write fault in an advised, aligned 2 MB range is what brings a huge page.
    for (size_t at = 0; at < size; at += hugePageBytes) block[at] = 0;
    const long long hugeKB = HugeKBAt(block);
    // An unreadable count of -1 also lands here.
    if (hugeKB < static_cast<long long>(size / 1024)) {
        if (hugeKB < 0) {
            snprintf(why, whySize, "cannot read /proc/self/smaps");
        } else {
            snprintf(why, whySize, "the kernel gave %lld of %llu KB in 2 MB pages", hugeKB,
                     static_cast<unsigned long long>(size / 1024));
        }
        munmap(block, size);
        return nullptr;
    }
    // Noted only once nothing can fail any more, so the refusals above have no bookkeeping to
    // undo.
    NoteBlockHeld(block, size);
    return block;
}

void ReleaseHuge(void *block, size_t bytes) {
    if (!block) return;
    munmap(block, HugeSize(bytes));
    NoteBlockReleased(block, HugeSize(bytes));
}
