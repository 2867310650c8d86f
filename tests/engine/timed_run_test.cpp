// Timed runs and pass calibration, with every elapsed time fed in through the counter.
#include "engine/timed_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/settings.h"
#include "engine/kernels.h"
#include "engine/stopwatch.h"
#include "fake_clock.h"

namespace {

const int32_t maxPasses = std::numeric_limits<int32_t>::max();

// A kernel that does no work but lets the fake clock run: each attempt's passes take the
// next scripted number of counts, or countsPerPass per pass once the script is spent. Its
// fill takes ten seconds, which would show if the fill were timed.
struct FakeKernelScript {
    std::vector<int64_t> attemptCounts;
    int64_t countsPerPass;
    size_t attempts;
    std::vector<int32_t> passesRun;  // passCount of each attempt
    std::vector<int32_t> counts;     // the count given to each fill and each run
    size_t stopDuringAttempt;        // raises attemptsStopRequested during this attempt (1 on)
};

FakeKernelScript script;

void FakeFill(void *, void *, int32_t count, DotSums *) {
    fakeClock.trace += 'f';
    script.counts.push_back(count);
    fakeClock.now += 10 * fakeClock.frequency;
}

void FakeRunPasses(void *, void *, int32_t count, int32_t passes, DotSums *) {
    fakeClock.trace += 'p';
    script.counts.push_back(count);
    script.passesRun.push_back(passes);
    size_t attempt = script.attempts++;
    if (attempt + 1 == script.stopDuringAttempt) attemptsStopRequested = 1;
    if (attempt < script.attemptCounts.size()) {
        fakeClock.now += script.attemptCounts[attempt];
    } else {
        fakeClock.now += script.countsPerPass * passes;
    }
    if (attempt == 40) {  // a run that never ends: stop it, and fail
        ADD_FAILURE() << "the timed run does not end";
        fakeClock.now += int64_t(1) << 60;
    }
}

// Double-like weights: c = n, 16 bytes per element and pass.
const TestKernel fakeKernel = {"fake", 0, 1, 16, FakeFill, FakeRunPasses};

class TimedRunTest : public FakeClockTest {
protected:
    void SetUp() override {
        FakeClockTest::SetUp();
        savedSeconds = runSettings.testSeconds;
        Reset();
    }
    void TearDown() override {
        attemptsStopRequested = 0;
        runSettings.testSeconds = savedSeconds;
        FakeClockTest::TearDown();
    }
    // A fresh script and clock, for each case of a table.
    void Reset() {
        script = FakeKernelScript();
        attemptsStopRequested = 0;
        fakeClock.trace.clear();
        passCount = 12345;  // whatever a kernel before left
    }
    double savedSeconds;
};

TEST_F(TimedRunTest, WorkedExampleCalibratesInThreeAttempts) {
    runSettings.testSeconds = 0.1;
    script.attemptCounts = {4000, 40000, 125000};  // 0.004 s, 0.04 s, 0.125 s

    double speed = TimedRun(&fakeKernel, nullptr, nullptr, 250);

    EXPECT_EQ(script.passesRun, (std::vector<int32_t>{25600, 256000, 800001}));
    EXPECT_EQ(passCount, 800001);
    EXPECT_EQ(engineStopwatch.elapsedSeconds, 0.125);
    EXPECT_DOUBLE_EQ(speed, 25600.032);
    // Fill before the start, Elapsed (counter, then frequency) right after the passes.
    EXPECT_EQ(fakeClock.trace, "fCpCFfCpCFfCpCF");
    EXPECT_EQ(script.counts, std::vector<int32_t>(6, 250));
}

struct RunCase {
    const char *what;
    double testSeconds;
    int32_t n;
    std::vector<int64_t> attemptCounts;  // at 1000000 counts a second
    int64_t countsPerPass;
    std::vector<int32_t> passesRun;
    double speed;
};

TEST_F(TimedRunTest, StopRuleAndBothSteps) {
    // clang-format off
    const RunCase cases[] = {
        {"an attempt of exactly the test time ends the run",
         1.0, 250, {1000000}, 0, {25600}, 102.4},
        {"a first attempt beyond the test time is the only one",
         1.0, 250, {4000000}, 0, {25600}, 25.6},
        {"exactly an eighth of the test time takes the scaling step",
         1.0, 250, {125000, 1000000}, 0, {25600, 256001}, 1024.004},
        {"just below an eighth takes the tenfold step",
         1.0, 250, {124999, 1000000}, 0, {25600, 256000}, 1024.0},
        {"the scaling step truncates 13.5 to 13",
         0.1, 1280000, {50000, 100000}, 0, {5, 13}, 2662.4},
        {"the tenfold step saturates",
         2100.0, 250, {}, 1, {25600, 256000, 2560000, 25600000, 256000000, maxPasses}, 4000.0},
        {"the scaling step saturates",
         2000.0, 250, {}, 1, {25600, 256000, 2560000, 25600000, 256000000, maxPasses}, 4000.0},
        {"a large size may end after a single pass",
         0.1, 8192000, {200000}, 0, {1}, 655.36},
        {"a saturated attempt below the test time is the last, reached by tenfold steps",
         3000.0, 250, {}, 1, {25600, 256000, 2560000, 25600000, 256000000, maxPasses}, 4000.0},
        {"a saturated attempt below the test time is the last, reached by scaling",
         3000.0, 250, {1, 1, 1, 1, 400000000, 2147483647}, 0,
         {25600, 256000, 2560000, 25600000, 256000000, maxPasses}, 4000.0},
    };
    // clang-format on
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        runSettings.testSeconds = c.testSeconds;
        script.attemptCounts = c.attemptCounts;
        script.countsPerPass = c.countsPerPass;

        double speed = TimedRun(&fakeKernel, nullptr, nullptr, c.n);

        EXPECT_EQ(script.passesRun, c.passesRun);
        EXPECT_EQ(passCount, c.passesRun.back());
        EXPECT_DOUBLE_EQ(speed, c.speed);
    }
}

