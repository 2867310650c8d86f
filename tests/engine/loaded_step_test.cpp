// The delay of the load threads on a scripted counter: the spin's rate from its shortest of three
// timings, and the rounds each delay step takes at that rate; and the load kernels' blocks.
#include "engine/loaded_step.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fake_clock.h"

namespace {

class SpinCalibrationTest : public FakeClockTest {};

// Counter readings in pairs around each timing: 30, 20 and 40 counts.
const int64_t readings[] = {0, 30, 100, 120, 200, 240};
int nextReading;

int64_t ScriptedCounter() {
    return readings[nextReading++];
}

TEST_F(SpinCalibrationTest, TakesTheShortestOfThreeTimings) {
    nextReading = 0;
    platform.queryCounter = ScriptedCounter;
    // The shortest, 20 counts at 10^6 counts per second, for 1000 rounds.
    EXPECT_DOUBLE_EQ(SpinRoundsPerSecond(1000), 5e7);
    EXPECT_EQ(nextReading, 6) << "three timings of two readings";
}

TEST_F(SpinCalibrationTest, ACounterThatDoesNotMoveCountsAsOneCount) {
    EXPECT_DOUBLE_EQ(SpinRoundsPerSecond(1000), 1e9);
    EXPECT_EQ(fakeClock.trace, "CCCCCCF");
}

TEST(SpinRounds, EachDelayStepAtTheMeasuredRate) {
    struct Case {
        double nanoseconds;
        double roundsPerSecond;
        uint32_t rounds;
    };
    const Case cases[] = {
        {0, 5e7, 0},
        {25, 5e7, 1},
        {50, 5e7, 2},
        {3200, 5e7, 160},
        {25600, 5e7, 1280},
        {25600, 3.3e9, 84480},
        {100, 1e6, 0},             // below one round
        {1e12, 1e10, UINT32_MAX},  // saturated
        {100, 0, 0},               // no rate measured
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpinRounds(c.nanoseconds, c.roundsPerSecond), c.rounds)
            << c.nanoseconds << " ns at " << c.roundsPerSecond;
}

TEST(LoadKernels, SumEveryWordAndCopyTheWholeBlock) {
    const size_t words = loadBlockBytes / sizeof(uint64_t);
    std::vector<uint64_t> from(words + 1), to(words + 1, 7);
    for (size_t i = 0; i < from.size(); ++i) from[i] = i + 1;
    EXPECT_EQ(SumLoadBlock(from.data(), 5), 5 + words * (words + 1) / 2);
    CopyLoadBlock(to.data(), from.data());
    for (size_t i = 0; i < words; ++i) ASSERT_EQ(to[i], i + 1) << i;
    EXPECT_EQ(to[words], 7u) << "nothing past the block";
    EXPECT_EQ(LoadBlockMoves(readLoad), loadBlockBytes);
    EXPECT_EQ(LoadBlockMoves(copyLoad), 2 * loadBlockBytes) << "a copy reads and writes";
}

}  // namespace
