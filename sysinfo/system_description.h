// The machine's description: OS version, processor with measured clock, physical memory.
#pragma once

#include <cstdint>

#include "engine/stopwatch.h"
#include "platform/platform.h"

struct SystemDescription {
    char osLine[200];
    char cpuLine[200];
    char memoryLine[200];
    char startMemoryLine[200];  // copy of memoryLine taken at start-up; DescribeSystem never writes it
    char cpuVendor[13];         // CPUID leaf 0: EBX, EDX, ECX and a zero byte
    uint32_t modelCode;         // CPUID leaf 1 EAX, the signature
    uint32_t featuresCode;      // CPUID leaf 1 EDX, the feature flags
    uint32_t cpuMHz;            // measured clock rate
    uint64_t totalPhysBytes;    // total physical memory, bytes (true 64-bit figure)
    uint64_t availPhysBytes;    // available physical memory at the last call, bytes
};

extern SystemDescription systemDescription;

// The clock measurement's own timer, so it never disturbs the engine's.
extern Stopwatch clockStopwatch;

// Rewrites every field but startMemoryLine: version, processor, memory, in that order.
// Busy-waits at least 0.1 s when the processor gets the clock measurement.
void DescribeSystem();

void ReadCpuVendor();
void ReadCpuFeatures();

// Ten trials of at least 0.01 s each; the best rate in MHz, also stored in cpuMHz.
uint32_t MeasureCpuMHz();

// A trial's rate: ticks * 0.000001 / seconds + 0.5, truncated.
uint32_t TrialMHz(uint32_t ticks, double seconds);

// The three lines from given records (DescribeSystem uses these).
void FormatOsLine(const OsVersion *version, char *line, int size);
void FormatMemoryLine(uint64_t totalBytes, uint64_t availBytes, char *line, int size);
