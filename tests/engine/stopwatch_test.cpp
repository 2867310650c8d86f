// Stopwatch readings from fed-in counter values.
#include "engine/stopwatch.h"

#include <gtest/gtest.h>

#include "fake_clock.h"

namespace {

class StopwatchTest : public FakeClockTest {
protected:
    Stopwatch watch{};
};

TEST_F(StopwatchTest, DifferenceSpansTheWrappedLowHalf) {
    fakeClock.now = 0x1FFFFFFF0;
    Start(&watch);
    fakeClock.now = 0x300000010;  // low half below the start's, and more than 2^32 later
    fakeClock.frequency = 32;
    EXPECT_EQ(Elapsed(&watch), 134217729.0);  // 0x100000020 / 32
    EXPECT_EQ(watch.elapsedSeconds, 134217729.0);
}

TEST_F(StopwatchTest, UnchangedCounterGivesExactlyZero) {
    fakeClock.now = 987654321;
    Start(&watch);
    EXPECT_EQ(Elapsed(&watch), 0.0);
    EXPECT_EQ(watch.elapsedSeconds, 0.0);
}

TEST_F(StopwatchTest, ReadingsShareOneStartAndAskTheFrequencyEachTime) {
    fakeClock.now = 100;
    fakeClock.frequency = 100;
    Start(&watch);
    EXPECT_EQ(fakeClock.trace, "C");  // the start is the counter reading and nothing else

    fakeClock.now = 150;
    EXPECT_EQ(Elapsed(&watch), 0.5);

    fakeClock.now = 400;
    fakeClock.frequency = 50;
    EXPECT_EQ(Elapsed(&watch), 6.0);
    EXPECT_EQ(watch.elapsedSeconds, 6.0);
    EXPECT_EQ(watch.startCount, 100);
    EXPECT_EQ(fakeClock.trace, "CCFCF");  // counter before frequency at every reading
}

}  // namespace
