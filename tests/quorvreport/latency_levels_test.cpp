// Cache levels from latency sections: each step within one size under noise, each level named
// on its own, none on flat, noisy, smoothly rising or single-hiccup curves; and this machine's
// levels in its own latency runs against the caches its section reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "quorvreport/levels/cache_levels.h"
#include "report/results_reader.h"
#include "support/test_paths.h"

namespace {

struct Rise {
    int32_t lastRow;  // the last row before the step
    double factor;    // time per load after the step relative to before
};

// A latency table of `rows` sizes from `base` ns, with the given steps and each figure varied
// by up to +-noise.
LatencyTable Curve(int32_t rows, double base, const std::vector<Rise> &rises, double noise,
                   uint32_t seed) {
    std::mt19937 random(seed);
    LatencyTable table = LatencyTable();
    table.rowsMeasured = rows;
    table.rowsFinished = rows;
    for (int32_t r = 0; r < rows; ++r) {
        double ns = base;
        for (const Rise &rise : rises)
            if (r > rise.lastRow) ns *= rise.factor;
        table.usedBytes[r] = (16 * 250) << r;
        for (int c = 0; c < 2; ++c) {
            const double vary =
                1 - noise + 2 * noise * (static_cast<double>(random()) / 4294967295.0);
            table.nanoseconds[r][c] = ns * vary;
        }
    }
    return table;
}

std::vector<int32_t> StepsOf(const CacheLevels &levels) {
    std::vector<int32_t> steps;
    for (int32_t i = 0; i + 1 < levels.regionCount; ++i) steps.push_back(levels.lastRow[i]);
    return steps;
}

std::string LabelsOf(const CacheLevels &levels) {
    std::string labels;
    for (int32_t i = 0; i < levels.regionCount; ++i)
        labels += std::string(i ? " " : "") + levels.label[i];
    return labels;
}

TEST(LatencyLevels, InventsNoneOnFlatNoisyOrSmoothCurves) {
    CacheLevels levels;
    for (int32_t rows : {3, 4, 5, 10, 13, 19}) {
        for (uint32_t seed = 1; seed <= 500; ++seed) {
            for (double base : {1.3, 90.0}) {
                FindLatencyLevels(Curve(rows, base, {}, 0.2, seed), &levels);
                EXPECT_EQ(levels.regionCount, 0)
                    << rows << " rows, seed " << seed << ": " << LabelsOf(levels);
            }
        }
    }
    // A smooth climb of 30 % a size (the TLB's share growing) is no level.
    std::vector<Rise> climb;
    for (int32_t r = 0; r < 18; ++r) climb.push_back(Rise{r, 1.3});
    FindLatencyLevels(Curve(19, 1.3, climb, 0.0, 1), &levels);
    EXPECT_EQ(levels.regionCount, 0) << LabelsOf(levels);
    // One slow size, anywhere, is no level either; nor are unusable figures.
    for (int32_t slow : {0, 5, 17, 18}) {
        LatencyTable table = Curve(19, 1.3, {}, 0.05, 3);
        table.nanoseconds[slow][0] *= 4;
        FindLatencyLevels(table, &levels);
        EXPECT_EQ(levels.regionCount, 0) << "one slow size, row " << slow;
    }
    LatencyTable zeros = Curve(19, 1.3, {{3, 3.0}, {12, 8.0}}, 0.0, 1);
    zeros.nanoseconds[7][0] = 0.0;
    FindLatencyLevels(zeros, &levels);
    EXPECT_EQ(levels.regionCount, 0);
}

struct StepCase {
    const char *name;
    int32_t rows;
    double base;
    std::vector<Rise> rises;
    std::vector<int32_t> steps;  // the last rows before the steps to be found
    const char *labels;
};

void PrintTo(const StepCase &test, std::ostream *os) {
    *os << test.name;
}

class LatencyLevelSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(LatencyLevelSteps, FindsEachStepWithinOneSizeUnderNoise) {
    const StepCase &test = GetParam();
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        CacheLevels levels;
        FindLatencyLevels(Curve(test.rows, test.base, test.rises, 0.15, seed), &levels);
        const std::vector<int32_t> found = StepsOf(levels);
        ASSERT_EQ(found.size(), test.steps.size()) << "seed " << seed << ": " << LabelsOf(levels);
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_LE(std::abs(found[i] - test.steps[i]), 1) << "seed " << seed;
        EXPECT_EQ(LabelsOf(levels), test.labels) << "seed " << seed;
        EXPECT_EQ(levels.firstRow[0], 0);
        EXPECT_EQ(levels.lastRow[levels.regionCount - 1], test.rows - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Machines, LatencyLevelSteps,
    ::testing::Values(
        StepCase{
            "three_caches", 19, 1.3, {{3, 3.2}, {7, 2.5}, {11, 6.0}}, {3, 7, 11}, "L1 L2 L3 RAM"},
        // The TLB's share adds 30 % a size beyond the L3 step: no level of its own.
        StepCase{"three_caches_and_tlb",
                 19,
                 1.3,
                 {{3, 3.0}, {8, 3.0}, {13, 5.0}, {14, 1.3}, {15, 1.3}, {16, 1.3}},
                 {3, 8, 13},
                 "L1 L2 L3 RAM"},
        StepCase{"no_l3", 19, 1.0, {{2, 3.0}, {9, 20.0}}, {2, 9}, "L1 L2 RAM"},
        StepCase{"small_run_in_caches", 10, 1.3, {{3, 3.0}, {6, 2.5}}, {3, 6}, "L1 L2 L3"},
        StepCase{"one_cache", 12, 1.5, {{6, 50.0}}, {6}, "L1 RAM"}),
    [](const ::testing::TestParamInfo<StepCase> &param) { return std::string(param.param.name); });

// With a Huge column the levels come from it: here the 4 KB chain's last step lies three sizes
// late (the page walks of a TLB too small for the buffer), the huge one's where the L3 ends.
TEST(LatencyLevels, TakesTheStepsFromTheHugePageChainWhereThereIsOne) {
    const LatencyTable small = Curve(19, 1.3, {{3, 3.2}, {7, 2.5}, {14, 6.0}}, 0.05, 7);
    const LatencyTable huge = Curve(19, 1.3, {{3, 3.2}, {7, 2.5}, {11, 6.0}}, 0.05, 8);
    LatencyTable table = small;
    table.hugeColumn = 1;
    table.hugeAvailable = 1;
    for (int32_t r = 0; r < 19; ++r)
        table.nanoseconds[r][hugeChainColumn] = huge.nanoseconds[r][randomChainColumn];
    CacheLevels levels;
    FindLatencyLevels(table, &levels);
    EXPECT_EQ(StepsOf(levels), (std::vector<int32_t>{3, 7, 11}));
    EXPECT_EQ(LabelsOf(levels), "L1 L2 L3 RAM");
    table.hugeAvailable = 0;
    FindLatencyLevels(table, &levels);
    EXPECT_EQ(StepsOf(levels), (std::vector<int32_t>{3, 7, 14})) << "the 4 KB chain without one";
}

// The reported cache sizes of a latency section ("L1d 48 KB, L2 1024 KB, L3 32768 KB"), bytes.
std::vector<uint64_t> ReportedCaches(const char *text) {
    unsigned l1 = 0, l2 = 0, l3 = 0;
    EXPECT_EQ(std::sscanf(text, "L1d %u KB, L2 %u KB, L3 %u KB", &l1, &l2, &l3), 3) << text;
    return {uint64_t{l1} << 10, uint64_t{l2} << 10, uint64_t{l3} << 10};
}

// The last row whose whole chased buffer fits in `bytes`.
int32_t LastRowWithin(uint64_t bytes) {
    int32_t row = -1;
    while (row + 1 < 19 && (uint64_t{16 * 250} << (row + 1)) <= bytes) ++row;
    return row;
}

class LatencyLevelsOfThisMachine : public ::testing::TestWithParam<const char *> {};

// L1 and L2 step within one size of where the caches the section reports end. This machine is
// a virtual one shared with other work: its L3 of 32 MB holds far less for one core (the
// loads reach memory's times from 8 or 16 MB), so that step must lie at or before the
// reported L3, and the last region must be memory.
TEST_P(LatencyLevelsOfThisMachine, FindsL1L2L3AndRam) {
    const std::string path = SourcePath(std::string("tests/quorvreport/fixtures/") + GetParam());
    FILE *file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << path;
    std::vector<ResultsSection> sections;
    ASSERT_EQ(ReadResultsFile(
                  file,
                  [](const ResultsSection &section, void *context) {
                      static_cast<std::vector<ResultsSection> *>(context)->push_back(section);
                  },
                  &sections),
              0);
    std::fclose(file);
    ASSERT_EQ(sections.size(), 1u);
    ASSERT_EQ(sections[0].hasLatency, 1);
    const LatencyTable &table = sections[0].latency.table;
    ASSERT_GE(table.rowsMeasured, 15);
    const std::vector<uint64_t> caches = ReportedCaches(table.cachesText);

    CacheLevels levels;
    FindLatencyLevels(table, &levels);
    EXPECT_EQ(LabelsOf(levels), "L1 L2 L3 RAM");
    const std::vector<int32_t> steps = StepsOf(levels);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_LE(std::abs(steps[0] - LastRowWithin(caches[0])), 1) << "L1 step after row " << steps[0];
    EXPECT_LE(std::abs(steps[1] - LastRowWithin(caches[1])), 1) << "L2 step after row " << steps[1];
    EXPECT_LE(steps[2], LastRowWithin(caches[2])) << "L3 step after row " << steps[2];
    EXPECT_GE(table.nanoseconds[steps[2] + 1][randomChainColumn], 40.0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LatencyLevelsOfThisMachine,
                         ::testing::Values("latency-run-1.txt", "latency-run-2.txt",
                                           "short-run-1.txt", "short-run-2.txt",
                                           "latency-huge-run.txt"),
                         [](const ::testing::TestParamInfo<const char *> &param) {
                             return "run_" + std::to_string(param.index + 1);
                         });

}  // namespace

namespace {

std::vector<ResultsSection> SectionsOf(const char *fixture) {
    const std::string path = SourcePath(std::string("tests/quorvreport/fixtures/") + fixture);
    FILE *file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    std::vector<ResultsSection> sections;
    if (!file) return sections;
    EXPECT_EQ(ReadResultsFile(
                  file,
                  [](const ResultsSection &section, void *context) {
                      static_cast<std::vector<ResultsSection> *>(context)->push_back(section);
                  },
                  &sections),
              0);
    std::fclose(file);
    return sections;
}

// The levels with their sizes, "L1 0-3 L2 4-7 ...".
std::string RegionsOf(const CacheLevels &levels) {
    std::string text;
    for (int32_t i = 0; i < levels.regionCount; ++i)
        text += std::string(i ? " " : "") + levels.label[i] + " " +
                std::to_string(levels.firstRow[i]) + "-" + std::to_string(levels.lastRow[i]);
    return text;
}

// Ten identical pinned runs of this machine (`Auto --latency KB 65536 msecs 20`, one core,
// the machine loaded by other work) must find the same levels in nine at least; the figures
// of a size on the way between two levels differ most from run to run.
TEST(LatencyLevelsOfIdenticalRuns, AtLeastNineOfTenFindTheSameLevels) {
    const std::vector<ResultsSection> sections = SectionsOf("identical-runs.txt");
    ASSERT_EQ(sections.size(), 10u);
    std::map<std::string, int> found;
    for (const ResultsSection &section : sections) {
        ASSERT_TRUE(section.hasLatency);
        CacheLevels levels;
        FindLatencyLevels(section.latency.table, &levels);
        ++found[RegionsOf(levels)];
    }
    std::string most;
    for (const auto &entry : found)
        if (most.empty() || entry.second > found[most]) most = entry.first;
    EXPECT_GE(found[most], 9) << ::testing::PrintToString(found);
}

// The median of the ten runs at each size, for both columns: a curve of this machine's shape.
LatencyTable MedianOfIdenticalRuns() {
    const std::vector<ResultsSection> sections = SectionsOf("identical-runs.txt");
    LatencyTable table = sections.at(0).latency.table;
    for (int32_t r = 0; r < table.rowsMeasured; ++r)
        for (int32_t c = randomChainColumn; c <= pageChainColumn; ++c) {
            std::vector<double> figures;
            for (const ResultsSection &section : sections)
                figures.push_back(section.latency.table.nanoseconds[r][c]);
            std::sort(figures.begin(), figures.end());
            table.nanoseconds[r][c] = (figures[4] + figures[5]) / 2;
        }
    return table;
}

// Their median finds what nine of them find. One size of it slowed down in its random column
// alone (the page column, measured right after it, not) makes or moves no step, wherever it
// lies. Slowed down in both columns, it makes none and moves none unless it is one of the two
// last sizes before a step: a single run cannot tell that from the step itself (repeats can,
// by their median).
TEST(LatencyLevelsOfIdenticalRuns, OneDisturbedSizeMakesOrMovesNoStep) {
    const LatencyTable median = MedianOfIdenticalRuns();
    CacheLevels levels;
    FindLatencyLevels(median, &levels);
    ASSERT_EQ(RegionsOf(levels), "L1 0-3 L2 4-7 L3 8-11 RAM 12-14");
    for (int32_t row = 0; row < median.rowsMeasured; ++row) {
        bool beforeStep = false;
        for (int32_t k = 0; k + 1 < levels.regionCount; ++k)
            beforeStep = beforeStep || (row >= levels.lastRow[k] - 1 && row <= levels.lastRow[k]);
        for (double factor : {2.0, 3.0, 5.0, 10.0}) {
            LatencyTable disturbed = median;
            disturbed.nanoseconds[row][randomChainColumn] *= factor;
            CacheLevels found;
            FindLatencyLevels(disturbed, &found);
            EXPECT_EQ(RegionsOf(found), RegionsOf(levels))
                << "row " << row << " " << factor << " times slower, random column";
            if (beforeStep) continue;
            disturbed.nanoseconds[row][pageChainColumn] *= factor;
            FindLatencyLevels(disturbed, &found);
            EXPECT_EQ(RegionsOf(found), RegionsOf(levels))
                << "row " << row << " " << factor << " times slower, both columns";
        }
    }
}

}  // namespace
