// The platform operations on Win32: performance counter, VirtualAlloc, GetVersionExA,
// GetSystemInfo, GlobalMemoryStatusEx, and the x86 CPUID and time-stamp counter.
#include <cpuid.h>
#include <errno.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <x86intrin.h>

#include <new>

#include "platform/block_placement.h"
#include "platform/huge_pages.h"
#include "platform/line_end.h"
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

uint64_t ReadEnabledRegisterState() {
    uint32_t regs[4];
    Cpuid(1, regs);
    if (!(regs[2] & (1u << 27))) return 0;
    uint32_t low = 0;
    uint32_t high = 0;
    __asm__ __volatile__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (uint64_t(high) << 32) | low;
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

struct Win32Thread {
    HANDLE thread;
    void (*body)(void *);
    void *argument;
};

DWORD WINAPI ThreadMain(LPVOID start) {
    Win32Thread *thread = static_cast<Win32Thread *>(start);
    thread->body(thread->argument);
    return 0;
}

// Created suspended, so that the handle is stored before the body can run.
ThreadHandle StartThread(void (*body)(void *), void *argument) {
    Win32Thread *thread = new (std::nothrow) Win32Thread{nullptr, body, argument};
    if (!thread) return nullptr;
    thread->thread = CreateThread(nullptr, 0, ThreadMain, thread, CREATE_SUSPENDED, nullptr);
    if (!thread->thread) {
        delete thread;
        return nullptr;
    }
    ResumeThread(thread->thread);
    return thread;
}

void JoinThread(ThreadHandle handle) {
    Win32Thread *thread = static_cast<Win32Thread *>(handle);
    WaitForSingleObject(thread->thread, INFINITE);
    CloseHandle(thread->thread);
    delete thread;
}

DWORD_PTR ProcessAffinity() {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
    return process;
}

int32_t ListUsableCpus(int32_t *cpus, int32_t capacity) {
    const DWORD_PTR mask = ProcessAffinity();
    int32_t count = 0;
    for (int32_t cpu = 0; cpu < int32_t(8 * sizeof mask) && count < capacity; ++cpu)
        if (mask & (DWORD_PTR(1) << cpu)) cpus[count++] = cpu;
    return count;
}

int32_t PinThisThread(int32_t cpu) {
    if (cpu < 0 || cpu >= int32_t(8 * sizeof(DWORD_PTR))) return 0;
    return SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR(1) << cpu) != 0 ? 1 : 0;
}

// Windows has no call that only reads a thread's affinity: setting one returns the one
// before, which is put straight back.
int32_t PinnedCpuOfThisThread() {
    const DWORD_PTR process = ProcessAffinity();
    if (process == 0) return -1;
    const DWORD_PTR mask = SetThreadAffinityMask(GetCurrentThread(), process);
    if (mask == 0) return -1;
    SetThreadAffinityMask(GetCurrentThread(), mask);
    if ((mask & (mask - 1)) != 0) return -1;
    int32_t cpu = 0;
    while ((mask >> cpu) != 1) ++cpu;
    return cpu;
}

void YieldThread() {
    SwitchToThread();
}

void SleepMicroseconds(int32_t microseconds) {
    Sleep(static_cast<DWORD>((microseconds + 999) / 1000));
}

}  // namespace

// SMT is on when some core lists more than one logical processor.
int32_t SmtOfCores() {
    DWORD bytes = 0;
    GetLogicalProcessorInformation(nullptr, &bytes);
    if (bytes == 0) return -1;
    SYSTEM_LOGICAL_PROCESSOR_INFORMATION *info =
        static_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION *>(HeapAlloc(GetProcessHeap(), 0, bytes));
    if (!info) return -1;
    int32_t smt = -1;
    if (GetLogicalProcessorInformation(info, &bytes)) {
        for (DWORD i = 0; i < bytes / sizeof *info; ++i) {
            if (info[i].Relationship != RelationProcessorCore) continue;
            if (smt < 0) smt = 0;
            if (info[i].ProcessorCore.Flags == 1) smt = 1;
        }
    }
    HeapFree(GetProcessHeap(), 0, info);
    return smt;
}

// Windows has no transparent huge pages and no readable governor; those stay "".
void ReadHostFacts(HostFacts *facts) {
    *facts = HostFacts();
    DWORD size = sizeof facts->hostName;
    if (!GetComputerNameA(facts->hostName, &size)) facts->hostName[0] = 0;
    strcpy(facts->osName, "Windows");
    OsVersion version;
    ReadOsVersion(&version);
    snprintf(facts->osRelease, sizeof facts->osRelease, "%lu.%lu.%lu",
             static_cast<unsigned long>(version.majorVersion),
             static_cast<unsigned long>(version.minorVersion),
             static_cast<unsigned long>(version.buildNumber));
    facts->smt = SmtOfCores();
}

// constexpr, so that `platform` below is filled before any code runs.
extern constexpr Platform realPlatform = {
    QueryCounter,     QueryFrequency,        AllocateZeroed,     Release,
    ReadOsVersion,    ReadProcessorType,     ReadPhysicalMemory, Cpuid,
    ReadTimeStamp,    CountUsableCpus,       CpuidSub,           ReadCacheSizes,
    AdviseSmallPages, StartThread,           JoinThread,         ListUsableCpus,
    PinThisThread,    PinnedCpuOfThisThread, YieldThread,        SleepMicroseconds,
    ReadHostFacts,    AllocateHuge,          ReleaseHuge,        ReadEnabledRegisterState,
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

int64_t RegularFileSize(FILE *file) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    LARGE_INTEGER size;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) return -1;
    return size.QuadPart;
}

namespace {

bool ReadAt(void *file, int64_t offset, char *bytes, size_t count) {
    LARGE_INTEGER at;
    at.QuadPart = offset;
    DWORD got = 0;
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
           ReadFile(file, bytes, static_cast<DWORD>(count), &got, nullptr) && got == count;
}

}  // namespace

int32_t CloseCuttingTornLine(FILE *file, int32_t cut, int64_t keepBytes) {
    const bool failed = cut != 0;
    // A second descriptor keeps the file open past the close, lock and all.
    const int kept = _dup(_fileno(file));
    int32_t error = fclose(file) == 0 ? 0 : errno;
    if (kept < 0) return error;
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(kept));
    LARGE_INTEGER size;
    if ((failed || error != 0) && GetFileType(handle) == FILE_TYPE_DISK &&
        GetFileSizeEx(handle, &size)) {
        const int64_t end = EndOfLastLine(handle, ReadAt, size.QuadPart, keepBytes);
        LARGE_INTEGER at;
        at.QuadPart = end;
        const bool done =
            end >= 0 &&
            (end >= size.QuadPart ||
             (SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) && SetEndOfFile(handle)));
        if (!done && error == 0) error = EIO;
    }
    _close(kept);
    return error;
}
