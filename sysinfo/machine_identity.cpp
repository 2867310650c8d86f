// The CPU's brand string and hypervisor bit from CPUID, and the host facts of the platform.
#include "sysinfo/machine_identity.h"

#include <cstring>

MachineIdentity machineIdentity;

namespace {

// Twelve registers of three leaves, 48 bytes, low byte first; padded with blanks or zeros.
void ReadBrandString(char *name) {
    name[0] = 0;
    uint32_t regs[4];
    platform.cpuid(0x80000000u, regs);
    if (regs[0] < 0x80000004u) return;
    char text[49] = {};
    for (uint32_t leaf = 0; leaf < 3; ++leaf) {
        platform.cpuid(0x80000002u + leaf, regs);
        for (uint32_t r = 0; r < 4; ++r)
            for (uint32_t b = 0; b < 4; ++b)
                text[16 * leaf + 4 * r + b] = static_cast<char>((regs[r] >> (8 * b)) & 0xFF);
    }
    const char *start = text;
    while (*start == ' ') ++start;
    size_t length = std::strlen(start);
    while (length > 0 && start[length - 1] == ' ') --length;
    std::memcpy(name, start, length);
    name[length] = 0;
}

}  // namespace

void DescribeMachine() {
    ReadBrandString(machineIdentity.cpuName);
    uint32_t regs[4];
    platform.cpuid(1, regs);
    machineIdentity.hypervisor = (regs[2] >> 31) & 1 ? 1 : 0;
    platform.readHostFacts(&machineIdentity.host);
}
