// The lines of the Test Panel and the Tests Running Log, against lines worked out by hand
// from the dialogs' formats, for the states a run leaves the records in.
#include "shell/panels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/extra_options.h"
#include "core/settings.h"
#include "report/results_table.h"

namespace {

// Checks the text that the two panel builders make from the results table and the run settings,
// without running any test. The fixture fills those global records by hand with figures that
// encode their own row and column, so a value shown in the wrong place is noticed. A builder then
// fills one PanelContents with notes, result lines, a selected line and a count of finished lines.
// Shown copies a list out for comparison with the literal lines below.
typedef std::vector<std::string> Lines;

// Six lines, so the line of row r has index 6 + r; the counts and indexes in the tests below rest
// on this.
const Lines heading = {
    " Memory Speed Test Version 3.12 by Orvek Stellamere     0.100 seconds minimum per test",
    " ",
    "Memory\t  s=s+x[m]*y[m] Int+ \t  x[m]=x[m]+y[m]\t\t  x[m]=y[m]",
    "KBytes\t Dble\t Sngl\t  Int\t Dble\t Sngl\t  Int\t Dble\t Sngl\t  Int",
    "  Used\t MB/S\t MB/S\t MB/S\t MB/S\t MB/S\t MB/S\t MB/S\t MB/S\t MB/S",
    " ",
};

// Row lines of FillRows: speeds[r][c] = 1000 * (c + 1) + r, shown in report order.
const Lines firstTenRows = {
    "     4 \t   1000 \t   4000 \t   7000 \t   2000 \t   5000 \t   8000 \t   3000 \t   6000 \t   "
    "9000",
    "     8 \t   1001 \t   4001 \t   7001 \t   2001 \t   5001 \t   8001 \t   3001 \t   6001 \t   "
    "9001",
    "    16 \t   1002 \t   4002 \t   7002 \t   2002 \t   5002 \t   8002 \t   3002 \t   6002 \t   "
    "9002",
    "    32 \t   1003 \t   4003 \t   7003 \t   2003 \t   5003 \t   8003 \t   3003 \t   6003 \t   "
    "9003",
    "    64 \t   1004 \t   4004 \t   7004 \t   2004 \t   5004 \t   8004 \t   3004 \t   6004 \t   "
    "9004",
    "   128 \t   1005 \t   4005 \t   7005 \t   2005 \t   5005 \t   8005 \t   3005 \t   6005 \t   "
    "9005",
    "   256 \t   1006 \t   4006 \t   7006 \t   2006 \t   5006 \t   8006 \t   3006 \t   6006 \t   "
    "9006",
    "   512 \t   1007 \t   4007 \t   7007 \t   2007 \t   5007 \t   8007 \t   3007 \t   6007 \t   "
    "9007",
    "  1024 \t   1008 \t   4008 \t   7008 \t   2008 \t   5008 \t   8008 \t   3008 \t   6008 \t   "
    "9008",
    "  2048 \t   1009 \t   4009 \t   7009 \t   2009 \t   5009 \t   8009 \t   3009 \t   6009 \t   "
    "9009",
};

// MIPS lines of FillRows: mips[j][k] = 100 * (k + 1) + j.
const Lines mipsRows = {
    "      4 \t    100 \t    200 \t    300 \t    400 \t    500",
    "      8 \t    101 \t    201 \t    301 \t    401 \t    501",
    "     16 \t    102 \t    202 \t    302 \t    402 \t    502",
    "     32 \t    103 \t    203 \t    303 \t    403 \t    503",
    "     64 \t    104 \t    204 \t    304 \t    404 \t    504",
    "    128 \t    105 \t    205 \t    305 \t    405 \t    505",
    "    256 \t    106 \t    206 \t    306 \t    406 \t    506",
    "    512 \t    107 \t    207 \t    307 \t    407 \t    507",
    "   1024 \t    108 \t    208 \t    308 \t    408 \t    508",
    "   2048 \t    109 \t    209 \t    309 \t    409 \t    509",
    "   4096 \t    110 \t    210 \t    310 \t    410 \t    510",
    "   8192 \t    111 \t    211 \t    311 \t    411 \t    511",
    "  16384 \t    112 \t    212 \t    312 \t    412 \t    512",
};

// The integer pair comes first but is stored second: 22 and 2 are entries 1 of the average and
// deviation arrays, 11 and 1 are entries 0.
const char originalLine[] = " Original 2MB  \t     22 \t      2 \t     11 \t      1";

// Copies the lines into strings, so they compare by content and outlast the next build into the
// same panel.
Lines Shown(const PanelList &list) {
    return Lines(list.lines, list.lines + list.count);
}

class PanelsTest : public ::testing::Test {
protected:
    // The notes tests expect these very figures: 0.1 shows as 0.100 seconds, with 2048 KB tested
    // and 524288 KB of RAM. The extra options are not reset here, so a test that sets one must
    // reset it itself.
    void SetUp() override {
        resultsTable = ResultsTable();
        runSettings = RunSettings();
        runSettings.testSeconds = 0.1;
        runSettings.maxTestedKB = 2048;
        runSettings.ramKB = 524288;
        SetCommand("None");
    }

