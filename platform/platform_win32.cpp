// The platform operations on Win32: performance counter, VirtualAlloc, GetVersionExA,
// GetSystemInfo, GlobalMemoryStatusEx, and the x86 CPUID and time-stamp counter.
#include <cpuid.h>
#include <io.h>
#include <string.h>
#include <windows.h>
#include <x86intrin.h>

#include "platform/block_placement.h"
#include "platform/platform.h"

namespace {

int64_t QueryCounter() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

int64_t QueryFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// While another block is held, a free range placementSlack longer than the block is found
// and given back, and the block is reserved at the spaced start within it
// (block_placement.cpp); anywhere should that range be taken meanwhile. Windows charges
// every committed block against its commit limit itself.
void *AllocateZeroed(size_t bytes) {
    if (bytes == 0) return nullptr;
    void *block = nullptr;
    if (heldBlocks.latest != 0 && bytes <= SIZE_MAX - placementSlack) {
        void *range = VirtualAlloc(NULL, bytes + placementSlack, MEM_RESERVE, PAGE_NOACCESS);
        if (range) {
            void *start = reinterpret_cast<void *>(SpacedStart(reinterpret_cast<uintptr_t>(range)));
            VirtualFree(range, 0, MEM_RELEASE);
            block = VirtualAlloc(start, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        }
    }
    if (!block) block = VirtualAlloc(NULL, bytes, MEM_COMMIT, PAGE_READWRITE);
    if (block) NoteBlockHeld(block, bytes);
    return block;
}

void Release(void *block, size_t bytes) {
    if (!block) return;
    VirtualFree(block, 0, MEM_RELEASE);
    NoteBlockReleased(block, bytes);
}

void ReadOsVersion(OsVersion *version) {
    OSVERSIONINFOA info;
    memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;  // 148
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExA(&info);
#pragma GCC diagnostic pop
    version->majorVersion = info.dwMajorVersion;
    version->minorVersion = info.dwMinorVersion;
    version->buildNumber = info.dwBuildNumber;
    version->platformId = info.dwPlatformId;
    static_assert(sizeof version->csdVersion == sizeof info.szCSDVersion, "CSD text size");
    memcpy(version->csdVersion, info.szCSDVersion, sizeof version->csdVersion);
    version->csdVersion[sizeof version->csdVersion - 1] = 0;
}

uint32_t ReadProcessorType() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwProcessorType;
}

void ReadPhysicalMemory(PhysicalMemory *memory) {
    MEMORYSTATUSEX status;
    memset(&status, 0, sizeof status);
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        memory->totalBytes = 0;
        memory->availBytes = 0;
        memory->availVirtualBytes = 0;
        return;
    }
    memory->totalBytes = status.ullTotalPhys;
    memory->availBytes = status.ullAvailPhys;
    memory->availVirtualBytes = status.ullAvailVirtual;
}

void Cpuid(uint32_t leaf, uint32_t regs[4]) {
    unsigned int a, b, c, d;
    __cpuid(leaf, a, b, c, d);
    regs[0] = a;
    regs[1] = b;
    regs[2] = c;
    regs[3] = d;
}

uint64_t ReadTimeStamp() {
    return __rdtsc();
}

// The bits of the process's affinity mask (a 32-bit process sees at most 32 CPUs).
int32_t CountUsableCpus() {
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask)) return 1;
    int32_t count = 0;
    for (; processMask; processMask &= processMask - 1) ++count;
    return count > 0 ? count : 1;
}

void CpuidSub(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]) {
    unsigned int a, b, c, d;
    __cpuid_count(leaf, subleaf, a, b, c, d);
    regs[0] = a;
    regs[1] = b;
    regs[2] = c;
    regs[3] = d;
}

// The first data or unified cache of each level that GetLogicalProcessorInformation lists.
int32_t ReadCacheSizes(CacheSizes *sizes) {
    *sizes = CacheSizes();
    DWORD bytes = 0;
    GetLogicalProcessorInformation(nullptr, &bytes);
    if (bytes == 0) return 0;
    const DWORD count = bytes / sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION);
    SYSTEM_LOGICAL_PROCESSOR_INFORMATION *info =
        static_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION *>(
            HeapAlloc(GetProcessHeap(), 0, count * sizeof *info));
    if (!info) return 0;
    int32_t found = 0;
    if (GetLogicalProcessorInformation(info, &bytes)) {
        for (DWORD i = 0; i < bytes / sizeof *info; ++i) {
            if (info[i].Relationship != RelationCache) continue;
            const CACHE_DESCRIPTOR &cache = info[i].Cache;
            if (cache.Type == CacheInstruction || cache.Type == CacheTrace) continue;
            uint32_t *slot = cache.Level == 1   ? &sizes->l1dKB
                             : cache.Level == 2 ? &sizes->l2KB
                             : cache.Level == 3 ? &sizes->l3KB
                                                : nullptr;
            if (slot && *slot == 0 && cache.Size >= 1024) {
                *slot = static_cast<uint32_t>(cache.Size / 1024);
                found = 1;
            }
        }
    }
    HeapFree(GetProcessHeap(), 0, info);
    return found;
}

// VirtualAlloc without MEM_LARGE_PAGES maps 4 KB pages already.
void AdviseSmallPages(void *, size_t) {}

}  // namespace

// constexpr, so that `platform` below is filled before any code runs.
extern constexpr Platform realPlatform = {
    QueryCounter,     QueryFrequency,    AllocateZeroed,     Release,
    ReadOsVersion,    ReadProcessorType, ReadPhysicalMemory, Cpuid,
    ReadTimeStamp,    CountUsableCpus,   CpuidSub,           ReadCacheSizes,
    AdviseSmallPages,
};

Platform platform = realPlatform;

// A byte-range lock on one byte far beyond any data: the holder and everyone else still read
// and write the file as usual, but a second holder cannot take that byte. Closing the file
// releases it.
int32_t LockForOneWriter(FILE *file) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    OVERLAPPED place = {};
    place.OffsetHigh = 0x7FFFFFFF;
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place))
        return 1;
    return GetLastError() == ERROR_LOCK_VIOLATION ? 0 : 1;
}

int32_t KindOfPath(const char *) {
    return pathKeeps;
}
