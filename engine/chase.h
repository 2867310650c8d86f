// The latency kernel: a chain of pointers, one per 64-byte line, followed one dependent load
// a hop; and the chains it follows, built from a fixed seed so that both builds chase the
// same order of lines.
#pragma once

#include <cstddef>
#include <cstdint>

const size_t chaseLineBytes = 64;
const size_t chasePageBytes = 4096;

// The seed every chain is built from.
const uint64_t chaseSeed = 0x5157524c41544e43u;

// Follows the chain from `start` for `hops` hops, each hop one load of the pointer the line
// holds, eight a step; returns the line it stopped at (so that nothing can be dropped).
void *const *ChaseHops(void *const *start, uint64_t hops);

// ChaseHops, or a stand-in a test times on its own clock.
typedef void *const *(*ChaseFunction)(void *const *start, uint64_t hops);

// Links the `lineCount` lines of `buffer` into one cycle through every line in random order
// (Sattolo's shuffle of the line numbers from `seed`): the first word of each line points to
// the next line. `order` must hold lineCount entries; its contents are scratch. Returns the
// first line of the buffer.
void *const *BuildRandomChain(void *buffer, uint32_t lineCount, uint32_t *order, uint64_t seed);

// Links the lines of `buffer` into one cycle that visits the 4 KB pages in random order and,
// within each page, that page's lines in random order (a last page may hold fewer lines).
// `order` must hold one entry per page. Returns the first line of the first page visited.
void *const *BuildPageOrderedChain(void *buffer, uint32_t lineCount, uint32_t *order,
                                   uint64_t seed);

// The hop count after an attempt of `hops` that took `elapsed` of the `target` seconds, by
// the rule of the timed runs: kept once the attempt lasted the target, times ten below an
// eighth of it, else scaled to 1.25 times the target plus one. Saturates instead of wrapping.
uint64_t AdjustHops(uint64_t hops, double elapsed, double target);

// Hops of the first calibration attempt, and the attempts at the calibrated count.
const uint64_t initialChaseHops = 100000;
const int chaseAttempts = 3;

// Hops of the last TimedChase's attempts, and the line its last attempt stopped at.
extern uint64_t chaseHops;
extern void *const *chaseEnd;

// Nanoseconds per load along the chain from `start`, chased by `chase`: the hop count grows by
// AdjustHops from initialChaseHops until one attempt lasts runSettings.testSeconds; that attempt
// and two more at the same count are timed on engineStopwatch, and the shortest counts. The
// first call starts at `start`, every later one at the line the one before stopped at. A raised
// attemptsStopRequested ends it after the attempt under way (its figure is then of no use).
// Blocks for the attempts' whole length.
double TimedChase(void *const *start, ChaseFunction chase);
