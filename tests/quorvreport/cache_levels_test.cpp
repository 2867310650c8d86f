// Cache levels from the curves: those of this machine in its own runs (as lscpu reports
// them there), and none on flat curves, on noise or on a single slow size.
#include "quorvreport/levels/cache_levels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "report/results_reader.h"
#include "support/test_paths.h"

namespace {

// Speeds of the nine columns of a made-up machine, MB/s.
const double baseSpeeds[resultColumns] = {15000, 20000, 19000, 7500, 10000,
                                          10000, 9000,  11000, 10000};

struct StepSpec {
    int32_t lastRow;  // the last row before the step
    double factor;    // speed after the step relative to before
};

// A run of `rows` sizes with the given steps and each speed varied by up to +-noise,
// independently (or by one factor per row for all columns, when `together`).
ResultsTable Curves(int32_t rows, const std::vector<StepSpec> &steps, double noise, uint32_t seed,
                    bool together = false) {
    std::mt19937 random(seed);
    auto vary = [&]() {
        return 1 - noise + 2 * noise * (static_cast<double>(random()) / 4294967295.0);
    };
    ResultsTable table = ResultsTable();
    table.rowsMeasured = rows;
    for (int32_t r = 0; r < rows; ++r) {
        double level = 1.0;
        for (const StepSpec &step : steps)
            if (r > step.lastRow) level *= step.factor;
        const double rowFactor = vary();
        table.usedBytes[r] = (16 * 250) << r;
        for (int c = 0; c < resultColumns; ++c)
            table.speeds[r][c] = baseSpeeds[c] * level * (together ? rowFactor : vary());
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

TEST(CacheLevels, InventsNoLevelOnFlatOrNoisyCurves) {
    for (int32_t rows : {4, 5, 10, 13, 19}) {
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            for (bool together : {false, true}) {
                CacheLevels levels;
                FindCacheLevels(Curves(rows, {}, 0.15, seed, together), &levels);
                EXPECT_EQ(levels.regionCount, 0)
                    << rows << " rows, seed " << seed << (together ? ", rows varied together" : "")
                    << ": " << LabelsOf(levels);
            }
        }
    }
}

TEST(CacheLevels, TakesNeitherASmallFallNorOneSlowSizeForALevel) {
    CacheLevels levels;
    FindCacheLevels(Curves(19, {{8, 0.88}}, 0.0, 1), &levels);
    EXPECT_EQ(levels.regionCount, 0) << "a fall of 12 %";
    for (int32_t slow : {0, 9, 17, 18}) {
        ResultsTable table = Curves(19, {}, 0.05, 7);
        for (int c = 0; c < resultColumns; ++c) table.speeds[slow][c] *= 0.4;
        FindCacheLevels(table, &levels);
        EXPECT_EQ(levels.regionCount, 0) << "one slow size, row " << slow;
    }
    // Rows with no usable speed (a cancelled row's zeros) give no level either.
    ResultsTable zeros = Curves(19, {{12, 0.5}}, 0.0, 1);
    for (int c = 0; c < resultColumns; ++c) zeros.speeds[5][c] = 0.0;
    FindCacheLevels(zeros, &levels);
    EXPECT_EQ(levels.regionCount, 0);
}

struct StepCase {
    const char *name;
    std::vector<StepSpec> steps;
    const char *labels;
};

void PrintTo(const StepCase &test, std::ostream *os) {
    *os << test.name;
}

class CacheLevelSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(CacheLevelSteps, FindsEachStepWithinOneSizeUnderNoise) {
    const StepCase &test = GetParam();
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        CacheLevels levels;
        FindCacheLevels(Curves(19, test.steps, 0.15, seed), &levels);
        const std::vector<int32_t> found = StepsOf(levels);
        ASSERT_EQ(found.size(), test.steps.size()) << "seed " << seed << ": " << LabelsOf(levels);
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_LE(std::abs(found[i] - test.steps[i].lastRow), 1) << "seed " << seed;
        EXPECT_EQ(LabelsOf(levels), test.labels) << "seed " << seed;
        EXPECT_EQ(levels.firstRow[0], 0);
        EXPECT_EQ(levels.lastRow[levels.regionCount - 1], 18);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Machines, CacheLevelSteps,
    ::testing::Values(StepCase{"three_levels", {{3, 0.6}, {7, 0.6}, {13, 0.5}}, "L1 L2 L3 RAM"},
                      StepCase{"caches_alike", {{12, 0.55}}, "L1-L3 RAM"},
                      StepCase{"l2_and_ram", {{7, 0.65}, {12, 0.55}}, "L1-L2 L3 RAM"},
                      StepCase{
                          "small_first_cache", {{1, 0.6}, {6, 0.6}, {11, 0.5}}, "L1 L2 L3 RAM"}),
    [](const ::testing::TestParamInfo<StepCase> &param) { return std::string(param.param.name); });

// The sizes lscpu -C gave for this machine's data caches, in bytes.
std::vector<uint64_t> LscpuCaches() {
    std::istringstream lines(ReadFileBytes(SourcePath("tests/quorvreport/fixtures/lscpu-C.txt")));
    std::vector<uint64_t> sizes;
    std::string line;
    while (std::getline(lines, line)) {
        char name[16];
        char size[16];
        if (std::sscanf(line.c_str(), "%15s %15s", name, size) != 2) continue;
        if (std::string(name) != "L1d" && std::string(name) != "L2" && std::string(name) != "L3")
            continue;
        uint64_t value = std::strtoull(size, nullptr, 10);
        const char unit = size[std::string(size).find_first_not_of("0123456789")];
        value <<= unit == 'K' ? 10 : unit == 'M' ? 20 : unit == 'G' ? 30 : 0;
        sizes.push_back(value);
    }
    return sizes;
}

// The last row whose two arrays together fit in `bytes`.
int32_t LastRowWithin(uint64_t bytes) {
    int32_t row = -1;
    while (row + 1 < 19 && (uint64_t{16 * 250} << (row + 1)) <= bytes) ++row;
    return row;
}

void KeepSection(const ResultsSection &section, void *context) {
    static_cast<std::vector<ResultsSection> *>(context)->push_back(section);
}

class CacheLevelsOfThisMachine : public ::testing::TestWithParam<const char *> {};

// The scalar kernels run as fast from L2 as from L1 here (and nearly so from L3), so the
// curves show one step: where the arrays outgrow L3. It must be found there, and no other.
TEST_P(CacheLevelsOfThisMachine, FindsTheStepsLscpuExplains) {
    const std::vector<uint64_t> caches = LscpuCaches();
    ASSERT_EQ(caches.size(), 3u) << "L1d, L2 and L3 in lscpu-C.txt";
    const std::string path = SourcePath(std::string("tests/quorvreport/fixtures/") + GetParam());
    FILE *file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << path;
    std::vector<ResultsSection> sections;
    ASSERT_EQ(ReadResultsFile(file, KeepSection, &sections), 0);
    std::fclose(file);
    ASSERT_EQ(sections.size(), 1u);
    ASSERT_EQ(sections[0].table.rowsMeasured, 19);

    CacheLevels levels;
    FindCacheLevels(sections[0].table, &levels);
    const std::vector<int32_t> steps = StepsOf(levels);
    ASSERT_FALSE(steps.empty()) << "no level found";
    for (int32_t step : steps) {
        bool near = false;
        for (uint64_t bytes : caches) near = near || std::abs(step - LastRowWithin(bytes)) <= 1;
        EXPECT_TRUE(near) << "a step after row " << step << " that no cache explains";
    }
    EXPECT_LE(std::abs(steps.back() - LastRowWithin(caches[2])), 1)
        << "L3 holds rows up to " << LastRowWithin(caches[2]) << ", step found after row "
        << steps.back();
    EXPECT_STREQ(levels.label[levels.regionCount - 1], "RAM");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CacheLevelsOfThisMachine,
                         ::testing::Values("machine-run-1.txt", "machine-run-2.txt",
                                           "machine-run-3.txt"),
                         [](const ::testing::TestParamInfo<const char *> &param) {
                             return "run_" + std::to_string(param.index + 1);
                         });

}  // namespace
