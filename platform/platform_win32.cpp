// The platform operations on Win32: performance counter, VirtualAlloc, GetVersionExA,
// GetSystemInfo, GlobalMemoryStatusEx, and the x86 CPUID and time-stamp counter.
#include "platform/platform.h"

#include <windows.h>

#include <cpuid.h>
#include <io.h>
#include <string.h>
#include <x86intrin.h>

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

void *AllocateZeroed(size_t bytes) {
    if (bytes == 0) return nullptr;
    return VirtualAlloc(NULL, bytes, MEM_COMMIT, PAGE_READWRITE);
}

void Release(void *block, size_t bytes) {
    (void)bytes;
    if (block) VirtualFree(block, 0, MEM_RELEASE);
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
        return;
    }
    memory->totalBytes = status.ullTotalPhys;
    memory->availBytes = status.ullAvailPhys;
}

void Cpuid(uint32_t leaf, uint32_t regs[4]) {
    unsigned int a, b, c, d;
    __cpuid(leaf, a, b, c, d);
    regs[0] = a;
    regs[1] = b;
    regs[2] = c;
    regs[3] = d;
}

uint64_t ReadTimeStamp() { return __rdtsc(); }

}  // namespace

// constexpr, so that `platform` below is filled before any code runs.
extern constexpr Platform realPlatform = {
    QueryCounter,      QueryFrequency,      AllocateZeroed, Release, ReadOsVersion,
    ReadProcessorType, ReadPhysicalMemory,  Cpuid,          ReadTimeStamp,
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
