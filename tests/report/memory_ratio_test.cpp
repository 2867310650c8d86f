// The memory ratio block: which rows each line covers, the harmonic averages and deviations
// of speeds set relative to the reference table, and what stays from earlier runs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "report/reference_tables.h"
#include "report/results_file.h"
#include "report/results_table.h"
#include "report/summaries.h"
#include "scratch_file.h"

namespace {

const char ratioHeading[] =
    " **************** Orvek's Memory Ratio ***************\r\n"
    " Plus cache and RAM speeds to update Corvane tables\r\n\r\n"
    "                       Integer        Floating Point\r\n"
    "                   Average  StdDev   Average  StdDev\r\n\r\n";

std::string RatioLine(const char *label, const char *figures) {
    return std::string(" ") + label + " " + figures + "\r\n";
}

// The reference speed of the kernel in storage column `column`; rows beyond the reference
// table repeat its last row. A kernel the ratio does not rate is given 1.
double ReferenceOf(int row, int column) {
    const int32_t operation = column % resultOperations;
    const int32_t type = column / resultOperations;
    if (operation >= ratedOperations || type >= ratedTypes) return 1.0;
    return MemoryRatioReference[row < referenceRows ? row : referenceRows - 1]
                               [RatedColumn(operation, type)];
}

// A complete run of `rows` sizes, every speed `factor` times its reference.
void SetRun(int rows, double factor) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < resultColumns; ++c)
            resultsTable.speeds[r][c] = ReferenceOf(r, c) * factor;
    resultsTable.rowsMeasured = rows;
}

std::string Written() {
    ScratchFile out;
    EXPECT_NE(out.file, nullptr);
    if (!out.file) return "";
    WriteMemoryRatio(out.file);
    return out.Bytes();
}

// The end of a complete run: the summaries computed, then the ratio block written.
std::string Summary() {
    ComputeSummaries();
    return Written();
}

class ReportMemoryRatio : public ::testing::Test {
protected:
    void SetUp() override { resultsTable = ResultsTable(); }
};

struct UniformCase {
    int rows;
    double factor;
    const char *figures;  // the four fields of both lines, integer first
    bool has16MB;
};

void PrintTo(const UniformCase &test, std::ostream *os) {
    *os << test.rows << " rows at " << test.factor << " times the reference";
}

class ReportUniformRatio : public ReportMemoryRatio,
                           public ::testing::WithParamInterface<UniformCase> {};

TEST_P(ReportUniformRatio, PrintsTheFactorAsAverageWithNoDeviation) {
    const UniformCase &test = GetParam();
    SetRun(test.rows, test.factor);
    // Rows past the table must not count: make them wildly different.
    for (int r = referenceRows; r < test.rows; ++r)
        for (int c = 0; c < resultColumns; ++c) resultsTable.speeds[r][c] = 1.0;
    std::string expected = ratioHeading + RatioLine("Original to 2MB", test.figures);
    if (test.has16MB) expected += RatioLine("New one to 16MB", test.figures);
    EXPECT_EQ(Summary(), expected + "\r\n\r\n");
    EXPECT_EQ(resultsTable.summaryRows, test.rows < 13 ? test.rows : 13);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReportUniformRatio,
    ::testing::Values(UniformCase{10, 1.0, "    100       0       100       0", false},
                      UniformCase{12, 1.0, "    100       0       100       0", false},
                      UniformCase{10, 2.0, "    200       0       200       0", false},
                      UniformCase{13, 1.0, "    100       0       100       0", true},
                      UniformCase{13, 2.0, "    200       0       200       0", true},
                      UniformCase{19, 1.0, "    100       0       100       0", true}));

struct OddSpeedCase {
    double factor;
    const char *figures;
};

void PrintTo(const OddSpeedCase &test, std::ostream *os) {
    *os << test.factor << " times";
}

class ReportOddIntegerSpeed : public ReportMemoryRatio,
                              public ::testing::WithParamInterface<OddSpeedCase> {};

TEST_P(ReportOddIntegerSpeed, WeighsItHarmonically) {
    SetRun(10, 1.0);
    resultsTable.speeds[4][integerAddColumn] = ReferenceOf(4, integerAddColumn) * GetParam().factor;
    EXPECT_EQ(Summary(),
              ratioHeading + RatioLine("Original to 2MB", GetParam().figures) + "\r\n\r\n");
}

// 30 / 0.31 = 96.77 with deviation 9.13; 30 / 0.295 = 101.69 with deviation 18.26.
INSTANTIATE_TEST_SUITE_P(HalfAndTwice, ReportOddIntegerSpeed,
                         ::testing::Values(OddSpeedCase{0.5, "     97       9       100       0"},
                                           OddSpeedCase{2.0, "    102      18       100       0"}));

TEST_F(ReportMemoryRatio, Takes2MBFromTheFirstTenRowsAnd16MBFromThirteen) {
    SetRun(13, 1.0);
    for (int r = 10; r < 13; ++r)
        for (int c = 0; c < resultColumns; ++c) resultsTable.speeds[r][c] *= 2;
    // Integer: 39 / 0.345 = 113.04, sqrt(2700000 / 1482) = 42.68;
    // floating point: 78 / 0.69 = 113.04, sqrt(10800000 / 6006) = 42.40.
    EXPECT_EQ(Summary(),
              ratioHeading + RatioLine("Original to 2MB", "    100       0       100       0") +
                  RatioLine("New one to 16MB", "    113      43       113      42") + "\r\n\r\n");
}

TEST_F(ReportMemoryRatio, DoesNothingAtAllForNineRows) {
    SetRun(9, 1.0);
    resultsTable.summaryRows = 7;
    resultsTable.ratioAverage[0] = 55.0;
    resultsTable.ratioStdDev[1] = 66.0;
    ComputeMemoryRatio();
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(resultsTable.summaryRows, 7);
    EXPECT_EQ(resultsTable.ratioAverage[0], 55.0);
    EXPECT_EQ(resultsTable.ratioStdDev[1], 66.0);
}

TEST_F(ReportMemoryRatio, KeepsThe16MBFiguresOfAnEarlierRunAfterTenRows) {
    SetRun(13, 2.0);
    Summary();
    SetRun(10, 1.0);
    Summary();
    EXPECT_EQ(resultsTable.summaryRows, 10);
    EXPECT_NEAR(resultsTable.ratioAverage[0], 100.0, 1e-9);
    EXPECT_NEAR(resultsTable.ratioAverage[1], 100.0, 1e-9);
    EXPECT_NEAR(resultsTable.ratioAverage[2], 200.0, 1e-9);
    EXPECT_NEAR(resultsTable.ratioAverage[3], 200.0, 1e-9);
}

TEST_F(ReportMemoryRatio, ShowsNoDeviationForEqualInexactPercentages) {
    // Every percentage is the same double near 35.21; the sums then leave N Q - S^2 a hair
    // below zero in every group.
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < resultColumns; ++c)
            resultsTable.speeds[r][c] = 35.21 * ReferenceOf(r, c) / 100;
    resultsTable.rowsMeasured = 13;
    EXPECT_EQ(Summary(),
              ratioHeading + RatioLine("Original to 2MB", "     35       0        35       0") +
                  RatioLine("New one to 16MB", "     35       0        35       0") + "\r\n\r\n");
    for (double deviation : resultsTable.ratioStdDev) {
        EXPECT_GE(deviation, 0.0);
        EXPECT_LT(deviation, 1e-3);
    }
}

}  // namespace
