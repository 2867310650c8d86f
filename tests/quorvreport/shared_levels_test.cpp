// The levels several runs share: shaded only where every run with levels agrees, steps one
// size apart at most, and said so; and each run's headline figures at the same sizes.
#include "quorvreport/runs/shared_levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvreport/page/headline.h"

namespace {

// A completed run of `rows` sizes whose levels end their regions at `lastRows` (the last one
// at rows - 1), named as the level rule names that many regions; none when empty.
ReportRun RunOf(int32_t rows, const std::vector<int32_t> &steps,
                int32_t status = sectionCompleted) {
    // Row n names the regions of a run with n + 1 steps, so `steps` may hold at most three rows; a
    // fourth would read past the table.
    static const char *const names[3][4] = {
        {"L1-L3", "RAM", "", ""}, {"L1-L2", "L3", "RAM", ""}, {"L1", "L2", "L3", "RAM"}};
    ReportRun run;
    run.file = "f.txt";
    run.section = ResultsSection();
    run.section.status = status;
    run.section.table.rowsMeasured = rows;
    for (int32_t r = 0; r < rows; ++r) {
        // Sizes double from 4000 bytes, printed as 4 KB: row 9 is 2048 KB, row 13 is 32768 KB. The
        // speed falls by 1000 MB/s a row, so a figure in an expected text tells its row: 11000 is
        // row 9.
        run.section.table.usedBytes[r] = 4000 << r;
        run.section.table.speeds[r][doubleCopyColumn] = 20000 - 1000 * r;
    }
    run.levels = CacheLevels();
    // Going on without steps would make one region and look for its name outside the table.
    if (steps.empty()) return run;
    run.levels.regionCount = static_cast<int32_t>(steps.size()) + 1;
    for (int32_t i = 0; i < run.levels.regionCount; ++i) {
        // Regions follow each other without a gap: 19 rows and steps {12} give rows 0 to 12 and 13
        // to 18. The steps must rise and stay below rows - 1, or a region comes out empty.
        run.levels.firstRow[i] = i == 0 ? 0 : steps[static_cast<size_t>(i) - 1] + 1;
        run.levels.lastRow[i] =
            i + 1 == run.levels.regionCount ? rows - 1 : steps[static_cast<size_t>(i)];
        run.levels.label[i] = names[steps.size() - 1][i];
    }
    return run;
}

struct SharedCase {
    const char *what;
    std::vector<ReportRun> runs;
    int32_t agree;
    // The rows of each shaded level, first and last.
    std::vector<std::pair<int32_t, int32_t>> regions;
    const char *textPart;
};

// A shared level ends at the lowest of the runs' steps and the next begins after the highest:
// steps 12, 11 and 12 give rows 0 to 11 and 13 to 18. The spread over the runs counts, not the
// distance between neighbours, so 11, 12 and 13 do not agree. A 19-row run without a step breaks
// the agreement, while the cancelled run of two rows is passed over.
TEST(SharedLevels, ShadedOnlyWhereAllRunsAgreeWithinOneSize) {
    const std::vector<SharedCase> cases = {
        {"one run",
         {RunOf(19, {12})},
         1,
         {{0, 12}, {13, 18}},
         "from the steps of the bandwidth "
         "curves of the run"},
        {"three alike",
         {RunOf(19, {12}), RunOf(19, {12}), RunOf(19, {12})},
         1,
         {{0, 12}, {13, 18}},
         "the 3 runs agree within one size"},
        {"one size apart: the size between is in no level",
         {RunOf(19, {12}), RunOf(19, {11}), RunOf(19, {12})},
         1,
         {{0, 11}, {13, 18}},
         "agree"},
        {"two sizes apart", {RunOf(19, {12}), RunOf(19, {10})}, 0, {}, "do not agree"},
        {"a step one way then the other beyond one size",
         {RunOf(19, {11}), RunOf(19, {12}), RunOf(19, {13})},
         0,
         {},
         "do not agree"},
        {"one run found no step",
         {RunOf(19, {12}), RunOf(19, {}), RunOf(19, {12})},
         0,
         {},
         "the 3 runs do not agree (2 found levels)"},
        {"other levels", {RunOf(19, {4, 12}), RunOf(19, {12})}, 0, {}, "do not agree"},
        {"three levels alike",
         {RunOf(19, {3, 9, 13}), RunOf(19, {4, 9, 13})},
         1,
         {{0, 3}, {5, 9}, {10, 13}, {14, 18}},
         "agree"},
        {"a cancelled run too short for levels counts for nothing",
         {RunOf(19, {12}), RunOf(2, {}, sectionCancelled)},
         1,
         {{0, 12}, {13, 18}},
         "of the run"},
        {"no run found a step", {RunOf(19, {}), RunOf(19, {})}, 0, {}, "none found"},
        {"no run long enough", {RunOf(3, {})}, 0, {}, "no run has the four sizes"},
    };
    for (const SharedCase &c : cases) {
        const SharedLevels shared = FindSharedLevels(c.runs);
        EXPECT_EQ(shared.agree, c.agree) << c.what;
        // A wrong count stops the test here, since the loop below indexes the found regions by the
        // expected ones.
        ASSERT_EQ(shared.levels.regionCount, static_cast<int32_t>(c.regions.size())) << c.what;
        for (size_t i = 0; i < c.regions.size(); ++i) {
            EXPECT_EQ(shared.levels.firstRow[i], c.regions[i].first) << c.what << " " << i;
            EXPECT_EQ(shared.levels.lastRow[i], c.regions[i].second) << c.what << " " << i;
        }
        EXPECT_NE(LevelSourceText(shared).find(c.textPart), std::string::npos)
            << c.what << ": " << LevelSourceText(shared);
    }
}

TEST(Headline, FiguresAtTheSmallestAndTheLargestSharedSize) {
    const std::vector<ReportRun> runs = {RunOf(19, {12}), RunOf(10, {}),
                                         RunOf(2, {}, sectionCancelled)};
    // The first two runs end at rows 18 and 9, and the lower one is shared. The cancelled run ends
    // at row 1.
    const int32_t shared = SharedLastRow(runs);
    EXPECT_EQ(shared, 9) << "the cancelled run does not pull the shared size down";
    EXPECT_EQ(HeadlineFigures(runs[0], shared),
              "Dble copy 20000 MB/s at 4 KB, 11000 MB/s at 2048 KB");
    EXPECT_EQ(HeadlineFigures(runs[1], shared),
              "Dble copy 20000 MB/s at 4 KB, 11000 MB/s at 2048 KB");
    EXPECT_EQ(HeadlineFigures(runs[2], shared),
              "Dble copy 20000 MB/s at 4 KB, 2048 KB not reached");
    // Row 13 is the first after the step at 12, hence RAM. The bandwidth part says L1 for the
    // first size although the region there is labelled L1-L3.
    EXPECT_EQ(RunSummary(runs[0], 13),
              "double copy about 20.0 GB/s in L1 (4 KB), 7.0 GB/s at 32768 KB (RAM), the largest "
              "size of every run here");
    // With nothing but cancelled runs they do count: last rows 1 and 0 give 0. No run at all gives
    // -1, which must not be used as a row.
    EXPECT_EQ(SharedLastRow({RunOf(2, {}, sectionCancelled), RunOf(1, {}, sectionCancelled)}), 0);
    EXPECT_EQ(SharedLastRow({}), -1);
}

TEST(Headline, TheRunLineGivesTheLoadTimesOfALatencySection) {
    ReportRun run = RunOf(19, {12});
    run.section.hasLatency = 1;
    run.section.latency.table.rowsMeasured = 19;
    // The load time jumps at row 13, where the RAM region starts. 1.26 is printed as 1.3 and 183.4
    // as 183, without a decimal.
    for (int32_t r = 0; r < 19; ++r)
        run.section.latency.table.nanoseconds[r][randomChainColumn] = r < 13 ? 1.26 : 183.4;
    EXPECT_EQ(
        RunSummary(run, 18),
        "double copy about 20.0 GB/s in L1 (4 KB), 2.0 GB/s at 1048576 KB (RAM), the largest "
        "size of every run here; one load 1.3 ns in L1-L3 (4 KB), 183 ns in RAM (1048576 KB)");
    // Row 18 still holds 183.4 in the array; the row count alone makes the summary leave it out.
    run.section.latency.table.rowsMeasured = 10;
    EXPECT_EQ(RunSummary(run, 18).substr(RunSummary(run, 18).find(';')),
              "; one load 1.3 ns in L1-L3 (4 KB)")
        << "no figure at a size the latency part did not reach";
}

// With huge-page figures the line gives RAM's load time in both page sizes, the 2 MB one
// first; where the last size is no RAM by the levels it names the size instead.
TEST(Headline, TheRunLineGivesRamLatencyInBothPageSizes) {
    ReportRun run = RunOf(19, {12});
    run.section.hasLatency = 1;
    LatencyTable &table = run.section.latency.table;
    table.rowsMeasured = 19;
    table.hugeColumn = 1;
    table.hugeAvailable = 1;
    for (int32_t r = 0; r < 19; ++r) {
        table.nanoseconds[r][randomChainColumn] = r < 13 ? 1.26 : 183.4;
        table.nanoseconds[r][hugeChainColumn] = r < 13 ? 1.24 : 141.2;
    }
    // The first figure comes from the huge pages too: 1.24 gives 1.2, where 1.26 would give 1.3.
    const std::string summary = RunSummary(run, 18);
    EXPECT_EQ(summary.substr(summary.find(';')),
              "; one load 1.2 ns in L1-L3 (4 KB); one load from RAM: 141 ns (2 MB pages), 183 ns "
              "(4 KB pages)");
    const std::string smaller = RunSummary(run, 11);
    EXPECT_EQ(smaller.substr(smaller.find(';')),
              "; one load 1.2 ns in L1-L3 (4 KB); one load at 8192 KB: 1.2 ns (2 MB pages), 1.3 ns "
              "(4 KB pages)");
    // The huge figures stay in the table; the flag alone turns the summary back to 1.26 and 183.4.
    table.hugeAvailable = 0;
    const std::string without = RunSummary(run, 18);
    EXPECT_EQ(without.substr(without.find(';')),
              "; one load 1.3 ns in L1-L3 (4 KB), 183 ns in RAM (1048576 KB)")
        << "no 2 MB figure where none was had";
}

}  // namespace
