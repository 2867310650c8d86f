// The thread team: how a row is split between threads, the 4 KB floor, each thread pinned to
// its own CPU, every thread on its own share and sums with the same pass count, calibration
// on the wall time, the spread, and every thread joined and every block released however
// the team ends.
#include "engine/thread_team.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "core/settings.h"
#include "engine/kernels.h"
#include "engine/stopwatch.h"
#include "engine/timed_run.h"
#include "platform/platform.h"

namespace {

TEST(ThreadShare, SplitsWholeStepsEvenlyAndTheRemainderToTheLast) {
    struct Case {
        int32_t count;
        int32_t threads;
        std::vector<int32_t> shares;
    };
    const Case cases[] = {
        {250, 1, {250}},             // one thread: the whole count, as a single run
        {1000, 2, {500, 500}},       // even
        {1000, 3, {336, 332, 332}},  // 250 steps: the first thread one step more
        {2000, 3, {668, 668, 664}},  // 500 steps: two threads one step more
        {1002, 2, {500, 502}},       // 250 steps and 2 left over: to the last
        {4000, 15, {268, 268, 268, 268, 268, 268, 268, 268, 268, 268, 264, 264, 264, 264, 264}},
        {8, 4, {4, 4, 0, 0}},  // fewer steps than threads
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        SCOPED_TRACE(c.threads);
        std::vector<int32_t> shares;
        int32_t sum = 0;
        for (int32_t t = 0; t < c.threads; ++t) {
            shares.push_back(ThreadShare(c.count, c.threads, t));
            sum += shares.back();
        }
        EXPECT_EQ(shares, c.shares);
        EXPECT_EQ(sum, c.count);
    }
}

TEST(ThreadShare, EveryShareOfTheRunsSizesIsWholeStepsAndTheSumIsTheCount) {
    for (int32_t threads : {1, 2, 3, 4, 5, 7, 8, 15, 16, 64}) {
        for (int32_t r = 0; r < maxSizeCount; ++r) {
            const int32_t n = int32_t(250) << r;
            if (!RowFitsThreads(n, threads)) continue;
            for (int32_t factor : {1, 2}) {
                const int32_t count = factor * n;
                int64_t sum = 0;
                int32_t most = 0, least = std::numeric_limits<int32_t>::max();
                for (int32_t t = 0; t < threads; ++t) {
                    const int32_t share = ThreadShare(count, threads, t);
                    if (threads > 1) {
                        ASSERT_EQ(share % 4, 0) << threads << " " << r;
                    }
                    sum += share;
                    most = std::max(most, share);
                    least = std::min(least, share);
                }
                EXPECT_EQ(sum, count);
                EXPECT_LE(most - least, 4);
            }
        }
    }
}

TEST(RowFitsThreads, LeavesOutRowsBelowFourKBPerThread) {
    struct Case {
        int32_t n;  // doubles per array in all
        int32_t threads;
        int32_t fits;
    };
    const Case cases[] = {
        {250, 1, 1},    // 4 KB on one thread: the smallest single-thread row
        {250, 2, 0},    // 2 KB each
        {500, 2, 1},    // 8 KB in all, 4 KB each
        {500, 3, 0},    // 2.67 KB each
        {1000, 3, 1},   // 16 KB in all, 5.33 KB each
        {2000, 15, 0},  // 32 KB in all, 2.13 KB each
        {4000, 15, 1},  // 64 KB in all, 4.27 KB each
        {4000, 16, 1},  // exactly 4000 bytes each
        {4000, 17, 0},
        {int32_t(250) << 18, 256, 1},  // the largest row on the most threads: no overflow
    };
    for (const Case &c : cases)
        EXPECT_EQ(RowFitsThreads(c.n, c.threads), c.fits) << c.n << " on " << c.threads;
}

TEST(TeamBlockBytes, HoldsTheLargestShareOfEveryKernelAndTheCopiesFourMore) {
    // 1000 doubles on 3 threads: the double kernels' largest share is 336 (+4) doubles, more
    // bytes than the others' 668 (+4) floats or integers.
    EXPECT_EQ(TeamBlockBytes(1000, 3), size_t(340 * 8));
    // 1002 on 2: the last thread's remainder makes the largest share.
    EXPECT_EQ(TeamBlockBytes(1002, 2), size_t((502 + 4) * 8));
    EXPECT_EQ(TeamBlockBytes(250, 1), size_t(254 * 8));
    EXPECT_EQ(TeamBlockBytes(int32_t(250) << 18, 4), size_t((65536000 / 4 + 4) * 8));
}

// Counts the threads started and joined, the blocks held and released, and can fail the
// allocation from a given call on.
struct PlatformLog {
    std::atomic<int32_t> started;
    std::atomic<int32_t> joined;
    std::atomic<int32_t> allocations;
    std::atomic<int32_t> releases;
    int32_t allocationsLeft;  // those that succeed before the rest fail; -1: all succeed
};
PlatformLog platformLog;

ThreadHandle CountingStart(void (*body)(void *), void *argument) {
    ThreadHandle thread = realPlatform.startThread(body, argument);
    if (thread) ++platformLog.started;
    return thread;
}

void CountingJoin(ThreadHandle thread) {
    realPlatform.joinThread(thread);
    ++platformLog.joined;
}

// Runs on one thread at a time: the team allocates in turn.
void *CountingAllocate(size_t bytes) {
    if (platformLog.allocationsLeft == 0) return nullptr;
    if (platformLog.allocationsLeft > 0) --platformLog.allocationsLeft;
    void *block = realPlatform.allocateZeroed(bytes);
    if (block) ++platformLog.allocations;
    return block;
}

void CountingRelease(void *block, size_t bytes) {
    ++platformLog.releases;
    realPlatform.release(block, bytes);
}

std::vector<int32_t> UsableCpus() {
    std::vector<int32_t> cpus(maxUsableCpus);
    cpus.resize(static_cast<size_t>(realPlatform.listUsableCpus(cpus.data(), maxUsableCpus)));
    return cpus;
}

class ThreadTeamTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform = realPlatform;
        platformLog.started = 0;
        platformLog.joined = 0;
        platformLog.allocations = 0;
        platformLog.releases = 0;
        platformLog.allocationsLeft = -1;
        platform.startThread = CountingStart;
        platform.joinThread = CountingJoin;
        platform.allocateZeroed = CountingAllocate;
        platform.release = CountingRelease;
        cpus = UsableCpus();
        ASSERT_FALSE(cpus.empty());
        threads = static_cast<int32_t>(std::min<size_t>(cpus.size(), 4));
        runSettings.testSeconds = 0.001;
    }
    void TearDown() override {
        platform = realPlatform;
        runSettings.testSeconds = 0.1;
        attemptsStopRequested = 0;
    }
    // Every thread that started was joined and every block taken was given back.
    void ExpectAllEnded() {
        EXPECT_EQ(threadTeam.threadCount, 0);
        EXPECT_EQ(platformLog.joined.load(), platformLog.started.load());
        EXPECT_EQ(platformLog.releases.load(), platformLog.allocations.load());
    }
    std::vector<int32_t> cpus;
    int32_t threads = 1;
};