    void SetCommand(const std::string &text) {
        snprintf(runSettings.commandText, sizeof runSettings.commandText, "%s", text.c_str());
    }

    // The first `rows` rows measured in full, as the sweep leaves them.
    void FillRows(int rows) {
        // This flag alone brings up the running log's heading, even with no row measured.
        resultsTable.resultsAvailable = 1;
        // rowsFinished is left at 0, so a test that needs finished rows in the running log sets it
        // after this call.
        resultsTable.rowsMeasured = rows;
        for (int r = 0; r < rows; ++r) {
            // The panels show this figure divided by 1000: row 3 holds 32000 and shows 32. Row 19
            // would still fit a 32-bit int, row 20 would not.
            resultsTable.usedBytes[r] = 4000 << r;
            // A row is shown in the column order 0, 3, 6, 1, 4, 7, 2, 5, 8, so row 0 reads 1000,
            // 4000, 7000, 2000 and so on.
            for (int c = 0; c < resultColumns; ++c) resultsTable.speeds[r][c] = 1000 * (c + 1) + r;
            for (int k = 0; k < 5; ++k) resultsTable.mips[r][k] = 100 * (k + 1) + r;
        }
    }

    // A completed run of `rows` sizes with the summaries its end writes; the 16 MB ratio
    // entries hold figures even when the run was too short to refresh them.
    void CompleteRun(int rows) {
        FillRows(rows);
        // Capped, so that a run of 19 sizes still has only the 13 summary rows its MIPS lines are
        // made from.
        resultsTable.summaryRows = rows < referenceRows ? rows : referenceRows;
        // All eight figures differ, so that swapped averages or deviations would show in the ratio
        // lines.
        const double average[4] = {11, 22, 33, 44};
        const double stdDev[4] = {1, 2, 3, 4};
        std::memcpy(resultsTable.ratioAverage, average, sizeof average);
        std::memcpy(resultsTable.ratioStdDev, stdDev, sizeof stdDev);
        resultsTable.maxDoubleMflops = 200;
        resultsTable.maxSingleMflops = 400;
    }

