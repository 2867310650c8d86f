// A scripted performance counter for the engine tests, put into `platform` by a fixture so
// that every elapsed time is an exact, fed-in value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct FakeClock {
    int64_t now;          // the value the next counter reading returns
    int64_t stepPerRead;  // added to now after every counter reading
    int64_t frequency;    // counts per second, returned by every frequency query
    std::string trace;    // 'C' per counter reading, 'F' per frequency query, in call order;
                          // tests may append their own marks
};

extern FakeClock fakeClock;

// Resets fakeClock (frequency 1000000) and installs it into platform for one test; puts the
// previous counter entries back afterwards.
class FakeClockTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    Platform saved;
};
