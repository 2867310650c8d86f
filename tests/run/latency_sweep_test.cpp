// Runs with --latency at small sizes through the recording front end: the latency section
// after a complete bandwidth section, the Running Log refreshes, cancel during the latency
// part and a chase buffer that cannot be had; the bandwidth section stays whole each time.
#include "run/latency_sweep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/extra_options.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "report/latency_table.h"
#include "report/results_table.h"
#include "run/sweep.h"
#include "shell/panels.h"
#include "support/recording_frontend.h"
#include "support/run_fixture.h"
#include "support/test_paths.h"
#include "sysinfo/system_description.h"

namespace fs = std::filesystem;

namespace {

std::vector<size_t> advisedBytes;
void RecordingAdvice(void *block, size_t bytes) {
    EXPECT_NE(block, nullptr);
    advisedBytes.push_back(bytes);
}

const char latencyTitle[] =
    "      Memory Latency Test Version 3.12, nanoseconds per dependent load";

class LatencySweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellRecords();
        ResetRecordingFrontEnd();
        ResetExtraOptions();
        extraOptions.latency = 1;
        resultsTable = ResultsTable();
        UseCountingPlatform();
        advisedBytes.clear();
        platform.adviseSmallPages = RecordingAdvice;
        home = EnterFreshFolder("latency-work");
    }
    void TearDown() override {
        fs::current_path(home);
        platform = realPlatform;
        ResetExtraOptions();
    }
    std::vector<std::string> FileLines() { return SplitCrLf(ReadFileBytes(resultsFileName)); }

    std::string home;
};

std::string LatencyRow(int row) {
    char line[100];
    std::snprintf(line, sizeof line, "%7d  %9.2f%10.2f%10.2f", latencyTable.usedBytes[row] / 1000,
                  latencyTable.nanoseconds[row][0], latencyTable.nanoseconds[row][1],
                  latencyTable.nanoseconds[row][2]);
    return line;
}

TEST_F(LatencySweepTest, CompletedRunAppendsTheLatencySectionAfterTheWholeBandwidthOne) {
    ConfigureRun("AUTO KB 16 MSECS 1");
    ASSERT_EQ(runSettings.sizeCount, 3);

    EXPECT_EQ(RunTests(), 1);

    EXPECT_EQ(runOutcome, runCompleted);
    EXPECT_TRUE(recordingFrontEnd.failures.empty());
    // Bandwidth: 1 + 10 a row; latency: 1 once begun, then 4 a row (each chain, the row).
    EXPECT_EQ(recordingFrontEnd.refreshCalls, 1 + 10 * 3 + 1 + 4 * 3);
    EXPECT_EQ(recordingFrontEnd.escapeReads, 9 * 3 + 3 * 3);
    EXPECT_EQ(recordingFrontEnd.closeRunningLogCalls, 1) << "once, after the latency rows";
    EXPECT_EQ(fakePlatform.releases.load(), 5)
        << "both buffers, the chase buffers in 4 KB and in huge pages, and the order";
    ASSERT_EQ(advisedBytes, std::vector<size_t>{16384}) << "16000 bytes in whole pages";
    EXPECT_EQ(latencyTable.rowsFinished, 3);

    const std::vector<std::string> lines = FileLines();
    const size_t end = IndexOf(lines, "                End of test ");
    const size_t title = IndexOf(lines, latencyTitle);
    ASSERT_LT(end, title);
    EXPECT_EQ(lines[title - 1], "");
    EXPECT_EQ(lines[title - 2], "");
    const std::string memoryLine = std::string(systemDescription.startMemoryLine) + ", at end ";
    EXPECT_EQ(lines[title - 4].rfind(memoryLine, 0), 0u) << "the bandwidth section ends whole";
    EXPECT_EQ(lines[title + 2].rfind("      0.001 seconds per test, Start ", 0), 0u);
    EXPECT_EQ(lines[title + 4], "  KBytes    Random      Page      Huge");
    EXPECT_EQ(lines[title + 5], "   Used    ns/load   ns/load   ns/load");
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(latencyTable.usedBytes[row], 4000 << row);
        EXPECT_GT(latencyTable.nanoseconds[row][0], 0.0);
        EXPECT_GT(latencyTable.nanoseconds[row][1], 0.0);
        EXPECT_GT(latencyTable.nanoseconds[row][2], 0.0);
        EXPECT_EQ(lines[title + 7 + static_cast<size_t>(row)], LatencyRow(row));
    }
    EXPECT_EQ(lines[title + 11].rfind("                End of test ", 0), 0u);
    EXPECT_EQ(lines[title + 13], std::string(" Caches reported: ") + latencyTable.cachesText);
    EXPECT_EQ(lines[title + 16],
              " Huge: the random cycle over a buffer of the same size in 2 MB pages");
    EXPECT_EQ(lines[title + 18].rfind(" Machine: ", 0), 0u)
        << "no line saying why, huge pages were had";
    EXPECT_EQ(lines[lines.size() - 3].rfind(systemDescription.startMemoryLine, 0), 0u);
    EXPECT_EQ(lines[lines.size() - 1], "");
}

