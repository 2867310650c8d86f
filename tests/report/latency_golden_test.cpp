// The latency section byte for byte against tests/golden/, written from a fixed latency table
// in the order a run writes it: complete, complete without huge pages, cancelled after three
// rows, and without memory. The Win32 build runs the same cases under Wine, so both builds
// write these bytes. latency-19-rows.txt and latency-cancel-3-rows.txt are the two-column
// sections of earlier versions, which the reader tests read.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "core/settings.h"
#include "golden_machine.h"
#include "report/latency_file.h"
#include "report/latency_table.h"
#include "report/results_file.h"
#include "scratch_file.h"

namespace {

// ns per load, random chain, page-ordered, then huge pages; 0.125 and 2.675 test the rounding
// of the two decimals, 12345.678 a figure wider than its heading.
const double fixedNanoseconds[19][3] = {
    {1.23, 1.25, 1.22},          {1.24, 1.23, 1.21},     {1.24, 0.125, 1.24},
    {1.40, 1.48, 1.39},          {4.24, 2.76, 4.20},     {4.34, 2.82, 4.30},
    {4.58, 2.675, 4.51},         {5.39, 2.82, 5.01},     {12.72, 4.20, 11.90},
    {12.88, 5.95, 12.02},        {15.59, 6.40, 13.75},   {17.86, 6.77, 14.10},
    {92.44, 36.51, 60.125},      {135.25, 40.65, 78.50}, {170.53, 54.42, 88.00},
    {251.00, 80.10, 101.25},     {310.99, 99.99, 110.0}, {409.995, 101.5, 121.4},
    {12345.678, 0.0, 12345.678},
};

enum class Ending { complete, cancelled, noMemory };

struct LatencyCase {
    const char *golden;
    int rows;
    Ending ending;
    const char *hugeAbsent;  // nullptr: huge pages were had
};

void PrintTo(const LatencyCase &section, std::ostream *os) {
    *os << section.golden;
}

void WriteLatencySection(FILE *file, const LatencyCase &section) {
    ResetLatencyTable();
    runSettings.testSeconds = 0.1;
    SetGoldenMachine();
    std::snprintf(latencyTable.cachesText, sizeof latencyTable.cachesText,
                  "L1d 48 KB, L2 1024 KB, L3 32768 KB");
    SetGoldenTime("Tue Dec 22 14:19:02 2026\n");
    WriteLatencyHeading(file);
    if (section.ending == Ending::noMemory) {
        WriteAllocationFailure(file);
        return;
    }
    latencyTable.hugeColumn = 1;
    latencyTable.hugeAvailable = section.hugeAbsent == nullptr;
    if (section.hugeAbsent)
        std::snprintf(latencyTable.hugeAbsentText, sizeof latencyTable.hugeAbsentText, "%s",
                      section.hugeAbsent);
    WriteLatencyColumns(file);
    for (int r = 0; r < section.rows; ++r) {
        latencyTable.usedBytes[r] = (16 * 250) << r;
        StoreLatency(r, randomChainColumn, fixedNanoseconds[r][0]);
        StoreLatency(r, pageChainColumn, fixedNanoseconds[r][1]);
        if (!section.hugeAbsent) StoreLatency(r, hugeChainColumn, fixedNanoseconds[r][2]);
        latencyTable.rowsFinished = r + 1;
        WriteLatencyRow(file, r);
    }
    if (section.ending == Ending::cancelled) {
        WriteCancelMark(file);
        return;
    }
    SetGoldenTime("Tue Dec 22 14:19:40 2026\n");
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
    ::testing::Values(LatencyCase{"latency-huge-19-rows.txt", 19, Ending::complete, nullptr},
                      LatencyCase{"latency-no-huge-5-rows.txt", 5, Ending::complete,
                                  "transparent huge pages set to never"},
                      LatencyCase{"latency-huge-cancel-3-rows.txt", 3, Ending::cancelled, nullptr},
                      LatencyCase{"latency-no-memory.txt", 0, Ending::noMemory, nullptr}),
    [](const ::testing::TestParamInfo<LatencyCase> &test) {
        std::string name(test.param.golden, std::strlen(test.param.golden) - 4);
        for (char &c : name)
            if (c == '-') c = '_';
        return name;
    });

}  // namespace
