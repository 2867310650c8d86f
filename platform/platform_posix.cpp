// The platform operations on Linux and other POSIX systems: monotonic clock, anonymous
// mappings, uname, the kernel's memory figures, threads, and the x86 CPUID and time-stamp
// counter. The file operations are in files_posix.cpp, huge pages in huge_pages_posix.cpp.
#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <new>

#include "platform/block_placement.h"
#include "platform/huge_pages.h"
#include "platform/platform.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#define QR_X86 1
#endif

namespace {

// dwPlatformId for a system that is not Windows (Win32s 0, 9x 1, NT 2).
const uint32_t platformIdNotWindows = 3;

// dwProcessorType of a Pentium-class x86 processor.
const uint32_t processorTypePentium = 586;

int64_t QueryCounter() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t QueryFrequency() {
    return 1000000000;
}

// The address space the process may still map: its limit (RLIMIT_AS), or the whole range of
// a pointer when there is none.
uint64_t AddressSpaceLimit() {
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        return uint64_t(limit.rlim_cur);
    }
    return uint64_t(UINTPTR_MAX);
}

// Total and available memory in bytes: MemTotal and MemAvailable of /proc/meminfo, or
// sysinfo's figures when the file or a line is missing (older kernels lack MemAvailable).
void ReadKernelMemory(PhysicalMemory *memory) {
    memory->availVirtualBytes = AddressSpaceLimit();
    uint64_t totalKB = 0, availKB = 0;
    bool haveTotal = false, haveAvail = false;
    if (FILE *file = fopen("/proc/meminfo", "r")) {
        char line[256];
        while (fgets(line, sizeof line, file)) {
            unsigned long long kb;
            if (sscanf(line, "MemTotal: %llu", &kb) == 1) {
                totalKB = kb;
                haveTotal = true;
            } else if (sscanf(line, "MemAvailable: %llu", &kb) == 1) {
                availKB = kb;
                haveAvail = true;
            }
        }
        fclose(file);
    }
    if (haveTotal && haveAvail) {
        memory->totalBytes = totalKB * 1024;
        memory->availBytes = availKB * 1024;
        return;
    }
    struct sysinfo info;
    if (sysinfo(&info) != 0) {
        memory->totalBytes = haveTotal ? totalKB * 1024 : 0;
        memory->availBytes = haveAvail ? availKB * 1024 : 0;
        return;
    }
    uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    memory->totalBytes = haveTotal ? totalKB * 1024 : info.totalram * unit;
    memory->availBytes =
        haveAvail ? availKB * 1024 : (uint64_t(info.freeram) + info.bufferram) * unit;
    if (memory->availBytes > memory->totalBytes) memory->availBytes = memory->totalBytes;
}

