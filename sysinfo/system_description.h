// The machine's description: OS version, processor with measured clock, physical memory.
#pragma once

#include <cstdint>

#include "engine/stopwatch.h"
#include "platform/platform.h"

struct SystemDescription {
    char osLine[200];      // the OS version line of the results file
    char cpuLine[200];     // vendor, feature and model codes, clock (fixed for a 386 or 486)
    char memoryLine[200];  // physical memory: size and free KB at the last call
    // The copy of memoryLine taken at start-up, which DescribeSystem never writes.
    char startMemoryLine[200];
    char cpuVendor[13];       // CPUID leaf 0: EBX, EDX, ECX and a zero byte
    uint32_t modelCode;       // CPUID leaf 1 EAX, the signature
    uint32_t featuresCode;    // CPUID leaf 1 EDX, the feature flags
    uint32_t cpuMHz;          // measured clock rate
    uint64_t totalPhysBytes;  // total physical memory, bytes (true 64-bit figure)
    uint64_t availPhysBytes;  // available physical memory at the last call, bytes
    // address space the process could still map at the last call, bytes
    uint64_t availVirtualBytes;
};

extern SystemDescription systemDescription;

// The clock measurement's own timer, so it never disturbs the engine's.
extern Stopwatch clockStopwatch;

// Rewrites every field but startMemoryLine: version, processor, memory, in that order.
// Processor types 386 and 486 get a fixed line and leave the CPU words and cpuMHz alone;
// any other type runs CPUID and the clock measurement, which busy-waits at least 0.1 s.
void DescribeSystem();

// Ten trials of at least 0.01 s each on clockStopwatch, counting time-stamp ticks; the best
// rate in MHz, also stored in cpuMHz. A trial whose first reading already reaches 0.01 s has
// no end tick reading of its own and counts as rate 0. Busy-waits; blocks at least 0.1 s.
uint32_t MeasureCpuMHz();

// A trial's rate: ticks per microsecond of `seconds`, halves rounded up (1500.5 gives 1501).
// 0 when the rate is no number in the 32-bit range (`seconds` 0 or negative).
uint32_t TrialMHz(uint32_t ticks, double seconds);

// The version line from a version record into `line` of `size` bytes (always terminated;
// nothing written when size <= 0). The service-pack text ends at its first zero byte, at the
// latest after 127 bytes.
void FormatOsLine(const OsVersion *version, char *line, int size);

// The memory line, in KB of 1024 bytes (truncated), into `line` of `size` bytes, as above.
void FormatMemoryLine(uint64_t totalBytes, uint64_t availBytes, char *line, int size);
