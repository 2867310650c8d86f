// The reader and everything QuorvReport makes of what it reads, on any bytes, for libFuzzer
// under ASan and UBSan: its runs selected as the program selects them (every section with its
// thread, vector and loaded-latency sections attached, --last, --median) into all five outputs.
// The first byte also picks where the input is split into two blocks for the reader, so that
// lines cut between blocks are tried too. Every row the reader takes must print back, through
// the writer, as a line of the input, in the order of the input: the reader takes only what the
// writer writes, vector rows too. Built a second time as reader_rows_fuzz, with
// QR_FUZZ_READER_ONLY, for long runs of the reader and that check alone.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "quorvreport/exports/outputs.h"
#include "quorvreport/levels/cache_levels.h"
#include "quorvreport/page/page_runs.h"
#include "quorvreport/runs/report_runs.h"
#include "quorvreport/runs/run_selection.h"
#include "report/results_file.h"
#include "report/results_reader.h"
#include "report/results_table.h"
#include "report/vector_section.h"

namespace {

const size_t maxRuns = 16;

#ifdef QR_FUZZ_READER_ONLY
const bool readerOnly = true;
#else
const bool readerOnly = false;
#endif

struct Reading {
    const char *bytes;  // the whole input
    size_t size;
    size_t next;  // where the line after the last row found may start
};

// Whether bytes[at, at + length) is a whole line of the input, with either line end.
bool IsWholeLine(const Reading &reading, size_t at, size_t length) {
    if (at > 0 && reading.bytes[at - 1] != '\n') return false;
    const size_t end = at + length;
    if (end == reading.size || reading.bytes[end] == '\n') return true;
    return reading.bytes[end] == '\r' &&
           (end + 1 == reading.size || reading.bytes[end + 1] == '\n');
}

// The row line `write` prints, without its line end.
template <typename RowWriter>
size_t PrintedRow(RowWriter write, char *text, size_t size) {
    FILE *file = fmemopen(text, size, "wb");
    if (!file) std::abort();
    write(file);
    const long length = std::ftell(file);
    std::fclose(file);
    if (length < 2 || text[length - 2] != '\r' || text[length - 1] != '\n') std::abort();
    return static_cast<size_t>(length) - 2;
}

// Each of `rows` rows as `write` prints it must stand as a whole line of the input, after the
// rows found before it.
template <typename RowWriter>
void CheckPrintedRows(Reading *reading, const ResultsSection &section, int32_t rows,
                      RowWriter write) {
    char text[1024];
    for (int32_t row = 0; row < rows; ++row) {
        const size_t length = PrintedRow([&](FILE *file) { write(file, row); }, text, sizeof text);
        size_t at = reading->next;
        while (true) {
            const void *found = at + length <= reading->size
                                    ? memmem(reading->bytes + at, reading->size - at, text, length)
                                    : nullptr;
            if (!found) {
                std::fprintf(stderr, "row %d of section %d does not print back: \"%.*s\"\n", row,
                             section.index, static_cast<int>(length), text);
                std::abort();
            }
            at = static_cast<size_t>(static_cast<const char *>(found) - reading->bytes);
            if (IsWholeLine(*reading, at, length)) break;
            ++at;
        }
        reading->next = at + length;
    }
}

// The rows of the run's own section, then those of its vector section or of a vector thread
// section.
void CheckRows(Reading *reading, const ResultsSection &section) {
    CheckPrintedRows(reading, section, section.table.rowsMeasured, [&](FILE *file, int32_t row) {
        resultsTable = section.table;
        WriteRowLine(file, row);
    });
    if (!section.hasVector) return;
    const VectorSection &vector = section.vector.table;
    const VectorLayout *layout = VectorLayoutOf(vector.instructionSet, vector.threadCount);
    if (!layout) std::abort();
    CheckPrintedRows(reading, section, vector.rowsMeasured,
                     [&](FILE *file, int32_t row) { WriteVectorRow(file, *layout, vector, row); });
}

void Keep(const ResultsSection &section, void *context) {
    CheckRows(static_cast<Reading *>(context), section);
}

// The runs a selection gives, at most maxRuns, each with its thread sections (at most as many
// as a page draws) held with it.
void HoldRun(const ReportRun &run, void *context) {
    std::vector<ReportRun> &runs = *static_cast<std::vector<ReportRun> *>(context);
    if (runs.size() < maxRuns) runs.push_back(run);
}

void HoldThread(const ReportRun &run, const ResultsSection &section, const CellSpread *spread,
                void *context) {
    std::vector<ReportRun> &runs = *static_cast<std::vector<ReportRun> *>(context);
    if (runs.empty() || runs.back().section.index != run.section.index ||
        runs.back().threadSections.size() >= maxPageThreadSections)
        return;
    runs.back().threadSections.push_back(section);
    runs.back().threadSpreads.push_back(spread ? std::make_shared<const CellSpread>(*spread)
                                               : nullptr);
}

// The run-end sections come with the run's end.
void EndRun(const ReportRun &run, void *context) {
    std::vector<ReportRun> &runs = *static_cast<std::vector<ReportRun> *>(context);
    if (!runs.empty() && runs.back().section.index == run.section.index)
        runs.back().endSections = run.endSections;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FILE *sink = std::fopen("/dev/null", "wb");
    const char *bytes = reinterpret_cast<const char *>(data);
    const size_t split = size > 0 ? data[0] % (size + 1) : 0;
    Reading reading{bytes, size, 0};
    SectionReader reader;
    StartReading(&reader, Keep, &reading);
    ReadBytes(&reader, bytes, split);
    ReadBytes(&reader, bytes + split, size - split);
    FinishReading(&reader);
    if (readerOnly || size == 0 || !sink) return 0;
    const Selection selections[] = {{0, {}, 0}, {1, {}, 0}, {0, {}, 1}, {1, {2}, 1}};
    for (const Selection &selection : selections) {
        std::vector<ReportRun> runs;
        FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "rb");
        if (!file) std::abort();
        SelectFromStream(file, "fuzz.txt", selection, wholeFile,
                         RunSink{HoldRun, HoldThread, EndRun, &runs});
        std::fclose(file);
        if (runs.empty()) continue;
        WriteListing(sink, runs);
        WriteCsv(sink, runs);
        WriteJson(sink, runs);
        WriteHtml(sink, runs);
        WriteSvg(sink, runs);
    }
    return 0;
}
