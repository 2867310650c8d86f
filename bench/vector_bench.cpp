// The vector kernels at 16 kB, 256 kB, 8 MB and 1 GB (both arrays together, 1000-byte kB as
// likwid-bench counts them), each beside the scalar kernel, the same plain loop as the
// compiler makes it for this machine, and, where likwid-bench is installed, its matching
// kernels (ddot, daxpy, copy: scalar, best vector, non-temporal). Every side of a cell runs
// once a round, in an order that rotates, for several rounds; the medians are compared.
// Figures are MB/s of bytes moved (reads plus writes), as likwid-bench prints them. Run it
// pinned to one core (`make bench`); likwid-bench inherits the pinning.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/compiler_loops.h"
#include "core/kernel_facts.h"
#include "core/settings.h"
#include "engine/kernels.h"
#include "engine/stopwatch.h"
#include "engine/timed_run.h"
#include "engine/vector_kernels.h"
#include "platform/platform.h"

namespace {

struct Band {
    const char *name;  // as likwid-bench takes it
    int64_t bytes;     // both arrays
};
const Band bands[] = {{"16kB", 16000}, {"256kB", 256000}, {"8MB", 8000000}, {"1GB", 1000000000}};

const int rounds = 5;
// likwid-bench runs this long a time, as a timed run lasts about the test time.
const double likwidSeconds = 0.2;

// What a side is to the ratios.
enum Role {
    ourScalar,
    ourVector,
    ourStreaming,
    compilerLoop,
    likwidScalar,
    likwidVector,
    likwidStreaming,
    roles
};

struct Side {
    Role role;
    std::string label;
    const TestKernel *kernel;  // ours or the compiler's loop; nullptr for likwid-bench
    std::string likwidTest;
    int64_t likwidIterations;
    std::vector<double> speeds;  // MB/s moved, one a round
};

struct Cell {
    std::string name;
    const Band *band;
    int32_t operation;
    int32_t type;
    std::vector<Side> sides;
    std::vector<double> medians;
};

std::vector<Cell> cells;
void *bufferX;
void *bufferY;
size_t bufferBytes;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Our kernels by the program's timed run, credited bytes turned into bytes moved.
double OurSpeed(const Cell &cell, const TestKernel *kernel) {
    int32_t n = static_cast<int32_t>(cell.band->bytes / 16);
    double credited = TimedRun(kernel, bufferX, bufferY, n);
    return credited * BytesMoved(cell.operation, cell.type) /
           BytesCredited(cell.operation, cell.type);
}

// One likwid-bench run; its MB/s, and its seconds in *seconds. 0 when it failed.
double LikwidRun(const Cell &cell, const Side &side, int64_t iterations, double *seconds) {
    char command[256];
    std::snprintf(command, sizeof command, "likwid-bench -t %s -w N:%s:1 -i %lld 2>&1",
                  side.likwidTest.c_str(), cell.band->name, static_cast<long long>(iterations));
    FILE *output = popen(command, "r");
    if (!output) return 0;
    char line[512];
    double speed = 0;
    *seconds = 0;
    while (std::fgets(line, sizeof line, output)) {
        std::sscanf(line, "MByte/s: %lf", &speed);
        std::sscanf(line, "Time: %lf", seconds);
    }
    pclose(output);
    return speed;
}

// The first run of a round finds the iteration count that lasts about likwidSeconds.
double LikwidSpeed(const Cell &cell, Side *side) {
    double seconds = 0;
    for (int attempt = 0; attempt < 6; ++attempt) {
        double speed = LikwidRun(cell, *side, side->likwidIterations, &seconds);
        if (speed <= 0 || seconds <= 0) return 0;
        if (seconds >= likwidSeconds / 2) return speed;
        double scale = std::min(100.0, likwidSeconds * 1.25 / seconds);
        side->likwidIterations = std::max<int64_t>(
            10, static_cast<int64_t>(static_cast<double>(side->likwidIterations) * scale));
    }
    return 0;
}

void RunCell(benchmark::State &state, Cell *cell) {
    size_t first = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < cell->sides.size(); ++k) {
            Side &side = cell->sides[(first + k) % cell->sides.size()];
            side.speeds.push_back(side.kernel ? OurSpeed(*cell, side.kernel)
                                              : LikwidSpeed(*cell, &side));
        }
        state.SetIterationTime(1);
        first = (first + 1) % cell->sides.size();
    }
    cell->medians.clear();
    for (const Side &side : cell->sides) {
        cell->medians.push_back(Median(side.speeds));
        state.counters[side.label] = cell->medians.back();
    }
}

