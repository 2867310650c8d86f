// Which machine made a run, beyond the fixed description lines: the CPU's own name, the host,
// the operating system and the settings that move the figures (huge pages, SMT, governor,
// a virtual machine). Written in the machine line of this program's own sections.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct MachineIdentity {
    char cpuName[49];    // the CPUID brand string (leaves 0x80000002-4), blanks trimmed; ""
                         // when the CPU has none
    int32_t hypervisor;  // 1 when CPUID leaf 1 sets ECX bit 31 (running in a virtual machine)
    HostFacts host;      // host name, OS and release, THP mode, SMT, governor
};

extern MachineIdentity machineIdentity;

// Fills machineIdentity through the platform's CPUID and host facts. Call once at start-up.
void DescribeMachine();
