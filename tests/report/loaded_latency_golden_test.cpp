// The loaded-latency section byte for byte against tests/golden/, written from a fixed record in
// the order a run writes it: complete in 2 MB pages, cancelled after five rows in 4 KB pages
// (with the reason line), and without memory. The Win32 build runs the same cases under Wine,
// so both builds write these bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "golden_machine.h"
#include "report/loaded_latency.h"
#include "report/results_file.h"
#include "scratch_file.h"

namespace {

// Aggregate MB/s and ns per load by row: 0.5 and 2.5 test the rounding to whole MB/s (to even),
// 0.125 and 2.675 that of two decimals, 12345678901 a figure wider than its heading.
const double fixedLoad[loadedRows][2] = {
    {98765.4, 412.37},      {97001.5, 398.2},  {95020.49, 371.005}, {90112.0, 330.5},
    {80000.5, 260.125},     {64321.0, 201.99}, {40960.2, 160.0},    {22000.7, 141.3},
    {11000.0, 133.7},       {5500.5, 130.01},  {2.5, 129.995},      {0.5, 128.4},
    {12345678901.0, 2.675}, {88000.0, 455.0},  {86000.0, 430.5},    {81000.0, 380.25},
    {70000.0, 300.0},       {52000.0, 222.2},  {33000.0, 170.0},    {18000.0, 150.0},
    {9000.0, 140.0},        {4500.0, 135.5},   {2250.0, 131.0},     {1125.0, 0.125},
};

enum class Ending { complete, cancelled, noMemory };

struct LoadedCase {
    const char *golden;
    int rows;
    Ending ending;
    const char *hugeAbsent;  // nullptr: the chase in 2 MB pages
};

void PrintTo(const LoadedCase &section, std::ostream *os) {
    *os << section.golden;
}

void WriteLoadedSection(FILE *file, const LoadedCase &section) {
    loadedLatency = LoadedLatency();
    runSettings.testSeconds = 0.1;
    SetGoldenMachine();
    SetGoldenTime("Tue Dec 22 14:21:02 2026\n");
    WriteLoadedHeading(file);
    if (section.ending == Ending::noMemory) {
        WriteAllocationFailure(file);
        return;
    }
    LoadedLatency &loaded = loadedLatency;
    loaded.chaseCpu = 0;
    loaded.chaseKB = 262144;
    loaded.hugePages = section.hugeAbsent == nullptr;
    if (section.hugeAbsent)
        std::snprintf(loaded.hugeAbsentText, sizeof loaded.hugeAbsentText, "%s",
                      section.hugeAbsent);
    loaded.loadThreads = 14;
    loaded.loadKB = 262144;
    const int32_t cpus[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 15, 16};
    FormatCpuList(cpus, 14, loaded.loadCpus, sizeof loaded.loadCpus);
    WriteLoadedSetup(file);
    for (int r = 0; r < section.rows; ++r) {
        loaded.loadMBs[r] = fixedLoad[r][0];
        loaded.nanoseconds[r] = fixedLoad[r][1];
        loaded.rowsFinished = r + 1;
        WriteLoadedRow(file, r);
    }
    if (section.ending == Ending::cancelled) {
        WriteCancelMark(file);
        return;
    }
    SetGoldenTime("Tue Dec 22 14:21:40 2026\n");
    WriteLoadedEnd(file);
    WriteSystemLines(file);
}

class LoadedLatencyGolden : public ::testing::TestWithParam<LoadedCase> {};

TEST_P(LoadedLatencyGolden, MatchesByteForByte) {
    const std::string expected = ReadFileBytes(SourcePath("tests/golden/") + GetParam().golden);
    ASSERT_FALSE(expected.empty()) << "missing golden file " << GetParam().golden;
    ScratchFile out;
    ASSERT_NE(out.file, nullptr);
    WriteLoadedSection(out.file, GetParam());
    EXPECT_EQ(out.Bytes(), expected) << "written to " << out.path;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LoadedLatencyGolden,
    ::testing::Values(LoadedCase{"loaded-latency-24-rows.txt", 24, Ending::complete, nullptr},
                      LoadedCase{"loaded-latency-4k-cancel-5-rows.txt", 5, Ending::cancelled,
                                 "transparent huge pages set to never"},
                      LoadedCase{"loaded-latency-no-memory.txt", 0, Ending::noMemory, nullptr}),
    [](const ::testing::TestParamInfo<LoadedCase> &test) {
        std::string name(test.param.golden, std::strlen(test.param.golden) - 4);
        for (char &c : name)
            if (c == '-') c = '_';
        return name;
    });

TEST(LoadedCpuList, JoinsRunsOfThreeOrMore) {
    struct Case {
        std::vector<int32_t> cpus;
        const char *text;
    };
    const Case cases[] = {
        {{1}, "1"}, {{1, 2}, "1, 2"}, {{1, 2, 3}, "1-3"}, {{0, 2, 4, 5, 6, 7, 9}, "0, 2, 4-7, 9"},
        {{}, ""},
    };
    for (const Case &c : cases) {
        char text[96];
        FormatCpuList(c.cpus.data(), static_cast<int32_t>(c.cpus.size()), text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    char small[6];
    const int32_t many[] = {1, 3, 5, 7, 9};
    FormatCpuList(many, 5, small, sizeof small);
    EXPECT_STREQ(small, "1, 3,") << "cut to its buffer, still ended";
}

}  // namespace
