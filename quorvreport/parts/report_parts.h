// What each kind of section shows in every output of QuorvReport, one row per kind: its part of
// the page and the SVG document, its lines in the listing and the CSV, its key in a run's JSON
// item, and where they go. The page, the SVG document, the listing, the CSV and the JSON walk
// this table in its order. A new kind of section that stands after a run's thread sections (a
// run-end section) brings one file of its parts and a row here with their declarations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "quorvreport/runs/report_runs.h"

struct ChartColumn;  // quorvreport/page/page_parts.h

struct PagePart {
    // Its charts (nullptr: none), the runs as the page holds them.
    std::string (*charts)(const std::vector<ReportRun> &runs, ChartColumn *column);
    // What the page shows under the column of charts (nullptr: nothing).
    std::string (*afterCharts)(const std::vector<ReportRun> &runs);
    // Its tables in the part of the page of `run`, "" when the run has none (nullptr: none).
    std::string (*runTables)(const ReportRun &run);
};

// Where a kind's part goes in an export.
enum PartPlace : int32_t {
    partNowhere,       // the kind writes nothing there
    partWithRunRows,   // among the run's own lines, right after its rows
    partAfterRunRows,  // among the run's own lines, after the parts that go with its rows
    partAtRunEnd,      // after the run's thread sections: the part of a run-end section
};

// In each export, the part is given `section`: of a part among the run's own lines, the run's
// own section (which has the part when `present` says so), else the run-end section.
struct ListingPart {
    int32_t place;
    void (*write)(FILE *out, const ReportRun &run, const ResultsSection &section);
};

// The blank columns of the CSV's figure columns (ns_per_load and those of the parts) that a
// part's lines leave to the other parts found: those of the rows before its own, and after.
struct CsvBlanks {
    std::string before;
    std::string after;
};

struct CsvPart {
    int32_t place;
    // 1 when its lines give a time per load (the ns_per_load column).
    int32_t nsPerLoad;
    // The columns of its own after ns_per_load, each after a comma ("" none).
    const char *columns;
    // 1 when `section` of `run` has lines of the part: then the file's heading has the part's
    // columns, and ns_per_load for it (nullptr: the part has no figure columns). A --median CSV
    // has neither, nor the lines of a part that has them.
    int32_t (*found)(const ReportRun &run, const ResultsSection &section);
    // Its lines (csv_parts.h), the other parts' columns blank by `blanks`.
    void (*write)(FILE *out, const ReportRun &run, const ResultsSection &section,
                  const CsvBlanks &blanks);
};

struct JsonPart {
    int32_t place;
    const char *key;  // in the run's item
    // Its value, as the value of a key at `depth` (json_text.h).
    void (*write)(std::string &text, int depth, const ReportRun &run,
                  const ResultsSection &section);
};

struct ReportPart {
    // The SectionKind of the sections it shows: a run-end kind, or the run's own section's
    // (singleThreadSection) or its thread sections' (threadSection).
    int32_t kind;
    // Of a part among the run's own lines: whether the run's own section has it (nullptr:
    // always).
    bool (*present)(const ResultsSection &section);
    PagePart page;
    ListingPart listing;
    CsvPart csv;
    JsonPart json;
};

// Bandwidth: a chart per operation with one line per run and data type; what a figure
// counts; a run's rows with their levels, its memory ratio, MIPS and MFLOPS summaries and its
// machine lines. Its lines in the exports are the run's own (listing.cpp, csv_export.cpp,
// json_export.cpp).
std::string BandwidthCharts(const std::vector<ReportRun> &runs, ChartColumn *column);
std::string BytesTableHtml(const std::vector<ReportRun> &runs);
std::string BandwidthTablesHtml(const ReportRun &run);

// The comparison, with --compare only: a chart per operation of each run's figures divided
// by the first run's (the base) over the base's levels, and a table per run of the median
// ratio in each of the base's levels (run_comparison.h).
std::string CompareCharts(const std::vector<ReportRun> &runs, ChartColumn *column);
std::string CompareTablesHtml(const std::vector<ReportRun> &runs);

// Latency: ns per load of both chains of the runs with latency rows; a run's latency
// settings, status, caches line and rows with their levels. In the listing, a line under the
// run: the fastest and slowest loads of each chain, the levels found and the caches reported;
// in the CSV, operation "latency", the chain as type, the time of one load; in the JSON, its
// times, rows of ns per load by chain and its machine lines.
std::string LatencyCharts(const std::vector<ReportRun> &runs, ChartColumn *column);
std::string LatencyTablesHtml(const ReportRun &run);
bool HasLatencyPart(const ResultsSection &section);
void WriteLatencyListing(FILE *out, const ReportRun &run, const ResultsSection &section);
int32_t LatencyCsvFound(const ReportRun &run, const ResultsSection &section);
void WriteLatencyCsv(FILE *out, const ReportRun &run, const ResultsSection &section,
                     const CsvBlanks &blanks);
void LatencyText(std::string &text, int depth, const ReportRun &run, const ResultsSection &section);

