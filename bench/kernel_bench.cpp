// The nine kernels at 4 KB, 32 KB, 1 MB and 64 MB: through the program's own work buffers,
// fill and timed runs, beside the same kernels on a pair of arrays the benchmark places
// itself, interleaved round by round. Prints both speeds and their ratio. Run it pinned to
// one core (`make bench`); compare ratios, not speeds across runs.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/settings.h"
#include "engine/kernels.h"
#include "engine/stopwatch.h"
#include "engine/timed_run.h"
#include "platform/platform.h"

namespace {

// Rows of the size table: 4 KB, 32 KB, 1 MB (1024 KB) and 64 MB (65536 KB) for both arrays.
const int32_t benchRows[] = {0, 3, 8, 14};
const int rowCount = sizeof benchRows / sizeof benchRows[0];

// Timed runs per side and cell; the medians are compared.
const int rounds = 5;

// x - y of the benchmark's own pair: a distance that is no multiple of a large power of two,
// at which the bare loops run as fast as they do on any other placement.
const uintptr_t independentDistance = 0x2F402000;

struct BenchBuffers {
    void *programX;  // the run's work buffers, allocated as a default run allocates them
    void *programY;
    size_t programBytes;
    char *region;  // the independent pair: y at the start of one mapping, x further on
    size_t regionBytes;
    void *independentX;
    void *independentY;
};

struct CellResult {
    int32_t kernelIndex;
    int32_t row;
    double programMBps;      // median over the rounds
    double independentMBps;  // median over the rounds
};

BenchBuffers buffers;
CellResult cells[9 * rowCount];

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The kernel on the independent pair, with a timing loop of the benchmark's own: passes
// double until one attempt lasts the test time. Sets *seconds to that attempt's length.
double BareRun(const TestKernel *kernel, int32_t n, double *seconds) {
    const int32_t count = kernel->countFactor * n;
    for (int32_t passes = 1;; passes *= 2) {
        kernel->fill(buffers.independentX, buffers.independentY, count, &dotSums);
        auto start = std::chrono::steady_clock::now();
        kernel->runPasses(buffers.independentX, buffers.independentY, count, passes, &dotSums);
        auto end = std::chrono::steady_clock::now();
        *seconds = std::chrono::duration<double>(end - start).count();
        if (*seconds >= runSettings.testSeconds || passes > INT32_MAX / 2) {
            return KernelSpeed(kernel, n, passes, *seconds);
        }
    }
}

void KernelCell(benchmark::State &state, CellResult *cell) {
    const TestKernel *kernel = &testKernels[cell->kernelIndex];
    const int32_t n = sizeTable.elementCount[cell->row];
    std::vector<double> program, independent;
    // The side that goes first alternates, so that neither gains from its place in a round.
    bool programFirst = true;
    for (auto _ : state) {
        double bareSeconds = 0;
        if (!programFirst) independent.push_back(BareRun(kernel, n, &bareSeconds));
        program.push_back(TimedRun(kernel, buffers.programX, buffers.programY, n));
        if (programFirst) independent.push_back(BareRun(kernel, n, &bareSeconds));
        state.SetIterationTime(engineStopwatch.elapsedSeconds + bareSeconds);
        programFirst = !programFirst;
    }
    cell->programMBps = Median(program);
    cell->independentMBps = Median(independent);
    state.counters["program_MBps"] = cell->programMBps;
    state.counters["independent_MBps"] = cell->independentMBps;
}

// The default run's settings for this machine and its two work buffers.
bool AllocateBuffers() {
    char noCommand[] = "";
    StoreCommandLine(noCommand);
    PhysicalMemory memory = {};
    platform.readPhysicalMemory(&memory);
    InitRunSettings(memory.totalBytes, memory.availVirtualBytes);
    buffers.programBytes = static_cast<size_t>(sizeTable.bufferBytes[runSettings.sizeCount]);
    buffers.programX = platform.allocateZeroed(buffers.programBytes);
    buffers.programY = buffers.programX ? platform.allocateZeroed(buffers.programBytes) : nullptr;
    // The largest row's arrays and the copies' four extra elements, past the distance.
    const size_t largestArray =
        8 * static_cast<size_t>(sizeTable.elementCount[benchRows[rowCount - 1]]) + 32;
    buffers.regionBytes = independentDistance + largestArray;
    void *region = mmap(nullptr, buffers.regionBytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    buffers.region = region == MAP_FAILED ? nullptr : static_cast<char *>(region);
    if (!buffers.programY || !buffers.region) return false;
    buffers.independentY = buffers.region;
    buffers.independentX = buffers.region + independentDistance;
    return true;
}

void ReleaseBuffers() {
    if (buffers.programX) platform.release(buffers.programX, buffers.programBytes);
    if (buffers.programY) platform.release(buffers.programY, buffers.programBytes);
    if (buffers.region) munmap(buffers.region, buffers.regionBytes);
}

long long Distance(const void *x, const void *y) {
    return static_cast<long long>(reinterpret_cast<uintptr_t>(x) - reinterpret_cast<uintptr_t>(y));
}

void PrintRatios() {
    std::printf("\n%-14s %8s %12s %12s %7s\n", "kernel", "size KB", "program", "independent",
                "ratio");
    for (const CellResult &cell : cells) {
        if (cell.independentMBps <= 0) continue;
        std::printf("%-14s %8d %12.1f %12.1f %7.3f\n", testKernels[cell.kernelIndex].name,
                    sizeTable.elementCount[cell.row] * 16 / 1000, cell.programMBps,
                    cell.independentMBps, cell.programMBps / cell.independentMBps);
    }
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!AllocateBuffers()) {
        std::fprintf(stderr, "kernel_bench: cannot allocate the work buffers\n");
        ReleaseBuffers();
        return 1;
    }
    std::printf(
        "work buffers %zu bytes each (%d sizes); program x - y = %#llx, independent "
        "x - y = %#llx; test time %.3f s, %d rounds per cell, MB/s\n",
        buffers.programBytes, runSettings.sizeCount, Distance(buffers.programX, buffers.programY),
        Distance(buffers.independentX, buffers.independentY), runSettings.testSeconds, rounds);
    int cellIndex = 0;
    for (int32_t row : benchRows) {
        for (int32_t kernelIndex = 0; kernelIndex < 9; ++kernelIndex) {
            CellResult *cell = &cells[cellIndex++];
            cell->kernelIndex = kernelIndex;
            cell->row = row;
            char name[64];
            std::snprintf(name, sizeof name, "%s/%d KB", testKernels[kernelIndex].name,
                          sizeTable.elementCount[row] * 16 / 1000);
            benchmark::RegisterBenchmark(name, KernelCell, cell)
                ->Iterations(rounds)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    ReleaseBuffers();
    return 0;
}
