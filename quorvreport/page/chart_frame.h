// The frame the charts of every kind of section are drawn in: the plot area and its places,
// the size axis from 4 KB to 1 GB on a log 2 scale, a linear or a log 10 value axis, the
// cache levels shaded behind, and the pieces of a legend. SVG text (svg_text.h).
#pragma once

#include <cstdint>
#include <string>

#include "quorvreport/levels/level_regions.h"

const int chartWidth = 960;   // of every chart, in pixels
const int sizeAxisRows = 19;  // 4 KB to 1048576 KB
extern const char *const sizeAxisLabels[sizeAxisRows];

// The plot area of a chart, in pixels of its drawing.
struct ChartFrame {
    double left;
    double right;
    double top;
    double height;
    // 1 when the title and the caption of the value axis name their anchor and give their
    // place to a tenth of a pixel, as every other text does (the thread charts); 0 for a
    // title placed at whole pixels with the default anchor.
    int32_t tenthsEverywhere;
};

// The bandwidth and latency charts; the thread charts, whose MB/s labels are longer.
const ChartFrame sizeChartFrame = {78, 940, 44, 300, 0};
const ChartFrame threadChartFrame = {86, 940, 44, 300, 1};

double FrameBottom(const ChartFrame &frame);

// The place of `row` (0 for 4 KB, fractions between sizes) on the size axis.
double SizeX(const ChartFrame &frame, double row);
// The left and right edge of the rows first..last, halfway to the neighbouring sizes.
double RegionLeft(const ChartFrame &frame, int32_t first);
double RegionRight(const ChartFrame &frame, int32_t last);

// A figure that a chart can show: finite and above 0 (a log axis has no place for others).
bool Plotted(double figure);

// A value axis from 0 to `top` with ticks every `step` (1, 2 or 5 times a power of ten, at
// most six steps), from the highest figure drawn (0 or less: an axis to 1).
struct LinearAxis {
    double step;
    double top;
};
LinearAxis LinearAxisTo(double highest);
double LinearY(const ChartFrame &frame, double top, double value);
// Its lines across the plot, the one at 0 solid, each with its label.
std::string LinearGrid(const ChartFrame &frame, const LinearAxis &axis);

// The place of `value` on a horizontal axis from 0 at the plot's left to `top` at its right.
double LinearX(const ChartFrame &frame, double top, double value);

// A log 10 value axis in whole decades: from the power of ten at or below the lowest figure
// to the one at or above the highest, at least one decade.
struct LogAxis {
    double lowDecade;
    double highDecade;
};
LogAxis DecadesAround(double lowest, double highest);
double LogY(const ChartFrame &frame, const LogAxis &axis, double value);

// <svg class="KIND"ATTRIBUTES ...> of the chart's width and `height`, on a white ground.
std::string ChartOpen(const char *kind, const std::string &attributes, int height);
// The chart's title (markup) above the plot's left edge.
std::string ChartTitle(const ChartFrame &frame, const std::string &title);
// A line across the plot at `y` (dotted, or solid) with its label left of the plot.
std::string GridLine(const ChartFrame &frame, double y, bool dashed, const std::string &label);
// The axes: `gridLines`, the size axis with its ticks, labels and caption, the outline of
// the plot and the caption of the value axis.
std::string Axes(const ChartFrame &frame, const std::string &gridLines, const char *sizeCaption,
                 const char *valueCaption);

// The axes of a chart whose horizontal axis is `xAxis` (from 0, linear) instead of the sizes:
// `gridLines`, its ticks and labels under the plot, the outline and both captions.
std::string LinearAxes(const ChartFrame &frame, const std::string &gridLines,
                       const LinearAxis &xAxis, const char *xCaption, const char *valueCaption);

// The regions of `levels` shaded across the plot, each labelled at its top.
std::string LevelShading(const ChartFrame &frame, const CacheLevels &levels);

// A series: <g ATTRIBUTES> with the line through `points` (solid, or `dash`) and its marks.
std::string SeriesGroup(const std::string &attributes, const std::string &points, const char *dash,
                        const std::string &marks);

// The line of a legend entry, 28 pixels from x, its text's baseline at `baseline`.
std::string LegendLine(double x, double baseline, const std::string &style);
// `stroke="COLOUR" stroke-width="WIDTH"` with DASH, the style of a legend's line.
std::string Stroke(const char *colour, const char *width, const char *dash);
