// The frame the charts of every kind of section are drawn in: the plot area and its places,
// the size axis from 4 KB to 1 GB on a log 2 scale, a linear or a log 10 value axis, the
// cache levels shaded behind, and the pieces of a legend; in two layouts, the wide one and the
// narrow one the page shows instead on a narrow screen. SVG text (svg_text.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvreport/levels/level_regions.h"

const int chartWidth = 960;        // of every chart in the wide layout, in pixels
const int narrowChartWidth = 400;  // in the narrow layout
const int sizeAxisRows = 19;       // 4 KB to 1048576 KB
extern const char *const sizeAxisLabels[sizeAxisRows];

// The plot area of a chart and the type around it, in pixels of its drawing.
struct ChartFrame {
    double left;
    double right;
    double top;
    double height;
    // 1 when the title and the caption of the value axis name their anchor and give their
    // place to a tenth of a pixel, as every other text does (the thread charts); 0 for a
    // title placed at whole pixels with the default anchor.
    int32_t tenthsEverywhere;
    // 1 in the narrow layout: 400 pixels wide, drawn to be shown 300 to 600 pixels wide, so
    // its type is larger, the size axis labels every third size, the title and the captions
    // wrap, the value caption stands above the plot and legend texts wrap to the width.
    int32_t narrow;
    int width;           // of the whole drawing
    int textSize;        // the axes' labels and captions, legend entries
    int smallSize;       // the level strips, notes, a legend entry's second line
    int32_t labelEvery;  // a size label at every Nth size (a tick at each)
    int stripHeight;     // a level strip's share of the chart's height
    double legendLeft;   // where a legend's keys begin
    // Of a wide frame, its narrow layout; nullptr in a narrow one.
    const ChartFrame *narrowLayout;
};

// The bandwidth and latency charts; the thread charts, whose MB/s labels are longer; each in
// the narrow layout, whose `top` Titled() sets, and in the wide one.
inline constexpr ChartFrame narrowSizeFrame = {60, 388, 0, 240, 1, 1,      narrowChartWidth,
                                               14, 14,  3, 20,  8, nullptr};
inline constexpr ChartFrame narrowThreadFrame = {76, 388, 0, 240, 1, 1,      narrowChartWidth,
                                                 14, 14,  3, 20,  8, nullptr};
inline constexpr ChartFrame sizeChartFrame = {
    78, 940, 44, 300, 0, 0, chartWidth, 12, 11, 1, 16, 78, &narrowSizeFrame};
inline constexpr ChartFrame threadChartFrame = {
    86, 940, 44, 300, 1, 0, chartWidth, 12, 11, 1, 16, 86, &narrowThreadFrame};

// The page draws each chart in the narrow layout of its wide frame first, then in the wide
// one; its style shows the narrow drawing instead of the one after it on a narrow screen.
// The SVG document has the wide drawings alone. A chart on the page, draw(frame) in both
// layouts of `wide`:
template <typename Draw>
std::string PageDrawings(const ChartFrame &wide, const Draw &draw) {
    return draw(*wide.narrowLayout) + draw(wide);
}

// The frame of `layout` under `title` (markup): in the narrow layout the plot begins below
// the title's lines and the value caption above the plot; the wide frame as it is.
ChartFrame Titled(const ChartFrame &layout, const std::string &title);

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

// A log 10 value axis in whole decades: from the power of ten at or below the lowest figure
// to the one at or above the highest, at least one decade.
struct LogAxis {
    double lowDecade;
    double highDecade;
};
LogAxis DecadesAround(double lowest, double highest);
double LogY(const ChartFrame &frame, const LogAxis &axis, double value);

// The width of `text` (markup: an entity is one character) in type of `size` pixels, a
// little more than the fonts the charts name give it, so that a text measured to fit does.
double TextWidth(const std::string &text, double size, bool bold);
// `text` in lines no wider than `width`, broken at spaces (a word wider than that alone).
std::vector<std::string> WrappedLines(const std::string &text, double width, double size,
                                      bool bold);
// The distance of the lines of a wrapped text.
double LineStep(int size);

// <svg class="KIND"ATTRIBUTES ...> of the frame's width and `height`, on a white ground; of
// the narrow layout its class is "KIND narrow".
std::string ChartOpen(const ChartFrame &frame, const char *kind, const std::string &attributes,
                      int height);
// The chart's title (markup) above the plot's left edge, its baseline at `baseline` (wide; in
// the narrow layout the lines Titled() made room for, from the drawing's left).
std::string ChartTitle(const ChartFrame &frame, const std::string &title, int baseline = 26);
// A line across the plot at `y` (dotted, or solid) with its label left of the plot.
std::string GridLine(const ChartFrame &frame, double y, bool dashed, const std::string &label);
// The axes: `gridLines`, the size axis with its ticks, labels and caption, the outline of
// the plot and the caption of the value axis.
std::string Axes(const ChartFrame &frame, const std::string &gridLines, const char *sizeCaption,
                 const char *valueCaption);
// The baseline of the last line of the size caption that Axes() draws.
double CaptionBaseline(const ChartFrame &frame, const char *sizeCaption);

// The regions of `levels` shaded across the plot, each labelled at its top.
std::string LevelShading(const ChartFrame &frame, const CacheLevels &levels);

// A series: <g ATTRIBUTES> with the line through `points` (solid, or `dash`) and its marks.
std::string SeriesGroup(const std::string &attributes, const std::string &points, const char *dash,
                        const std::string &marks);

// The line of a legend entry, 28 pixels from x, its text's baseline at `baseline`.
std::string LegendLine(double x, double baseline, const std::string &style);
// `stroke="COLOUR" stroke-width="WIDTH"` with DASH, the style of a legend's line.
std::string Stroke(const char *colour, const char *width, const char *dash);

// Text from x at `baseline` (markup, with ATTRIBUTES, each with its leading space) in type of
// `size`: one <text> where it fits before the drawing's right edge, else wrapped to it, a
// tspan a line. The baseline of its last line in *last.
std::string FlowText(const ChartFrame &frame, double x, double baseline,
                     const std::string &attributes, const std::string &text, int size,
                     double *last);
// Lines of text under one another from `y`, `lineHeight` apart, a tspan each from x, in one
// <text ATTRIBUTES> (each with its leading space).
std::string TextRows(const std::string &attributes, const std::vector<std::string> &lines, double x,
                     double y, double lineHeight);
