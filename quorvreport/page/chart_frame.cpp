// The plot area, its axes, its shading and the pieces of a legend, shared by every chart.
#include "quorvreport/page/chart_frame.h"

#include <cmath>
#include <cstdio>

#include "quorvreport/page/svg_text.h"

const char *const sizeAxisLabels[sizeAxisRows] = {
    "4K", "8K", "16K", "32K", "64K", "128K", "256K", "512K", "1M", "2M",
    "4M", "8M", "16M", "32M", "64M", "128M", "256M", "512M", "1G"};

namespace {

// A tick step of 1, 2 or 5 times a power of ten giving at most six steps up to `top`.
double TickStep(double top) {
    double magnitude = 1.0;
    while (magnitude * 10 <= top / 6) magnitude *= 10;
    while (magnitude > top / 6 && magnitude > 1e-300) magnitude /= 10;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * magnitude * 6 >= top) return factor * magnitude;
    }
    return 10 * magnitude;
}

std::string TickText(double value) {
    char text[64];
    // Whole ticks as whole numbers; a ratio's 1.5 as it is.
    std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.6g", value);
    return text;
}

}  // namespace

double FrameBottom(const ChartFrame &frame) {
    return frame.top + frame.height;
}

double SizeX(const ChartFrame &frame, double row) {
    return frame.left + (frame.right - frame.left) * row / (sizeAxisRows - 1);
}

double RegionLeft(const ChartFrame &frame, int32_t first) {
    return first == 0 ? frame.left : SizeX(frame, first - 0.5);
}

double RegionRight(const ChartFrame &frame, int32_t last) {
    return last >= sizeAxisRows - 1 ? frame.right : SizeX(frame, last + 0.5);
}

bool Plotted(double figure) {
    return std::isfinite(figure) && figure > 0.0;
}

LinearAxis LinearAxisTo(double highest) {
    const double top = highest > 0.0 ? highest : 1.0;
    const double step = TickStep(top);
    return LinearAxis{step, step * std::ceil(top / step)};
}

double LinearY(const ChartFrame &frame, double top, double value) {
    return FrameBottom(frame) - frame.height * value / top;
}

std::string LinearGrid(const ChartFrame &frame, const LinearAxis &axis) {
    std::string svg;
    for (int k = 0; k <= 20 && k * axis.step <= axis.top * (1 + 1e-9); ++k)
        svg += GridLine(frame, LinearY(frame, axis.top, k * axis.step), k != 0,
                        TickText(k * axis.step));
    return svg;
}

LogAxis DecadesAround(double lowest, double highest) {
    LogAxis axis{std::floor(std::log10(lowest)), std::ceil(std::log10(highest))};
    if (axis.highDecade <= axis.lowDecade) axis.highDecade = axis.lowDecade + 1;
    return axis;
}

double LogY(const ChartFrame &frame, const LogAxis &axis, double value) {
    return FrameBottom(frame) -
           frame.height * (std::log10(value) - axis.lowDecade) / (axis.highDecade - axis.lowDecade);
}

std::string ChartOpen(const char *kind, const std::string &attributes, int height) {
    const std::string h = std::to_string(height);
    const std::string w = std::to_string(chartWidth);
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"") + kind + "\"" +
           attributes + " width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
           "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n<rect width=\"" + w +
           "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
}

std::string ChartTitle(const ChartFrame &frame, const std::string &title) {
    const char style[] = " font-size=\"17\" font-weight=\"bold\" fill=\"#222\"";
    if (frame.tenthsEverywhere)
        return SvgText(frame.left, 26, std::string(" text-anchor=\"start\"") + style, title) + "\n";
    return "<text x=\"" + Coordinate(frame.left) + "\" y=\"26\"" + style + ">" + title +
           "</text>\n";
}

std::string GridLine(const ChartFrame &frame, double y, bool dashed, const std::string &label) {
    return SvgLine(frame.left, y, frame.right, y,
                   std::string("stroke=\"#c8c8c8\"") + Dash(dashed ? "2 3" : "")) +
           "\n" + SvgText(frame.left - 6, y + 4, " text-anchor=\"end\"", label) + "\n";
}

std::string Axes(const ChartFrame &frame, const std::string &gridLines, const char *sizeCaption,
                 const char *valueCaption) {
    const double bottom = FrameBottom(frame);
    std::string svg = "<g class=\"axes\" font-size=\"12\" fill=\"#333\">\n" + gridLines;
    for (int r = 0; r < sizeAxisRows; ++r) {
        const double x = SizeX(frame, r);
        svg += SvgLine(x, bottom, x, bottom + 5, "stroke=\"#666\"") + "\n" +
               SvgText(x, bottom + 18, " text-anchor=\"middle\"", sizeAxisLabels[r]) + "\n";
    }
    svg += SvgRect(frame.left, frame.top, frame.right - frame.left, frame.height,
                   "fill=\"none\" stroke=\"#666\"") +
           "\n" +
           SvgText((frame.left + frame.right) / 2, bottom + 36, " text-anchor=\"middle\"",
                   sizeCaption) +
           "\n";
    // Turned to run up the left edge, centred on the plot.
    const std::string middle = Coordinate(frame.top + frame.height / 2);
    svg += std::string("<text x=\"") + (frame.tenthsEverywhere ? "18.0" : "18") + "\" y=\"" +
           middle + "\" text-anchor=\"middle\" transform=\"rotate(-90 18 " + middle + ")\">" +
           valueCaption + "</text>\n";
    return svg + "</g>\n";
}

std::string LevelShading(const ChartFrame &frame, const CacheLevels &levels) {
    std::string svg = "<g class=\"cache-levels\">\n";
    for (int32_t i = 0; i < levels.regionCount; ++i) {
        const double left = RegionLeft(frame, levels.firstRow[i]);
        const double right = RegionRight(frame, levels.lastRow[i]);
        const bool ram = std::string(levels.label[i]) == "RAM";
        const char *fill = ram ? "#f8e9dc" : (i % 2 ? "#eaf1f8" : "#d9e6f3");
        svg += SvgRect(left, frame.top, right - left, frame.height,
                       std::string("fill=\"") + fill + "\"") +
               "\n" +
               SvgClassText("cache-label", (left + right) / 2, frame.top + 18,
                            " text-anchor=\"middle\" font-size=\"15\" font-weight=\"bold\" "
                            "fill=\"#4a5a6a\"",
                            levels.label[i]) +
               "\n";
    }
    return svg + "</g>\n";
}

std::string SeriesGroup(const std::string &attributes, const std::string &points, const char *dash,
                        const std::string &marks) {
    return "<g" + attributes + ">\n<polyline points=\"" + points +
           "\" fill=\"none\" stroke-width=\"2\"" + Dash(dash) + "/>\n" + marks + "\n</g>\n";
}

std::string LegendLine(double x, double baseline, const std::string &style) {
    return SvgLine(x, baseline - 4, x + 28, baseline - 4, style);
}

std::string Stroke(const char *colour, const char *width, const char *dash) {
    return std::string("stroke=\"") + colour + "\" stroke-width=\"" + width + "\"" + Dash(dash);
}
