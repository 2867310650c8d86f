// The few operating-system calls the core needs, as plain functions behind one record.
// Exactly one of platform_win32.cpp and platform_posix.cpp is compiled per build; tests may
// swap single entries of `platform` to feed exact values (and must restore them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The fields of the Windows version record that the system description prints.
struct OsVersion {
    uint32_t majorVersion;  // dwMajorVersion
    uint32_t minorVersion;  // dwMinorVersion
    uint32_t buildNumber;   // dwBuildNumber, all 32 bits
    uint32_t platformId;    // dwPlatformId: 0 Win32s, 1 Windows 9x, 2 NT, other: not Windows
    char csdVersion[128];   // szCSDVersion, the service-pack text, zero-terminated
};

// Physical memory in bytes: true 64-bit totals, never capped at 2 or 4 GB; and what the
// process can address, which in a 32-bit process is far less on most machines.
struct PhysicalMemory {
    uint64_t totalBytes;
    uint64_t availBytes;
    uint64_t availVirtualBytes;  // address space the process can still map (ullAvailVirtual)
};

// Data cache sizes in KB of 1024 bytes as the operating system reports them; 0 where it
// reports none.
struct CacheSizes {
    uint32_t l1dKB;  // level 1 data (or unified) cache of one core
    uint32_t l2KB;
    uint32_t l3KB;
};

// What the operating system says of the host for the machine line; "" where it will not say.
struct HostFacts {
    char hostName[64];   // the host's (computer's) name
    char osName[32];     // "Linux", "Windows"
    char osRelease[64];  // the kernel release (uname), or the Windows version numbers
    char hugePages[16];  // Linux transparent huge pages mode: "always", "madvise", "never"
    int32_t smt;         // 1 when SMT (hyper-threading) is on, 0 when off, -1 when unknown
    char governor[32];   // the CPU frequency governor of the first CPU (Linux cpufreq)
};

// A thread that startThread began; opaque to everyone but the platform file.
typedef void *ThreadHandle;

// The most CPUs listUsableCpus reports.
const int32_t maxUsableCpus = 1024;

