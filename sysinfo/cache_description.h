// What the machine says about its data caches, as one line of text for the latency section.
#pragma once

#include <cstddef>

#include "platform/platform.h"

// The caches the OS reports (platform.readCacheSizes); where it reports none, CPUID's cache
// leaves (4 on Intel, 0x8000001D on AMD) through platform.cpuidSub. All zero when neither
// says anything.
CacheSizes ReportedCaches();

// "L1d 48 KB, L2 1024 KB, L3 32768 KB" (KB of 1024 bytes), the levels known only, or "none",
// into `text` of `size` bytes.
void FormatCaches(const CacheSizes &caches, char *text, size_t size);
