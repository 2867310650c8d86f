// The latency chase through the program's own chain, buffer and timed runs, beside a chain of
// the same definition (one random cycle through every 64-byte line, 4 KB pages) that the
// benchmark builds, places and chases itself, walking on along the cycle from one attempt and
// one round to the next; interleaved round by round, at test times of 20, 100 and 250 ms. Prints
// both times per load and their ratio per size and test time, how far the largest size's figure
// moves with the test time, and what building the largest chain costs beside chasing it. Run it
// pinned to one core (`make bench`); compare ratios, not times across runs.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

#include "core/settings.h"
#include "engine/chase.h"
#include "engine/stopwatch.h"
#include "platform/platform.h"

namespace {

// Rows of the size table: 4 KB to 1 GB, every other size and the largest.
const int32_t benchRows[] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18};
const int rowCount = sizeof benchRows / sizeof benchRows[0];
const int rounds = 3;

// A short attempt walks a small part of a large chain: the figure must not follow its length.
const int32_t testMilliseconds[] = {20, 100, 250};
const int timeCount = sizeof testMilliseconds / sizeof testMilliseconds[0];

struct CellResult {
    int32_t row;
    int32_t milliseconds;
    double programNs;      // median over the rounds
    double independentNs;  // median over the rounds
};

CellResult cells[rowCount * timeCount];

// The program's side: its allocation and advice, its chain, its timed chase.
void *programLines;
size_t programBytes;
std::vector<uint32_t> programOrder;

// The independent side: a mapping of its own, advised the same way, and its own chain.
char *independentLines;

// The row both chains are built for now, and the line each side's last chase stopped at: a
// row's test times and rounds share the chains, and every chase walks on from there, so that
// no round re-walks lines an earlier one has left in the caches.
int32_t builtRow = -1;
void *const *programAt;
void *const *independentAt;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

size_t RowBytes(int32_t row) {
    return static_cast<size_t>(RowBytesOf(sizeTable.elementCount[row]));
}

// One cycle through every line: the lines in an order shuffled by the standard library, each
// linked to the next, the last to the first.
void *const *IndependentChain(size_t lines) {
    std::vector<uint32_t> order(lines);
    std::iota(order.begin(), order.end(), 0u);
    std::mt19937_64 random(12345);
    std::shuffle(order.begin(), order.end(), random);
    for (size_t i = 0; i < lines; ++i) {
        void **line = reinterpret_cast<void **>(independentLines + size_t(order[i]) * 64);
        *line = independentLines + size_t(order[(i + 1) % lines]) * 64;
    }
    return reinterpret_cast<void *const *>(independentLines + size_t(order[0]) * 64);
}

