// One thread through the thread machinery (a team of one, its own blocks, the barrier, the
// wall time) beside the single-thread timed run on the program's buffers, per kernel at a
// cache size (32 KB) and a RAM size (64 MB), interleaved round by round, on one CPU; then the
// cost of the barrier alone: attempts of no passes, on 1, 2, 4 and all usable CPUs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/settings.h"
#include "engine/kernels.h"
#include "engine/stopwatch.h"
#include "engine/thread_team.h"
#include "engine/timed_run.h"
#include "platform/platform.h"

namespace {

const int32_t benchRows[] = {3, 14};  // 32 KB and 64 MB for both arrays
const int rowCount = sizeof benchRows / sizeof benchRows[0];
const int rounds = 5;
const int barrierAttempts = 2000;

struct Cell {
    int32_t kernelIndex;
    int32_t row;
    double singleMBps;  // median of the single-thread timed runs
    double teamMBps;    // median of the team of one
};

Cell cells[9 * rowCount];
int32_t benchCpu;  // the CPU both sides run on
void *singleX;
void *singleY;
size_t singleBytes;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void KernelCell(benchmark::State &state, Cell *cell) {
    const TestKernel *kernel = &testKernels[cell->kernelIndex];
    const int32_t n = sizeTable.elementCount[cell->row];
    StartTeam(1, &benchCpu, TeamBlockBytes(n, 1));
    std::vector<double> single, team;
    bool singleFirst = true;
    for (auto _ : state) {
        double spread = 0;
        double seconds = 0;
        if (!singleFirst) {
            team.push_back(TeamTimedRun(kernel, n, &spread));
            seconds += engineStopwatch.elapsedSeconds;
        }
        single.push_back(TimedRun(kernel, singleX, singleY, n));
        seconds += engineStopwatch.elapsedSeconds;
        if (singleFirst) {
            team.push_back(TeamTimedRun(kernel, n, &spread));
            seconds += engineStopwatch.elapsedSeconds;
        }
        state.SetIterationTime(seconds);
        singleFirst = !singleFirst;
    }
    EndTeam();
    cell->singleMBps = Median(single);
    cell->teamMBps = Median(team);
    state.counters["single_MBps"] = cell->singleMBps;
    state.counters["team_MBps"] = cell->teamMBps;
}

// Median, lowest and highest wall time of attempts of no passes on `threads` CPUs.
void BarrierCost(const std::vector<int32_t> &cpus, int32_t threads) {
    if (!StartTeam(threads, cpus.data(), TeamBlockBytes(250 * threads, threads))) {
        std::printf("barrier on %d threads: cannot start the team\n", threads);
        EndTeam();
        return;
    }
    for (int32_t t = 0; t < threads; ++t)
        threadTeam.threads[t].share = ThreadShare(250 * threads, threads, t);
    std::vector<double> walls;
    for (int i = 0; i < barrierAttempts; ++i) walls.push_back(TeamAttempt(&testKernels[6], 0));
    EndTeam();
    std::sort(walls.begin(), walls.end());
    std::printf("barrier on %3d threads: median %8.2f us, lowest %8.2f us, 99th %8.2f us\n",
                threads, Median(walls) * 1e6, walls.front() * 1e6,
                walls[walls.size() * 99 / 100] * 1e6);
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::vector<int32_t> cpus(maxUsableCpus);
    cpus.resize(static_cast<size_t>(platform.listUsableCpus(cpus.data(), maxUsableCpus)));
    if (cpus.empty()) {
        std::fprintf(stderr, "thread_bench: the system does not say which CPUs may be used\n");
        return 1;
    }
    // The last CPU, as `make bench` picks it, for the calling thread and the team alike.
    benchCpu = cpus.back();
    platform.pinThisThread(benchCpu);

    char noCommand[] = "";
    StoreCommandLine(noCommand);
    PhysicalMemory memory = {};
    platform.readPhysicalMemory(&memory);
    InitRunSettings(memory.totalBytes, memory.availVirtualBytes);
    singleBytes = static_cast<size_t>(sizeTable.bufferBytes[benchRows[rowCount - 1] + 1]);
    singleX = platform.allocateZeroed(singleBytes);
    singleY = singleX ? platform.allocateZeroed(singleBytes) : nullptr;
    if (!singleY) {
        std::fprintf(stderr, "thread_bench: cannot allocate the work buffers\n");
        return 1;
    }
    std::printf("CPU %d for both sides; test time %.3f s, %d rounds per cell, MB/s\n", benchCpu,
                runSettings.testSeconds, rounds);
    int index = 0;
    for (int32_t row : benchRows) {
        for (int32_t k = 0; k < 9; ++k) {
            Cell *cell = &cells[index++];
            cell->kernelIndex = k;
            cell->row = row;
            char name[64];
            std::snprintf(name, sizeof name, "%s/%d KB", testKernels[k].name,
                          sizeTable.elementCount[row] * 16 / 1000);
            benchmark::RegisterBenchmark(name, KernelCell, cell)
                ->Iterations(rounds)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform.release(singleX, singleBytes);
    platform.release(singleY, singleBytes);

    std::printf("\n%-14s %8s %12s %12s %7s\n", "kernel", "size KB", "single", "team of 1", "ratio");
    for (const Cell &cell : cells)
        std::printf("%-14s %8d %12.1f %12.1f %7.3f\n", testKernels[cell.kernelIndex].name,
                    sizeTable.elementCount[cell.row] * 16 / 1000, cell.singleMBps, cell.teamMBps,
                    cell.teamMBps / cell.singleMBps);
    std::printf("\n");
    const int32_t usable = static_cast<int32_t>(cpus.size());
    for (int32_t threads : {1, 2, 4})
        if (threads < usable) BarrierCost(cpus, threads);
    BarrierCost(cpus, usable);
    return 0;
}
