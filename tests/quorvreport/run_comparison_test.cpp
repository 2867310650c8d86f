// --compare's ratios: per size only where both runs have the size, and per level of the base
// the median of those ratios, so that one disturbed size does not move a level's figure.
#include "quorvreport/runs/run_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The bases here have factor 1 throughout, so a run's expected ratio at a shared size is simply
// its own factor.
const double baseSpeed = 10000;
const double baseNanoseconds = 4;

// A run of `rows` sizes from 4 KB, each figure `factors[row]` times the base's (every column
// alike), with levels ending their regions at `lastRows` (named L1, L2, ... RAM) and, when
// `latency`, latency rows whose times are `factors[row]` times the base's too.
ReportRun RunOf(const std::vector<double> &factors, const std::vector<int32_t> &lastRows,
                bool latency) {
    // The last region takes the last name whatever its position, the others take theirs in order:
    // two regions are L1 and RAM. More than four regions would read past the names.
    static const char *const names[4] = {"L1", "L2", "L3", "RAM"};
    ReportRun run;
    run.file = "f.txt";
    run.section = ResultsSection();
    run.section.status = sectionCompleted;
    const int32_t rows = static_cast<int32_t>(factors.size());
    run.section.table.rowsMeasured = rows;
    LatencyTable &table = run.section.latency.table;
    run.section.hasLatency = latency ? 1 : 0;
    // Without `latency` the count is 0, yet the loop below still fills the latency cells, so a
    // missing ratio has to come from the count or the flag and not from empty cells.
    table.rowsMeasured = latency ? rows : 0;
    for (int32_t r = 0; r < rows; ++r) {
        // Sizes double from the same start in every run, so a given row is the same size in any
        // two runs, and only the larger sizes can be missing from one of them.
        run.section.table.usedBytes[r] = 4000 << r;
        table.usedBytes[r] = 4000 << r;
        for (int32_t c = 0; c < resultColumns; ++c)
            run.section.table.speeds[r][c] = baseSpeed * factors[static_cast<size_t>(r)];
        table.nanoseconds[r][randomChainColumn] = baseNanoseconds * factors[static_cast<size_t>(r)];
        // Left unscaled on purpose: its ratio stays 1 whatever the factors, which shows up a
        // mix-up of the two chain columns.
        table.nanoseconds[r][pageChainColumn] = baseNanoseconds;
    }
    run.levels = CacheLevels();
    run.levels.regionCount = static_cast<int32_t>(lastRows.size());
    for (int32_t i = 0; i < run.levels.regionCount; ++i) {
        // Regions follow each other without gaps, so `lastRows` must ascend: {0, 2} gives rows 0-0
        // and 1-2. An empty list gives no regions at all.
        run.levels.firstRow[i] = i == 0 ? 0 : lastRows[static_cast<size_t>(i) - 1] + 1;
        run.levels.lastRow[i] = lastRows[static_cast<size_t>(i)];
        run.levels.label[i] = names[i + 1 == run.levels.regionCount ? 3 : i];
    }
    return run;
}

struct CompareCase {
    const char *what;
    // The base stands first here, but the ratio functions take the run first and the base second.
    ReportRun base;
    ReportRun run;
    std::vector<double> ratios;  // per row of the run: NaN where the base has no such size
    std::vector<const char *> labels;
    std::vector<double> bandRatios;  // of each band; NaN where the runs share no size in it
    // How many shared sizes went into each band's median; 0 goes with a NaN ratio.
    std::vector<int32_t> bandSizes;
};