// Loaded latency: ns per load against the load threads' aggregate GB/s, a line per load kernel
// and run with its idle latency across; a run's loaded-latency settings, status and rows. In
// the listing, a line under the run: start, rows, status, chase and load threads, the heaviest
// and lightest load of each kernel; in the CSV, per load kernel and delay, operation "loaded",
// the load threads' MB/s, the ns per load and the delay; in the JSON, its times, status, chase
// and load threads, and per load kernel and delay the MB/s and the ns per load.
std::string LoadedCharts(const std::vector<ReportRun> &runs, ChartColumn *column);
std::string LoadedTablesHtml(const ReportRun &run);
void WriteLoadedListing(FILE *out, const ReportRun &run, const ResultsSection &section);
int32_t LoadedCsvFound(const ReportRun &run, const ResultsSection &section);
void WriteLoadedCsv(FILE *out, const ReportRun &run, const ResultsSection &section,
                    const CsvBlanks &blanks);
void LoadedText(std::string &text, int depth, const ReportRun &run, const ResultsSection &section);

// Threads, on the page only: the scaling chart (aggregate MB/s against thread count at a
// cache size and at the largest size, with N times one thread for comparison) and per
// operation the aggregate curves, a line per thread count beside the single-thread one;
// each thread section's count, status, largest spread and rows. The exports take thread
// sections one at a time (OutputFormat::thread).
std::string ThreadChartsHtml(const std::vector<ReportRun> &runs);
std::string ThreadTablesHtml(const ReportRun &run);

// Vector: in the bandwidth charts (page_parts.h); a run's vector sections and its vector
// thread sections with their streaming figures. In the listing, a line under the run: its
// set, start, rows, status and the double copy at its first and last size; in the CSV, its
// nine figures a row and the streaming ones with the instruction set; in the JSON, its kernel
// set, times, status, last cache level, rows and machine lines.
std::string VectorTablesHtml(const ReportRun &run);
bool HasVectorPart(const ResultsSection &section);
void WriteVectorListing(FILE *out, const ReportRun &run, const ResultsSection &section);
void WriteVectorCsv(FILE *out, const ReportRun &run, const ResultsSection &section,
                    const CsvBlanks &blanks);
void VectorText(std::string &text, int depth, const ReportRun &run, const ResultsSection &section);

inline constexpr ReportPart reportParts[] = {
    {singleThreadSection,
     nullptr,
     {BandwidthCharts, BytesTableHtml, BandwidthTablesHtml},
     {partNowhere, nullptr},
     {partNowhere, 0, "", nullptr, nullptr},
     {partNowhere, nullptr, nullptr}},
    {singleThreadSection,
     nullptr,
     {CompareCharts, CompareTablesHtml, nullptr},
     {partNowhere, nullptr},
     {partNowhere, 0, "", nullptr, nullptr},
     {partNowhere, nullptr, nullptr}},
    {singleThreadSection,
     HasLatencyPart,
     {LatencyCharts, nullptr, LatencyTablesHtml},
     {partAfterRunRows, WriteLatencyListing},
     {partAfterRunRows, 1, "", LatencyCsvFound, WriteLatencyCsv},
     {partAfterRunRows, "latency", LatencyText}},
    {loadedLatencySection,
     nullptr,
     {LoadedCharts, nullptr, LoadedTablesHtml},
     {partAtRunEnd, WriteLoadedListing},
     {partAtRunEnd, 1, ",delay_ns", LoadedCsvFound, WriteLoadedCsv},
     {partAtRunEnd, "loadedLatency", LoadedText}},
    {threadSection,
     nullptr,
     {nullptr, ThreadChartsHtml, ThreadTablesHtml},
     {partNowhere, nullptr},
     {partNowhere, 0, "", nullptr, nullptr},
     {partNowhere, nullptr, nullptr}},
    {singleThreadSection,
     HasVectorPart,
     {nullptr, nullptr, VectorTablesHtml},
     {partWithRunRows, WriteVectorListing},
     {partWithRunRows, 0, "", nullptr, WriteVectorCsv},
     {partAfterRunRows, "vector", VectorText}},
};
const size_t reportPartCount = sizeof reportParts / sizeof reportParts[0];

// Calls each(row, section) with the run's own section for each row of the table (by its place
// in reportParts) of a part among the run's own lines that the section has, in the table's
// order.
template <typename Each>
void ForRunParts(const ReportRun &run, const Each &each) {
    for (size_t row = 0; row < reportPartCount; ++row) {
        const ReportPart &part = reportParts[row];
        if (part.kind != singleThreadSection) continue;
        if (!part.present || part.present(run.section)) each(row, run.section);
    }
}

// Calls each(row, section) for each run-end section of the run in file order, with each row
// of the table of its kind.
template <typename Each>
void ForRunEndParts(const ReportRun &run, const Each &each) {
    for (const std::shared_ptr<const ResultsSection> &section : run.endSections)
        for (size_t row = 0; row < reportPartCount; ++row)
            if (reportParts[row].kind == section->kind) each(row, *section);
}

// A part at a run's end is that of a run-end kind, and a run-end kind's parts go nowhere else.
constexpr bool PlacedByKind(int32_t kind, int32_t place) {
    return place == partNowhere || (place == partAtRunEnd) == IsRunEndKind(kind);
}
constexpr bool PartsPlacedByKind() {
    for (const ReportPart &part : reportParts)
        if (!PlacedByKind(part.kind, part.listing.place) ||
            !PlacedByKind(part.kind, part.csv.place) || !PlacedByKind(part.kind, part.json.place))
            return false;
    return true;
}
static_assert(PartsPlacedByKind(), "a part at the run's end must be a run-end kind's");