void *Map(size_t bytes) {
    void *block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

// A mapping of `bytes` at a spaced start (block_placement.cpp) while another block is held:
// cut from a mapping that is placementSlack longer, whose head and tail are given back.
void *MapSpaced(size_t bytes) {
    if (heldBlocks.latest == 0) return Map(bytes);
    if (bytes > SIZE_MAX - 2 * placementSlack) return nullptr;
    char *range = static_cast<char *>(Map(bytes + placementSlack));
    if (!range) return nullptr;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t rangeEnd = (bytes + placementSlack + page - 1) / page * page;
    const size_t head =
        SpacedStart(reinterpret_cast<uintptr_t>(range)) - reinterpret_cast<uintptr_t>(range);
    const size_t blockEnd = head + (bytes + page - 1) / page * page;
    if (head > 0) munmap(range, head);
    if (rangeEnd > blockEnd) munmap(range + blockEnd, rangeEnd - blockEnd);
    return range + head;
}

// Refuses what the machine cannot hold now, counting the blocks already held: the kernel
// lowers its available figure only for pages touched, and a run allocates both buffers
// before it touches either. Without that an oversized run would be killed for lack of memory
// in its last row instead of failing to allocate.
void *AllocateZeroed(size_t bytes) {
    if (bytes == 0) return nullptr;
    PhysicalMemory memory = {};
    platform.readPhysicalMemory(&memory);
    if (memory.availBytes != 0 && (uint64_t(bytes) > memory.availBytes ||
                                   heldBlocks.totalBytes > memory.availBytes - uint64_t(bytes))) {
        return nullptr;
    }
    void *block = MapSpaced(bytes);
    if (block) NoteBlockHeld(block, bytes);
    return block;
}

void Release(void *block, size_t bytes) {
    if (!block) return;
    munmap(block, bytes);
    NoteBlockReleased(block, bytes);
}

// Leading decimal number of `text` and the rest after it; 0 when there is none.
uint32_t LeadingNumber(const char *text, const char **rest) {
    uint32_t value = 0;
    while (*text >= '0' && *text <= '9') {
        if (value < 100000000) value = value * 10 + uint32_t(*text - '0');
        ++text;
    }
    *rest = text;
    return value;
}

// Appends `text` to the zero-terminated `buffer` of `size` bytes, `*used` of them in use,
// dropping what does not fit.
void AppendBounded(char *buffer, size_t size, size_t *used, const char *text) {
    while (*text && *used + 1 < size) buffer[(*used)++] = *text++;
    buffer[*used] = 0;
}

void ReadOsVersion(OsVersion *version) {
    memset(version, 0, sizeof *version);
    version->platformId = platformIdNotWindows;
    struct utsname name;
    if (uname(&name) != 0) return;
    const char *rest = name.release;
    version->majorVersion = LeadingNumber(rest, &rest);
    if (*rest == '.') version->minorVersion = LeadingNumber(rest + 1, &rest);
    version->buildNumber = 0;
    // "Linux 6.1.0-18-amd64", cut to the record's 127 characters.
    size_t used = 0;
    AppendBounded(version->csdVersion, sizeof version->csdVersion, &used, name.sysname);
    AppendBounded(version->csdVersion, sizeof version->csdVersion, &used, " ");
    AppendBounded(version->csdVersion, sizeof version->csdVersion, &used, name.release);
}

uint32_t ReadProcessorType() {
#ifdef QR_X86
    return processorTypePentium;
#else
    return 0;
#endif
}

void ReadPhysicalMemory(PhysicalMemory *memory) {
    ReadKernelMemory(memory);
}

void Cpuid(uint32_t leaf, uint32_t regs[4]) {
#ifdef QR_X86
    unsigned int a, b, c, d;
    __cpuid(leaf, a, b, c, d);
    regs[0] = a;
    regs[1] = b;
    regs[2] = c;
    regs[3] = d;
#else
    (void)leaf;
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
#endif
}

uint64_t ReadEnabledRegisterState() {
#ifdef QR_X86
    uint32_t regs[4];
    Cpuid(1, regs);
    if (!(regs[2] & (1u << 27))) return 0;
    uint32_t low = 0;
    uint32_t high = 0;
    __asm__ __volatile__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (uint64_t(high) << 32) | low;
#else
    return 0;
#endif
}

uint64_t ReadTimeStamp() {
#ifdef QR_X86
    return __rdtsc();
#else
    return uint64_t(QueryCounter());
#endif
}

// The affinity mask in a set as large as the kernel may need, so that a machine with more
// CPUs than a cpu_set_t holds is counted whole; the online CPUs if the mask cannot be read.
int32_t CountUsableCpus() {
    for (int cpus = 1024; cpus <= 1 << 20; cpus *= 2) {
        cpu_set_t *set = CPU_ALLOC(static_cast<size_t>(cpus));
        if (!set) break;
        const size_t bytes = CPU_ALLOC_SIZE(static_cast<size_t>(cpus));
        const int read = sched_getaffinity(0, bytes, set);
        const int count = read == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (read == 0) return count > 0 ? count : 1;
        if (errno != EINVAL) break;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 && online < INT32_MAX ? static_cast<int32_t>(online) : 1;
}

void CpuidSub(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]) {
#ifdef QR_X86
    unsigned int a, b, c, d;
    __cpuid_count(leaf, subleaf, a, b, c, d);
    regs[0] = a;
    regs[1] = b;
    regs[2] = c;
    regs[3] = d;
#else
    (void)leaf;
    (void)subleaf;
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
#endif
}

// One line of a sysfs file, without its line feed; "" when it cannot be read.
void ReadSysfsLine(const char *path, char *text, size_t size) {
    text[0] = 0;
    FILE *file = fopen(path, "r");
    if (!file) return;
    if (!fgets(text, static_cast<int>(size), file)) text[0] = 0;
    fclose(file);
    text[strcspn(text, "\n")] = 0;
}

// The index directories of /sys/devices/system/cpu/cpuN/cache: level, type and size ("48K").
int32_t ReadCacheSizes(CacheSizes *sizes) {
    *sizes = CacheSizes();
    const int running = sched_getcpu();
    const int cpu = running >= 0 ? running : 0;
    int32_t found = 0;
    for (int index = 0; index < 16; ++index) {
        char path[128];
        char level[32], type[32], size[32];
        snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu%d/cache/index%d/level", cpu,
                 index);
        ReadSysfsLine(path, level, sizeof level);
        if (!level[0]) break;
        snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu%d/cache/index%d/type", cpu, index);
        ReadSysfsLine(path, type, sizeof type);
        snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu%d/cache/index%d/size", cpu, index);
        ReadSysfsLine(path, size, sizeof size);
        if (strcmp(type, "Instruction") == 0) continue;
        const char *rest = size;
        uint32_t kb = LeadingNumber(size, &rest);
        if (*rest == 'M') kb *= 1024;
        if (kb == 0) continue;
        uint32_t *slot = level[0] == '1'   ? &sizes->l1dKB
                         : level[0] == '2' ? &sizes->l2KB
                         : level[0] == '3' ? &sizes->l3KB
                                           : nullptr;
        if (slot && *slot == 0) {
            *slot = kb;
            found = 1;
        }
    }
    return found;
}