TEST(RunComparison, RatiosAtSharedSizesAndTheMedianOfEachLevelOfTheBase) {
    const double none = std::nan("");
    // The base: L1 rows 0-1, L2 2-4, RAM 5-6.
    const ReportRun base = RunOf({1, 1, 1, 1, 1, 1, 1}, {1, 4, 6}, true);
    // In the first case L2 has the ratios 1.5, 9 and 1.5: the median is 1.5 where a mean would be
    // 4. Its RAM band has rows 5-6 but the run ends at row 5, so one size counts. With an even
    // number of sizes the two middle ratios are averaged: 1, 2, 4, 8 give (2 + 4) / 2 = 3.
    const std::vector<CompareCase> cases = {
        {"twice in L1, one size of L2 disturbed, half in RAM, the last size missing",
         base,
         RunOf({2, 2, 1.5, 9, 1.5, 0.5}, {}, true),
         {2, 2, 1.5, 9, 1.5, 0.5},
         {"L1", "L2", "RAM"},
         {2, 1.5, 0.5},
         {2, 3, 1}},
        {"a run of more sizes than the base: those are left out",
         RunOf({1, 1, 1}, {0, 2}, true),
         RunOf({3, 0.25, 0.25, 7, 7}, {}, true),
         {3, 0.25, 0.25, none, none},
         {"L1", "RAM"},
         {3, 0.25},
         {1, 2}},
        {"a base without levels: one band of every size, its median",
         RunOf({1, 1, 1, 1}, {}, true),
         RunOf({1, 2, 4, 8}, {}, true),
         {1, 2, 4, 8},
         {"all sizes"},
         {3},
         {4}},
        {"no size of RAM in both runs",
         base,
         RunOf({2, 2, 2}, {}, true),
         {2, 2, 2},
         {"L1", "L2", "RAM"},
         {2, 2, none},
         {2, 1, 0}},
    };
    for (const CompareCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t r = 0; r < c.ratios.size(); ++r) {
            const int32_t row = static_cast<int32_t>(r);
            const double speed = SpeedRatio(c.run, c.base, row, doubleAddColumn);
            // Run over base as for speed, not inverted: 2 means twice the time here, but twice the
            // speed above.
            const double latency = LatencyRatio(c.run, c.base, row, randomChainColumn);
            // NaN equals nothing, itself included, so a missing ratio needs a branch of its own.
            if (std::isnan(c.ratios[r])) {
                EXPECT_TRUE(std::isnan(speed)) << "row " << r << ": " << speed;
                EXPECT_TRUE(std::isnan(latency)) << "row " << r << ": " << latency;
            } else {
                EXPECT_DOUBLE_EQ(speed, c.ratios[r]) << "row " << r;
                EXPECT_DOUBLE_EQ(latency, c.ratios[r]) << "row " << r;
                EXPECT_DOUBLE_EQ(LatencyRatio(c.run, c.base, row, pageChainColumn), 1.0);
            }
        }
        // Bands come from the base alone; the runs compared in these cases have no levels of their
        // own.
        const ComparisonBands bands = BandsOf(c.base);
        // Stops the test on a mismatch, since the loop below indexes the expected lists by band.
        ASSERT_EQ(bands.count, static_cast<int32_t>(c.labels.size()));
        for (int32_t b = 0; b < bands.count; ++b) {
            const size_t i = static_cast<size_t>(b);
            EXPECT_STREQ(bands.label[b], c.labels[i]);
            const BandRatio speed = BandSpeedRatio(c.run, c.base, bands, b, singleCopyColumn);
            const BandRatio latency = BandLatencyRatio(c.run, c.base, bands, b, randomChainColumn);
            EXPECT_EQ(speed.sizes, c.bandSizes[i]) << c.labels[i];
            EXPECT_EQ(latency.sizes, c.bandSizes[i]) << c.labels[i];
            if (std::isnan(c.bandRatios[i])) {
                EXPECT_TRUE(std::isnan(speed.ratio)) << c.labels[i] << ": " << speed.ratio;
            } else {
                EXPECT_DOUBLE_EQ(speed.ratio, c.bandRatios[i]) << c.labels[i];
                EXPECT_DOUBLE_EQ(latency.ratio, c.bandRatios[i]) << c.labels[i];
            }
        }
    }
}

// Row 0 is whole on both sides, row 1 lacks the base's figure and row 2 the run's, so each side is
// tested by itself.
TEST(RunComparison, AFigureMissingOnEitherSideAndLatencyOnOneSideGiveNoRatio) {
    ReportRun base = RunOf({1, 1, 1}, {0, 2}, true);
    ReportRun run = RunOf({2, 2, 2}, {}, false);
    base.section.table.speeds[1][doubleDotColumn] = 0;  // a row cut short by a cancel
    run.section.table.speeds[2][doubleDotColumn] = std::nan("");
    EXPECT_DOUBLE_EQ(SpeedRatio(run, base, 0, doubleDotColumn), 2.0);
    EXPECT_TRUE(std::isnan(SpeedRatio(run, base, 1, doubleDotColumn)));
    EXPECT_TRUE(std::isnan(SpeedRatio(run, base, 2, doubleDotColumn)));
    // Band 1 covers rows 1-2, each lacking a figure on one side, so nothing is left to take a
    // median of.
    EXPECT_EQ(BandSpeedRatio(run, base, BandsOf(base), 1, doubleDotColumn).sizes, 0);
    // Tried in both orders, because latency missing from either the run or the base must leave no
    // chain to compare.
    EXPECT_EQ(ComparedChains(run, base), 0);
    EXPECT_EQ(ComparedChains(base, run), 0);
    EXPECT_TRUE(std::isnan(LatencyRatio(run, base, 0, randomChainColumn)));
    // A run with latency against itself has both chains, the random and the page one.
    EXPECT_EQ(ComparedChains(base, base), 2);
}

TEST(RunComparison, TheFirstRunCountedIsTheBase) {
    // `comparison` is state shared beyond this test, so it is started afresh before any run is
    // counted.
    StartComparison(1);
    ReportRun first = RunOf({1, 1}, {}, false);
    first.file = "first.txt";
    // Gives the first run thread sections, so that finding none in the stored base shows they were
    // dropped.
    first.threadSections.resize(2);
    ReportRun second = RunOf({2, 2}, {}, false);
    second.file = "second.txt";
    CountComparedRun(first);
    CountComparedRun(second);
    // The base is counted as a run too, and the second run does not replace it.
    EXPECT_EQ(comparison.runs, 2);
    EXPECT_EQ(comparison.base.file, "first.txt");
    EXPECT_TRUE(comparison.base.threadSections.empty());
    // Starting with 0 turns the comparison off and clears the count, so that nothing counted here
    // carries over into later tests in the same process.
    StartComparison(0);
    EXPECT_EQ(comparison.on, 0);
    EXPECT_EQ(comparison.runs, 0);
}

}  // namespace
