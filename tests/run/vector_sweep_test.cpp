// Runs with --vector at small sizes through the recording front end and the counting
// platform: the vector section right after the run's own section (its set the one chosen for
// this CPU, streaming figures past the last cache level the platform reports), the Running Log
// refreshes, a cancel among the streaming kernels, a buffer that cannot be had, the vector
// thread sections after the thread sections; every block released and every thread joined.
#include "run/vector_sweep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/extra_options.h"
#include "core/settings.h"
#include "engine/vector_kernels.h"
#include "platform/platform.h"
#include "report/results_table.h"
#include "report/vector_section.h"
#include "run/sweep.h"
#include "shell/panels.h"
#include "support/recording_frontend.h"
#include "support/run_fixture.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// The last level the platform reports: 8 KB, so that of the sizes 4, 8 and 16 KB only the
// last has arrays that outgrow it.
int32_t SmallCaches(CacheSizes *sizes) {
    *sizes = CacheSizes{4, 6, 8};
    return 1;
}

std::string VectorTitle(int32_t threads) {
    std::string title = "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere, Vector ";
    title += ChooseVectorKernels(CpuVectorFeatures())->instructionSet;
    if (threads > 0) title += ", " + std::to_string(threads) + " Threads at once";
    return title;
}

// A single-thread row as the section's figures give it, formatted here apart from the writer.
std::string VectorRow(const VectorSection &section, int row) {
    const double *s = section.speeds[row];
    char line[300];
    int used = std::snprintf(
        line, sizeof line, "%7d  %7.0f%7.0f%7.0f%7.0f%7.0f%7.0f%7.0f%7.0f%7.0f",
        section.usedBytes[row] / 1000, s[0], s[3], s[6], s[1], s[4], s[7], s[2], s[5], s[8]);
    for (int c = 0; c < streamingColumns; ++c)
        used += section.streamed[row]
                    ? std::snprintf(line + used, sizeof line - size_t(used), "%7.0f",
                                    section.streaming[row][c])
                    : std::snprintf(line + used, sizeof line - size_t(used), "      -");
    return line;
}

class VectorSweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellRecords();
        ResetRecordingFrontEnd();
        ResetExtraOptions();
        extraOptions.vector = 1;
        resultsTable = ResultsTable();
        UseCountingPlatform();
        platform.readCacheSizes = SmallCaches;
        home = EnterFreshFolder("vector-work");
        ConfigureRun("AUTO KB 16 MSECS 1");
    }
    void TearDown() override {
        fs::current_path(home);
        platform = realPlatform;
        ResetExtraOptions();
    }
    std::vector<std::string> FileLines() { return SplitCrLf(ReadFileBytes(resultsFileName)); }

    std::string home;
};

TEST_F(VectorSweepTest, TheVectorSectionFollowsTheRunsOwnWithStreamingPastTheLastCache) {
    ASSERT_EQ(runSettings.sizeCount, 3);

    EXPECT_EQ(RunTests(), 1);

    EXPECT_EQ(runOutcome, runCompleted);
    EXPECT_TRUE(recordingFrontEnd.failures.empty());
    EXPECT_EQ(fakePlatform.held.load(), 0) << "every block released";
    // Bandwidth: 1 + 10 a row; vector: 1, then 10 a row and 6 more where the row streams.
    EXPECT_EQ(recordingFrontEnd.refreshCalls, 1 + 10 * 3 + 1 + 10 * 3 + 6);
    EXPECT_EQ(recordingFrontEnd.escapeReads, 9 * 3 + 9 * 3 + 6);
    EXPECT_EQ(recordingFrontEnd.closeRunningLogCalls, 1);
    ASSERT_EQ(vectorResults.sectionCount, 1);
    const VectorSection &section = vectorResults.sections[0];
    EXPECT_STREQ(section.instructionSet, ChooseVectorKernels(CpuVectorFeatures())->instructionSet);
    EXPECT_EQ(section.rowsFinished, 3);
    EXPECT_EQ(section.ended, 1);
    EXPECT_EQ(section.streamed[0] + section.streamed[1], 0);
    EXPECT_EQ(section.streamed[2], 1) << "16 KB of arrays outgrow the 8 KB L3";
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < resultColumns; ++c) EXPECT_GT(section.speeds[r][c], 0.0);
    for (int c = 0; c < streamingColumns; ++c) EXPECT_GT(section.streaming[2][c], 0.0);

    const std::vector<std::string> lines = FileLines();
    const size_t title = IndexOf(lines, VectorTitle(0));
    ASSERT_LT(title, lines.size());
    EXPECT_EQ(lines[title], VectorTitle(0));
    EXPECT_LT(IndexOf(lines, "                End of test "), title) << "after the run's own";
    EXPECT_EQ(lines[title + 3], "");
    EXPECT_EQ(lines[title + 4].rfind("  Memory    s=s+x[m]*y[m] Int+", 0), 0u);
    EXPECT_EQ(lines[title + 5].rfind("  KBytes    Dble", 0), 0u);
    EXPECT_EQ(lines[title + 7], "");
    for (int r = 0; r < 3; ++r) EXPECT_EQ(lines[title + 8 + size_t(r)], VectorRow(section, r));
    EXPECT_EQ(lines[title + 11], "");
    EXPECT_EQ(lines[title + 12].rfind("                End of test ", 0), 0u);
    EXPECT_EQ(lines[title + 14],
              " NT: add and copy with non-temporal stores where the arrays outgrow the last cache "
              "level (L3 8 KB); - where they fit");
    EXPECT_EQ(lines[title + 16].rfind(" Machine: cpu ", 0), 0u);
    EXPECT_EQ(lines.size(), title + 23);

    // The Test Panel shows the section's rows and its streaming row after the run's own.
    PanelContents panel;
    BuildTestPanel(&panel);
    std::vector<std::string> shown(panel.results.lines, panel.results.lines + panel.results.count);
    const size_t heading = IndexOf(shown, " Vector ");
    ASSERT_LT(heading, shown.size());
    EXPECT_EQ(shown[heading], std::string(" Vector ") + section.instructionSet +
                                  ": the nine tests with vector instructions");
    EXPECT_EQ(shown[heading + 6].rfind("     4 \t", 0), 0u);
    EXPECT_EQ(shown[heading + 10], " Non-temporal stores, beyond L3 8 KB");
    EXPECT_EQ(shown[heading + 12].rfind("    16 \t\t", 0), 0u);
    EXPECT_EQ(shown.size(), heading + 13);
}

