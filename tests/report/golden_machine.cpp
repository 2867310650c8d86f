/*
 * Puts fixed values into the global system description, machine identity and time stamp, so that
 * section writers which print these globals give the same bytes on any machine at any time.
 */
#include "golden_machine.h"

#include <cstdio>

#include "report/results_file.h"
#include "sysinfo/machine_identity.h"
#include "sysinfo/system_description.h"

void SetGoldenMachine() {
    // Starts from a fresh value, so that nothing an earlier test or a real query left in the other
    // fields reaches the golden bytes.
    systemDescription = SystemDescription();
    std::snprintf(systemDescription.osLine, sizeof systemDescription.osLine,
                  " Windows NT Version 6.1, build 7601, Service Pack 1");
    std::snprintf(systemDescription.cpuLine, sizeof systemDescription.cpuLine,
                  " CPU QuorvTestCPU, Features Code BFEBFBFF, Model Code 000306A9, 3392 MHz");
    std::snprintf(systemDescription.startMemoryLine, sizeof systemDescription.startMemoryLine,
                  " From GlobalMemoryStatus: Size 8388608 KB, Free 6291456 KB");
    systemDescription.availPhysBytes = 6012345678ULL;
    machineIdentity = MachineIdentity();
    std::snprintf(machineIdentity.cpuName, sizeof machineIdentity.cpuName,
                  "QuorvTest CPU 9000 @ 3.40GHz");
    std::snprintf(machineIdentity.host.hostName, sizeof machineIdentity.host.hostName, "lab;3");
    std::snprintf(machineIdentity.host.osName, sizeof machineIdentity.host.osName, "Windows");
    std::snprintf(machineIdentity.host.osRelease, sizeof machineIdentity.host.osRelease,
                  "6.1.7601");
    machineIdentity.host.smt = 1;
}

void SetGoldenTime(const char *text) {
    // Copied through "%s", so a percent sign in the text stays plain, and a text too long for the
    // buffer is cut.
    std::snprintf(timestampText, sizeof timestampText, "%s", text);
}
