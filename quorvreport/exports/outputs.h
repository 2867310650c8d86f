// The outputs of QuorvReport, written to an open stream as the runs are read. Every output
// is made of the runs alone, so the same runs give the same bytes in every build.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "quorvreport/page/page_runs.h"
#include "quorvreport/runs/report_runs.h"
#include "quorvreport/runs/run_comparison.h"

// Each output takes the runs one at a time, in the order they are read: `start` before the
// first, `run` for each, then `thread` for each of its thread sections as they come (with
// their spread in a median group, else null) and `runEnd`, `end` after the last (none of
// them when no run comes). It holds no more runs than it needs: the listing and the exports
// none, a page only those it draws. An output whose lines compare every run with all the
// others has a `survey`, given every run at its end before `start` (the files are read twice
// for it).
struct OutputFormat {
    const char *flag;  // "--csv"; nullptr for the listing, which needs none
    const char *help;  // its line in --help
    void (*start)(FILE *out);
    void (*run)(FILE *out, const ReportRun &run);
    void (*thread)(FILE *out, const ReportRun &run, const ResultsSection &section,
                   const CellSpread *spread);
    void (*runEnd)(FILE *out, const ReportRun &run);
    void (*end)(FILE *out);
    void (*startSurvey)();                 // before the survey's first run
    void (*survey)(const ReportRun &run);  // nullptr when no line depends on other runs
};

// One line per run: file, number, start, seconds per test, rows, status, the double copy
// speed at the smallest size and at the largest size all runs reached (from the survey), and
// the CPU line.
void StartListingSurvey();
void SurveyListingRun(const ReportRun &run);
void WriteListingRun(FILE *out, const ReportRun &run);
void WriteListingThread(FILE *out, const ReportRun &run, const ResultsSection &section,
                        const CellSpread *spread);
// The lines of the run's run-end sections under it, at the run's end (report_parts.h).
void WriteListingRunEnd(FILE *out, const ReportRun &run);

// Tidy rows: the run, its machine, size and cache level, kernel, MB/s and MB/s moved
// (csv_export.cpp names the columns).
// The survey finds whether any run has thread sections, whose lines add a spread column, and
// which parts of the part table (report_parts.h) have figures of their own columns.
void StartCsvSurvey();
void SurveyCsvRun(const ReportRun &run);
void WriteCsvStart(FILE *out);
void WriteCsvRun(FILE *out, const ReportRun &run);
void WriteCsvThread(FILE *out, const ReportRun &run, const ResultsSection &section,
                    const CellSpread *spread);
// The lines of the run's run-end sections, at the run's end (report_parts.h).
void WriteCsvRunEnd(FILE *out, const ReportRun &run);

// Every run with its settings, rows (figures and rates moved), summaries, machine lines and
// their fields, status and cache levels.
void WriteJsonStart(FILE *out);
void WriteJsonRun(FILE *out, const ReportRun &run);
void WriteJsonThread(FILE *out, const ReportRun &run, const ResultsSection &section,
                     const CellSpread *spread);
void WriteJsonRunEnd(FILE *out, const ReportRun &run);
void WriteJsonEnd(FILE *out);

// A page (page_runs.h) holds the runs it draws and is written at their end.

// Nothing to do at a start or an end.
inline void WriteNothing(FILE *) {}

inline constexpr OutputFormat listingFormat = {nullptr,
                                               nullptr,
                                               WriteNothing,
                                               WriteListingRun,
                                               WriteListingThread,
                                               WriteListingRunEnd,
                                               WriteNothing,
                                               StartListingSurvey,
                                               SurveyListingRun};
inline constexpr OutputFormat csvFormat = {
    "--csv",
    "tidy rows: run, seconds per test, threads, CPU, MHz, RAM, size, cache level, operation, "
    "type, MB/s and MB/s of the bytes moved",
    WriteCsvStart,
    WriteCsvRun,
    WriteCsvThread,
    WriteCsvRunEnd,
    WriteNothing,
    StartCsvSurvey,
    SurveyCsvRun};
inline constexpr OutputFormat jsonFormat = {
    "--json",
    "every run with its settings, rows, rates of bytes moved, summaries and machine lines",
    WriteJsonStart,
    WriteJsonRun,
    WriteJsonThread,
    WriteJsonRunEnd,
    WriteJsonEnd,
    nullptr,
    nullptr};
inline constexpr OutputFormat htmlFormat = {
    "--html",
    "one self-contained page: charts with the cache levels shaded, then the tables of each run",
    StartPage,
    HoldPageRun,
    HoldPageThread,
    HoldPageRunEnd,
    WriteHtmlEnd,
    nullptr,
    nullptr};
inline constexpr OutputFormat svgFormat = {"--svg",        "the charts alone, as SVG",
                                           StartPage,      HoldPageRun,
                                           HoldPageThread, HoldPageRunEnd,
                                           WriteSvgEnd,    nullptr,
                                           nullptr};

// Every output with a flag, in the order of --help and the usage line; at most one is chosen.
inline constexpr OutputFormat outputFormats[] = {csvFormat, jsonFormat, htmlFormat, svgFormat};
const int outputFormatCount = static_cast<int>(sizeof outputFormats / sizeof outputFormats[0]);

// A run whose thread sections are held with it, to `format`: run, each thread, runEnd.
inline void WriteHeldRun(const OutputFormat &format, FILE *out, const ReportRun &run) {
    format.run(out, run);
    for (size_t i = 0; i < run.threadSections.size(); ++i)
        format.thread(out, run, run.threadSections[i],
                      i < run.threadSpreads.size() ? run.threadSpreads[i].get() : nullptr);
    format.runEnd(out, run);
}

// An output of the runs given all at once, their thread sections held with them: the survey
// (and with the comparison on, its count, the first run the base), then start, each run, end
// (nothing when there are none).
inline void WriteRuns(const OutputFormat &format, FILE *out, const std::vector<ReportRun> &runs) {
    if (runs.empty()) return;
    if (comparison.on) {
        StartComparison(1);
        for (const ReportRun &run : runs) CountComparedRun(run);
    }
    if (format.survey) {
        format.startSurvey();
        for (ReportRun run : runs) {
            run.threadSectionCount = static_cast<int64_t>(run.threadSections.size());
            format.survey(run);
        }
    }
    format.start(out);
    for (const ReportRun &run : runs) WriteHeldRun(format, out, run);
    format.end(out);
}
inline void WriteListing(FILE *out, const std::vector<ReportRun> &runs) {
    WriteRuns(listingFormat, out, runs);
}
inline void WriteCsv(FILE *out, const std::vector<ReportRun> &runs) {
    WriteRuns(csvFormat, out, runs);
}
inline void WriteJson(FILE *out, const std::vector<ReportRun> &runs) {
    WriteRuns(jsonFormat, out, runs);
}
inline void WriteHtml(FILE *out, const std::vector<ReportRun> &runs) {
    WriteRuns(htmlFormat, out, runs);
}
inline void WriteSvg(FILE *out, const std::vector<ReportRun> &runs) {
    WriteRuns(svgFormat, out, runs);
}