bool LikwidAvailable() {
    return std::system("likwid-bench -a >/dev/null 2>&1") == 0;
}

Side OurSide(Role role, const std::string &label, const TestKernel *kernel) {
    return Side{role, label, kernel, "", 0, {}};
}

Side LikwidSide(Role role, const std::string &test, const Band &band) {
    // A first guess at 50 GB/s; the first run corrects it.
    int64_t iterations = std::max<int64_t>(
        10, static_cast<int64_t>(likwidSeconds * 50e9 / static_cast<double>(band.bytes)));
    return Side{role, "likwid " + test, nullptr, test, iterations, {}};
}

// The sets this CPU runs, narrowest first.
std::vector<const VectorKernelSet *> RunnableSets() {
    std::vector<const VectorKernelSet *> sets;
    uint32_t features = CpuVectorFeatures();
    for (uint32_t feature : {vectorSse2, vectorAvx2, vectorAvx512}) {
        if (features & feature) sets.push_back(ChooseVectorKernels(feature));
    }
    return sets;
}

// likwid-bench's kernels for our double dot, add and copy: scalar, best vector, and the
// non-temporal one (nullptr for none).
struct LikwidTests {
    const char *scalar;
    const char *vector;
    const char *streaming;
};

LikwidTests LikwidTestsOf(int32_t operation, bool avx512) {
    if (operation == dotOperation) return {"ddot", avx512 ? "ddot_avx512" : "ddot_avx", nullptr};
    if (operation == addOperation) {
        return {"daxpy", avx512 ? "daxpy_avx512_fma" : "daxpy_avx_fma",
                avx512 ? "daxpy_mem_avx512_fma" : "daxpy_mem_avx_fma"};
    }
    return {"copy", avx512 ? "copy_avx512" : "copy_avx",
            avx512 ? "copy_mem_avx512" : "copy_mem_avx"};
}

int32_t OperationOf(int32_t column) {
    return column % resultOperations;
}
int32_t TypeOf(int32_t column) {
    return column / resultOperations;
}

void BuildCells(bool likwid) {
    std::vector<const VectorKernelSet *> sets = RunnableSets();
    bool avx512 = (CpuVectorFeatures() & vectorAvx512) != 0;
    for (const Band &band : bands) {
        for (int32_t k = 0; k < resultColumns; ++k) {
            const TestKernel *scalar = &testKernels[k];
            Cell cell{std::string(scalar->name) + "/" + band.name,
                      &band,
                      OperationOf(scalar->column),
                      TypeOf(scalar->column),
                      {},
                      {}};
            cell.sides.push_back(OurSide(ourScalar, "scalar", scalar));
            for (const VectorKernelSet *set : sets) {
                cell.sides.push_back(OurSide(ourVector, set->instructionSet, &set->kernels[k]));
                if (cell.operation == dotOperation) continue;
                for (const TestKernel &streaming : set->streaming) {
                    if (streaming.column == scalar->column) {
                        cell.sides.push_back(OurSide(
                            ourStreaming, std::string(set->instructionSet) + " NT", &streaming));
                    }
                }
            }
            cell.sides.push_back(
                OurSide(compilerLoop, "compiler -O3 -march=native", &compilerLoops[k]));
            if (likwid && cell.type == doubleType) {
                LikwidTests tests = LikwidTestsOf(cell.operation, avx512);
                cell.sides.push_back(LikwidSide(likwidScalar, tests.scalar, band));
                cell.sides.push_back(LikwidSide(likwidVector, tests.vector, band));
                if (tests.streaming) {
                    cell.sides.push_back(LikwidSide(likwidStreaming, tests.streaming, band));
                }
            }
            cells.push_back(cell);
        }
    }
}

