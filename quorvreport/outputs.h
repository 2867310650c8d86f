// The outputs of QuorvReport, each written whole to an open stream. Every output is made of
// the runs alone, so the same runs give the same bytes in every build.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "quorvreport/report_runs.h"

// One line per run: file, number, start, seconds per test, rows, status, the double copy
// speed at the smallest size and at the largest size all runs reached, and the CPU line.
void WriteListing(FILE *out, const std::vector<ReportRun> &runs);

// Tidy rows: the run, its machine, size and cache level, kernel, MB/s and MB/s moved
// (csv_export.cpp names the columns).
void WriteCsv(FILE *out, const std::vector<ReportRun> &runs);

// Every run with its settings, rows (figures and rates moved), summaries, machine lines and
// their fields, status and cache levels.
void WriteJson(FILE *out, const std::vector<ReportRun> &runs);

// One self-contained page: a line per run, the three charts, then each run's tables.
void WriteHtml(FILE *out, const std::vector<ReportRun> &runs);

// The three charts alone, as one SVG document.
void WriteSvg(FILE *out, const std::vector<ReportRun> &runs);

// An output chosen by a flag of its own; without one, the listing.
struct OutputFormat {
    const char *flag;  // "--csv"
    const char *help;  // its line in --help
    void (*write)(FILE *out, const std::vector<ReportRun> &runs);
};

// Every output with a flag, in the order of --help and the usage line; at most one is chosen.
inline const OutputFormat outputFormats[] = {
    {"--csv",
     "tidy rows: run, seconds per test, threads, CPU, MHz, RAM, size, cache level, operation, "
     "type, MB/s and MB/s of the bytes moved",
     WriteCsv},
    {"--json",
     "every run with its settings, rows, rates of bytes moved, summaries and machine lines",
     WriteJson},
    {"--html",
     "one self-contained page: charts with the cache levels shaded, then the tables of each run",
     WriteHtml},
    {"--svg", "the charts alone, as SVG", WriteSvg},
};
const int outputFormatCount = static_cast<int>(sizeof outputFormats / sizeof outputFormats[0]);

// The chart of one operation (0 dot, 1 add, 2 copy) as an <svg> element placed at `top`
// within an enclosing drawing (0 on its own), with its legend when `legend` is 1 (the page
// draws one of its own); its height in *height.
std::string ChartSvg(const std::vector<ReportRun> &runs, int operation, int top, int legend,
                     int *height);

// 1 when a run among `runs` has latency rows.
bool HasLatency(const std::vector<ReportRun> &runs);

// The latency chart of the runs that have latency rows, as an <svg> element placed at `top`;
// its height in *height.
std::string LatencyChartSvg(const std::vector<ReportRun> &runs, int top, int *height);

// A run's latency part for the page: its settings, status and caches line, and its rows with
// the level of each.
std::string LatencyTableHtml(const ReportRun &run);