// A stop signal raised during an attempt: that attempt is the last, its figures stand.
TEST_F(TimedRunTest, StopRequestEndsTheRunAfterItsAttempt) {
    runSettings.testSeconds = 1.0;
    script.attemptCounts = {4000, 40000, 1000000};
    script.stopDuringAttempt = 2;

    double speed = TimedRun(&fakeKernel, nullptr, nullptr, 250);

    EXPECT_EQ(script.passesRun, (std::vector<int32_t>{25600, 256000}));
    EXPECT_EQ(passCount, 256000);
    EXPECT_EQ(engineStopwatch.elapsedSeconds, 0.04);
    EXPECT_DOUBLE_EQ(speed, 25600.0);
}

TEST_F(TimedRunTest, GivesTheKernelItsOwnCount) {
    const TestKernel twice = {"fake single", 3, 2, 8, FakeFill, FakeRunPasses};
    runSettings.testSeconds = 0.1;
    script.attemptCounts = {200000};
    TimedRun(&twice, nullptr, nullptr, 250);
    EXPECT_EQ(script.counts, (std::vector<int32_t>{500, 500}));
}

// A real kernel through the whole loop: the counter advances 0.1 s per reading, so the first
// attempt lasts exactly the test time and its passes are the ones counted.
TEST_F(TimedRunTest, RealKernelRunsThePassesItIsCreditedWith) {
    runSettings.testSeconds = 0.1;
    fakeClock.stepPerRead = 100000;
    const int32_t n = 2000;
    std::vector<int32_t> x(2 * n + 4), y(2 * n + 4);

    double speed = TimedRun(&testKernels[2], x.data(), y.data(), n);

    EXPECT_EQ(passCount, 3200);
    EXPECT_EQ(dotSums.intDot, 3200);
    EXPECT_DOUBLE_EQ(speed, 1024.0);
}

struct AdjustCase {
    double testSeconds;
    double elapsed;
    int32_t before;
    int32_t after;
};

TEST(AdjustPasses, KeepsMultipliesOrScales) {
    const int32_t minPasses = std::numeric_limits<int32_t>::min();
    const AdjustCase cases[] = {
        {0.1, 0.1, 7, 7},  // reached: no change
        {0.1, 0.5, 7, 7},
        {0.0, 0.0, 7, 7},
        {0.1, 0.004, 25600, 256000},  // below an eighth: tenfold
        {1.0, 0.124999, 8, 80},
        {1.0, 0.125, 8, 81},                // an eighth: 10 * 8 + 1
        {0.1, 0.04, 256000, 800001},        // 3.125 * 256000 + 1
        {0.1, 0.05, 5, 13},                 // 13.5 truncated
        {0.1, 0.0, 214748364, 2147483640},  // the largest tenfold that fits
        {0.1, 0.0, 214748365, maxPasses},   // saturated
        {0.1, 0.0, maxPasses, maxPasses},
        {0.1, 0.0, -214748365, minPasses},
        {1000000.0, 125000.0, 2000000000, maxPasses},  // 10 * 2e9 + 1, saturated
    };
    Stopwatch saved = engineStopwatch;
    double savedSeconds = runSettings.testSeconds;
    for (const AdjustCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.testSeconds << " s, " << c.elapsed << " s, " << c.before << " passes");
        runSettings.testSeconds = c.testSeconds;
        engineStopwatch.elapsedSeconds = c.elapsed;
        passCount = c.before;
        AdjustPasses();
        EXPECT_EQ(passCount, c.after);
    }
    engineStopwatch = saved;
    runSettings.testSeconds = savedSeconds;
}

TEST(InitialPasses, HalvesWithEachRowAndIsAtLeastOne) {
    const int32_t expected[19] = {25600, 12800, 6400, 3200, 1600, 800, 400, 200, 100, 50,
                                  25,    12,    6,    3,    1,    1,   1,   1,   1};
    for (int row = 0; row < 19; ++row) {
        EXPECT_EQ(InitialPasses(250 << row), expected[row]) << "row " << row;
    }
    EXPECT_EQ(InitialPasses(6400001), 1);
}

}  // namespace
