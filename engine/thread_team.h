// The kernels on several threads at once: a team of threads, each pinned to its own CPU with
// its own two work blocks and dot sums, timed together attempt by attempt from one common
// start to the last thread's finish.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/kernels.h"
#include "platform/platform.h"

const int32_t maxTeamThreads = 256;

// Thread t's share of `count` elements split between `threads` threads: whole steps of four,
// as even as they go (the first threads one step more when the steps do not divide), and the
// last thread also the count's remainder below a step. The shares add up to `count`.
int32_t ThreadShare(int32_t count, int32_t threads, int32_t t);

// Bytes of each of a thread's two blocks, enough for its share of every kernel at n doubles
// per array in all, with the four elements a copy fills past its count.
size_t TeamBlockBytes(int32_t n, int32_t threads);

// One thread of the team; written by that thread alone while an attempt runs, and on lines
// of its own.
struct alignas(64) TeamThread {
    ThreadHandle handle;  // nullptr when it could not be started
    int32_t index;        // 0 for the first thread
    int32_t cpu;          // the CPU it was pinned to (from listUsableCpus)
    int32_t pinnedCpu;    // its affinity read back after pinning; -1 when it holds more CPUs
    int32_t share;        // elements of the kernel under way it runs
    void *x;              // its work blocks, allocated and first touched by itself; nullptr
    void *y;              // until then, or when the allocation failed
    int64_t startCount;   // counter when it left the start barrier of its last attempt
    int64_t endCount;     // counter when its last attempt's passes were done
    DotSums sums;         // its dot sums
};

// The team and the barrier between it and the thread that leads it (the caller of the
// operations below, which runs no kernel itself).
struct ThreadTeam {
    int32_t threadCount;  // threads started by StartTeam
    size_t blockBytes;    // bytes of each work block
    int32_t failed;       // 1 when a thread could not be started or could not allocate
    // The leader's order: a new value starts the next step for every thread.
    std::atomic<int32_t> order;
    std::atomic<int32_t> ready;           // threads that have done the current order's first part
    std::atomic<int32_t> go;              // equals `order` once the timed part may start
    std::atomic<int32_t> finished;        // threads done with the current order
    std::atomic<int32_t> allocationTurn;  // the thread whose turn it is to allocate
    int32_t quit;                         // with a new order: every thread returns
    // With a new order, what every thread runs instead of a kernel attempt; nullptr: the attempt.
    void (*task)(TeamThread &self);
    int32_t blocklessThreads;  // the first threads, which take no work blocks
    const TestKernel *kernel;  // of the attempt under way
    int32_t passes;            // of the attempt under way
    int64_t commonStart;       // counter when the leader released the attempt
    TeamThread threads[maxTeamThreads];
};

extern ThreadTeam threadTeam;

// Starts `threads` threads, thread t pinned to cpus[t], each allocating its blocks of
// `blockBytes` in turn (so that every block is placed as the single-thread buffers are) and
// first touching them; the first `blockless` threads take none. Blocks until all are ready;
// returns 1 when every thread runs with its blocks, else 0 (threadTeam.failed; call EndTeam
// all the same).
int32_t StartTeam(int32_t threads, const int32_t *cpus, size_t blockBytes, int32_t blockless = 0);

// Every thread runs task(itself) once, all at once; blocks until every one has returned.
void TeamRunTask(void (*task)(TeamThread &self));

// One attempt: every thread fills its blocks with its share (threadTeam.threads[t].share)
// of `kernel`, waits at the barrier, runs `passes` passes from the common start, and notes
// its finish. Returns the wall time in seconds from the common start to the last finish;
// blocks until every thread is done.
double TeamAttempt(const TestKernel *kernel, int32_t passes);

// Slowest over fastest of the threads' own times in the last attempt (1 for one thread).
double TeamSpread();

// Runs `kernel` on the team at n doubles per array in all, shared out by ThreadShare, by
// CalibratedAttempts on the wall time of each TeamAttempt. Leaves passCount and
// engineStopwatch.elapsedSeconds as the final attempt's and *spread as its spread; returns
// the aggregate MB/s by KernelSpeed over the whole count.
double TeamTimedRun(const TestKernel *kernel, int32_t n, double *spread);

// Tells every thread to return, joins them all and releases every block; the team is empty
// afterwards. Safe after a StartTeam that failed.
void EndTeam();
