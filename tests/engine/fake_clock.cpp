// The scripted counter behind platform.queryCounter and platform.queryFrequency.
#include "fake_clock.h"

FakeClock fakeClock;

namespace {

int64_t FakeCounter() {
    fakeClock.trace += 'C';
    int64_t value = fakeClock.now;
    // With now 0 and step 5, successive readings give 0, 5, 10.
    fakeClock.now += fakeClock.stepPerRead;
    return value;
}

int64_t FakeFrequency() {
    fakeClock.trace += 'F';
    return fakeClock.frequency;
}

}  // namespace

void FakeClockTest::SetUp() {
    fakeClock = FakeClock{0, 0, 1000000, ""};
    // Copied before the entries are replaced, or TearDown would put the fakes back.
    saved = platform;
    platform.queryCounter = FakeCounter;
    platform.queryFrequency = FakeFrequency;
}

void FakeClockTest::TearDown() {
    platform = saved;
}