// ESC after the third streaming kernel of the last row: the two rows written stay, then the
// cancel mark; the run's own section is whole.
TEST_F(VectorSweepTest, ACancelAmongTheStreamingKernelsKeepsTheRowsWritten) {
    recordingFrontEnd.escapeFromRead = 9 * 3 + 9 * 2 + 9 + 3;

    EXPECT_EQ(RunTests(), 0);

    EXPECT_EQ(runOutcome, runCancelled);
    EXPECT_EQ(shellState.quitRequested, 1);
    EXPECT_EQ(fakePlatform.held.load(), 0);
    const VectorSection &section = vectorResults.sections[0];
    EXPECT_EQ(section.rowsFinished, 2);
    EXPECT_EQ(section.rowsMeasured, 3);
    EXPECT_EQ(section.ended, 0);
    const std::vector<std::string> lines = FileLines();
    const size_t title = IndexOf(lines, VectorTitle(0));
    ASSERT_LT(title, lines.size());
    EXPECT_EQ(lines.size(), title + 8 + 2 + 3) << "two rows, the three lines of the mark";
    EXPECT_EQ(lines[title + 9], VectorRow(section, 1));
    EXPECT_EQ(lines.back(), "");
}

TEST_F(VectorSweepTest, ABufferThatCannotBeHadFailsTheRunAfterItsOwnSection) {
    // The bandwidth sweep's two, then the vector part's first; its second fails.
    fakePlatform.allocationsLeft = 3;

    EXPECT_EQ(RunTests(), 0);

    EXPECT_EQ(runOutcome, runFailed);
    EXPECT_EQ(fakePlatform.held.load(), 0) << "the first buffer released";
    EXPECT_EQ(recordingFrontEnd.failures, std::vector<std::string>{"Cannot allocate memory"});
    const std::vector<std::string> lines = FileLines();
    const size_t title = IndexOf(lines, VectorTitle(0));
    ASSERT_LT(title, lines.size());
    ASSERT_EQ(lines.size(), title + 7);
    EXPECT_EQ(lines[title + 5], "Cannot allocate memory");
    EXPECT_EQ(lines[title + 6], "");
}

// With --threads the vector kernels run on the team too, after the thread sections, on the
// rows that give every thread 4 KB; each row's spread is that of its slowest kernel.
TEST_F(VectorSweepTest, WithThreadsAVectorThreadSectionFollowsTheThreadSections) {
    int32_t cpus[maxUsableCpus];
    if (realPlatform.listUsableCpus(cpus, maxUsableCpus) < 2) GTEST_SKIP() << "one CPU";
    extraOptions.threadCounts[0] = 2;
    extraOptions.threadCountCount = 1;

    EXPECT_EQ(RunTests(), 1);

    EXPECT_EQ(fakePlatform.held.load(), 0);
    ASSERT_EQ(vectorResults.sectionCount, 2);
    const VectorSection &two = vectorResults.sections[1];
    EXPECT_EQ(two.threadCount, 2);
    EXPECT_EQ(two.rowsFinished, 2) << "4 KB on two threads is 2 KB each: left out";
    EXPECT_EQ(two.usedBytes[0], 8000);
    EXPECT_EQ(two.streamed[0], 0);
    EXPECT_EQ(two.streamed[1], 1);
    for (int r = 0; r < 2; ++r) {
        EXPECT_GE(two.rowSpread[r], 1.0);
        EXPECT_GE(two.worstSpread, two.rowSpread[r]);
    }
    const std::vector<std::string> lines = FileLines();
    const size_t threads = IndexOf(
        lines, "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere, 2 Threads");
    const size_t vectorThreads = IndexOf(lines, VectorTitle(2));
    ASSERT_LT(vectorThreads, lines.size());
    EXPECT_LT(IndexOf(lines, VectorTitle(0)), threads);
    EXPECT_LT(threads, vectorThreads);
    char spread[100];
    std::snprintf(spread, sizeof spread, "%11.2f", two.rowSpread[1]);
    EXPECT_EQ(lines[vectorThreads + 9].substr(lines[vectorThreads + 9].size() - 11), spread);
    EXPECT_EQ(lines[vectorThreads + 9].size(), 9u + 16 * 11);
}

TEST_F(VectorSweepTest, WithoutTheOptionNoVectorPart) {
    extraOptions.vector = 0;

    EXPECT_EQ(RunTests(), 1);

    EXPECT_EQ(vectorResults.sectionCount, 0);
    EXPECT_EQ(IndexOf(FileLines(), VectorTitle(0)), FileLines().size());
}

}  // namespace
