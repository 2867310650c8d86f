// Thread sections through the recording front end: the lines of each section, the rows that
// the 4 KB floor leaves out, the Running Log refreshes, a cancel in a later section, and an
// allocation failure in one thread; every thread joined and every block released.
#include "run/thread_sweep.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/extra_options.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "report/results_file.h"
#include "report/results_table.h"
#include "report/thread_results.h"
#include "run/sweep.h"
#include "shell/panels.h"
#include "support/recording_frontend.h"
#include "support/run_fixture.h"
#include "support/test_paths.h"
#include "sysinfo/system_description.h"

namespace fs = std::filesystem;

namespace {

// The row as the section's figures give it, formatted here independently of the writer.
std::string ThreadRow(const ThreadSection &section, int row) {
    const double *s = section.speeds[row];
    char line[300];
    std::snprintf(line, sizeof line,
                  "%7d  %11.0f%11.0f%11.0f%11.0f%11.0f%11.0f%11.0f%11.0f%11.0f%11.2f",
                  section.usedBytes[row] / 1000, s[0], s[3], s[6], s[1], s[4], s[7], s[2], s[5],
                  s[8], section.rowSpread[row]);
    return line;
}

std::atomic<int32_t> started;
std::atomic<int32_t> joined;
int32_t heldAtFirstStart;  // blocks held when the first thread was started; -1 before

ThreadHandle CountingStart(void (*body)(void *), void *argument) {
    if (heldAtFirstStart < 0) heldAtFirstStart = fakePlatform.held.load();
    ThreadHandle thread = realPlatform.startThread(body, argument);
    if (thread) ++started;
    return thread;
}

void CountingJoin(ThreadHandle thread) {
    realPlatform.joinThread(thread);
    ++joined;
}

class ThreadSweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellRecords();
        ResetRecordingFrontEnd();
        resultsTable = ResultsTable();
        ClearThreadResults();
        UseCountingPlatform();
        platform.startThread = CountingStart;
        platform.joinThread = CountingJoin;
        started = 0;
        joined = 0;
        heldAtFirstStart = -1;
        ResetExtraOptions();
        int32_t cpus[maxUsableCpus];
        usable = realPlatform.listUsableCpus(cpus, maxUsableCpus);
        home = EnterFreshFolder("thread-sweep-work");
        ConfigureRun("KB 16 MSECS 1");
    }
    void TearDown() override {
        fs::current_path(home);
        platform = realPlatform;
        ResetExtraOptions();
    }

    void AskForThreads(std::vector<int32_t> counts) {
        for (size_t i = 0; i < counts.size(); ++i) extraOptions.threadCounts[i] = counts[i];
        extraOptions.threadCountCount = static_cast<int32_t>(counts.size());
    }

    RunOutcome Measure(std::vector<int32_t> counts) {
        FILE *file = OpenResultsFile("ZiraVEDO.txt");
        EXPECT_NE(file, nullptr);
        const RunOutcome outcome = MeasurePartForCounts(threadPart, file, counts.data(),
                                                        static_cast<int32_t>(counts.size()));
        EXPECT_EQ(ResultsWriteFailed(file), 0);
        EXPECT_EQ(std::fclose(file), 0);
        bytes = ReadFileBytes("ZiraVEDO.txt");
        lines = SplitCrLf(bytes);
        return outcome;
    }

    void ExpectNothingLeft() {
        EXPECT_EQ(joined.load(), started.load()) << "every thread joined";
        EXPECT_EQ(fakePlatform.held.load(), 0) << "every block released";
    }

    int32_t usable = 1;
    std::string bytes;
    std::vector<std::string> lines;
    std::string home;
};

