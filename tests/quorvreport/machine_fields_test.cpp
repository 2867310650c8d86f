// The machine lines taken apart: the CPUID form of the CPU line and the memory line, and
// lines of another form, which give no fields rather than wrong ones.
#include "quorvreport/text/machine_fields.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

// Puts machine-line texts into a section and checks which fields ReadMachineFields takes out of
// them. Each CPU case gets a section of its own and has all five results compared, so a refused
// line must leave every one of them blank or 0. The memory test keeps one section and rewrites the
// same buffer between calls, so each of its expectations belongs to the text and the hasMachine
// value set last.
struct CpuCase {
    const char *line;
    int32_t hasCpu;
    const char *vendor, *features, *model;
    int64_t mhz;
};

TEST(MachineFields, CpuLine) {
    // The last two lines each break the form in one place, a trailing " x" and an empty model
    // code, and lose even the fields before the break. A clock of 0 MHz is still a valid line.
    const std::vector<CpuCase> cases = {
        {" CPU AuthenticAMD, Features Code 178BFBFD, Model Code 00A00F11, 2445 MHz", 1,
         "AuthenticAMD", "178BFBFD", "00A00F11", 2445},
        {" CPU GenuineIntel, Features Code BFEBFBFF, Model Code 000906EA, 0 MHz", 1, "GenuineIntel",
         "BFEBFBFF", "000906EA", 0},
        {" CPU Type 80486", 0, "", "", "", 0},
        {" CPU AuthenticAMD, Features Code 178BFBFD, Model Code 00A00F11, 2445 MHz x", 0, "", "",
         "", 0},
        {" CPU AuthenticAMD, Features Code 178BFBFD, Model Code , 2445 MHz", 0, "", "", "", 0},
    };
    for (const CpuCase &c : cases) {
        ResultsSection section = ResultsSection();
        section.hasMachine = 1;
        std::snprintf(section.machine.cpuLine, sizeof section.machine.cpuLine, "%s", c.line);
        const MachineFields fields = ReadMachineFields(section);
        EXPECT_EQ(fields.hasCpu, c.hasCpu) << c.line;
        EXPECT_EQ(fields.vendor, c.vendor) << c.line;
        EXPECT_EQ(fields.features, c.features) << c.line;
        EXPECT_EQ(fields.modelCode, c.model) << c.line;
        EXPECT_EQ(fields.cpuMHz, c.mhz) << c.line;
    }
}

TEST(MachineFields, MemoryLineInKBOf1024Bytes) {
    ResultsSection section = ResultsSection();
    section.hasMachine = 1;
    // 8589934592 is 2^33, so a 32-bit field could not hold this size.
    std::snprintf(section.machine.startMemoryLine, sizeof section.machine.startMemoryLine, "%s",
                  " From GlobalMemoryStatus: Size 8589934592 KB, Free 24101064 KB");
    MachineFields fields = ReadMachineFields(section);
    EXPECT_EQ(fields.hasMemory, 1);
    EXPECT_EQ(fields.ramKB1024, 8589934592u);
    EXPECT_EQ(fields.freeKB1024, 24101064u);
    // The same form in MB is refused as a whole, not converted.
    std::snprintf(section.machine.startMemoryLine, sizeof section.machine.startMemoryLine, "%s",
                  " From GlobalMemoryStatus: Size 12 MB, Free 3 MB");
    EXPECT_EQ(ReadMachineFields(section).hasMemory, 0);
    // A section without its machine lines has no fields, whatever its records hold.
    section.hasMachine = 0;
    std::snprintf(section.machine.startMemoryLine, sizeof section.machine.startMemoryLine, "%s",
                  " From GlobalMemoryStatus: Size 1 KB, Free 1 KB");
    EXPECT_EQ(ReadMachineFields(section).hasMemory, 0);
}

}  // namespace
