// Building the chains the latency kernel follows, and timing it: calibration of the hop
// count, then the best of three attempts.
#include <cstdint>

#include "core/settings.h"
#include "engine/chase.h"
#include "engine/stopwatch.h"
#include "engine/timed_run.h"

namespace {

// xorshift64*: the same numbers on every build, whatever its word size.
struct ChainRandom {
    uint64_t state;
};

uint32_t Next32(ChainRandom *random) {
    random->state ^= random->state >> 12;
    random->state ^= random->state << 25;
    random->state ^= random->state >> 27;
    return static_cast<uint32_t>((random->state * 0x2545f4914f6cdd1du) >> 32);
}

// A number from 0 to bound - 1 (bound > 0), by a multiply instead of a division.
uint32_t Below(ChainRandom *random, uint32_t bound) {
    return static_cast<uint32_t>((uint64_t(Next32(random)) * bound) >> 32);
}

void Swap(uint32_t *a, uint32_t *b) {
    const uint32_t t = *a;
    *a = *b;
    *b = t;
}

void **LineAt(void *buffer, uint32_t line) {
    return reinterpret_cast<void **>(static_cast<char *>(buffer) + size_t(line) * chaseLineBytes);
}

const uint32_t linesPerPage = static_cast<uint32_t>(chasePageBytes / chaseLineBytes);

}  // namespace

void *const *BuildRandomChain(void *buffer, uint32_t lineCount, uint32_t *order, uint64_t seed) {
    ChainRandom random = {seed | 1};
    if (lineCount == 0) return nullptr;
    for (uint32_t i = 0; i < lineCount; ++i) order[i] = i;
    // Sattolo: j below i, never i itself, so the permutation is a single cycle.
    for (uint32_t i = lineCount - 1; i > 0; --i) Swap(&order[i], &order[Below(&random, i)]);
    for (uint32_t i = 0; i < lineCount; ++i) *LineAt(buffer, i) = LineAt(buffer, order[i]);
    return LineAt(buffer, 0);
}

void *const *BuildPageOrderedChain(void *buffer, uint32_t lineCount, uint32_t *order,
                                   uint64_t seed) {
    ChainRandom random = {seed | 1};
    if (lineCount == 0) return nullptr;
    const uint32_t pages = (lineCount + linesPerPage - 1) / linesPerPage;
    for (uint32_t i = 0; i < pages; ++i) order[i] = i;
    for (uint32_t i = pages - 1; i > 0; --i) Swap(&order[i], &order[Below(&random, i + 1)]);
    void **previous = nullptr;
    void **first = nullptr;
    for (uint32_t p = 0; p < pages; ++p) {
        const uint32_t base = order[p] * linesPerPage;
        const uint32_t count = lineCount - base < linesPerPage ? lineCount - base : linesPerPage;
        uint32_t lines[linesPerPage];
        for (uint32_t i = 0; i < count; ++i) lines[i] = base + i;
        for (uint32_t i = count - 1; i > 0; --i) Swap(&lines[i], &lines[Below(&random, i + 1)]);
        for (uint32_t i = 0; i < count; ++i) {
            void **line = LineAt(buffer, lines[i]);
            if (previous) {
                *previous = line;
            } else {
                first = line;
            }
            previous = line;
        }
    }
    *previous = first;
    return first;
}

uint64_t AdjustHops(uint64_t hops, double elapsed, double target) {
    // Every count met here is a whole number a double holds exactly.
    const double next = NextAttemptCount(static_cast<double>(hops), elapsed, target);
    // 2^63: a count no attempt can reach, yet far from wrapping.
    return next >= 9223372036854775808.0 ? uint64_t(1) << 63 : static_cast<uint64_t>(next);
}

uint64_t chaseHops;
void *const *chaseEnd;

// Every call walks on from the line the previous one stopped at (the chain is one cycle):
// starting each at `start` would time the later attempts over a prefix the earlier ones have
// just left in the caches and the TLB.
double TimedChase(void *const *start, ChaseFunction chase) {
    const double target = runSettings.testSeconds;
    chaseHops = initialChaseHops;
    chaseEnd = start;
    double best = 0.0;
    for (;;) {
        Start(&engineStopwatch);
        chaseEnd = chase(chaseEnd, chaseHops);
        const double elapsed = Elapsed(&engineStopwatch);
        best = elapsed;
        if (elapsed >= target || attemptsStopRequested) break;
        const uint64_t next = AdjustHops(chaseHops, elapsed, target);
        if (next == chaseHops) break;
        chaseHops = next;
    }
    for (int attempt = 1; attempt < chaseAttempts && !attemptsStopRequested; ++attempt) {
        Start(&engineStopwatch);
        chaseEnd = chase(chaseEnd, chaseHops);
        const double elapsed = Elapsed(&engineStopwatch);
        if (elapsed < best) best = elapsed;
    }
    return best * 1e9 / static_cast<double>(chaseHops);
}