void AdviseSmallPages(void *block, size_t bytes) {
#ifdef MADV_NOHUGEPAGE
    if (block) madvise(block, bytes, MADV_NOHUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

struct PosixThread {
    pthread_t thread;
    void (*body)(void *);
    void *argument;
};

void *ThreadMain(void *start) {
    PosixThread *thread = static_cast<PosixThread *>(start);
    thread->body(thread->argument);
    return nullptr;
}

// The new thread inherits the signal mask of its creator, so the creator blocks every signal
// around pthread_create: SIGINT and SIGTERM then reach only the threads that poll for them.
ThreadHandle StartThread(void (*body)(void *), void *argument) {
    PosixThread *thread = new (std::nothrow) PosixThread{pthread_t(), body, argument};
    if (!thread) return nullptr;
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    const int failed = pthread_create(&thread->thread, nullptr, ThreadMain, thread);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (failed) {
        delete thread;
        return nullptr;
    }
    return thread;
}

void JoinThread(ThreadHandle handle) {
    PosixThread *thread = static_cast<PosixThread *>(handle);
    pthread_join(thread->thread, nullptr);
    delete thread;
}

int32_t ListUsableCpus(int32_t *cpus, int32_t capacity) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    int32_t count = 0;
    for (size_t cpu = 0; cpu < CPU_SETSIZE && count < capacity; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus[count++] = static_cast<int32_t>(cpu);
    return count;
}

int32_t PinThisThread(int32_t cpu) {
    if (cpu < 0 || cpu >= CPU_SETSIZE) return 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(static_cast<size_t>(cpu), &set);
    return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0 ? 1 : 0;
}

int32_t PinnedCpuOfThisThread() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (pthread_getaffinity_np(pthread_self(), sizeof set, &set) != 0 || CPU_COUNT(&set) != 1)
        return -1;
    for (size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) return static_cast<int32_t>(cpu);
    return -1;
}

void YieldThread() {
    sched_yield();
}

void SleepMicroseconds(int32_t microseconds) {
    struct timespec pause;
    pause.tv_sec = microseconds / 1000000;
    pause.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

}  // namespace

// The first line of a small system file, without its line end, into `text`; "" when absent.
void ReadFirstLine(const char *path, char *text, size_t size) {
    text[0] = 0;
    FILE *file = fopen(path, "r");
    if (!file) return;
    if (!fgets(text, static_cast<int>(size), file)) text[0] = 0;
    fclose(file);
    text[strcspn(text, "\r\n")] = 0;
}

void ReadHostFacts(HostFacts *facts) {
    *facts = HostFacts();
    facts->smt = -1;
    if (gethostname(facts->hostName, sizeof facts->hostName - 1) != 0) facts->hostName[0] = 0;
    utsname names;
    if (uname(&names) == 0) {
        snprintf(facts->osName, sizeof facts->osName, "%.31s", names.sysname);
        snprintf(facts->osRelease, sizeof facts->osRelease, "%.63s", names.release);
    }
    // "always [madvise] never": the mode in force is the one in brackets.
    char line[128];
    ReadFirstLine("/sys/kernel/mm/transparent_hugepage/enabled", line, sizeof line);
    const char *open = strchr(line, '[');
    const char *close = open ? strchr(open, ']') : nullptr;
    if (close)
        snprintf(facts->hugePages, sizeof facts->hugePages, "%.*s",
                 static_cast<int>(close - open - 1), open + 1);
    ReadFirstLine("/sys/devices/system/cpu/smt/active", line, sizeof line);
    if (line[0] == '0' || line[0] == '1') facts->smt = line[0] - '0';
    ReadFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/scaling_governor", facts->governor,
                  sizeof facts->governor);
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
