// The vector sections byte for byte against tests/golden/, written from fixed figures in the
// order a run writes them: the run's own on one thread (streaming figures where the arrays
// outgrow the last cache level, the mark where they fit), on threads (no cache reported, so
// streaming at every size), without memory and cancelled. The Win32 build runs the same cases
// under Wine, so both builds write these bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "core/settings.h"
#include "golden_machine.h"
#include "report/results_file.h"
#include "report/vector_section.h"
#include "scratch_file.h"
#include "sysinfo/machine_identity.h"

namespace {

// MB/s by row in storage order (double dot, add, copy; single ...; integer ...): row 0 with a
// seven-digit figure that fills its field, .5 figures that round to even.
const double vectorSpeeds[13][resultColumns] = {
    {9999999.4, 184112.5, 184752.5, 87793.5, 92056.0, 92376.25, 60120.0, 61371.0, 61584.0},
    {175586.0, 183001.0, 180200.0, 87001.0, 91500.5, 90100.0, 60000.0, 61000.0, 60066.0},
    {174000.0, 182000.0, 179000.0, 86000.0, 91000.0, 89500.0, 59000.0, 60500.0, 59500.0},
    {150000.0, 160000.0, 150000.0, 75000.0, 80000.0, 75000.0, 50000.0, 53333.0, 50000.0},
    {82273.0, 133422.0, 82349.0, 41136.5, 66711.0, 41174.5, 27424.0, 44474.0, 27449.0},
    {80000.0, 130000.0, 80000.0, 40000.0, 65000.0, 40000.0, 26666.0, 43333.0, 26666.0},
    {70000.0, 90000.0, 65000.0, 35000.0, 45000.0, 32500.0, 23333.0, 30000.0, 21666.0},
    {60120.0, 77087.0, 56985.0, 30060.0, 38543.5, 28492.5, 20040.0, 25695.0, 18995.0},
    {60000.0, 76000.0, 56000.0, 30000.0, 38000.0, 28000.0, 20000.0, 25333.0, 18666.0},
    {40000.0, 50000.0, 40000.0, 20000.0, 25000.0, 20000.0, 13333.0, 16666.0, 13333.0},
    {25000.0, 30000.0, 24000.0, 12500.0, 15000.0, 12000.0, 8333.0, 10000.0, 8000.0},
    {21233.0, 28131.0, 23076.0, 10616.5, 14065.5, 11538.0, 7077.0, 9377.0, 7692.0},
    {21000.0, 28000.0, 23000.0, 10500.0, 14000.0, 11500.0, 7000.0, 9333.0, 7666.0},
};
// Streaming add (double, single, integer), then copy, of rows 9 to 12.
const double streamingSpeeds[4][streamingColumns] = {
    {52000.5, 26000.0, 17333.0, 41000.0, 20500.0, 13666.0},
    {36000.0, 18000.0, 12000.0, 30000.0, 15000.0, 10000.0},
    {30131.0, 15065.5, 10043.0, 26076.0, 13038.0, 8692.0},
    {30000.0, 15000.0, 10000.0, 26000.0, 13000.0, 8666.0},
};
const double spreads[3] = {1.02, 1.125, 1.5};

// The golden machine, but a host without a separator, no OS release and SMT off.
void SetMachine() {
    runSettings.testSeconds = 0.1;
    SetGoldenMachine();
    std::snprintf(machineIdentity.host.hostName, sizeof machineIdentity.host.hostName, "lab");
    machineIdentity.host.osRelease[0] = '\0';
    machineIdentity.host.smt = 0;
}

enum class Ending { complete, cancelled, noMemory };

// A vector section of `rows` rows (on threads from the first size that gives every thread
// 4 KB), its figures those above from row `firstFigures` on, as a run writes it.
void WriteVectorSection(FILE *file, const char *set, int32_t threads, uint32_t lastCacheKB,
                        int rows, Ending ending) {
    VectorSection *section = BeginVectorSection(set, threads, lastCacheKB, "L2");
    ASSERT_NE(section, nullptr);
    const VectorLayout *layout = VectorLayoutOf(set, threads);
    ASSERT_NE(layout, nullptr);
    SetGoldenTime("Tue Dec 22 14:19:02 2026\n");
    WriteVectorHeading(file, *layout, *section);
    if (ending == Ending::noMemory) {
        WriteAllocationFailure(file);
        return;
    }
    WriteVectorColumns(file, *layout);
    int32_t size = 0;
    while (threads > 0 && !RowFitsThreads(ElementCountOfRow(size), threads)) ++size;
    for (int r = 0; r < rows; ++r) {
        section->usedBytes[r] = RowBytesOf(ElementCountOfRow(size + r));
        const double spread = threads > 0 ? spreads[r % 3] : 0.0;
        for (int32_t column : {0, 3, 6, 1, 4, 7, 2, 5, 8})
            StoreVectorSpeed(section, r, column, vectorSpeeds[r][column], spread);
        if (RowStreams(*section, section->usedBytes[r]))
            for (int32_t column = 0; column < streamingColumns; ++column)
                StoreStreamingSpeed(section, r, column, streamingSpeeds[r % 4][column], 1.0);
        section->rowsFinished = r + 1;
        WriteVectorRow(file, *layout, *section, r);
    }
    if (ending == Ending::cancelled) {
        WriteCancelMark(file);
        return;
    }
    section->ended = 1;
    SetGoldenTime("Tue Dec 22 14:21:40 2026\n");
    WriteVectorEnd(file, *section);
    WriteSystemLines(file);
}

struct VectorCase {
    const char *golden;
    void (*write)(FILE *file);
};

void PrintTo(const VectorCase &c, std::ostream *os) {
    *os << c.golden;
}

// The run's section on one thread with L2 1024 KB its last level, then on 4 threads with no
// cache reported, 15 threads without memory, and 2 threads cancelled after a row.
void WriteSections(FILE *file) {
    WriteVectorSection(file, "AVX2", 0, 1024, 13, Ending::complete);
    WriteVectorSection(file, "AVX2", 4, 0, 3, Ending::complete);
    WriteVectorSection(file, "AVX2", 15, 0, 0, Ending::noMemory);
    WriteVectorSection(file, "AVX2", 2, 0, 1, Ending::cancelled);
}

void WriteCancelled(FILE *file) {
    WriteVectorSection(file, "SSE2", 0, 32768, 2, Ending::cancelled);
}

void WriteNoMemory(FILE *file) {
    WriteVectorSection(file, "AVX-512", 0, 32768, 0, Ending::noMemory);
}

class VectorGolden : public ::testing::TestWithParam<VectorCase> {};

TEST_P(VectorGolden, MatchesByteForByte) {
    const std::string expected = ReadFileBytes(SourcePath("tests/golden/") + GetParam().golden);
    ASSERT_FALSE(expected.empty()) << "missing golden file " << GetParam().golden;
    SetMachine();
    ClearVectorResults();
    ScratchFile out;
    ASSERT_NE(out.file, nullptr);
    GetParam().write(out.file);
    EXPECT_EQ(out.Bytes(), expected) << "written to " << out.path;
}

INSTANTIATE_TEST_SUITE_P(Runs, VectorGolden,
                         ::testing::Values(VectorCase{"vector-sections.txt", WriteSections},
                                           VectorCase{"vector-cancel-2-rows.txt", WriteCancelled},
                                           VectorCase{"vector-no-memory.txt", WriteNoMemory}),
                         [](const ::testing::TestParamInfo<VectorCase> &test) {
                             std::string name(test.param.golden,
                                              std::strlen(test.param.golden) - 4);
                             for (char &c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
