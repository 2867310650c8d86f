// Whole sections of the results file, byte for byte against tests/golden/, written from a
// fixed results table in the order a run writes them; and appending after earlier content.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "core/settings.h"
#include "golden_machine.h"
#include "report/results_file.h"
#include "report/results_table.h"
#include "report/summaries.h"
#include "report/thread_file.h"
#include "report/thread_results.h"
#include "scratch_file.h"

namespace {

// MB/s in storage order: double dot, add, copy; single dot, add, copy; integer dot, add,
// copy. Row 0 has a double dot of more than 10,000,000 MB/s, row 1 a seven-digit single
// dot; the .5 speeds and the integer speeds 3696, 3528 and 1646 (MIPS 1270.5, 1543.5 and
// 1234.5) test rounding to even.
const double fixedSpeeds[19][resultColumns] = {
    {12345678.5, 14007.62, 6754.25, 5095.49, 9057.98, 2951.55, 5898.35, 8823.21, 2548.64},
    {12216.35, 13732.64, 5301.71, 1234567.5, 9744.94, 2530.68, 7285.60, 9421.60, 3558.72},
    {5774.15, 5636.5, 6045.42, 3237.83, 5231.5, 2220.80, 3904.90, 3718.34, 2241.07},
    {5858.68, 4636.22, 3074.5, 3936.36, 3922.53, 1919.18, 3696, 3528, 1680.20},
    {4964.88, 4276.10, 2535.09, 3532.27, 3469.59, 1552.56, 4363.88, 3901.90, 1646},
    {3976.45, 3547.17, 2890.21, 3202.44, 2599.70, 1813.15, 2742.03, 2722.29, 1761.75},
    {2494.58, 2494.62, 1682.24, 2435.52, 2398.23, 1314.10, 2919.99, 1936.42, 1425.65},
    {2312.26, 1915.13, 1488.02, 2083.86, 1946.07, 951.18, 2142.26, 1344.03, 1087.51},
    {2088.32, 1967.62, 1296.18, 1464.51, 1372.93, 813.17, 1387.24, 1421.09, 676.18},
    {1224.75, 1187.17, 1109.00, 1232.67, 1166.82, 639.93, 1861.21, 1096.70, 657.12},
    {1398.90, 1599.64, 1052.05, 1587.98, 1101.65, 601.82, 1395.97, 1460.99, 750.67},
    {1078.20, 1092.34, 757.14, 1124.27, 1127.44, 604.05, 1239.90, 909.50, 560.62},
    {1116.23, 1218.70, 956.80, 1283.25, 1062.67, 568.53, 1386.76, 869.52, 635.44},
    {1236.68, 1282.39, 839.25, 1049.28, 938.07, 415.26, 1267.66, 812.30, 407.27},
    {893.27, 872.37, 641.77, 823.03, 712.60, 395.99, 918.50, 879.16, 370.18},
    {1109.07, 1000.23, 542.88, 848.93, 792.11, 408.92, 863.92, 1002.93, 528.99},
    {872.62, 879.56, 488.45, 731.14, 735.01, 362.64, 1101.90, 688.60, 319.74},
    {986.96, 834.06, 469.06, 839.46, 581.82, 380.74, 1083.60, 872.18, 408.50},
    {685.82, 721.33, 440.86, 857.64, 692.66, 392.63, 770.52, 614.49, 397.61},
};

const char startTime[] = "Tue Dec 22 14:17:50 2026\n";
const char endTime[] = "Wed Dec 23 00:02:07 2026\n";

enum class Ending { complete, cancelled, noMemory };

struct SectionCase {
    const char *golden;  // file name under tests/golden/
    int rows;            // rows measured before the end
    double testSeconds;
    Ending ending;
};

void PrintTo(const SectionCase &section, std::ostream *os) {
    *os << section.golden;
}

// Stores row r through the run's own stores, in the run's kernel order (dots, adds, copies).
void StoreRow(int r) {
    resultsTable.usedBytes[r] = (16 * 250) << r;
    for (int32_t column : {0, 3, 6, 1, 4, 7, 2, 5, 8})
        StoreSpeed(r, column, fixedSpeeds[r][column]);
}

// One section in the order of a run, with the time stamps and description fixed.
void WriteSection(FILE *file, const SectionCase &section) {
    resultsTable = ResultsTable();
    runSettings.testSeconds = section.testSeconds;
    SetGoldenMachine();
    SetGoldenTime(startTime);
    WriteSectionHeading(file);
    if (section.ending == Ending::noMemory) {
        WriteAllocationFailure(file);
        return;
    }
    WriteColumnHeading(file);
    WriteUnitsLine(file);
    for (int r = 0; r < section.rows; ++r) {
        StoreRow(r);
        WriteRowLine(file, r);
    }
    if (section.ending == Ending::cancelled) {
        WriteCancelMark(file);
        return;
    }
    SetGoldenTime(endTime);
    WriteEndLine(file);
    ComputeSummaries();
    WriteMemoryRatio(file);
    WriteMips(file);
    WriteSystemLines(file);
}

std::string Golden(const char *name) {
    return ReadFileBytes(SourcePath("tests/golden/") + name);
}

class ReportGolden : public ::testing::TestWithParam<SectionCase> {};

TEST_P(ReportGolden, MatchesByteForByte) {
    const std::string expected = Golden(GetParam().golden);
    ASSERT_FALSE(expected.empty()) << "missing golden file " << GetParam().golden;
    ScratchFile out;
    ASSERT_NE(out.file, nullptr);
    WriteSection(out.file, GetParam());
    EXPECT_EQ(out.Bytes(), expected) << "written to " << out.path;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReportGolden,
    ::testing::Values(SectionCase{"section-1-row.txt", 1, 0.0125, Ending::complete},
                      SectionCase{"section-5-rows.txt", 5, 0.1, Ending::complete},
                      SectionCase{"section-10-rows.txt", 10, 0.1, Ending::complete},
                      SectionCase{"section-13-rows.txt", 13, 0.1, Ending::complete},
                      SectionCase{"section-19-rows.txt", 19, 0.1, Ending::complete},
                      SectionCase{"section-cancel-first-row.txt", 0, 0.1, Ending::cancelled},
                      SectionCase{"section-no-memory.txt", 0, 0.1, Ending::noMemory}),
    [](const ::testing::TestParamInfo<SectionCase> &test) {
        std::string name(test.param.golden, std::strlen(test.param.golden) - 4);
        for (char &c : name)
            if (c == '-') c = '_';
        return name;
    });

// The writer only formats: the summaries of a complete run written again read the same and
// leave the record byte for byte as it was.
TEST(ReportGolden, WritingTheSummariesChangesNoRecord) {
    ScratchFile section("-section");
    ASSERT_NE(section.file, nullptr);
    WriteSection(section.file, SectionCase{"", 19, 0.1, Ending::complete});
    static unsigned char before[sizeof resultsTable];
    std::memcpy(before, &resultsTable, sizeof before);

    ScratchFile first("-first");
    ScratchFile second("-second");
    ASSERT_NE(first.file, nullptr);
    ASSERT_NE(second.file, nullptr);
    for (FILE *file : {first.file, second.file}) {
        WriteMemoryRatio(file);
        WriteMips(file);
        WriteRowLine(file, 18);
    }
    EXPECT_EQ(std::memcmp(before, &resultsTable, sizeof before), 0);
    EXPECT_FALSE(first.Bytes().empty());
    EXPECT_EQ(first.Bytes(), second.Bytes());
}

TEST(ReportGolden, AppendsAfterTheLastByteOfEarlierContent) {
    const char earlierBytes[] = "earlier run\r\na lone \n, \x1a and \0 kept, no line end";
    const std::string earlier(earlierBytes, sizeof earlierBytes - 1);
    const std::string path = ScratchPath();
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(earlier.data(), 1, earlier.size(), file);
    std::fclose(file);

    file = OpenResultsFile(path.c_str());
    ASSERT_NE(file, nullptr);
    std::fseek(file, 0, SEEK_SET);
    WriteSection(file, SectionCase{"", 13, 0.1, Ending::complete});
    std::fclose(file);
    EXPECT_EQ(ReadFileBytes(path), earlier + Golden("section-13-rows.txt"));
}

// A thread section's aggregates: row 0 near 10^9 MB/s (ten digits still keep a space
// between them), the others with .5 figures rounding to even; each kernel's spread.
const double threadSpeeds[3][resultColumns] = {
    {999999999.5, 123456789.4, 88888888.5, 77777777.5, 6666666.5, 555555.5, 44444.5, 3333.5, 222.5},
    {1402762.25, 1373264.5, 530171.5, 1234567.5, 974494.5, 253068.5, 728560.5, 942160.5, 355872.5},
    {577415.5, 563650.5, 604542.5, 323783.5, 523150.5, 222080.5, 390490.5, 371834.5, 224107.5},
};
const double threadSpreads[3][resultColumns] = {
    {1.01, 1.02, 1.125, 1.03, 1.04, 1.05, 1.06, 1.07, 1.08},
    {1.5, 1.2, 1.3, 1.255, 1.1, 1.0, 1.0, 1.0, 1.0},
    {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.375},
};

// A thread section of `rows` rows from the first size that gives every thread 4 KB, as a run
// writes it; cancelled after its rows when `cancelled`.
void WriteThreadSection(FILE *file, int32_t threads, int rows, bool cancelled) {
    ThreadSection *section = BeginThreadSection(threads);
    SetGoldenTime(startTime);
    WriteThreadHeading(file, threads);
    WriteThreadColumnHeading(file);
    int32_t size = 0;
    while (!RowFitsThreads(ElementCountOfRow(size), threads)) ++size;
    for (int r = 0; r < rows; ++r) {
        section->usedBytes[r] = RowBytesOf(ElementCountOfRow(size + r));
        for (int32_t column : {0, 3, 6, 1, 4, 7, 2, 5, 8})
            StoreThreadSpeed(section, r, column, threadSpeeds[r][column], threadSpreads[r][column]);
        section->rowsFinished = r + 1;
        WriteThreadRowLine(file, *section, r);
    }
    if (cancelled) {
        WriteCancelMark(file);
        return;
    }
    section->ended = 1;
    SetGoldenTime(endTime);
    WriteThreadEnd(file, *section);
    WriteSystemLines(file);
}

// A run with thread sections: its single-thread section, a whole 4-thread section, a
// 15-thread section that could not allocate, and a 2-thread section cancelled after a row.
TEST(ReportGolden, ThreadSectionsMatchByteForByte) {
    const std::string expected = Golden("threads-after-section.txt");
    ASSERT_FALSE(expected.empty()) << "missing golden file threads-after-section.txt";
    ScratchFile out;
    ASSERT_NE(out.file, nullptr);
    ClearThreadResults();
    WriteSection(out.file, SectionCase{"", 5, 0.1, Ending::complete});
    WriteThreadSection(out.file, 4, 3, false);
    SetGoldenTime(startTime);
    WriteThreadHeading(out.file, 15);
    WriteAllocationFailure(out.file);
    WriteThreadSection(out.file, 2, 1, true);
    EXPECT_EQ(out.Bytes(), expected) << "written to " << out.path;
}

}  // namespace
