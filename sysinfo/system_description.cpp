// The three description lines (OS version, processor, physical memory) and the
// clock-rate measurement, all read through the platform layer.
#include "sysinfo/system_description.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

SystemDescription systemDescription;
Stopwatch clockStopwatch;

namespace {

const int trialCount = 10;
const double trialSeconds = 0.01;

// Four register bytes into text, low byte first, whatever the host's byte order.
void StoreRegisterText(uint32_t reg, char *text) {
    for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((reg >> (8 * i)) & 0xFF);
}

// Only lets time pass between two readings; the volatile counter keeps all 1000 steps.
void CountingLoop() {
    volatile uint32_t count = 0;
    while (count < 1000) count = count + 1;
}

// The stored reading rather than the returned one: on the 32-bit build a returned double can
// still carry x87 extended precision, and the loop test and the rate must see the same value.
double ReadClock() {
    Elapsed(&clockStopwatch);
    return clockStopwatch.elapsedSeconds;
}

// CPUID leaf 0: EBX, EDX, ECX (each low byte first) into cpuVendor, zero-terminated.
void ReadCpuVendor() {
    uint32_t regs[4] = {};
    platform.cpuid(0, regs);
    char *vendor = systemDescription.cpuVendor;
    StoreRegisterText(regs[1], vendor);
    StoreRegisterText(regs[3], vendor + 4);
    StoreRegisterText(regs[2], vendor + 8);
    vendor[12] = '\0';
}

// CPUID leaf 1: EAX into modelCode, EDX into featuresCode.
void ReadCpuFeatures() {
    uint32_t regs[4] = {};
    platform.cpuid(1, regs);
    systemDescription.modelCode = regs[0];
    systemDescription.featuresCode = regs[3];
}

void DescribeProcessor() {
    SystemDescription &d = systemDescription;
    uint32_t type = platform.readProcessorType();
    if (type == 386 || type == 486) {
        snprintf(d.cpuLine, sizeof d.cpuLine, "%s",
                 type == 386 ? " CPU Type 80386" : " CPU Type 80486");
        return;
    }
    ReadCpuVendor();
    ReadCpuFeatures();
    MeasureCpuMHz();
    // A rate cannot exceed 2^32 ticks in 0.01 s, about 429497 MHz, so it fits %d.
    snprintf(d.cpuLine, sizeof d.cpuLine, " CPU %s, Features Code %8.8X, Model Code %8.8X, %d MHz",
             d.cpuVendor, d.featuresCode, d.modelCode, static_cast<int>(d.cpuMHz));
}

}  // namespace

void DescribeSystem() {
    SystemDescription &d = systemDescription;
    OsVersion version = {};
    platform.readOsVersion(&version);
    FormatOsLine(&version, d.osLine, sizeof d.osLine);

    DescribeProcessor();

    PhysicalMemory memory = {};
    platform.readPhysicalMemory(&memory);
    d.totalPhysBytes = memory.totalBytes;
    d.availPhysBytes = memory.availBytes;
    d.availVirtualBytes = memory.availVirtualBytes;
    FormatMemoryLine(d.totalPhysBytes, d.availPhysBytes, d.memoryLine, sizeof d.memoryLine);
}

uint32_t MeasureCpuMHz() {
    uint32_t best = 0;
    uint32_t t1 = 0;
    for (int trial = 0; trial < trialCount; ++trial) {
        Start(&clockStopwatch);
        uint32_t t0 = static_cast<uint32_t>(platform.readTimeStamp());
        double e = ReadClock();
        bool waited = false;
        while (e < trialSeconds) {
            CountingLoop();
            t1 = static_cast<uint32_t>(platform.readTimeStamp());
            e = ReadClock();
            waited = true;
        }
        // Without a wait the trial has no end tick reading of its own: t1 would be 0 or
        // another trial's, and the difference a nonsense count.
        if (!waited) continue;
        uint32_t rate = TrialMHz(static_cast<uint32_t>(t1 - t0), e);
        if (rate > best) best = rate;
    }
    systemDescription.cpuMHz = best;
    return best;
}

uint32_t TrialMHz(uint32_t ticks, double seconds) {
    // Dividing by the span in microseconds keeps an exact half exact (15,005,000 ticks in 0.01 s
    // is 1500.5), which multiplying by 0.000001, no binary fraction, does not. The volatile
    // store drops any x87 extended precision, so both builds round alike.
    volatile double microseconds = seconds * 1000000.0;
    if (!(microseconds > 0.0)) return 0;
    double rate = ticks / microseconds + 0.5;
    if (!(rate < 4294967296.0)) return 0;
    return static_cast<uint32_t>(rate);
}

void FormatOsLine(const OsVersion *version, char *line, int size) {
    if (size <= 0) return;
    const char *name = "OS?";
    char build[20];
    memset(build, 0, sizeof build);
    switch (version->platformId) {
        case 0:
            name = " Windows 3.1";
            break;
        case 1:
            name = version->minorVersion != 0 ? " Windows 98" : " Windows 95";
            snprintf(build, sizeof build, "build %d,",
                     static_cast<int>(version->buildNumber & 0xFFFF));
            break;
        case 2:
            name = " Windows NT";
            snprintf(build, sizeof build, "build %d,", static_cast<int>(version->buildNumber));
            break;
        default:
            break;
    }
    // The record comes from outside; a missing terminator must not run past its field.
    char csd[sizeof version->csdVersion];
    memcpy(csd, version->csdVersion, sizeof csd - 1);
    csd[sizeof csd - 1] = '\0';
    snprintf(line, static_cast<size_t>(size), "%s Version %d.%d, %s %s", name,
             static_cast<int>(version->majorVersion), static_cast<int>(version->minorVersion),
             build, csd);
}

void FormatMemoryLine(uint64_t totalBytes, uint64_t availBytes, char *line, int size) {
    if (size <= 0) return;
    snprintf(line, static_cast<size_t>(size),
             " From GlobalMemoryStatus: Size %" PRIu64 " KB, Free %" PRIu64 " KB", totalBytes >> 10,
             availBytes >> 10);
}
