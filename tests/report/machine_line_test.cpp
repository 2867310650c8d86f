// The machine line written from the machine identity and read back field by field; values
// that would break the line are cleaned, and a line that is not one is refused.
#include "report/machine_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scratch_file.h"
#include "sysinfo/machine_identity.h"

namespace {

// WriteMachineLine gets only the file; what it prints comes from the global machineIdentity, so a
// test fills that first.
std::string Written() {
    ScratchFile out;
    WriteMachineLine(out.file);
    return out.Bytes();
}

TEST(MachineLine, WrittenAndReadBack) {
    // The identity is shared by the tests in this program, so each writing test resets it, and
    // fields it does not set keep their defaults.
    machineIdentity = MachineIdentity();
    std::snprintf(machineIdentity.cpuName, sizeof machineIdentity.cpuName,
                  "AMD EPYC 7B13 64-Core Processor");
    std::snprintf(machineIdentity.host.hostName, sizeof machineIdentity.host.hostName, "lab3");
    std::snprintf(machineIdentity.host.osName, sizeof machineIdentity.host.osName, "Linux");
    std::snprintf(machineIdentity.host.osRelease, sizeof machineIdentity.host.osRelease,
                  "6.1.0-18-amd64");
    std::snprintf(machineIdentity.host.hugePages, sizeof machineIdentity.host.hugePages, "madvise");
    std::snprintf(machineIdentity.host.governor, sizeof machineIdentity.host.governor,
                  "performance");
    // Numbers become words in the line: smt 0 is "off" and -1 "unknown", hypervisor 1 is "yes" and
    // 0 "no".
    machineIdentity.host.smt = 0;
    machineIdentity.hypervisor = 1;
    const std::string line = Written();
    EXPECT_EQ(line,
              " Machine: cpu AMD EPYC 7B13 64-Core Processor; host lab3; os Linux "
              "6.1.0-18-amd64; thp madvise; smt off; governor performance; hypervisor yes\r\n");
    MachineLine read = MachineLine();
    // The reader takes a line without its end, so the two bytes of CR LF are left off the length.
    ASSERT_TRUE(ReadMachineLineText(line.data(), line.size() - 2, &read));
    EXPECT_EQ(read.present, 1);
    EXPECT_STREQ(read.cpuName, "AMD EPYC 7B13 64-Core Processor");
    EXPECT_STREQ(read.host, "lab3");
    // The name and the release are separate in the identity but share one field in the line,
    // joined by a space.
    EXPECT_STREQ(read.os, "Linux 6.1.0-18-amd64");
    EXPECT_STREQ(read.hugePages, "madvise");
    EXPECT_STREQ(read.smt, "off");
    EXPECT_STREQ(read.governor, "performance");
    EXPECT_STREQ(read.hypervisor, "yes");
}

// What the system did not say is "unknown" (read back as ""); a separator or a control byte
// in a name cannot split or end the line.
TEST(MachineLine, UnknownAndAwkwardValues) {
    machineIdentity = MachineIdentity();
    // "; " separates fields, so the semicolon is written as a comma, and the tab, a control byte,
    // as '?'.
    std::snprintf(machineIdentity.host.hostName, sizeof machineIdentity.host.hostName, "a; b\tc");
    machineIdentity.host.smt = -1;
    const std::string line = Written();
    EXPECT_EQ(line,
              " Machine: cpu unknown; host a, b?c; os unknown; thp unknown; smt unknown; "
              "governor unknown; hypervisor no\r\n");
    MachineLine read = MachineLine();
    ASSERT_TRUE(ReadMachineLineText(line.data(), line.size() - 2, &read));
    EXPECT_STREQ(read.cpuName, "");
    // The replacement is not undone on reading: the host stays "a, b?c", not the name that was
    // set.
    EXPECT_STREQ(read.host, "a, b?c");
    EXPECT_STREQ(read.smt, "");
}

TEST(MachineLine, OtherLinesAreNone) {
    // Refused here are lines with fields missing, even just the last, two fields swapped, a field
    // too many, or no space after the colon, and a line of another kind. The fields must all be
    // there, in the written order.
    const char *const lines[] = {
        "",
        " Machine: ",
        " Machine: cpu X",
        " Machine: cpu X; host h; os o; thp t; smt on; governor g",
        " Machine: host h; cpu X; os o; thp t; smt on; governor g; hypervisor no",
        " Machine: cpu X; host h; os o; thp t; smt on; governor g; hypervisor no; extra 1",
        " Machine:cpu X; host h; os o; thp t; smt on; governor g; hypervisor no",
        " CPU AuthenticAMD, Features Code 178BFBFD, Model Code 00A00F11, 2445 MHz",
    };
    for (const char *text : lines) {
        SCOPED_TRACE(text);
        // A fresh result for each line, so the check on `present` cannot see what an earlier line
        // left.
        MachineLine read = MachineLine();
        EXPECT_FALSE(ReadMachineLineText(text, std::string(text).size(), &read));
        EXPECT_EQ(read.present, 0);
    }
}

}  // namespace
