// How fast QuorvReport reads a 100 MB results file (about 30,000 sections written by the
// program's own writer), and how much memory stays held for what it selects. Run it pinned
// to one core: make bench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/settings.h"
#include "quorvreport/runs/run_selection.h"
#include "report/results_file.h"
#include "report/results_reader.h"
#include "report/results_table.h"
#include "report/summaries.h"
#include "sysinfo/system_description.h"

namespace {

// Decimal megabytes. The file is filled up to this size, and both read benchmarks credit this
// figure per iteration.
const long long fileBytes = 100LL * 1000 * 1000;

// One section through the writer: 19 rows completed, 7 rows cancelled, or failed.
void WriteSection(FILE *file, int kind, int serial) {
    // The writers work on shared globals, so the table is cleared first; otherwise a short section
    // would keep rows from the one before.
    resultsTable = ResultsTable();
    runSettings.testSeconds = 0.1;
    // Wrapping at 3600 keeps minutes and seconds to two digits: serial 3725 gives 125, printed as
    // 02:05.
    const unsigned second = static_cast<unsigned>(serial) % 3600;
    std::snprintf(timestampText, sizeof timestampText, "Tue Dec 22 14:%02u:%02u 2026\n",
                  second / 60, second % 60);
    WriteSectionHeading(file);
    if (kind == 2) {
        WriteAllocationFailure(file);
        return;
    }
    WriteColumnHeading(file);
    WriteUnitsLine(file);
    const int rows = kind == 0 ? 19 : 7;
    for (int r = 0; r < rows; ++r) {
        // Sizes double from 4000 bytes in row 0 to 1,048,576,000 in row 18, which still fits a
        // 32-bit int.
        resultsTable.usedBytes[r] = (16 * 250) << r;
        // Speeds differ by row, column and section: row 8, column 2, serial 115 gives 10000 + 194
        // + 2 = 10196.
        for (int32_t column : reportColumnOrder)
            StoreSpeed(r, column, 20000.0 / (1 + r % 7) + 97 * column + serial % 113);
        WriteRowLine(file, r);
    }
    if (kind == 1) {
        WriteCancelMark(file);
        return;
    }
    WriteEndLine(file);
    ComputeSummaries();
    WriteMemoryRatio(file);
    WriteMips(file);
    WriteSystemLines(file);
}

// The file, made once per process.
const std::string &BenchFile() {
    static const std::string path = QR_BENCH_FILE;
    // The library may call a benchmark function several times while settling its iteration count;
    // this flag keeps those calls from writing the file again.
    static bool made = false;
    if (made) return path;
    std::snprintf(systemDescription.osLine, sizeof systemDescription.osLine, "OS? Linux");
    std::snprintf(systemDescription.cpuLine, sizeof systemDescription.cpuLine,
                  " CPU AuthenticAMD, Features Code 178BFBFD, Model Code 00A00F11, 2445 MHz");
    std::snprintf(systemDescription.startMemoryLine, sizeof systemDescription.startMemoryLine,
                  " From GlobalMemoryStatus: Size 24680644 KB, Free 24190768 KB");
    FILE *file = std::fopen(path.c_str(), "wb");
    // Of every ten sections the first eight are complete, the ninth is cancelled and the tenth
    // failed. The size is checked before each section, so the last one may run past the target.
    for (int serial = 0; file && std::ftell(file) < fileBytes; ++serial)
        WriteSection(file, serial % 10 == 9 ? 2 : serial % 10 == 8 ? 1 : 0, serial);
    if (file) std::fclose(file);
    made = true;
    return path;
}

// Resident memory of the process now, in bytes.
double ResidentBytes() {
    FILE *statm = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    long resident = 0;
    if (statm) {
        // The second field of statm is the resident page count; the first is read only to reach
        // it. The result is 0 if the file can't be opened or parsed.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * 4096;
}

void CountSection(const ResultsSection &section, void *context) {
    *static_cast<long long *>(context) += section.table.rowsMeasured;
}

// The reader alone, keeping nothing.
void ReadWholeFile(benchmark::State &state) {
    const std::string &path = BenchFile();
    long long rows = 0;
    for (auto _ : state) {
        FILE *file = std::fopen(path.c_str(), "rb");
        // Reset on each iteration so that the counter shows the rows of one pass, not the sum over
        // all of them.
        rows = 0;
        ReadResultsFile(file, CountSection, &rows);
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["rows"] = static_cast<double>(rows);
}

// The context must point to a size_t, as Select passes it; CountSection expects a long long
// instead.
void CountRun(const ReportRun &, void *context) {
    ++*static_cast<size_t *>(context);
}
void SkipThread(const ReportRun &, const ResultsSection &, const CellSpread *, void *) {}
void SkipEnd(const ReportRun &, void *) {}

// What QuorvReport does: the sections selected, with their cache levels, given one at a time.
void Select(benchmark::State &state, int32_t lastOnly) {
    // Fetched before the timed loop, so writing the file isn't measured.
    const std::string &path = BenchFile();
    Selection selection;
    selection.lastOnly = lastOnly;
    double held = 0.0;
    size_t kept = 0;
    for (auto _ : state) {
        kept = 0;
        const double before = ResidentBytes();
        SelectFromFile(path, selection, wholeFile, RunSink{CountRun, SkipThread, SkipEnd, &kept});
        // Overwritten each time, so the counter reports the resident growth across the last
        // iteration's selection.
        held = ResidentBytes() - before;
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["sections_kept"] = static_cast<double>(kept);
    state.counters["held_MB"] = held / 1e6;
}

void SelectLast(benchmark::State &state) {
    Select(state, 1);
}
void SelectAll(benchmark::State &state) {
    Select(state, 0);
}

BENCHMARK(ReadWholeFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SelectLast)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SelectAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
