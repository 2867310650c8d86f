// The latency kernel and its chains: each chain one cycle through every line (walked and
// counted), the page-ordered one a page at a time, the same order on every build, the hops
// followed exactly, and the calibration with fed-in times, each call walking on from the last.
#include "engine/chase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/settings.h"
#include "engine/timed_run.h"
#include "fake_clock.h"

namespace {

const size_t linesPerPage = chasePageBytes / chaseLineBytes;

// A buffer of whole lines, aligned to a page as the program's blocks are.
struct Lines {
    explicit Lines(uint32_t count)
        : storage((count * chaseLineBytes + chasePageBytes) / sizeof(void *)), order(count) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(storage.data());
        const uintptr_t aligned = (at + chasePageBytes - 1) / chasePageBytes * chasePageBytes;
        base = reinterpret_cast<char *>(aligned);
    }
    uint32_t LineOf(void *const *p) const {
        const size_t offset = static_cast<size_t>(reinterpret_cast<const char *>(p) - base);
        return static_cast<uint32_t>(offset / chaseLineBytes);
    }
    std::vector<void *> storage;
    std::vector<uint32_t> order;
    char *base;
};

// The lines in the order the chain visits them, from `start` until it comes back (or has
// gone further than the buffer holds).
std::vector<uint32_t> Walk(const Lines &lines, void *const *start, uint32_t count) {
    std::vector<uint32_t> visited;
    void *const *p = start;
    do {
        visited.push_back(lines.LineOf(p));
        p = static_cast<void *const *>(*p);
    } while (p != start && visited.size() <= count);
    return visited;
}

void ExpectEveryLineOnce(const std::vector<uint32_t> &visited, uint32_t count) {
    ASSERT_EQ(visited.size(), count) << "one cycle through every line";
    std::vector<int> seen(count, 0);
    for (uint32_t line : visited) {
        ASSERT_LT(line, count);
        ++seen[line];
    }
    for (uint32_t line = 0; line < count; ++line) EXPECT_EQ(seen[line], 1) << "line " << line;
}

const uint32_t lineCounts[] = {1, 2, 3, 62, 63, 64, 65, 125, 1000, 16000, 65536 + 7};

TEST(ChaseChain, RandomChainIsOneCycleThroughEveryLine) {
    for (uint32_t count : lineCounts) {
        SCOPED_TRACE(count);
        Lines lines(count);
        void *const *start = BuildRandomChain(lines.base, count, lines.order.data(), chaseSeed);
        EXPECT_EQ(lines.LineOf(start), 0u);
        ExpectEveryLineOnce(Walk(lines, start, count), count);
    }
}

TEST(ChaseChain, PageOrderedChainTakesEachPageWholeOnce) {
    for (uint32_t count : lineCounts) {
        SCOPED_TRACE(count);
        Lines lines(count);
        void *const *start =
            BuildPageOrderedChain(lines.base, count, lines.order.data(), chaseSeed);
        const std::vector<uint32_t> visited = Walk(lines, start, count);
        ExpectEveryLineOnce(visited, count);
        // Around the cycle the page changes once per page: each page's lines come together.
        const size_t pages = (count + linesPerPage - 1) / linesPerPage;
        size_t changes = 0;
        for (size_t i = 0; i < visited.size(); ++i) {
            const size_t next = visited[(i + 1) % visited.size()];
            changes += visited[i] / linesPerPage != next / linesPerPage;
        }
        EXPECT_EQ(changes, pages > 1 ? pages : 0);
    }
}

// The chains are not the identity or a plain stride: most neighbours in the walk are far
// apart. And a fixed seed gives the same order on every build (this runs under Wine too).
TEST(ChaseChain, OrderIsRandomAndTheSameOnEveryBuild) {
    Lines lines(1000);
    void *const *start = BuildRandomChain(lines.base, 1000, lines.order.data(), chaseSeed);
    const std::vector<uint32_t> visited = Walk(lines, start, 1000);
    int adjacent = 0;
    for (size_t i = 0; i + 1 < visited.size(); ++i)
        adjacent += visited[i + 1] == visited[i] + 1 || visited[i] == visited[i + 1] + 1;
    EXPECT_LT(adjacent, 20);
    EXPECT_EQ(std::vector<uint32_t>(visited.begin(), visited.begin() + 8),
              (std::vector<uint32_t>{0, 360, 37, 869, 480, 540, 635, 331}));

    Lines again(1000);
    BuildRandomChain(again.base, 1000, again.order.data(), chaseSeed);
    EXPECT_EQ(Walk(again, reinterpret_cast<void *const *>(again.base), 1000), visited);
}

TEST(ChaseChain, HopsAreFollowedExactly) {
    Lines lines(1000);
    void *const *start = BuildRandomChain(lines.base, 1000, lines.order.data(), chaseSeed);
    const std::vector<uint32_t> visited = Walk(lines, start, 1000);
    for (uint64_t hops : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 999u, 1000u, 2501u}) {
        EXPECT_EQ(lines.LineOf(ChaseHops(start, hops)), visited[static_cast<size_t>(hops % 1000)])
            << hops;
    }
}

