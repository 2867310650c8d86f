// One step of the loaded-latency part: on a team whose first thread follows a chain while every
// other thread loads its own blocks (a sum of loads, or a copy) with a calibrated spin after
// each 64 lines, the chase's ns per load and the load threads' bytes moved over the same time.
#pragma once

#include <cstddef>
#include <cstdint>

// What a load thread moves between two spins: 64 lines of 64 bytes.
const size_t loadBlockBytes = 4096;

// The load kernels, in the order the part runs them.
enum LoadKind : int32_t {
    readLoad,  // every 8-byte word of the thread's two blocks summed
    copyLoad,  // the second block's words stored into the first
};
const int32_t loadKinds = 2;

// Bytes a block of `kind` moves: 4096 read; a copy's 4096 read and 4096 written.
size_t LoadBlockMoves(int32_t kind);

// The load kernels (load_kernels.cpp, compiled as the transfer kernels are): the sum of a block's
// words added to `sum`, a block's words copied, and the delay, `rounds` rounds of a plain count
// (no sleep, no system call).
uint64_t SumLoadBlock(const uint64_t *block, uint64_t sum);
void CopyLoadBlock(uint64_t *to, const uint64_t *from);
void Spin(uint32_t rounds);

// Rounds of Spin per second on the calling thread's CPU, the best of three timings of
// `rounds` rounds on the performance counter.
double SpinRoundsPerSecond(uint32_t rounds);

// Rounds that last `nanoseconds` at `roundsPerSecond`, truncated; at most UINT32_MAX.
uint32_t SpinRounds(double nanoseconds, double roundsPerSecond);

struct LoadedStepFigures {
    double nanoseconds;  // the chase's ns per load (TimedChase)
    double loadMBs;      // bytes the load threads moved over the chase, in MB (10^6) per second
};

// Every thread of threadTeam (started with StartTeam's first thread blockless) at once: threads
// 1 and up load with `kind`, spinning `rounds` rounds after each block, until thread 0 has timed
// the chain from `chase` by TimedChase, which it starts once every load thread is loading. The
// load's bytes are counted from just before the chase's first attempt to just after its last.
// Blocks until every thread is back.
LoadedStepFigures MeasureLoadedStep(int32_t kind, uint32_t rounds, void *const *chase);
