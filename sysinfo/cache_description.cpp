// The data caches the machine reports: the OS first, CPUID's cache leaves where it says
// nothing (an old Windows, a container without sysfs).
#include "sysinfo/cache_description.h"

#include <cstdio>
#include <cstring>

namespace {

// The deterministic cache leaf (4 on Intel, 0x8000001D on AMD): one subleaf per cache, type
// in EAX bits 0-4 (0 ends the list, 2 is an instruction cache), level in bits 5-7, size
// = ways * partitions * line size * sets.
CacheSizes FromCacheLeaf(uint32_t leaf) {
    CacheSizes caches = {0, 0, 0};
    for (uint32_t sub = 0; sub < 16; ++sub) {
        uint32_t regs[4] = {0, 0, 0, 0};
        platform.cpuidSub(leaf, sub, regs);
        const uint32_t type = regs[0] & 0x1f;
        if (type == 0) break;
        if (type == 2) continue;
        const uint32_t level = (regs[0] >> 5) & 7;
        const uint64_t bytes = uint64_t((regs[1] >> 22) + 1) * (((regs[1] >> 12) & 0x3ff) + 1) *
                               ((regs[1] & 0xfff) + 1) * (uint64_t(regs[2]) + 1);
        const uint32_t kb = bytes / 1024 > 0xffffffffu ? 0xffffffffu : uint32_t(bytes / 1024);
        uint32_t *slot = level == 1   ? &caches.l1dKB
                         : level == 2 ? &caches.l2KB
                         : level == 3 ? &caches.l3KB
                                      : nullptr;
        if (slot && *slot == 0) *slot = kb;
    }
    return caches;
}

CacheSizes FromCpuid() {
    uint32_t regs[4] = {0, 0, 0, 0};
    platform.cpuid(0, regs);
    char vendor[13];
    std::memcpy(vendor, &regs[1], 4);
    std::memcpy(vendor + 4, &regs[3], 4);
    std::memcpy(vendor + 8, &regs[2], 4);
    vendor[12] = 0;
    const uint32_t maxLeaf = regs[0];
    if (std::strcmp(vendor, "GenuineIntel") == 0 && maxLeaf >= 4) return FromCacheLeaf(4);
    platform.cpuid(0x80000000u, regs);
    if (std::strcmp(vendor, "AuthenticAMD") == 0 && regs[0] >= 0x8000001du)
        return FromCacheLeaf(0x8000001du);
    return CacheSizes{0, 0, 0};
}

}  // namespace

CacheSizes ReportedCaches() {
    CacheSizes caches = {0, 0, 0};
    if (platform.readCacheSizes(&caches)) return caches;
    return FromCpuid();
}

void FormatCaches(const CacheSizes &caches, char *text, size_t size) {
    const struct {
        const char *name;
        uint32_t kb;
    } levels[] = {{"L1d", caches.l1dKB}, {"L2", caches.l2KB}, {"L3", caches.l3KB}};
    size_t used = 0;
    text[0] = 0;
    for (const auto &level : levels) {
        if (level.kb == 0 || used >= size) continue;
        const int n = std::snprintf(text + used, size - used, "%s%s %u KB", used ? ", " : "",
                                    level.name, static_cast<unsigned>(level.kb));
        if (n < 0) break;
        used += static_cast<size_t>(n);
    }
    if (used == 0) std::snprintf(text, size, "none");
}