struct Platform {
    // Performance counter in counts, and its rate in counts per second (never 0).
    int64_t (*queryCounter)();
    int64_t (*queryFrequency)();
    // A committed, writable, zero-filled block of `bytes`, or nullptr; never aborts. A block
    // taken while an earlier one is held starts at a distance from it that is no multiple of
    // a large power of two (block_placement.h). On POSIX it is refused when it and the blocks
    // held exceed the available memory that readPhysicalMemory reports.
    void *(*allocateZeroed)(size_t bytes);
    // Releases a block from allocateZeroed; `bytes` is the size it was asked for.
    void (*release)(void *block, size_t bytes);
    void (*readOsVersion)(OsVersion *version);
    // dwProcessorType: 386, 486, 586 ...; 586 for every x86 machine we meet on POSIX.
    uint32_t (*readProcessorType)();
    void (*readPhysicalMemory)(PhysicalMemory *memory);
    // CPUID of `leaf`: regs[0..3] = EAX, EBX, ECX, EDX.
    void (*cpuid)(uint32_t leaf, uint32_t regs[4]);
    // Time-stamp counter (RDTSC).
    uint64_t (*readTimeStamp)();
    // CPUs this process may run on (its affinity mask), at least 1.
    int32_t (*countUsableCpus)();
    // CPUID of `leaf` with ECX = `subleaf` (the cache leaves 4 and 0x8000001D take one).
    void (*cpuidSub)(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]);
    // Fills *sizes from what the OS says of the caches of the CPU we run on (Linux sysfs,
    // Win32 GetLogicalProcessorInformation); 1 when it said anything, else 0 and all zero.
    int32_t (*readCacheSizes)(CacheSizes *sizes);
    // Asks that a block from allocateZeroed, not yet touched, be mapped in 4 KB pages
    // rather than huge ones (Linux: madvise against transparent huge pages; Win32 maps
    // 4 KB pages anyway). Advice only: nothing fails.
    void (*adviseSmallPages)(void *block, size_t bytes);
    // Starts a thread that runs body(argument), with every signal blocked on POSIX (the
    // thread that started it takes them); nullptr when none can be started.
    ThreadHandle (*startThread)(void (*body)(void *argument), void *argument);
    // Blocks until the thread has returned from its body, then frees its handle.
    void (*joinThread)(ThreadHandle thread);
    // The CPUs the process may use, by the system's numbers in ascending order, into `cpus`
    // (at most `capacity` of them); returns how many it stored, 0 when the system will not say.
    int32_t (*listUsableCpus)(int32_t *cpus, int32_t capacity);
    // Pins the calling thread to CPU `cpu` (a number from listUsableCpus); 1 when done, else 0.
    int32_t (*pinThisThread)(int32_t cpu);
    // The CPU the calling thread may run on when its affinity holds exactly one, else -1.
    int32_t (*pinnedCpuOfThisThread)();
    // Offers the rest of the calling thread's time slice to another thread (never blocks long).
    void (*yieldThread)();
    // Sleeps the calling thread for about `microseconds` (longer on a coarse system clock).
    void (*sleepMicroseconds)(int32_t microseconds);
    // Fills *facts (all of it, "" and -1 where the system will not say). Reads a few small
    // system files on Linux; never blocks for long.
    void (*readHostFacts)(HostFacts *facts);
    // A zero-filled block of at least `bytes` in 2 MB pages, every page of it checked to be
    // one (Linux: an aligned mapping with madvise(MADV_HUGEPAGE), touched, then counted in
    // /proc/self/smaps; Win32: VirtualAlloc with MEM_LARGE_PAGES under the lock-pages
    // privilege). nullptr when none can be had, with the reason in `why` ("transparent huge
    // pages set to never"). Counted with the blocks of allocateZeroed.
    void *(*allocateHuge)(size_t bytes, char *why, size_t whySize);
    // Releases a block from allocateHuge; `bytes` is the size it was asked for.
    void (*releaseHuge)(void *block, size_t bytes);
    // The register state the OS saves for this process (XCR0, read by xgetbv): bit 1 the XMM
    // registers, 2 the upper halves of YMM, 5 to 7 the AVX-512 state. 0 when the CPU or the OS
    // has no such register (CPUID leaf 1 ECX bit 27, OSXSAVE, clear).
    uint64_t (*readEnabledRegisterState)();
};

// The live entries; initialised to the real operations of this build.
extern Platform platform;

// The real operations, so that a test can put an entry back.
extern const Platform realPlatform;

// Takes an exclusive lock on the open `file` for as long as it stays open, held against other
// processes (and other opens) taking the same lock; it never blocks reading or writing.
// 0 when another holder has it; 1 when taken, or when the file system keeps no such locks.
int32_t LockForOneWriter(FILE *file);

// What a path names, as far as keeping what is written into it goes.
enum PathKind : int32_t {
    pathKeeps,     // a file, a device, or nothing yet: written as it is
    pathIsPipe,    // a named pipe (FIFO): what is written goes to a reader, or is lost
    pathIsSocket,  // a socket: not a file at all
};
// The kind of `path`, links followed. Never blocks; Windows names neither pipes nor sockets
// in its folders, so there it is always pathKeeps.
int32_t KindOfPath(const char *path);

// The size in bytes of the open `file` as the system holds it (not what its stream has yet to
// write) when it is a regular file; -1 for anything else (a device, a pipe) or on failure.
int64_t RegularFileSize(FILE *file);

// Closes `file`; then, when `cut` is 1 (a write to it has failed) or the close fails, and it is
// a regular file, cuts it back to just after its last line feed, never below `keepBytes` (what
// the file held before the run, which is never touched). The cut follows the close, so that
// nothing the stream still held can land behind it. Returns 0 when the close and any cut
// succeeded, else the errno of the first call that failed.
int32_t CloseCuttingTornLine(FILE *file, int32_t cut, int64_t keepBytes);