TEST_F(ThreadTeamTest, EachThreadIsPinnedToItsOwnCpu) {
    ASSERT_EQ(StartTeam(threads, cpus.data(), 4096), 1);
    std::set<int32_t> seen;
    for (int32_t t = 0; t < threads; ++t) {
        const TeamThread &thread = threadTeam.threads[t];
        EXPECT_EQ(thread.cpu, cpus[static_cast<size_t>(t)]);
        EXPECT_EQ(thread.pinnedCpu, thread.cpu) << "thread " << t;
        seen.insert(thread.pinnedCpu);
        EXPECT_NE(thread.x, nullptr);
        EXPECT_NE(thread.y, nullptr);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(threads));
    EndTeam();
    ExpectAllEnded();
    EXPECT_EQ(platformLog.started.load(), threads);
    EXPECT_EQ(platformLog.allocations.load(), 2 * threads);
}

// Every thread fills its own blocks and adds into its own sums: with the integer dot's fill
// each pass adds exactly 1, so each thread's sum is the pass count of the final attempt.
TEST_F(ThreadTeamTest, EveryThreadRunsThePassesOnItsOwnShareAndSums) {
    const int32_t n = 4000;
    ASSERT_EQ(StartTeam(threads, cpus.data(), TeamBlockBytes(n, threads)), 1);
    double spread = 0;
    const double speed = TeamTimedRun(&testKernels[2], n, &spread);
    EXPECT_GT(speed, 0);
    EXPECT_GE(spread, 1.0);
    for (int32_t t = 0; t < threads; ++t) {
        const TeamThread &thread = threadTeam.threads[t];
        EXPECT_EQ(thread.share, ThreadShare(2 * n, threads, t));
        EXPECT_EQ(thread.sums.intDot, passCount) << "thread " << t;
    }
    // The copy leaves x equal to its index in every thread's block, up to its share.
    TeamTimedRun(&testKernels[6], n, &spread);
    for (int32_t t = 0; t < threads; ++t) {
        const TeamThread &thread = threadTeam.threads[t];
        const double *x = static_cast<const double *>(thread.x);
        for (int32_t j = 0; j < thread.share; ++j) ASSERT_EQ(x[j], j) << "thread " << t;
    }
    EndTeam();
    ExpectAllEnded();
}

TEST_F(ThreadTeamTest, AnAllocationFailureInAnyThreadFailsTheTeamAndFreesEveryBlock) {
    if (threads < 2) GTEST_SKIP() << "one CPU";
    // The second thread gets its x but not its y.
    platformLog.allocationsLeft = 3;
    EXPECT_EQ(StartTeam(threads, cpus.data(), 4096), 0);
    EXPECT_EQ(threadTeam.failed, 1);
    EndTeam();
    ExpectAllEnded();
    EXPECT_EQ(platformLog.started.load(), threads);
    EXPECT_EQ(platformLog.allocations.load(), 3);
}