// A plain loop of its own, timed by the standard clock: hops double until one attempt lasts
// the test time, then the best of three at that count. It starts at *from and leaves there the
// line it stopped at; each attempt walks on from where the one before stopped.
double IndependentChase(void *const **from) {
    auto chase = [](void *const *p, uint64_t hops) {
        for (uint64_t i = 0; i < hops; ++i) p = static_cast<void *const *>(*p);
        return p;
    };
    void *const *at = *from;
    uint64_t hops = 1000;
    double best = 0;
    for (;;) {
        auto begin = std::chrono::steady_clock::now();
        at = chase(at, hops);
        best = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (best >= runSettings.testSeconds) break;
        hops *= 2;
    }
    for (int attempt = 1; attempt < 3; ++attempt) {
        auto begin = std::chrono::steady_clock::now();
        at = chase(at, hops);
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    *from = at;
    return best * 1e9 / static_cast<double>(hops);
}

void LatencyCell(benchmark::State &state, CellResult *cell) {
    if (builtRow != cell->row) {
        const size_t lines = RowBytes(cell->row) / chaseLineBytes;
        programAt = BuildRandomChain(programLines, static_cast<uint32_t>(lines),
                                     programOrder.data(), chaseSeed);
        independentAt = IndependentChain(lines);
        builtRow = cell->row;
    }
    runSettings.testSeconds = cell->milliseconds * 0.001;
    std::vector<double> program, independent;
    bool programFirst = true;
    for (auto _ : state) {
        if (!programFirst) independent.push_back(IndependentChase(&independentAt));
        program.push_back(TimedChase(programAt, ChaseHops));
        programAt = chaseEnd;
        if (programFirst) independent.push_back(IndependentChase(&independentAt));
        state.SetIterationTime(engineStopwatch.elapsedSeconds);
        programFirst = !programFirst;
    }
    cell->programNs = Median(program);
    cell->independentNs = Median(independent);
    state.counters["program_ns"] = cell->programNs;
    state.counters["independent_ns"] = cell->independentNs;
}

// The largest size's figure at the longest test time over that at the shortest, each side.
void PrintTestTimeSpread() {
    const CellResult *largest = &cells[(rowCount - 1) * timeCount];
    if (largest[0].programNs <= 0 || largest[timeCount - 1].programNs <= 0) return;
    std::printf("\n%d KB, %d ms against %d ms: program %.3f, independent %.3f\n",
                RowBytesOf(sizeTable.elementCount[largest->row]) / 1000,
                testMilliseconds[timeCount - 1], testMilliseconds[0],
                largest[timeCount - 1].programNs / largest[0].programNs,
                largest[timeCount - 1].independentNs / largest[0].independentNs);
}

// Building the largest chain against chasing it once as a run does (calibration and three),
// at the default test time.
void PrintBuildCost() {
    runSettings.testSeconds = 0.1;
    const int32_t row = benchRows[rowCount - 1];
    const uint32_t lines = static_cast<uint32_t>(RowBytes(row) / chaseLineBytes);
    auto begin = std::chrono::steady_clock::now();
    void *const *start = BuildRandomChain(programLines, lines, programOrder.data(), chaseSeed);
    const double build =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    begin = std::chrono::steady_clock::now();
    TimedChase(start, ChaseHops);
    const double chase =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    begin = std::chrono::steady_clock::now();
    BuildPageOrderedChain(programLines, lines, programOrder.data(), chaseSeed);
    const double pageBuild =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf(
        "\n%d KB: building the random chain %.3f s, the page-ordered one %.3f s; "
        "timing one column (calibration and 3 attempts) %.3f s\n",
        RowBytesOf(sizeTable.elementCount[row]) / 1000, build, pageBuild, chase);
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    char command[] = "KB 1048576";
    StoreCommandLine(command);
    InitRunSettings(uint64_t(1) << 40, uint64_t(1) << 40);
    programBytes = RowBytes(benchRows[rowCount - 1]);
    programLines = platform.allocateZeroed(programBytes);
    void *region = mmap(nullptr, programBytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (!programLines || region == MAP_FAILED) {
        std::fprintf(stderr, "latency_bench: cannot allocate two buffers of %zu bytes\n",
                     programBytes);
        return 1;
    }
    platform.adviseSmallPages(programLines, programBytes);
    madvise(region, programBytes, MADV_NOHUGEPAGE);
    independentLines = static_cast<char *>(region);
    programOrder.resize(programBytes / chaseLineBytes);
    std::printf("%d rounds per size and test time, ns per load\n", rounds);
    for (int i = 0; i < rowCount; ++i) {
        for (int t = 0; t < timeCount; ++t) {
            CellResult *cell = &cells[i * timeCount + t];
            cell->row = benchRows[i];
            cell->milliseconds = testMilliseconds[t];
            char name[64];
            std::snprintf(name, sizeof name, "chase/%d KB/%d ms",
                          RowBytesOf(sizeTable.elementCount[benchRows[i]]) / 1000,
                          testMilliseconds[t]);
            benchmark::RegisterBenchmark(name, LatencyCell, cell)
                ->Iterations(rounds)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%8s %5s %12s %12s %7s\n", "size KB", "ms", "program", "independent", "ratio");
    for (const CellResult &cell : cells) {
        if (cell.programNs <= 0) continue;  // left out by --benchmark_filter
        std::printf("%8d %5d %12.2f %12.2f %7.3f\n",
                    RowBytesOf(sizeTable.elementCount[cell.row]) / 1000, cell.milliseconds,
                    cell.programNs, cell.independentNs, cell.programNs / cell.independentNs);
    }
    PrintTestTimeSpread();
    PrintBuildCost();
    platform.release(programLines, programBytes);
    munmap(region, programBytes);
    return 0;
}
