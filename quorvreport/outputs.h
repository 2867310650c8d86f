// The outputs of QuorvReport, each written whole to an open stream. Every output is made of
// the runs alone, so the same runs give the same bytes in every build.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "quorvreport/report_runs.h"

// One line per run: file, number, start, seconds per test, rows, status, the double dot
// speed of the smallest size and the double copy speed of the largest, and the CPU line.
void WriteListing(FILE *out, const std::vector<ReportRun> &runs);

// Tidy rows: file, section, start, status, KB, operation, type, MB/s.
void WriteCsv(FILE *out, const std::vector<ReportRun> &runs);

// Every run with its settings, rows, summaries, machine lines, status and cache levels.
void WriteJson(FILE *out, const std::vector<ReportRun> &runs);

// One self-contained page: the three charts, then each run's tables.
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
    {"--csv", "tidy rows: file, section, start, status, KB, operation, type, MB/s", WriteCsv},
    {"--json", "every run with its settings, rows, summaries and machine lines", WriteJson},
    {"--html",
     "one self-contained page: charts with the cache levels shaded, then the tables of each run",
     WriteHtml},
    {"--svg", "the charts alone, as SVG", WriteSvg},
};
const int outputFormatCount = static_cast<int>(sizeof outputFormats / sizeof outputFormats[0]);

// The chart of one operation (0 dot, 1 add, 2 copy) as an <svg> element placed at `top`
// within an enclosing drawing (0 on its own); its height in *height.
std::string ChartSvg(const std::vector<ReportRun> &runs, int operation, int top, int *height);

// 1 when a run among `runs` has latency rows.
bool HasLatency(const std::vector<ReportRun> &runs);

// The latency chart of the runs that have latency rows, as an <svg> element placed at `top`;
// its height in *height.
std::string LatencyChartSvg(const std::vector<ReportRun> &runs, int top, int *height);

// A run's latency part for the page: its settings, status and caches line, and its rows with
// the level of each.
std::string LatencyTableHtml(const ReportRun &run);