    PanelContents panel;
};

TEST_F(PanelsTest, TestPanelBeforeAnyRunShowsNotesAndCommand) {
    BuildTestPanel(&panel);
    EXPECT_EQ(Shown(panel.notes),
              (Lines{"Maximum RAM size to be tested 2048 KB at      0.100 seconds per test.",
                     "RAM size from GlobalMemoryStatus 524288 KB",
                     "After running, results should be in file ZiraVEDO.txt and above"}));
    // Before a run the command line is the only result line; it counts as finished, and -1 means
    // that no line is selected.
    EXPECT_EQ(Shown(panel.results), Lines{"Batch Command None"});
    EXPECT_EQ(panel.results.selected, -1);
    EXPECT_EQ(panel.notes.selected, -1);
    EXPECT_EQ(panel.wideResults, 0);
    EXPECT_EQ(panel.finishedLines, 1);
}

// With --results the note names that file instead.
TEST_F(PanelsTest, TestPanelNamesTheResultsOptionsFile) {
    std::snprintf(extraOptions.resultsPath, sizeof extraOptions.resultsPath, "lab 3/run.txt");
    BuildTestPanel(&panel);
    // Reset before the check, as the fixture does not do it and the later tests expect the default
    // file name.
    ResetExtraOptions();
    EXPECT_EQ(Shown(panel.notes)[2],
              "After running, results should be in file lab 3/run.txt and above");
}

TEST_F(PanelsTest, TestPanelShowsOnlyFirst200CommandCharacters) {
    // The first 200 characters and the rest use different letters, so a cut one place too late
    // would show an X.
    SetCommand(std::string(200, 'K') + std::string(50, 'X'));
    BuildTestPanel(&panel);
    EXPECT_EQ(Shown(panel.results), Lines{"Batch Command " + std::string(200, 'K')});
}

// With no results available even the heading is left out, unlike in the next test.
TEST_F(PanelsTest, RunningLogBeforeAnyRunHasNotesOnly) {
    BuildRunningLog(&panel);
    EXPECT_EQ(Shown(panel.notes),
              (Lines{"Maximum RAM size to be tested 2048 KB",
                     "Flashing disk light suggest insufficient RAM and paging activity to/from "
                     "RAM and disk.",
                     "Press ESC to cancel and exit program. It might take some time."}));
    EXPECT_EQ(panel.results.count, 0);
    EXPECT_EQ(panel.results.selected, -1);
}

TEST_F(PanelsTest, RunningLogBeforeFirstResultShowsHeadingUnselected) {
    // Makes results available without a single row: the state between the start of a run and its
    // first figure.
    FillRows(0);
    BuildRunningLog(&panel);
    EXPECT_EQ(Shown(panel.results), heading);
    EXPECT_EQ(panel.results.selected, -1);
    EXPECT_EQ(panel.wideResults, 1);
    EXPECT_EQ(panel.finishedLines, 6) << "the heading stays";
}

TEST_F(PanelsTest, RunningLogAfterFirstTestOfRow3SelectsPartialRow) {
    FillRows(3);
    resultsTable.rowsFinished = 3;
    resultsTable.usedBytes[3] = 32000;
    resultsTable.speeds[3][0] = 1003;
    // One more row measured than finished is what marks row 3 as under way. It is shown with zeros
    // for its missing speeds, and its line, 6 + 3 = 9, is the selected one.
    resultsTable.rowsMeasured = 4;
    BuildRunningLog(&panel);
    EXPECT_EQ(panel.finishedLines, 9) << "the heading and three rows; row 3 is under way";

    Lines expected = heading;
    expected.insert(expected.end(), firstTenRows.begin(), firstTenRows.begin() + 3);
    expected.push_back(
        "    32 \t   1003 \t      0 \t      0 \t      0 \t      0 \t      0 \t      0 \t      0 "
        "\t      0");
    EXPECT_EQ(Shown(panel.results), expected);
    EXPECT_EQ(panel.results.selected, 9);
}

// On a terminal the speeds of the row under way that are not measured yet are blank, in
// fields of the same width; every other line is the dialog's.
TEST_F(PanelsTest, RunningLogCanLeaveSpeedsNotMeasuredYetBlank) {
    FillRows(3);
    resultsTable.rowsFinished = 2;
    // Leaves columns 0, 3 and 6, which are the first three shown, so the measured speeds stand on
    // the left and the pending ones follow.
    for (int c : {1, 2, 4, 5, 7, 8}) resultsTable.speeds[2][c] = 0;
    BuildRunningLog(&panel);
    // Must be copied before the second build, which overwrites the same panel.
    const Lines asZero = Shown(panel.results);
    BuildRunningLog(&panel, pendingBlank);
    Lines expected = asZero;
    expected[8] =
        "    16 \t   1002 \t   4002 \t   7002 \t        \t        \t        \t        \t        "
        "\t       ";
    EXPECT_EQ(Shown(panel.results), expected);
    EXPECT_EQ(
        asZero[8],
        "    16 \t   1002 \t   4002 \t   7002 \t      0 \t      0 \t      0 \t      0 \t      0 "
        "\t      0");
    EXPECT_EQ(panel.finishedLines, 8);
    EXPECT_EQ(panel.results.selected, 8);
}

TEST_F(PanelsTest, FinishedRowsShowTheirZerosEvenWhenPendingCellsAreBlank) {
    FillRows(2);
    resultsTable.rowsFinished = 2;
    // Rounds to 0 when shown. Since the row is finished this is a measured figure, so it must
    // appear as 0 and not as a blank.
    resultsTable.speeds[1][8] = 0.4;
    BuildRunningLog(&panel, pendingBlank);
    ASSERT_EQ(panel.results.count, 8);
    // The size field takes 7 characters and each speed with its tab and space 9, so the ninth
    // speed starts at 7 + 8 * 9 = 79.
    EXPECT_EQ(std::string(panel.results.lines[7]).substr(79), "\t      0");
}

TEST_F(PanelsTest, TestPanelAfterTenSizesShowsEveryRowInReportOrder) {
    CompleteRun(10);
    BuildTestPanel(&panel);
    // Guards the slice below: six heading lines and ten rows must be there before they are copied.
    ASSERT_GE(panel.results.count, 16);
    EXPECT_EQ(Lines(panel.results.lines, panel.results.lines + 16), [] {
        Lines expected = heading;
        expected.insert(expected.end(), firstTenRows.begin(), firstTenRows.end());
        return expected;
    }());
}

// The expected blocks depend on the sizes reached: the 2 MB ratio line needs the tenth row, 2048
// KB, and the 16 MB line the thirteenth, 16384 KB.
struct CompleteRunCase {
    int rows;
    bool ratioBlock;
    bool newOneLine;
    int mipsLines;
};

void PrintTo(const CompleteRunCase &run, std::ostream *out) {
    *out << run.rows << " rows";
}

class TestPanelAfterRun : public PanelsTest,
                          public ::testing::WithParamInterface<CompleteRunCase> {};

TEST_P(TestPanelAfterRun, ShowsSummariesAndSelectsFirstRatioLine) {
    const CompleteRunCase &run = GetParam();
    CompleteRun(run.rows);
    BuildTestPanel(&panel);

    // Built in the order the panel shows it: the ratio block if there is one, then the MIPS table,
    // then the maximum MFLOPS.
    Lines summaries = {" "};
    if (run.ratioBlock) {
        summaries.insert(
            summaries.end(),
            {" Orvek's Memory Ratio for Corvane Tables", " ", "\t\tInteger \t\tFloating Point",
             "\t\tAverage \tStdDev \tAverage \tStdDev", originalLine});
        if (run.newOneLine) {
            summaries.push_back(" New one 16MB \t     44 \t      4 \t     33 \t      3");
        }
        summaries.push_back(" ");
    }
    summaries.insert(summaries.end(), {" Millions of Instructions Per Second Integer Tests", " ",
                                       "MemKB\tr+m*m \t m=m+m\t   m=m \tAverage \t  Ratio"});
    summaries.insert(summaries.end(), mipsRows.begin(), mipsRows.begin() + run.mipsLines);
    summaries.insert(summaries.end(), {" ", " Maximum MFLOPS     200 DP,     400 SP"});

    int firstSummary = 6 + run.rows;
    ASSERT_EQ(panel.results.count, firstSummary + static_cast<int>(summaries.size()));
    EXPECT_EQ(Lines(panel.results.lines + firstSummary, panel.results.lines + panel.results.count),
              summaries);
    EXPECT_EQ(panel.results.selected, run.rows + 11);
    // Every line counts as finished here although rowsFinished is still 0: the Test Panel does not
    // go by that count.
    EXPECT_EQ(panel.finishedLines, panel.results.count);
    EXPECT_EQ(panel.wideResults, 1);
    // The selected line is read next, so an index past the end must stop the test first.
    ASSERT_LT(panel.results.selected, panel.results.count);
    if (run.ratioBlock) {
        EXPECT_STREQ(panel.results.lines[panel.results.selected], originalLine);
    }
}

// One case for each combination of ratio lines, and one with more rows than the MIPS table has
// lines.
INSTANTIATE_TEST_SUITE_P(Sizes, TestPanelAfterRun,
                         ::testing::Values(CompleteRunCase{5, false, false, 5},
                                           CompleteRunCase{10, true, false, 10},
                                           CompleteRunCase{13, true, true, 13},
                                           CompleteRunCase{19, true, true, 13}),
                         [](const ::testing::TestParamInfo<CompleteRunCase> &test) {
                             return "Rows" + std::to_string(test.param.rows);
                         });

TEST_F(PanelsTest, RunningLogCountsAFinishedRowAsFinished) {
    FillRows(4);
    // With four rows measured and four finished no row is under way, so all 6 + 4 lines count.
    resultsTable.rowsFinished = 4;
    BuildRunningLog(&panel);
    EXPECT_EQ(panel.results.count, 10);
    EXPECT_EQ(panel.finishedLines, 10);
}

// The panels only format: building them leaves the records byte for byte as they were.
TEST_F(PanelsTest, BuildingChangesNoRecord) {
    // Thirteen rows bring in every optional block, so all the formatting code is run over the
    // records.
    CompleteRun(13);
    static unsigned char table[sizeof resultsTable];
    static unsigned char settings[sizeof runSettings];
    std::memcpy(table, &resultsTable, sizeof table);
    std::memcpy(settings, &runSettings, sizeof settings);
    BuildTestPanel(&panel);
    BuildRunningLog(&panel);
    EXPECT_EQ(std::memcmp(table, &resultsTable, sizeof table), 0);
    EXPECT_EQ(std::memcmp(settings, &runSettings, sizeof settings), 0);
}

TEST_F(PanelsTest, WideFiguresWidenTheirFields) {
    FillRows(1);
    // 4000 << 18 is 1048576000, shown as 1048576: seven digits in a field of six. The speeds of
    // eight digits likewise outgrow their field of seven. The widths are minimums, so the figures
    // push the line wider and lose no digit.
    resultsTable.usedBytes[0] = 4000 << 18;
    for (int c = 0; c < resultColumns; ++c) resultsTable.speeds[0][c] = 0;
    resultsTable.speeds[0][0] = 12345678;
    resultsTable.speeds[0][8] = 10000000;
    BuildRunningLog(&panel);
    ASSERT_EQ(panel.results.count, 7);
    EXPECT_STREQ(panel.results.lines[6],
                 "1048576 \t12345678 \t      0 \t      0 \t      0 \t      0 \t      0 \t      0 "
                 "\t      0 \t10000000");
}

TEST_F(PanelsTest, LineTooLongForItsBufferIsCutShort) {
    FillRows(2);
    // Each of these prints as 301 digits, so the nine of them run to over 2700 characters.
    for (int c = 0; c < resultColumns; ++c) resultsTable.speeds[0][c] = 1e300;
    BuildRunningLog(&panel);
    ASSERT_EQ(panel.results.count, 8);
    // One byte of the buffer is kept for the terminating zero.
    EXPECT_EQ(std::strlen(panel.results.lines[6]), static_cast<size_t>(panelLineSize - 1));
    EXPECT_EQ(std::string(panel.results.lines[6]).substr(0, 9), "     4 \t1");
    // The line after the cut one is intact, which shows that nothing was written past the buffer.
    EXPECT_EQ(panel.results.lines[7], firstTenRows[1]);
}

}  // namespace
