// The team of kernel threads and the barrier the leading thread times them with. The leader
// runs no kernel: it releases each attempt, reads the common start just before, and waits
// (mostly asleep, so that it takes no CPU from a thread) until every thread has finished.
#include "engine/thread_team.h"

#include <cstring>
#include <limits>

#include "core/settings.h"
#include "engine/stopwatch.h"
#include "engine/timed_run.h"

ThreadTeam threadTeam;

namespace {

// Checks a waiting thread makes before it offers its CPU to others, and, where the wait is
// not timed, before it naps between checks.
const int32_t spinsBeforeYield = 2000;
const int32_t yieldsBeforeNap = 2000;
const int32_t napMicroseconds = 100;
const int32_t leaderYields = 100;
const int32_t leaderFirstNap = 50;
const int32_t leaderLongestNap = 1600;

// Waits until `value` equals `want`. A timed wait never naps: the thread must leave it the
// moment the value comes.
void WaitFor(const std::atomic<int32_t> &value, int32_t want, bool timed) {
    for (int32_t checks = 0; value.load(std::memory_order_acquire) != want; ++checks) {
        if (checks < spinsBeforeYield) continue;
        if (timed || checks < spinsBeforeYield + yieldsBeforeNap)
            platform.yieldThread();
        else
            platform.sleepMicroseconds(napMicroseconds);
    }
}

// Waits until `value` differs from `seen`; returns the new value.
int32_t WaitForChange(const std::atomic<int32_t> &value, int32_t seen) {
    int32_t now;
    for (int32_t checks = 0; (now = value.load(std::memory_order_acquire)) == seen; ++checks) {
        if (checks < spinsBeforeYield) continue;
        if (checks < spinsBeforeYield + yieldsBeforeNap)
            platform.yieldThread();
        else
            platform.sleepMicroseconds(napMicroseconds);
    }
    return now;
}

// Seconds between two counter readings, wrap-safe as the stopwatch computes them.
double CountsToSeconds(int64_t from, int64_t to) {
    const int64_t counts =
        static_cast<int64_t>(static_cast<uint64_t>(to) - static_cast<uint64_t>(from));
    return static_cast<double>(counts) / static_cast<double>(platform.queryFrequency());
}

// Every thread allocates while the others wait, so that the placement's record of the last
// block is never written by two at once; then it touches every page itself, so that the
// system gives the thread memory near its own CPU.
void AllocateInTurn(TeamThread &self) {
    ThreadTeam &team = threadTeam;
    WaitFor(team.allocationTurn, self.index, false);
    if (self.index < team.blocklessThreads) {
        team.allocationTurn.store(self.index + 1, std::memory_order_release);
        return;
    }
    self.x = platform.allocateZeroed(team.blockBytes);
    self.y = self.x ? platform.allocateZeroed(team.blockBytes) : nullptr;
    team.allocationTurn.store(self.index + 1, std::memory_order_release);
    if (self.x && self.y) {
        std::memset(self.x, 0, team.blockBytes);
        std::memset(self.y, 0, team.blockBytes);
    }
}

void ThreadBody(void *argument) {
    TeamThread &self = *static_cast<TeamThread *>(argument);
    ThreadTeam &team = threadTeam;
    self.pinnedCpu = platform.pinThisThread(self.cpu) ? platform.pinnedCpuOfThisThread() : -1;
    AllocateInTurn(self);
    team.ready.fetch_add(1, std::memory_order_acq_rel);
    int32_t seen = 0;
    for (;;) {
        seen = WaitForChange(team.order, seen);
        if (team.quit) return;
        if (team.task) {
            team.task(self);
            team.finished.fetch_add(1, std::memory_order_acq_rel);
            continue;
        }
        const TestKernel *kernel = team.kernel;
        kernel->fill(self.x, self.y, self.share, &self.sums);
        team.ready.fetch_add(1, std::memory_order_acq_rel);
        WaitFor(team.go, seen, true);
        self.startCount = platform.queryCounter();
        kernel->runPasses(self.x, self.y, self.share, team.passes, &self.sums);
        self.endCount = platform.queryCounter();
        team.finished.fetch_add(1, std::memory_order_acq_rel);
    }
}

// The leader's wait for all threads. It has nothing to time and may share its CPU with one
// of them, so it soon sleeps, longer and longer up to a couple of milliseconds: when it last
// looks changes no figure, since the threads read the counter themselves.
void WaitForAll(const std::atomic<int32_t> &count) {
    int32_t nap = leaderFirstNap;
    for (int32_t checks = 0; count.load(std::memory_order_acquire) < threadTeam.threadCount;
         ++checks) {
        if (checks < leaderYields) {
            platform.yieldThread();
            continue;
        }
        platform.sleepMicroseconds(nap);
        if (nap < leaderLongestNap) nap *= 2;
    }
}

// Starts the next order; the counts of the one before are cleared first.
void GiveOrder() {
    ThreadTeam &team = threadTeam;
    team.ready.store(0, std::memory_order_relaxed);
    team.finished.store(0, std::memory_order_relaxed);
    team.order.store(team.order.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

}  // namespace

int32_t ThreadShare(int32_t count, int32_t threads, int32_t t) {
    const int32_t steps = count / 4;
    const int32_t base = steps / threads;
    const int32_t extra = steps % threads;
    return 4 * (base + (t < extra ? 1 : 0)) + (t == threads - 1 ? count % 4 : 0);
}

size_t TeamBlockBytes(int32_t n, int32_t threads) {
    size_t most = 0;
    for (const TestKernel &kernel : testKernels) {
        const int32_t count = kernel.countFactor * n;
        const int32_t first = ThreadShare(count, threads, 0);
        const int32_t last = ThreadShare(count, threads, threads - 1);
        const size_t elements = static_cast<size_t>(first > last ? first : last) + 4;
        const size_t bytes = elements * static_cast<size_t>(8 / kernel.countFactor);
        if (bytes > most) most = bytes;
    }
    return most;
}

int32_t StartTeam(int32_t threads, const int32_t *cpus, size_t blockBytes, int32_t blockless) {
    ThreadTeam &team = threadTeam;
    team.threadCount = 0;
    team.blockBytes = blockBytes;
    team.failed = 0;
    team.quit = 0;
    team.task = nullptr;
    team.blocklessThreads = blockless;
    team.order.store(0);
    team.ready.store(0);
    team.go.store(0);
    team.finished.store(0);
    team.allocationTurn.store(0);
    for (int32_t t = 0; t < threads && t < maxTeamThreads; ++t) {
        TeamThread &thread = team.threads[t];
        thread = TeamThread();
        thread.index = t;
        thread.cpu = cpus[t];
        thread.pinnedCpu = -1;
        thread.handle = platform.startThread(ThreadBody, &thread);
        // The threads after one that did not start would wait for its turn forever.
        if (!thread.handle) {
            team.failed = 1;
            break;
        }
        team.threadCount = t + 1;
    }
    WaitForAll(team.ready);
    for (int32_t t = blockless; t < team.threadCount; ++t)
        if (!team.threads[t].x || !team.threads[t].y) team.failed = 1;
    if (team.threadCount < threads) team.failed = 1;
    return team.failed ? 0 : 1;
}

double TeamAttempt(const TestKernel *kernel, int32_t passes) {
    ThreadTeam &team = threadTeam;
    team.kernel = kernel;
    team.passes = passes;
    const int32_t order = team.order.load(std::memory_order_relaxed) + 1;
    GiveOrder();
    WaitForAll(team.ready);
    team.commonStart = platform.queryCounter();
    team.go.store(order, std::memory_order_release);
    WaitForAll(team.finished);
    double wall = 0.0;
    for (int32_t t = 0; t < team.threadCount; ++t) {
        const double seconds = CountsToSeconds(team.commonStart, team.threads[t].endCount);
        if (seconds > wall) wall = seconds;
    }
    return wall;
}

void TeamRunTask(void (*task)(TeamThread &self)) {
    ThreadTeam &team = threadTeam;
    team.task = task;
    GiveOrder();
    WaitForAll(team.finished);
    team.task = nullptr;
}

double TeamSpread() {
    const ThreadTeam &team = threadTeam;
    double slowest = 0.0;
    double fastest = 0.0;
    for (int32_t t = 0; t < team.threadCount; ++t) {
        const TeamThread &thread = team.threads[t];
        const double seconds = CountsToSeconds(thread.startCount, thread.endCount);
        if (t == 0 || seconds > slowest) slowest = seconds;
        if (t == 0 || seconds < fastest) fastest = seconds;
    }
    if (fastest <= 0.0) return slowest <= 0.0 ? 1.0 : std::numeric_limits<double>::infinity();
    return slowest / fastest;
}

namespace {

double TimeTeamAttempt(const void *kernel, int32_t passes) {
    return TeamAttempt(static_cast<const TestKernel *>(kernel), passes);
}

}  // namespace

double TeamTimedRun(const TestKernel *kernel, int32_t n, double *spread) {
    ThreadTeam &team = threadTeam;
    const int32_t count = kernel->countFactor * n;
    for (int32_t t = 0; t < team.threadCount; ++t)
        team.threads[t].share = ThreadShare(count, team.threadCount, t);
    // Each thread starts from the count a single thread starts from at its share.
    const int32_t perThread = n / team.threadCount;
    CalibratedAttempts(InitialPasses(perThread > 0 ? perThread : 1), TimeTeamAttempt, kernel);
    *spread = TeamSpread();
    return KernelSpeed(kernel, n, passCount, engineStopwatch.elapsedSeconds);
}

void EndTeam() {
    ThreadTeam &team = threadTeam;
    team.quit = 1;
    GiveOrder();
    for (int32_t t = 0; t < team.threadCount; ++t) {
        TeamThread &thread = team.threads[t];
        platform.joinThread(thread.handle);
        thread.handle = nullptr;
        if (thread.x) platform.release(thread.x, team.blockBytes);
        if (thread.y) platform.release(thread.y, team.blockBytes);
        thread.x = nullptr;
        thread.y = nullptr;
    }
    team.threadCount = 0;
}
