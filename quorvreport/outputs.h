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

// The chart of one operation (0 dot, 1 add, 2 copy) as an <svg> element placed at `top`
// within an enclosing drawing (0 on its own), with its legend when `legend` is 1 (the page
// draws one of its own); its height in *height.
std::string ChartSvg(const std::vector<ReportRun> &runs, int operation, int top, int legend,
                     int *height);