// The Running Log shows the latency rows below the bandwidth rows as they come, and a
// Test Panel after the run shows them below the summaries.
TEST_F(LatencySweepTest, PanelsShowTheLatencyRowsBelowTheBandwidthResults) {
    ConfigureRun("KB 8 MSECS 1");
    std::vector<int> logLines;
    std::vector<int> finishedLines;
    recordingFrontEnd.onRefresh = [&] {
        PanelContents log;
        BuildRunningLog(&log);
        logLines.push_back(log.results.count);
        finishedLines.push_back(log.finishedLines);
    };
    ASSERT_EQ(RunTests(), 1);
    // The last refreshes: begun (heading block), row 0 random, page, huge, finished; row 1
    // likewise.
    const std::vector<int> tail(logLines.end() - 9, logLines.end());
    EXPECT_EQ(tail, (std::vector<int>{6 + 2 + 6, 15, 15, 15, 15, 16, 16, 16, 16}));
    const std::vector<int> finishedTail(finishedLines.end() - 9, finishedLines.end());
    EXPECT_EQ(finishedTail, (std::vector<int>{14, 14, 14, 14, 15, 15, 15, 15, 16}));

    PanelContents panel;
    BuildRunningLog(&panel);
    EXPECT_STREQ(panel.results.lines[9], " Memory Latency Test, nanoseconds per dependent load");
    EXPECT_STREQ(panel.results.lines[11], "KBytes\t Random\t   Page\t   Huge");
    char row[64];
    std::snprintf(row, sizeof row, "     8 \t%7.2f \t%7.2f \t%7.2f", latencyTable.nanoseconds[1][0],
                  latencyTable.nanoseconds[1][1], latencyTable.nanoseconds[1][2]);
    EXPECT_STREQ(panel.results.lines[15], row);
    EXPECT_EQ(panel.results.selected, 15);

    BuildTestPanel(&panel);
    EXPECT_STREQ(panel.results.lines[panel.results.count - 1], row);
    EXPECT_STREQ(panel.results.lines[panel.results.count - 7],
                 " Memory Latency Test, nanoseconds per dependent load");
}

// ESC during the latency part: the cancel mark after the latency rows written, exit status 2,
// and the bandwidth section complete before it.
TEST_F(LatencySweepTest, EscapeDuringTheLatencyPartCancelsKeepingBothSections) {
    ConfigureRun("AUTO KB 16 MSECS 1");
    recordingFrontEnd.escapeFromRead = 9 * 3 + 4;  // after row 1's random chain

    EXPECT_EQ(RunTests(), 0);

    EXPECT_EQ(runOutcome, runCancelled);
    EXPECT_EQ(shellState.quitRequested, 1);
    EXPECT_EQ(fakePlatform.releases.load(), 5);
    EXPECT_EQ(latencyTable.rowsFinished, 1);
    const std::string bytes = ReadFileBytes(resultsFileName);
    const std::vector<std::string> lines = SplitCrLf(bytes);
    const size_t title = IndexOf(lines, latencyTitle);
    ASSERT_LT(IndexOf(lines, " Millions of Instructions"), title);
    ASSERT_EQ(lines.size(), title + 8 + 3) << bytes;
    EXPECT_EQ(lines[title + 7], LatencyRow(0));
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "\r\n\r\n\r\n\r\n") << "row end, cancel mark";
}

