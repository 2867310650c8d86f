// The loaded-latency part through whole runs on a counting platform: who does what (the chase on
// the first usable CPU, each load thread's blocks taken by the thread itself on its own CPU),
// the delay steps of the rows, a cancel during the part and allocation failures; every thread
// joined and every block released however it ends. No figure is checked for its speed.
#include "run/loaded_latency_sweep.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/extra_options.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "report/loaded_latency.h"
#include "report/results_layout.h"
#include "report/results_table.h"
#include "run/sweep.h"
#include "shell/panels.h"
#include "support/recording_frontend.h"
#include "support/run_fixture.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

const size_t rows = static_cast<size_t>(loadedRows);

const char loadedTitle[] =
    "      Memory Loaded Latency Test Version 3.12, nanoseconds per dependent load under load";

std::atomic<int32_t> started;
std::atomic<int32_t> joined;
void *(*countingAllocate)(size_t bytes);
std::mutex allocatorsLock;
std::vector<int32_t> allocators;  // the pinned CPU of each allocation's caller, -1: not pinned
int32_t cpus[3];                  // the CPUs the part is given

ThreadHandle CountingStart(void (*body)(void *), void *argument) {
    ThreadHandle thread = realPlatform.startThread(body, argument);
    if (thread) ++started;
    return thread;
}

void CountingJoin(ThreadHandle thread) {
    realPlatform.joinThread(thread);
    ++joined;
}

void *NotingAllocate(size_t bytes) {
    void *block = countingAllocate(bytes);
    const std::lock_guard<std::mutex> hold(allocatorsLock);
    allocators.push_back(realPlatform.pinnedCpuOfThisThread());
    return block;
}

int32_t ThreeCpus(int32_t *list, int32_t capacity) {
    for (int32_t i = 0; i < 3 && i < capacity; ++i) list[i] = cpus[i];
    return 3;
}

// Little memory free, so that the buffers keep the run's own size.
void LittleMemory(PhysicalMemory *memory) {
    realPlatform.readPhysicalMemory(memory);
    memory->availBytes = 8u << 20;
}

class LoadedLatencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        int32_t real[maxUsableCpus];
        if (realPlatform.listUsableCpus(real, maxUsableCpus) < 3) GTEST_SKIP() << "needs 3 CPUs";
        for (int i = 0; i < 3; ++i) cpus[i] = real[i];
        ResetShellRecords();
        ResetRecordingFrontEnd();
        ResetExtraOptions();
        extraOptions.loadedLatency = 1;
        resultsTable = ResultsTable();
        UseCountingPlatform();
        countingAllocate = platform.allocateZeroed;
        platform.allocateZeroed = NotingAllocate;
        platform.startThread = CountingStart;
        platform.joinThread = CountingJoin;
        platform.listUsableCpus = ThreeCpus;
        platform.readPhysicalMemory = LittleMemory;
        started = 0;
        joined = 0;
        allocators.clear();
        home = EnterFreshFolder("loaded-latency-work");
        ConfigureRun("AUTO KB 16 MSECS 1");
    }
    void TearDown() override {
        if (home.empty()) return;
        fs::current_path(home);
        platform = realPlatform;
        ResetExtraOptions();
    }
    std::vector<std::string> FileLines() { return SplitCrLf(ReadFileBytes(resultsFileName)); }
    void ExpectNothingLeft() {
        EXPECT_EQ(joined.load(), started.load()) << "every thread joined";
        EXPECT_EQ(fakePlatform.held.load(), 0) << "every block released";
    }

    std::string home;
};