TEST_F(ThreadSweepTest, EachCountWritesItsSectionWithTheRowsThatGiveEveryThread4KB) {
    if (usable < 2) GTEST_SKIP() << "one CPU";
    ASSERT_EQ(runSettings.sizeCount, 3);

    EXPECT_EQ(Measure({1, 2}), runCompleted);

    ExpectNothingLeft();
    EXPECT_EQ(started.load(), 3);
    EXPECT_TRUE(recordingFrontEnd.failures.empty());
    ASSERT_EQ(threadResults.sectionCount, 2);
    const ThreadSection &one = threadResults.sections[0];
    const ThreadSection &two = threadResults.sections[1];
    EXPECT_EQ(one.threadCount, 1);
    EXPECT_EQ(two.threadCount, 2);
    ASSERT_EQ(one.rowsFinished, 3);
    ASSERT_EQ(two.rowsFinished, 2) << "4 KB on two threads is 2 KB each: left out";
    EXPECT_EQ(one.usedBytes[0], 4000);
    EXPECT_EQ(two.usedBytes[0], 8000);
    EXPECT_EQ(two.usedBytes[1], 16000);
    EXPECT_EQ(one.ended, 1);
    for (const ThreadSection *section : {&one, &two})
        for (int r = 0; r < section->rowsFinished; ++r)
            for (int c = 0; c < resultColumns; ++c) {
                EXPECT_GT(section->speeds[r][c], 0.0);
                EXPECT_GE(section->spreads[r][c], 1.0);
                EXPECT_GE(section->rowSpread[r], section->spreads[r][c]);
                EXPECT_GE(section->worstSpread, section->rowSpread[r]);
            }
    // One refresh after the headings, then ten a row.
    EXPECT_EQ(recordingFrontEnd.refreshCalls, 1 + 10 * 3 + 1 + 10 * 2);
    EXPECT_EQ(recordingFrontEnd.escapeReads, 9 * 3 + 9 * 2);

    // Two sections of 1 + 2 + 2 + 1 + 3 heading lines, rows, 5 closing (the machine line
    // among them) and 5 description lines.
    ASSERT_EQ(lines.size(), 2u * 19 + 3 + 2) << bytes;
    size_t at = 0;
    for (const ThreadSection *section : {&one, &two}) {
        EXPECT_EQ(lines[at], "");
        EXPECT_EQ(lines[at + 1],
                  "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere, " +
                      std::to_string(section->threadCount) + " Threads at once");
        EXPECT_EQ(lines[at + 2], "");
        EXPECT_EQ(lines[at + 3].rfind("      0.001 seconds per test, Start ", 0), 0u);
        EXPECT_EQ(lines[at + 4], "");
        EXPECT_EQ(lines[at + 5].rfind("  Memory         s=s+x[m]*y[m] Int+", 0), 0u);
        EXPECT_EQ(lines[at + 6].rfind("  KBytes        Dble       Sngl        Int", 0), 0u);
        EXPECT_EQ(lines[at + 7].rfind("   Used         MB/S", 0), 0u);
        EXPECT_EQ(lines[at + 8], "");
        at += 9;
        for (int r = 0; r < section->rowsFinished; ++r)
            EXPECT_EQ(lines[at++], ThreadRow(*section, r));
        EXPECT_EQ(lines[at++], "");
        char spread[100];
        std::snprintf(spread, sizeof spread,
                      " Largest spread of the threads' times, slowest / fastest: %7.2f",
                      section->worstSpread);
        EXPECT_EQ(lines[at++], spread);
        EXPECT_EQ(lines[at++].rfind("                End of test ", 0), 0u);
        EXPECT_EQ(lines[at++].rfind(" Machine: cpu ", 0), 0u);
        EXPECT_EQ(lines[at++], "");
        at += 2;
        EXPECT_EQ(lines[at++].rfind(systemDescription.startMemoryLine, 0), 0u);
        EXPECT_EQ(lines[at++], "");
        EXPECT_EQ(lines[at++], "");
    }
}

// ESC read after the first kernel of the second section's second row: the threads stop at
// that attempt's end, all are joined, the cancel mark follows the one row written, and the
// first section stays whole.
TEST_F(ThreadSweepTest, ACancelJoinsEveryThreadAndKeepsTheEarlierSections) {
    if (usable < 2) GTEST_SKIP() << "one CPU";
    recordingFrontEnd.escapeFromRead = 9 * 3 + 9 + 1;

    EXPECT_EQ(Measure({1, 2}), runCancelled);

    ExpectNothingLeft();
    ASSERT_EQ(threadResults.sectionCount, 2);
    EXPECT_EQ(threadResults.sections[0].ended, 1);
    EXPECT_EQ(threadResults.sections[1].ended, 0);
    EXPECT_EQ(threadResults.sections[1].rowsFinished, 1);
    EXPECT_EQ(threadResults.sections[1].rowsMeasured, 2);
    ASSERT_EQ(lines.size(), 22u + 9 + 1 + 3) << bytes;
    EXPECT_EQ(lines[31], ThreadRow(threadResults.sections[1], 0));
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "\r\n\r\n\r\n\r\n") << "row end, then the mark";
}

TEST_F(ThreadSweepTest, AnAllocationFailureInOneThreadFailsTheRun) {
    if (usable < 2) GTEST_SKIP() << "one CPU";
    fakePlatform.allocationsLeft = 3;  // the second thread gets no y

    EXPECT_EQ(Measure({2}), runFailed);

    ExpectNothingLeft();
    EXPECT_EQ(started.load(), 2);
    EXPECT_EQ(recordingFrontEnd.failures, std::vector<std::string>{"Cannot allocate memory"});
    EXPECT_EQ(recordingFrontEnd.refreshCalls, 0);
    ASSERT_EQ(lines.size(), 8u) << bytes;
    EXPECT_EQ(lines[1],
              "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere, 2 Threads "
              "at once");
    EXPECT_EQ(lines[6], "Cannot allocate memory");
    EXPECT_EQ(lines[7], "");
}

