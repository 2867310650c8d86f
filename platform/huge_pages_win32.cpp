// Blocks in large pages on Win32: VirtualAlloc with MEM_LARGE_PAGES, which Windows grants only
// to an account holding the lock-pages privilege, and only once the process has enabled it.
#include <stdio.h>
#include <windows.h>

#include "platform/block_placement.h"
#include "platform/huge_pages.h"

namespace {

// Hands out memory in large pages once the lock-pages privilege is enabled for the process, or
// refuses with a reason in `why`. Allocation rounds the request up to whole pages of the size the
// system reports and records the block in the shared heldBlocks bookkeeping. Release repeats the
// rounding, so it needs the size first asked for to take the same amount off the total.
size_t LargeSize(size_t bytes, size_t page) {
    return (bytes + page - 1) / page * page;
}

// 1 when SeLockMemoryPrivilege is enabled in this process's token.
int EnableLockPages() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return 0;
    TOKEN_PRIVILEGES wanted = {};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    int enabled = 0;
    // AdjustTokenPrivileges succeeds even when the account lacks the privilege; only the last
    // error tells, so it is read before CloseHandle can change it.
    if (LookupPrivilegeValueA(nullptr, "SeLockMemoryPrivilege", &wanted.Privileges[0].Luid) &&
        AdjustTokenPrivileges(token, FALSE, &wanted, 0, nullptr, nullptr))
        enabled = GetLastError() != ERROR_NOT_ALL_ASSIGNED;
    CloseHandle(token);
    return enabled;
}

}  // namespace

void *AllocateHuge(size_t bytes, char *why, size_t whySize) {
    why[0] = 0;
    const size_t page = GetLargePageMinimum();
    if (page == 0) {
        snprintf(why, whySize, "the system has no large pages");
        return nullptr;
    }
    if (!EnableLockPages()) {
        snprintf(why, whySize, "no lock-pages privilege");
        return nullptr;
    }
    const size_t size = LargeSize(bytes, page);
    // A size near the top of size_t wraps to a smaller one when rounded; that and 0 never reach
    // VirtualAlloc.
    void *block = bytes == 0 || size < bytes
                      ? nullptr
                      : VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES,
                                     PAGE_READWRITE);
    if (!block) {
        snprintf(why, whySize, "VirtualAlloc of %llu KB in large pages failed, error %lu",
                 static_cast<unsigned long long>(size / 1024), GetLastError());
        return nullptr;
    }
    NoteBlockHeld(block, size);
    return block;
}

void ReleaseHuge(void *block, size_t bytes) {
    if (!block) return;
    // MEM_RELEASE takes the block's own start and a size of 0, and frees the whole reservation.
    VirtualFree(block, 0, MEM_RELEASE);
    NoteBlockReleased(block, LargeSize(bytes, GetLargePageMinimum()));
}