TEST(ChaseChain, HopCountFollowsTheTimedRunRule) {
    struct Case {
        uint64_t hops;
        double elapsed;
        uint64_t expected;
    };
    const Case cases[] = {
        {100000, 0.1, 100000},                         // lasted the test time: kept
        {100000, 0.5, 100000},                         //
        {100000, 0.0124, 1000000},                     // below an eighth: ten times
        {100000, 0.0, 1000000},                        //
        {100000, 0.0125, 1000001},                     // 1.25 * 0.1 / 0.0125 * 100000 + 1
        {100000, 0.05, 250001},                        //
        {uint64_t(1) << 40, 0.0, uint64_t(10) << 40},  // no 32-bit wrap
        {uint64_t(1) << 62, 0.0, uint64_t(1) << 63},   // saturates
        {uint64_t(1) << 63, 0.0, uint64_t(1) << 63},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AdjustHops(c.hops, c.elapsed, 0.1), c.expected) << c.hops << " " << c.elapsed;
}

// A chase on the fake clock: each attempt takes the next scripted counts.
std::vector<int64_t> attemptCounts;
std::vector<uint64_t> hopsAsked;

void *const *FakeChase(void *const *start, uint64_t hops) {
    hopsAsked.push_back(hops);
    const size_t attempt = hopsAsked.size() - 1;
    fakeClock.now += attempt < attemptCounts.size() ? attemptCounts[attempt] : 1000000;
    return start;
}

class TimedChaseTest : public FakeClockTest {
protected:
    void SetUp() override {
        FakeClockTest::SetUp();
        ResetShellRecords();
        runSettings.testSeconds = 0.1;
        hopsAsked.clear();
        attemptsStopRequested = 0;
    }
    void TearDown() override {
        attemptsStopRequested = 0;
        FakeClockTest::TearDown();
    }
};

// Microseconds per attempt (the fake counter runs at 1 MHz).
TEST_F(TimedChaseTest, CalibratesThenTakesTheBestOfThree) {
    attemptCounts = {1000, 10000, 50000, 130000, 120000, 125000};
    void *const *start = nullptr;
    const double ns = TimedChase(start, FakeChase);
    EXPECT_EQ(hopsAsked,
              (std::vector<uint64_t>{100000, 1000000, 10000000, 25000001, 25000001, 25000001}));
    EXPECT_EQ(chaseHops, 25000001u);
    EXPECT_DOUBLE_EQ(ns, 0.120 * 1e9 / 25000001.0);
}

TEST_F(TimedChaseTest, FirstAttemptLongEnoughIsTheFirstOfThree) {
    attemptCounts = {300000, 200000, 250000};
    const double ns = TimedChase(nullptr, FakeChase);
    EXPECT_EQ(hopsAsked, (std::vector<uint64_t>{100000, 100000, 100000}));
    EXPECT_DOUBLE_EQ(ns, 0.2 * 1e9 / 100000.0);
}

// A one-cycle chain of pointer-sized slots (slot i points to slot i + 1, the last to the
// first), and a chase on it that records the slot each call starts at and answers the slot
// `hops` further on without walking, so that a million-slot ring costs nothing to chase.
std::vector<void *> ring;
std::vector<size_t> startSlots;

void *const *RingChase(void *const *start, uint64_t hops) {
    const size_t slot = static_cast<size_t>(start - ring.data());
    startSlots.push_back(slot);
    FakeChase(start, hops);
    return ring.data() + (slot + hops % ring.size()) % ring.size();
}

// The calibration and each attempt walk on from where the call before stopped, so that no
// attempt re-walks lines another has just left in the caches: with fewer hops than slots the
// calls start at different slots; with more, where the laps end.
TEST_F(TimedChaseTest, EveryCallStartsWhereThePreviousOneStopped) {
    struct Case {
        size_t slots;
        size_t startSlot;
        std::vector<int64_t> counts;  // microseconds per call
        std::vector<uint64_t> hops;
        std::vector<size_t> starts;
        size_t end;
    };
    const Case cases[] = {
        // Fewer hops than slots; the first call lasts the test time.
        {1000003,
         0,
         {300000, 200000, 250000},
         {100000, 100000, 100000},
         {0, 100000, 200000},
         300000},
        // Fewer, after a calibration step.
        {1000003,
         5,
         {50000, 130000, 120000, 125000},
         {100000, 250001, 250001, 250001},
         {5, 100005, 350006, 600007},
         850008},
        // More hops than slots: many laps, the 4 KB row's 62 lines.
        {62,
         61,
         {1000, 10000, 50000, 130000, 120000, 125000},
         {100000, 1000000, 10000000, 25000001, 25000001, 25000001},
         {61, 55, 57, 15, 4, 55},
         44},
        {4096, 0, {300000, 200000, 250000}, {100000, 100000, 100000}, {0, 1696, 3392}, 992},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slots);
        ring.resize(c.slots);
        for (size_t i = 0; i < c.slots; ++i) ring[i] = &ring[(i + 1) % c.slots];
        attemptCounts = c.counts;
        hopsAsked.clear();
        startSlots.clear();
        TimedChase(ring.data() + c.startSlot, RingChase);
        EXPECT_EQ(hopsAsked, c.hops);
        EXPECT_EQ(startSlots, c.starts);
        EXPECT_EQ(static_cast<size_t>(chaseEnd - ring.data()), c.end);
    }
    std::vector<void *>().swap(ring);
}

TEST_F(TimedChaseTest, StopRequestEndsAfterTheAttemptUnderWay) {
    attemptCounts = {1000, 1000, 1000, 1000};
    attemptsStopRequested = 1;
    TimedChase(nullptr, FakeChase);
    EXPECT_EQ(hopsAsked.size(), 1u);
}

}  // namespace