// Every cell's medians, then, for the double kernels, the ratios the comparison is about.
void PrintTables() {
    for (const Cell &cell : cells) {
        if (cell.medians.empty()) continue;
        std::printf("\n%s (MB/s moved)\n", cell.name.c_str());
        for (size_t k = 0; k < cell.sides.size(); ++k) {
            std::printf("  %-28s %10.0f\n", cell.sides[k].label.c_str(), cell.medians[k]);
        }
    }
    std::printf(
        "\nratios of medians, ours / theirs: best vector set and best streaming set to the "
        "compiler's loop; scalar, best vector set and best streaming set to likwid-bench's "
        "scalar, vector and non-temporal kernels\n%-18s %-8s %10s %10s %10s %10s %10s\n",
        "kernel", "band", "vec/comp", "NT/comp", "sc/lw-sc", "vec/lw-vec", "NT/lw-NT");
    for (const Cell &cell : cells) {
        if (cell.medians.empty()) continue;
        // The best of each role: of our sets, the widest is not always the fastest.
        double best[roles] = {};
        for (size_t k = 0; k < cell.sides.size(); ++k) {
            Role role = cell.sides[k].role;
            best[role] = std::max(best[role], cell.medians[k]);
        }
        // A ratio, or "-" where a side is not in the cell.
        auto ratio = [](double ours, double theirs) {
            char text[16] = "-";
            if (ours > 0 && theirs > 0) std::snprintf(text, sizeof text, "%.2f", ours / theirs);
            return std::string(text);
        };
        std::printf("%-18s %-8s %10s %10s %10s %10s %10s\n",
                    cell.name.substr(0, cell.name.find('/')).c_str(), cell.band->name,
                    ratio(best[ourVector], best[compilerLoop]).c_str(),
                    ratio(best[ourStreaming], best[compilerLoop]).c_str(),
                    ratio(best[ourScalar], best[likwidScalar]).c_str(),
                    ratio(best[ourVector], best[likwidVector]).c_str(),
                    ratio(best[ourStreaming], best[likwidStreaming]).c_str());
    }
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    char noCommand[] = "";
    StoreCommandLine(noCommand);
    PhysicalMemory memory = {};
    platform.readPhysicalMemory(&memory);
    InitRunSettings(memory.totalBytes, memory.availVirtualBytes);
    // The largest band's arrays, and the scalar copies' four elements past c.
    bufferBytes = static_cast<size_t>(bands[3].bytes / 2 + 64);
    bufferX = platform.allocateZeroed(bufferBytes);
    bufferY = bufferX ? platform.allocateZeroed(bufferBytes) : nullptr;
    if (!bufferY) {
        std::fprintf(stderr, "vector_bench: cannot allocate two arrays of %zu bytes\n",
                     bufferBytes);
        return 1;
    }
    bool likwid = LikwidAvailable();
    std::printf("vector sets this CPU runs:");
    for (const VectorKernelSet *set : RunnableSets()) std::printf(" %s", set->instructionSet);
    std::printf("; chosen: %s; likwid-bench: %s; test time %.3f s; %d rounds\n",
                ChooseVectorKernels(CpuVectorFeatures())->instructionSet,
                likwid ? "yes" : "not installed (scripts/install-deps.sh bench)",
                runSettings.testSeconds, rounds);
    BuildCells(likwid);
    for (Cell &cell : cells) {
        benchmark::RegisterBenchmark(cell.name.c_str(), RunCell, &cell)
            ->Iterations(rounds)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTables();
    platform.release(bufferX, bufferBytes);
    platform.release(bufferY, bufferBytes);
    return 0;
}