// No huge pages to be had: the run is whole, the Huge column holds the mark in every row (no
// 4 KB figure under its heading, no huge chain timed), and the section says why in one line.
TEST_F(LatencySweepTest, WithoutHugePagesTheColumnIsMarkedAndTheSectionSaysWhy) {
    ConfigureRun("AUTO KB 16 MSECS 1");
    fakePlatform.hugeAbsent = "transparent huge pages set to never";

    EXPECT_EQ(RunTests(), 1);

    EXPECT_EQ(runOutcome, runCompleted);
    EXPECT_EQ(recordingFrontEnd.escapeReads, 9 * 3 + 2 * 3) << "two chains a row";
    EXPECT_EQ(fakePlatform.releases.load(), 4);
    EXPECT_EQ(latencyTable.hugeAvailable, 0);
    const std::vector<std::string> lines = FileLines();
    const size_t title = IndexOf(lines, latencyTitle);
    for (int row = 0; row < 3; ++row) {
        char expected[100];
        std::snprintf(expected, sizeof expected, "%7d  %9.2f%10.2f       n/a",
                      latencyTable.usedBytes[row] / 1000, latencyTable.nanoseconds[row][0],
                      latencyTable.nanoseconds[row][1]);
        EXPECT_EQ(lines[title + 7 + static_cast<size_t>(row)], expected);
    }
    EXPECT_EQ(lines[title + 18],
              " huge pages: not available (transparent huge pages set to never)");
    EXPECT_EQ(lines[title + 19].rfind(" Machine: ", 0), 0u);
    PanelContents panel;
    BuildTestPanel(&panel);
    EXPECT_NE(std::string(panel.results.lines[panel.results.count - 1]).find("\t    n/a"),
              std::string::npos);
}

// The chase buffer (or its order) cannot be had: a failed run, the failure line after the
// latency heading, every block released.
class LatencyAllocationTest : public LatencySweepTest, public ::testing::WithParamInterface<int> {};

TEST_P(LatencyAllocationTest, FailsAfterTheBandwidthSectionWithTheMark) {
    ConfigureRun("AUTO KB 8 MSECS 1");
    fakePlatform.allocationsLeft = 2 + GetParam();

    EXPECT_EQ(RunTests(), 0);

    EXPECT_EQ(runOutcome, runFailed);
    EXPECT_EQ(recordingFrontEnd.failures, std::vector<std::string>{"Cannot allocate memory"});
    EXPECT_EQ(fakePlatform.releases.load(), 2 + GetParam());
    const std::string bytes = ReadFileBytes(resultsFileName);
    const std::vector<std::string> lines = SplitCrLf(bytes);
    const size_t title = IndexOf(lines, latencyTitle);
    ASSERT_LT(IndexOf(lines, " Millions of Instructions"), title);
    ASSERT_EQ(lines.size(), title + 6) << bytes;
    EXPECT_EQ(lines[title + 4], "Cannot allocate memory");
}

INSTANTIATE_TEST_SUITE_P(BufferOrOrder, LatencyAllocationTest, ::testing::Values(0, 1));

// Without --latency nothing of it runs: no chase buffer, no section.
TEST_F(LatencySweepTest, WithoutTheOptionNoLatencyPart) {
    extraOptions.latency = 0;
    ConfigureRun("AUTO KB 8 MSECS 1");
    EXPECT_EQ(RunTests(), 1);
    EXPECT_EQ(fakePlatform.releases.load(), 2);
    EXPECT_TRUE(advisedBytes.empty());
    EXPECT_EQ(recordingFrontEnd.refreshCalls, 1 + 10 * 2);
    EXPECT_EQ(IndexOf(FileLines(), latencyTitle), FileLines().size());
}

}  // namespace