ThreadHandle NoSecondThread(void (*body)(void *), void *argument) {
    if (platformLog.started.load() >= 1) return nullptr;
    return CountingStart(body, argument);
}

TEST_F(ThreadTeamTest, AThreadThatCannotStartFailsTheTeamAndTheOthersAreJoined) {
    if (threads < 2) GTEST_SKIP() << "one CPU";
    platform.startThread = NoSecondThread;
    EXPECT_EQ(StartTeam(threads, cpus.data(), 4096), 0);
    EXPECT_EQ(threadTeam.threadCount, 1);
    EndTeam();
    ExpectAllEnded();
    EXPECT_EQ(platformLog.started.load(), 1);
}

// A counter every thread advances: each reading adds `step`, and a fake kernel's passes add
// `perPass` each. After the common start every thread reads twice and runs its passes, so
// the last finish lies exactly 2 T step + T P perPass counts after it, whatever the order.
std::atomic<int64_t> sharedCounter;
int64_t counterStep;
int64_t countsPerPass;

int64_t SharedCounter() {
    return sharedCounter.fetch_add(counterStep) + counterStep;
}

int64_t MicrosecondRate() {
    return 1000000;
}

void RecordingFill(void *, void *, int32_t count, DotSums *sums) {
    sums->doubleDot = count;
}

void CountedPasses(void *, void *, int32_t, int32_t passes, DotSums *sums) {
    sums->intDot = passes;
    sharedCounter.fetch_add(countsPerPass * passes);
}

const TestKernel countedKernel = {"counted", 0, 1, 16, RecordingFill, CountedPasses};

TEST_F(ThreadTeamTest, CalibratesOnTheWallTimeByTheTimedRunRule) {
    platform.queryCounter = SharedCounter;
    platform.queryFrequency = MicrosecondRate;
    sharedCounter = 0;
    counterStep = 0;
    countsPerPass = 1;
    runSettings.testSeconds = 0.1;
    const int32_t n = 2500 * threads;
    ASSERT_EQ(StartTeam(threads, cpus.data(), 4096), 1);
    double spread = 0;
    const double speed = TeamTimedRun(&countedKernel, n, &spread);
    // InitialPasses(2500) = 2560 passes last T * 2560 us; the timed-run rule follows from there.
    std::vector<int32_t> expected;
    int32_t passes = 2560;
    for (;;) {
        const double wall = threads * static_cast<double>(passes) / 1e6;
        if (wall >= 0.1) break;
        passes = wall < 0.0125 ? passes * 10 : static_cast<int32_t>(0.1 * 1.25 / wall * passes + 1);
    }
    EXPECT_EQ(passCount, passes);
    const double wall = threads * static_cast<double>(passes) / 1e6;
    EXPECT_DOUBLE_EQ(engineStopwatch.elapsedSeconds, wall);
    EXPECT_DOUBLE_EQ(speed, KernelSpeed(&countedKernel, n, passes, wall));
    for (int32_t t = 0; t < threads; ++t) {
        EXPECT_EQ(threadTeam.threads[t].sums.intDot, passes) << "thread " << t;
        EXPECT_EQ(threadTeam.threads[t].sums.doubleDot, ThreadShare(n, threads, t));
    }
    EndTeam();
    ExpectAllEnded();
}

TEST_F(ThreadTeamTest, AStopRequestEndsTheTimedRunAfterItsAttempt) {
    platform.queryCounter = SharedCounter;
    platform.queryFrequency = MicrosecondRate;
    sharedCounter = 0;
    counterStep = 0;
    countsPerPass = 0;  // every attempt lasts no time: only the stop can end the run
    ASSERT_EQ(StartTeam(threads, cpus.data(), 4096), 1);
    attemptsStopRequested = 1;
    double spread = 0;
    TeamTimedRun(&countedKernel, 2500 * threads, &spread);
    EXPECT_EQ(passCount, 2560);
    EndTeam();
    ExpectAllEnded();
}

TEST(TeamSpread, SlowestOverFastestOwnTime) {
    ThreadTeam &team = threadTeam;
    platform = realPlatform;
    platform.queryFrequency = MicrosecondRate;
    team.threadCount = 3;
    const int64_t times[3][2] = {{100, 1100}, {90, 1340}, {105, 1105}};
    for (int t = 0; t < 3; ++t) {
        team.threads[t].startCount = times[t][0];
        team.threads[t].endCount = times[t][1];
    }
    EXPECT_DOUBLE_EQ(TeamSpread(), 1250.0 / 1000.0);
    team.threadCount = 1;
    EXPECT_DOUBLE_EQ(TeamSpread(), 1.0);
    team.threadCount = 0;
    platform = realPlatform;
}

}  // namespace
