// What each kind of section shows on the page and in the SVG document, in their order: its
// charts on the size axis, what the page shows after the charts, and its tables in each run's
// part of the page. A new kind of section brings its chart file and its tables file (on the
// chart frame, chart_frame.h) and takes a row of pageParts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvreport/page/chart_frame.h"
#include "quorvreport/runs/report_runs.h"

// Where the charts on the size axis go: the page's column of charts, under the legend that the
// bandwidth charts put first, or the SVG document, each chart under the one before with a
// legend of its own.
struct ChartColumn {
    int32_t stacked;  // 1 in the SVG document
    int top;          // stacked: where the next chart begins; each chart adds its height
};

// A chart in the column, drawn by draw(frame, &height): on the page in the narrow layout of
// `wide` and then in `wide` (the page's style shows one of the two, by the width of the
// screen), in the SVG document in `wide` alone, the column's top moved down by its height.
template <typename Draw>
std::string InColumn(ChartColumn *column, const ChartFrame &wide, const Draw &draw) {
    int height = 0;
    std::string svg = column->stacked ? std::string() : draw(*wide.narrowLayout, &height);
    svg += draw(wide, &height);
    if (column->stacked) column->top += height;
    return svg;
}

struct PagePart {
    // Its charts (nullptr: none), the runs as the page holds them.
    std::string (*charts)(const std::vector<ReportRun> &runs, ChartColumn *column);
    // What the page shows under the column of charts (nullptr: nothing).
    std::string (*afterCharts)(const std::vector<ReportRun> &runs);
    // Its tables in the part of the page of `run`, "" when the run has none (nullptr: none).
    std::string (*runTables)(const ReportRun &run);
};

// Bandwidth: a chart per operation with one line per run and data type; what a figure
// counts; a run's rows with their levels, its memory ratio, MIPS and MFLOPS summaries and its
// machine lines.
std::string BandwidthCharts(const std::vector<ReportRun> &runs, ChartColumn *column);
std::string BytesTableHtml(const std::vector<ReportRun> &runs);
std::string BandwidthTablesHtml(const ReportRun &run);
// The chart of one operation (0 dot, 1 add, 2 copy) in the layout of `frame` as an <svg>
// element placed at `top` within an enclosing drawing (0 on its own), with its legend when
// `legend` is 1; its height in *height.
std::string ChartSvg(const ChartFrame &frame, const std::vector<ReportRun> &runs, int operation,
                     int top, int legend, int *height);

// Vector: in the bandwidth charts, each run's vector figures beside its scalar ones (the
// highest of them for the axis, the series, the legend entry naming the instruction sets,
// "" when no run has vector figures); a run's vector sections and its vector thread sections
// with their streaming figures; the "vector ÷ scalar" text of a run's summary ("" without).
double VectorHighest(const std::vector<ReportRun> &runs, int operation);
std::string VectorSeries(const ChartFrame &frame, const ReportRun &run, size_t index, int operation,
                         double top);
std::string VectorLegendSvg(const std::vector<ReportRun> &runs, double x, double y);
std::string VectorLegendHtml(const std::vector<ReportRun> &runs);
std::string VectorTablesHtml(const ReportRun &run);
std::string VectorRatioText(const ReportRun &run, int32_t sharedLastRow);

// Latency: ns per load of both chains of the runs with latency rows; a run's latency
// settings, status, caches line and rows with their levels.
std::string LatencyCharts(const std::vector<ReportRun> &runs, ChartColumn *column);
std::string LatencyTablesHtml(const ReportRun &run);

// Threads, on the page only: the scaling chart (aggregate MB/s against thread count at a
// cache size and at the largest size, with N times one thread for comparison) and per
// operation the aggregate curves, a line per thread count beside the single-thread one;
// each thread section's count, status, largest spread and rows.
std::string ThreadChartsHtml(const std::vector<ReportRun> &runs);
std::string ThreadTablesHtml(const ReportRun &run);
// Loaded latency: ns per load against the load threads' aggregate GB/s, a line per load kernel
// and run with its idle latency across; a run's loaded-latency settings, status and rows.
std::string LoadedCharts(const std::vector<ReportRun> &runs, ChartColumn *column);
std::string LoadedTablesHtml(const ReportRun &run);

// "1 thread", "4 threads".
std::string CountLabel(int32_t threads);

// The comparison, with --compare only: a chart per operation of each run's figures divided
// by the first run's (the base) over the base's levels, and a table per run of the median
// ratio in each of the base's levels (run_comparison.h).
std::string CompareCharts(const std::vector<ReportRun> &runs, ChartColumn *column);
std::string CompareTablesHtml(const std::vector<ReportRun> &runs);

inline constexpr PagePart pageParts[] = {
    {BandwidthCharts, BytesTableHtml, BandwidthTablesHtml},
    {CompareCharts, CompareTablesHtml, nullptr},
    {LatencyCharts, nullptr, LatencyTablesHtml},
    {LoadedCharts, nullptr, LoadedTablesHtml},
    {nullptr, ThreadChartsHtml, ThreadTablesHtml},
    {nullptr, nullptr, VectorTablesHtml},
};
