// The latency section byte for byte against tests/golden/, written from a fixed latency table
// in the order a run writes it: complete, cancelled after three rows, and without memory.
// The Win32 build runs the same cases under Wine, so both builds write these bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "core/settings.h"
#include "report/latency_file.h"
#include "report/latency_table.h"
#include "report/results_file.h"
#include "scratch_file.h"
#include "sysinfo/machine_identity.h"
#include "sysinfo/system_description.h"

namespace {

// ns per load, random chain then page-ordered; 0.125 and 2.675 test the rounding of the two
// decimals, 12345.678 a figure wider than its heading.
const double fixedNanoseconds[19][2] = {
    {1.23, 1.25},    {1.24, 1.23},    {1.24, 0.125},    {1.40, 1.48},     {4.24, 2.76},
    {4.34, 2.82},    {4.58, 2.675},   {5.39, 2.82},     {12.72, 4.20},    {12.88, 5.95},
    {15.59, 6.40},   {17.86, 6.77},   {92.44, 36.51},   {135.25, 40.65},  {170.53, 54.42},
    {251.00, 80.10}, {310.99, 99.99}, {409.995, 101.5}, {12345.678, 0.0},
};

enum class Ending { complete, cancelled, noMemory };

struct LatencyCase {
    const char *golden;
    int rows;
    Ending ending;
};

void PrintTo(const LatencyCase &section, std::ostream *os) {
    *os << section.golden;
}

// The machine line's facts, fixed; a separator inside a value is cleaned, an empty one unknown.
void SetMachineIdentity() {
    machineIdentity = MachineIdentity();
    std::snprintf(machineIdentity.cpuName, sizeof machineIdentity.cpuName,
                  "QuorvTest CPU 9000 @ 3.40GHz");
    std::snprintf(machineIdentity.host.hostName, sizeof machineIdentity.host.hostName, "lab;3");
    std::snprintf(machineIdentity.host.osName, sizeof machineIdentity.host.osName, "Windows");
    std::snprintf(machineIdentity.host.osRelease, sizeof machineIdentity.host.osRelease,
                  "6.1.7601");
    machineIdentity.host.smt = 1;
}

void SetTime(const char *text) {
    std::snprintf(timestampText, sizeof timestampText, "%s", text);
}

void WriteLatencySection(FILE *file, const LatencyCase &section) {
    ResetLatencyTable();
    runSettings.testSeconds = 0.1;
    systemDescription = SystemDescription();
    std::snprintf(systemDescription.osLine, sizeof systemDescription.osLine,
                  " Windows NT Version 6.1, build 7601, Service Pack 1");
    std::snprintf(systemDescription.cpuLine, sizeof systemDescription.cpuLine,
                  " CPU QuorvTestCPU, Features Code BFEBFBFF, Model Code 000306A9, 3392 MHz");
    std::snprintf(systemDescription.startMemoryLine, sizeof systemDescription.startMemoryLine,
                  " From GlobalMemoryStatus: Size 8388608 KB, Free 6291456 KB");
    systemDescription.availPhysBytes = 6012345678ULL;
    SetMachineIdentity();
    std::snprintf(latencyTable.cachesText, sizeof latencyTable.cachesText,
                  "L1d 48 KB, L2 1024 KB, L3 32768 KB");
    SetTime("Tue Dec 22 14:19:02 2026\n");
    WriteLatencyHeading(file);
    if (section.ending == Ending::noMemory) {
        WriteAllocationFailure(file);
        return;
    }
    WriteLatencyColumns(file);
    for (int r = 0; r < section.rows; ++r) {
        latencyTable.usedBytes[r] = (16 * 250) << r;
        StoreLatency(r, randomChainColumn, fixedNanoseconds[r][0]);
        StoreLatency(r, pageChainColumn, fixedNanoseconds[r][1]);
        latencyTable.rowsFinished = r + 1;
        WriteLatencyRow(file, r);
    }
    if (section.ending == Ending::cancelled) {
        WriteCancelMark(file);
        return;
    }
    SetTime("Tue Dec 22 14:19:40 2026\n");
    WriteLatencyEnd(file);
    WriteSystemLines(file);
}

class LatencyGolden : public ::testing::TestWithParam<LatencyCase> {};

TEST_P(LatencyGolden, MatchesByteForByte) {
    const std::string expected = ReadFileBytes(SourcePath("tests/golden/") + GetParam().golden);
    ASSERT_FALSE(expected.empty()) << "missing golden file " << GetParam().golden;
    ScratchFile out;
    ASSERT_NE(out.file, nullptr);
    WriteLatencySection(out.file, GetParam());
    EXPECT_EQ(out.Bytes(), expected) << "written to " << out.path;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LatencyGolden,
    ::testing::Values(LatencyCase{"latency-19-rows.txt", 19, Ending::complete},
                      LatencyCase{"latency-cancel-3-rows.txt", 3, Ending::cancelled},
                      LatencyCase{"latency-no-memory.txt", 0, Ending::noMemory}),
    [](const ::testing::TestParamInfo<LatencyCase> &test) {
        std::string name(test.param.golden, std::strlen(test.param.golden) - 4);
        for (char &c : name)
            if (c == '-') c = '_';
        return name;
    });

}  // namespace