TEST_F(LoadedLatencyTest, ChasesOnTheFirstCpuWhileEachOtherLoadsBlocksOfItsOwn) {
    fakePlatform.hugeAbsent = "transparent huge pages set to never";

    ASSERT_EQ(RunTests(), 1);

    ExpectNothingLeft();
    EXPECT_EQ(started.load(), 3) << "one chase thread and a load thread on each other CPU";
    const LoadedLatency &loaded = loadedLatency;
    EXPECT_EQ(loaded.chaseCpu, cpus[0]);
    EXPECT_EQ(loaded.loadThreads, 2);
    EXPECT_EQ(loaded.hugePages, 0);
    EXPECT_EQ(loaded.chaseKB, 8) << "the run's largest size, 16000 bytes, in whole 8 KB pairs";
    // The bandwidth sweep's two buffers, then the chase buffer and the chain's order by the
    // leader, then two blocks by each load thread on its own CPU and none by the chase thread.
    std::vector<int32_t> expected(4, realPlatform.pinnedCpuOfThisThread());
    for (int t = 1; t <= 2; ++t) expected.insert(expected.end(), 2, cpus[t]);
    EXPECT_EQ(allocators, expected);
    ASSERT_EQ(loaded.rowsFinished, loadedRows);
    // A busy machine may leave a load thread off its CPU for the whole of one short chase, so
    // a row may truly have moved nothing; but each kernel's load must run beside the chase.
    double loadOf[loadedKernelCount] = {};
    for (int r = 0; r < loadedRows; ++r) {
        EXPECT_GT(loaded.nanoseconds[r], 0.0) << r;
        EXPECT_GE(loaded.loadMBs[r], 0.0) << r;
        loadOf[r / loadedDelayCount] += loaded.loadMBs[r];
    }
    for (int k = 0; k < loadedKernelCount; ++k)
        EXPECT_GT(loadOf[k], 0.0) << "the load ran during the chase, kernel " << k;

    const std::vector<std::string> lines = FileLines();
    const size_t title = IndexOf(lines, loadedTitle);
    ASSERT_LT(IndexOf(lines, " Millions of Instructions"), title) << "after the run's own";
    char chase[80];
    std::snprintf(chase, sizeof chase, " Chase: CPU %d, 8 KB in 4 KB pages, a random cycle",
                  static_cast<int>(cpus[0]));
    ASSERT_LT(title + 14 + rows, lines.size());
    EXPECT_EQ(lines[title + 4], chase);
    char load[100];
    std::snprintf(load, sizeof load,
                  " Load threads: 2, 8 KB each, read then copy kernels, on CPUs %d, %d",
                  static_cast<int>(cpus[1]), static_cast<int>(cpus[2]));
    EXPECT_EQ(lines[title + 5], load);
    EXPECT_EQ(lines[title + 6], " huge pages: not available (transparent huge pages set to never)");
    const int delays[] = {0, 25, 50, 100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600};
    for (int r = 0; r < loadedRows; ++r) {
        char start[32];
        std::snprintf(start, sizeof start, "    %s%8d", r < 12 ? "read" : "copy", delays[r % 12]);
        EXPECT_EQ(lines[title + 10 + static_cast<size_t>(r)].substr(0, 16), start);
    }
    EXPECT_EQ(lines[title + 10 + rows], "");
    EXPECT_EQ(lines[title + 11 + rows].substr(0, 28), "                End of test ");

    // Both panels end with the part's block, every row of it finished.
    PanelContents panel;
    BuildRunningLog(&panel, pendingBlank);
    ASSERT_EQ(panel.finishedLines, panel.results.count);
    const std::string last = panel.results.lines[panel.results.count - 1];
    EXPECT_EQ(last.substr(0, 16), "  copy \t  25600 ") << last;
    BuildTestPanel(&panel);
    const int first = panel.results.count - loadedRows;
    EXPECT_EQ(std::string(panel.results.lines[first]).substr(0, 16), "  read \t      0 ");
    char heading[100];
    std::snprintf(
        heading, sizeof heading,
        " Memory Loaded Latency Test: chase on CPU %d, 8 KB in 4 KB pages, load threads: 2",
        static_cast<int>(cpus[0]));
    EXPECT_STREQ(panel.results.lines[first - 5], heading);
}

TEST_F(LoadedLatencyTest, ThreadsOptionCountsTheLoadThreadsAndHugePagesHoldTheChain) {
    extraOptions.threadCounts[0] = 1;
    extraOptions.threadCountCount = 1;

    ASSERT_EQ(RunTests(), 1);

    ExpectNothingLeft();
    EXPECT_EQ(loadedLatency.loadThreads, 1);
    EXPECT_EQ(loadedLatency.hugePages, 1);
    const std::vector<std::string> lines = FileLines();
    const size_t title = IndexOf(lines, loadedTitle);
    ASSERT_LT(title + 7, lines.size());
    EXPECT_NE(lines[title + 4].find(" in 2 MB pages"), std::string::npos) << lines[title + 4];
    EXPECT_EQ(lines[title + 6], "  Kernel   Delay      Load   Latency") << "no reason line";
}

