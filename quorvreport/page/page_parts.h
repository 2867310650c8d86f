// What the kinds' parts of the page share: the column of charts on the size axis and the
// helpers one kind's charts or tables take from another's. The parts themselves are the page
// parts of the part table (report_parts.h), drawn on the chart frame (chart_frame.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvreport/page/chart_frame.h"
#include "quorvreport/parts/report_parts.h"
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

// The chart of one operation (0 dot, 1 add, 2 copy) in the layout of `frame` as an <svg>
// element placed at `top` within an enclosing drawing (0 on its own), with its legend when
// `legend` is 1; its height in *height.
std::string ChartSvg(const ChartFrame &frame, const std::vector<ReportRun> &runs, int operation,
                     int top, int legend, int *height);

// Vector: in the bandwidth charts, each run's vector figures beside its scalar ones (the
// highest of them for the axis, the series, the legend entry naming the instruction sets,
// "" when no run has vector figures); the "vector ÷ scalar" text of a run's summary ("" without).
double VectorHighest(const std::vector<ReportRun> &runs, int operation);
std::string VectorSeries(const ChartFrame &frame, const ReportRun &run, size_t index, int operation,
                         double top);
std::string VectorLegendSvg(const std::vector<ReportRun> &runs, double x, double y);
std::string VectorLegendHtml(const std::vector<ReportRun> &runs);
std::string VectorRatioText(const ReportRun &run, int32_t sharedLastRow);

// "1 thread", "4 threads".
std::string CountLabel(int32_t threads);
