// One step of the loaded chase: the load threads on their blocks, the chase on thread 0, and the
// bytes moved over the chase's time.
#include "engine/loaded_step.h"

#include <atomic>

#include "engine/chase.h"
#include "engine/thread_team.h"
#include "platform/platform.h"

namespace {

const size_t wordsPerBlock = loadBlockBytes / sizeof(uint64_t);

// A load thread's count of blocks done, on a line of its own; read by the chase thread.
struct alignas(64) LoadProgress {
    std::atomic<uint32_t> blocks;
};

LoadProgress progress[maxTeamThreads];

// The step under way, written by the leader before the order that starts it.
struct StepOrder {
    int32_t kind;
    uint32_t rounds;
    void *const *chase;
    std::atomic<int32_t> loading;  // load threads that have begun
    std::atomic<int32_t> stop;     // raised by the chase thread when it is done
    LoadedStepFigures figures;
};

StepOrder step;

// Loads the thread's blocks over and over until the stop; the sum goes to its dot sums, so that
// no load can be dropped.
void Load(TeamThread &self) {
    uint64_t *x = static_cast<uint64_t *>(self.x);
    const uint64_t *y = static_cast<const uint64_t *>(self.y);
    const size_t blocks = threadTeam.blockBytes / loadBlockBytes;
    std::atomic<uint32_t> &done = progress[self.index].blocks;
    uint32_t count = done.load(std::memory_order_relaxed);
    uint64_t sum = 0;
    step.loading.fetch_add(1, std::memory_order_acq_rel);
    while (!step.stop.load(std::memory_order_relaxed)) {
        for (size_t b = 0; b < blocks && !step.stop.load(std::memory_order_relaxed); ++b) {
            if (step.kind == readLoad) {
                sum = SumLoadBlock(x + b * wordsPerBlock, sum);
                done.store(++count, std::memory_order_relaxed);
                Spin(step.rounds);
                sum = SumLoadBlock(y + b * wordsPerBlock, sum);
            } else {
                CopyLoadBlock(x + b * wordsPerBlock, y + b * wordsPerBlock);
            }
            done.store(++count, std::memory_order_relaxed);
            Spin(step.rounds);
        }
    }
    self.sums.doubleDot = static_cast<double>(sum);
}

// Blocks the load threads have done since their counts were `before`.
uint32_t BlocksSince(int32_t threads, const uint32_t *before) {
    uint32_t total = 0;
    for (int32_t t = 1; t < threads; ++t)
        total += progress[t].blocks.load(std::memory_order_relaxed) - before[t];
    return total;
}

// The chase once every load thread is loading, its load counted over the same counter span.
void Chase() {
    const int32_t threads = threadTeam.threadCount;
    while (step.loading.load(std::memory_order_acquire) < threads - 1) platform.yieldThread();
    uint32_t before[maxTeamThreads];
    for (int32_t t = 1; t < threads; ++t)
        before[t] = progress[t].blocks.load(std::memory_order_relaxed);
    const int64_t from = platform.queryCounter();
    step.figures.nanoseconds = TimedChase(step.chase, ChaseHops);
    const int64_t to = platform.queryCounter();
    const uint32_t blocks = BlocksSince(threads, before);
    step.stop.store(1, std::memory_order_relaxed);
    const double seconds = static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(to) -
                                                                    static_cast<uint64_t>(from))) /
                           static_cast<double>(platform.queryFrequency());
    step.figures.loadMBs = seconds > 0.0 ? static_cast<double>(blocks) *
                                               static_cast<double>(LoadBlockMoves(step.kind)) *
                                               0.000001 / seconds
                                         : 0.0;
}

void StepTask(TeamThread &self) {
    if (self.index == 0) {
        Chase();
    } else {
        Load(self);
    }
}

}  // namespace

size_t LoadBlockMoves(int32_t kind) {
    return kind == copyLoad ? 2 * loadBlockBytes : loadBlockBytes;
}

double SpinRoundsPerSecond(uint32_t rounds) {
    int64_t shortest = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int64_t from = platform.queryCounter();
        Spin(rounds);
        const int64_t counts = static_cast<int64_t>(static_cast<uint64_t>(platform.queryCounter()) -
                                                    static_cast<uint64_t>(from));
        if (attempt == 0 || counts < shortest) shortest = counts;
    }
    return static_cast<double>(rounds) * static_cast<double>(platform.queryFrequency()) /
           static_cast<double>(shortest > 0 ? shortest : 1);
}

uint32_t SpinRounds(double nanoseconds, double roundsPerSecond) {
    const double rounds = nanoseconds * 1e-9 * roundsPerSecond;
    if (!(rounds > 0.0)) return 0;
    return rounds >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(rounds);
}

LoadedStepFigures MeasureLoadedStep(int32_t kind, uint32_t rounds, void *const *chase) {
    step.kind = kind;
    step.rounds = rounds;
    step.chase = chase;
    step.loading.store(0, std::memory_order_relaxed);
    step.stop.store(0, std::memory_order_relaxed);
    step.figures = LoadedStepFigures();
    TeamRunTask(StepTask);
    return step.figures;
}