// What the Running Log shows during a thread section: the single-thread rows, then the
// section's heading with its thread count and the rows measured, the row under way not yet
// finished; the spread line once the section has ended.
TEST_F(ThreadSweepTest, TheRunningLogShowsTheRowsWithTheThreadCountInTheHeading) {
    if (usable < 2) GTEST_SKIP() << "one CPU";
    resultsTable.resultsAvailable = 1;
    std::vector<PanelContents> logs;
    recordingFrontEnd.onRefresh = [&] {
        if (recordingFrontEnd.refreshCalls == 1 + 10 + 1) {
            logs.emplace_back();
            BuildRunningLog(&logs.back());
        }
    };
    ASSERT_EQ(Measure({2}), runCompleted);
    ASSERT_EQ(logs.size(), 1u);
    const PanelContents &log = logs[0];
    // Heading block, then the section: empty, title, empty, three headings, empty, rows.
    ASSERT_EQ(log.results.count, panelHeadingLines + 7 + 2);
    EXPECT_STREQ(log.results.lines[panelHeadingLines + 1],
                 " 2 Threads at once: MB/s of all threads together, KBytes of all their arrays");
    EXPECT_EQ(std::string(log.results.lines[panelHeadingLines + 7]).rfind("     8 \t", 0), 0u)
        << log.results.lines[panelHeadingLines + 7];
    EXPECT_EQ(std::string(log.results.lines[panelHeadingLines + 8]).rfind("    16 \t", 0), 0u);
    EXPECT_EQ(log.finishedLines, panelHeadingLines + 7 + 1) << "the second row is under way";
    EXPECT_EQ(log.results.selected, panelHeadingLines + 8);

    PanelContents after;
    BuildRunningLog(&after);
    ASSERT_EQ(after.results.count, panelHeadingLines + 7 + 2 + 1);
    EXPECT_EQ(std::string(after.results.lines[after.results.count - 1])
                  .rfind(" Largest spread of the threads' times, slowest / fastest: ", 0),
              0u);
    EXPECT_EQ(after.finishedLines, after.results.count);
}

// A whole run asked for threads: its own section as without them, then the thread section;
// the single-thread buffers are given back before the first thread starts.
TEST_F(ThreadSweepTest, ARunWithThreadsWritesItsOwnSectionFirstThenTheThreadSections) {
    if (usable < 2) GTEST_SKIP() << "one CPU";
    runSettings.batchMode = 1;
    AskForThreads({2});

    EXPECT_EQ(RunTests(), 1);

    EXPECT_EQ(runOutcome, runCompleted);
    ExpectNothingLeft();
    EXPECT_EQ(heldAtFirstStart, 0) << "the single-thread buffers were still held";
    EXPECT_EQ(resultsTable.rowsFinished, 3);
    ASSERT_EQ(threadResults.sectionCount, 1);
    EXPECT_EQ(threadResults.sections[0].rowsFinished, 2);
    EXPECT_EQ(recordingFrontEnd.closeRunningLogCalls, 1) << "once, after the last part";
    bytes = ReadFileBytes("ZiraVEDO.txt");
    const size_t title = bytes.find("by Orvek Stellamere, 2 Threads at once\r\n");
    ASSERT_NE(title, std::string::npos) << bytes;
    // The thread section begins with an empty line before its title.
    const std::string own = bytes.substr(0, bytes.rfind("\r\n", title));
    EXPECT_NE(own.find(" Maximum MFLOPS "), std::string::npos);
    EXPECT_EQ(own.substr(own.size() - 6), "\r\n\r\n\r\n") << "the own section ends as always";
    EXPECT_EQ(own.find("Threads"), std::string::npos);
}

// ESC in the thread section of a whole run: cancelled, the program told to quit, the run's
// own section whole in the file and the thread section ending in the cancel mark.
TEST_F(ThreadSweepTest, ACancelInTheThreadSectionOfARunKeepsItsOwnSection) {
    if (usable < 2) GTEST_SKIP() << "one CPU";
    AskForThreads({2});
    recordingFrontEnd.escapeFromRead = 9 * 3 + 9 + 1;

    EXPECT_EQ(RunTests(), 0);

    EXPECT_EQ(runOutcome, runCancelled);
    EXPECT_EQ(shellState.quitRequested, 1);
    ExpectNothingLeft();
    EXPECT_EQ(resultsTable.rowsFinished, 3);
    EXPECT_EQ(threadResults.sections[0].rowsFinished, 1);
    bytes = ReadFileBytes("ZiraVEDO.txt");
    EXPECT_NE(bytes.find(" Maximum MFLOPS "), std::string::npos);
    EXPECT_NE(bytes.find("2 Threads at once"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "\r\n\r\n\r\n\r\n");
}

}  // namespace