// ESC during the part: the cancel mark after the rows written, every thread joined, the
// sections before it whole.
TEST_F(LoadedLatencyTest, CancelDuringThePartJoinsEveryThreadAndKeepsTheRunsSectionWhole) {
    recordingFrontEnd.onRefresh = [] {
        if (loadedLatency.rowsFinished == 2 && recordingFrontEnd.escapeFromRead == 0)
            recordingFrontEnd.escapeFromRead = recordingFrontEnd.escapeReads + 1;
    };

    EXPECT_EQ(RunTests(), 0);

    EXPECT_EQ(runOutcome, runCancelled);
    ExpectNothingLeft();
    EXPECT_EQ(loadedLatency.rowsFinished, 2);
    const std::vector<std::string> lines = FileLines();
    const size_t title = IndexOf(lines, loadedTitle);
    ASSERT_LT(IndexOf(lines, " From GlobalMemoryStatus"), title) << "the run's own is whole";
    // Opening 4, setup 2 (huge pages: no reason line), columns 3, two rows, the mark.
    ASSERT_EQ(lines.size(), title + 4 + 2 + 3 + 2 + 3);
    EXPECT_EQ(lines[title + 10].substr(0, 16), "    read      25");
    for (size_t i = title + 11; i < lines.size(); ++i) EXPECT_EQ(lines[i], "");
}

// The chase buffer, its order or a load thread's block cannot be had: a failed run, the
// failure line after the section's opening, every thread joined and every block released.
class LoadedLatencyAllocationTest : public LoadedLatencyTest,
                                    public ::testing::WithParamInterface<int> {};

TEST_P(LoadedLatencyAllocationTest, FailsWithTheMarkAndHoldsNothing) {
    // The bandwidth sweep takes two; then the huge chase buffer, the order, the load blocks.
    fakePlatform.allocationsLeft = 2 + GetParam();

    EXPECT_EQ(RunTests(), 0);

    EXPECT_EQ(runOutcome, runFailed);
    EXPECT_EQ(recordingFrontEnd.failures, std::vector<std::string>{"Cannot allocate memory"});
    ExpectNothingLeft();
    const std::vector<std::string> lines = FileLines();
    const size_t title = IndexOf(lines, loadedTitle);
    ASSERT_EQ(lines.size(), title + 6);
    EXPECT_EQ(lines[title + 4], allocationFailureLine);
}

INSTANTIATE_TEST_SUITE_P(ChaseOrderOrLoadBlock, LoadedLatencyAllocationTest,
                         ::testing::Values(0, 1, 2, 3));

// Without the option nothing of it runs.
int32_t OneListedCpu(int32_t *list, int32_t capacity) {
    if (capacity > 0) list[0] = cpus[0];
    return 1;
}

int32_t TwoCountedCpus() {
    return 2;
}

// The part is refused unless the CPUs its team would be given are two or more: a count that
// says two beside a list that says one must not make a section without load threads.
TEST_F(LoadedLatencyTest, RefusedWhenTheListedCpusAreFewerThanTwo) {
    platform.listUsableCpus = OneListedCpu;
    platform.countUsableCpus = TwoCountedCpus;
    EXPECT_EQ(RunTests(), 0);
    ExpectNothingLeft();
    EXPECT_EQ(started.load(), 0);
    EXPECT_EQ(IndexOf(FileLines(), loadedTitle), FileLines().size());
    ASSERT_FALSE(recordingFrontEnd.failures.empty());
    EXPECT_EQ(recordingFrontEnd.failures.back(), "Cannot start the threads");
}

TEST_F(LoadedLatencyTest, WithoutTheOptionNoPart) {
    extraOptions.loadedLatency = 0;
    ASSERT_EQ(RunTests(), 1);
    EXPECT_EQ(started.load(), 0);
    EXPECT_EQ(IndexOf(FileLines(), loadedTitle), FileLines().size());
}

// The buffers keep the run's largest size, and grow to the first size of 8 times the L3 where
// the chase and every load thread's fit in half the free memory.
TEST(LoadedBufferBytes, RaisedToEightTimesTheL3WhereItFits) {
    ConfigureRun("AUTO KB 16384");
    struct Case {
        uint32_t l3KB;
        int32_t loadThreads;
        uint64_t available;
        size_t bytes;
    };
    const Case cases[] = {
        {0, 14, 1ull << 40, 16384000},                     // no L3 reported
        {1024, 14, 1ull << 40, 16384000},                  // 8 MB: the run's size is more
        {32768, 14, 1ull << 40, 524288000},                // 256 MiB: the first size above it
        {32768, 14, 15ull * 524288000 * 2 - 1, 16384000},  // not room for the fifteen
        {32768, 1, 2ull * 524288000 * 2, 524288000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoadedBufferBytes(c.l3KB, c.loadThreads, c.available), c.bytes) << c.l3KB;
}

}  // namespace
