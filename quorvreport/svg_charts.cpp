// The charts: MB/s against size on a log-2 axis from 4 KB to 1 GB, one line per run and
// data type, the cache levels shaded behind, a legend below. Drawn as SVG text with
// coordinates to a tenth of a pixel, so the same runs give the same bytes.
#include <cmath>
#include <cstdio>
#include <string>

#include "quorvreport/outputs.h"
#include "quorvreport/run_colours.h"
#include "quorvreport/text_clean.h"

namespace {

const int chartWidth = 960;
const double plotLeft = 78;
const double plotRight = 940;
const double plotTop = 44;
const double plotHeight = 300;
const double plotBottom = plotTop + plotHeight;
const int axisRows = 19;  // 4 KB to 1048576 KB
const int stripHeight = 16;
const int legendLine = 32;  // a run's name and start, and its CPU line under them

const char *const typeLabels[resultTypes] = {"Dble", "Sngl", "Int"};
const char *const typeDashes[resultTypes] = {"", "7 4", "2 3"};
const char *const chartTitles[resultOperations] = {
    "Dot product  s=s+x[m]*y[m]  (Int: s=s+x[m]+y[m])", "Add  x[m]=x[m]+y[m]", "Copy  x[m]=y[m]"};
const char *const sizeLabels[axisRows] = {"4K",   "8K",   "16K",  "32K",  "64K", "128K", "256K",
                                          "512K", "1M",   "2M",   "4M",   "8M",  "16M",  "32M",
                                          "64M",  "128M", "256M", "512M", "1G"};

std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

double RowX(double row) {
    return plotLeft + (plotRight - plotLeft) * row / (axisRows - 1);
}

// Left and right edge of the rows first..last, halfway to the neighbouring sizes.
double RegionLeft(int32_t first) {
    return first == 0 ? plotLeft : RowX(first - 0.5);
}
double RegionRight(int32_t last) {
    return last >= axisRows - 1 ? plotRight : RowX(last + 0.5);
}

bool Plotted(double speed) {
    return std::isfinite(speed) && speed > 0.0;
}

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
    std::snprintf(text, sizeof text, value >= 1 || value == 0 ? "%.0f" : "%.6g", value);
    return text;
}

// The first run whose curves show a step: its levels shade the plot.
const ReportRun *ShadingRun(const std::vector<ReportRun> &runs) {
    for (const ReportRun &run : runs)
        if (run.levels.regionCount > 0) return &run;
    return nullptr;
}

std::string Shading(const ReportRun &run) {
    std::string svg = "<g class=\"cache-levels\">\n";
    for (int32_t i = 0; i < run.levels.regionCount; ++i) {
        const double left = RegionLeft(run.levels.firstRow[i]);
        const double right = RegionRight(run.levels.lastRow[i]);
        const bool ram = std::string(run.levels.label[i]) == "RAM";
        const char *fill = ram ? "#f8e9dc" : (i % 2 ? "#eaf1f8" : "#d9e6f3");
        svg += "<rect x=\"" + Number(left) + "\" y=\"" + Number(plotTop) + "\" width=\"" +
               Number(right - left) + "\" height=\"" + Number(plotHeight) + "\" fill=\"" + fill +
               "\"/>\n";
        svg += "<text class=\"cache-label\" x=\"" + Number((left + right) / 2) + "\" y=\"" +
               Number(plotTop + 18) +
               "\" text-anchor=\"middle\" font-size=\"15\" font-weight=\"bold\" fill=\"#4a5a6a\">" +
               run.levels.label[i] + "</text>\n";
    }
    return svg + "</g>\n";
}

std::string Axes(double top, double step) {
    std::string svg = "<g class=\"axes\" font-size=\"12\" fill=\"#333\">\n";
    for (int k = 0; k <= 20 && k * step <= top * (1 + 1e-9); ++k) {
        const double y = plotBottom - plotHeight * (k * step) / top;
        svg += "<line x1=\"" + Number(plotLeft) + "\" y1=\"" + Number(y) + "\" x2=\"" +
               Number(plotRight) + "\" y2=\"" + Number(y) + "\" stroke=\"#c8c8c8\"" +
               (k == 0 ? "" : " stroke-dasharray=\"2 3\"") + "/>\n";
        svg += "<text x=\"" + Number(plotLeft - 6) + "\" y=\"" + Number(y + 4) +
               "\" text-anchor=\"end\">" + TickText(k * step) + "</text>\n";
    }
    for (int r = 0; r < axisRows; ++r) {
        const double x = RowX(r);
        svg += "<line x1=\"" + Number(x) + "\" y1=\"" + Number(plotBottom) + "\" x2=\"" +
               Number(x) + "\" y2=\"" + Number(plotBottom + 5) + "\" stroke=\"#666\"/>\n";
        svg += "<text x=\"" + Number(x) + "\" y=\"" + Number(plotBottom + 18) +
               "\" text-anchor=\"middle\">" + sizeLabels[r] + "</text>\n";
    }
    svg += "<rect x=\"" + Number(plotLeft) + "\" y=\"" + Number(plotTop) + "\" width=\"" +
           Number(plotRight - plotLeft) + "\" height=\"" + Number(plotHeight) +
           "\" fill=\"none\" stroke=\"#666\"/>\n";
    svg += "<text x=\"" + Number((plotLeft + plotRight) / 2) + "\" y=\"" + Number(plotBottom + 36) +
           "\" text-anchor=\"middle\">size of x and y together (KB of 1000 bytes), log 2 "
           "scale</text>\n";
    svg += "<text x=\"18\" y=\"" + Number(plotTop + plotHeight / 2) +
           "\" text-anchor=\"middle\" transform=\"rotate(-90 18 " +
           Number(plotTop + plotHeight / 2) + ")\">MB/s</text>\n";
    return svg + "</g>\n";
}

std::string Series(const ReportRun &run, size_t index, int operation, double top) {
    std::string svg;
    const ResultsTable &table = run.section.table;
    for (int32_t type = 0; type < resultTypes; ++type) {
        std::string points;
        std::string marks;
        for (int32_t r = 0; r < table.rowsMeasured && r < axisRows; ++r) {
            const double speed = table.speeds[r][ColumnOf(operation, type)];
            if (!Plotted(speed)) continue;
            const std::string x = Number(RowX(r));
            const std::string y = Number(plotBottom - plotHeight * speed / top);
            points += (points.empty() ? "" : " ") + x + "," + y;
            marks += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"2.5\"/>";
        }
        if (points.empty()) continue;
        svg += std::string("<g class=\"series\" data-run=\"") + std::to_string(index + 1) +
               "\" data-type=\"" + typeNames[type] + "\" stroke=\"" + RunColour(index) +
               "\" fill=\"" + RunColour(index) + "\">\n<polyline points=\"" + points +
               "\" fill=\"none\" stroke-width=\"2\"" +
               (typeDashes[type][0] ? std::string(" stroke-dasharray=\"") + typeDashes[type] + "\""
                                    : std::string()) +
               "/>\n" + marks + "\n</g>\n";
    }
    return svg;
}

// With several runs, each run's own levels as a strip in its colour under the axis.
std::string Strips(const std::vector<ReportRun> &runs, double y0) {
    std::string svg = "<g class=\"level-strips\" font-size=\"11\">\n";
    for (size_t i = 0; i < runs.size(); ++i) {
        const double y = y0 + static_cast<double>(i) * stripHeight;
        const CacheLevels &levels = runs[i].levels;
        svg += "<rect x=\"" + Number(plotLeft) + "\" y=\"" + Number(y) + "\" width=\"" +
               Number(plotRight - plotLeft) + "\" height=\"" + Number(stripHeight - 3) +
               "\" fill=\"" + RunColour(i) + "\" fill-opacity=\"0.12\"/>\n";
        if (levels.regionCount == 0) {
            svg += "<text x=\"" + Number(plotLeft + 4) + "\" y=\"" + Number(y + 10) +
                   "\" fill=\"#333\">#" + std::to_string(i + 1) +
                   ": no step in the curves</text>\n";
        }
        for (int32_t k = 0; k < levels.regionCount; ++k) {
            const double left = RegionLeft(levels.firstRow[k]);
            const double right = RegionRight(levels.lastRow[k]);
            if (k > 0)
                svg += "<line x1=\"" + Number(left) + "\" y1=\"" + Number(y) + "\" x2=\"" +
                       Number(left) + "\" y2=\"" + Number(y + stripHeight - 3) + "\" stroke=\"" +
                       RunColour(i) + "\" stroke-width=\"2\"/>\n";
            svg += "<text class=\"strip-label\" x=\"" + Number((left + right) / 2) + "\" y=\"" +
                   Number(y + 10) + "\" text-anchor=\"middle\" fill=\"" + RunColour(i) + "\">" +
                   levels.label[k] + "</text>\n";
        }
    }
    return svg + "</g>\n";
}

std::string Legend(const std::vector<ReportRun> &runs, const ReportRun *shading, double y0) {
    std::string svg = "<g class=\"legend\" font-size=\"12\" fill=\"#222\">\n";
    for (size_t i = 0; i < runs.size(); ++i) {
        const double y = y0 + static_cast<double>(i) * legendLine;
        svg += "<g class=\"legend-entry\"><line x1=\"" + Number(plotLeft) + "\" y1=\"" +
               Number(y - 4) + "\" x2=\"" + Number(plotLeft + 28) + "\" y2=\"" + Number(y - 4) +
               "\" stroke=\"" + RunColour(i) + "\" stroke-width=\"3\"/><text x=\"" +
               Number(plotLeft + 36) + "\" y=\"" + Number(y) + "\">" + HtmlText(RunName(runs[i])) +
               " \u00b7 " + HtmlText(runs[i].section.startText) + "</text><text x=\"" +
               Number(plotLeft + 36) + "\" y=\"" + Number(y + 14) +
               "\" font-size=\"11\" fill=\"#555\">" + HtmlText(CpuText(runs[i])) + "</text></g>\n";
    }
    const double y = y0 + static_cast<double>(runs.size()) * legendLine;
    double x = plotLeft;
    for (int type = 0; type < resultTypes; ++type) {
        svg += "<line x1=\"" + Number(x) + "\" y1=\"" + Number(y - 4) + "\" x2=\"" +
               Number(x + 28) + "\" y2=\"" + Number(y - 4) +
               "\" stroke=\"#444\" stroke-width=\"2\"" +
               (typeDashes[type][0] ? std::string(" stroke-dasharray=\"") + typeDashes[type] + "\""
                                    : std::string()) +
               "/><text x=\"" + Number(x + 34) + "\" y=\"" + Number(y) + "\">" + typeLabels[type] +
               "</text>\n";
        x += 90;
    }
    const std::string note =
        shading ? "shaded: cache levels found in the curves of " + RunName(*shading)
                : std::string("no cache step found in the curves");
    svg += "<text x=\"" + Number(x + 10) + "\" y=\"" + Number(y) + "\" fill=\"#555\">" +
           HtmlText(note) + "</text>\n";
    return svg + "</g>\n";
}

}  // namespace

std::string ChartSvg(const std::vector<ReportRun> &runs, int operation, int top, int *height) {
    double highest = 0.0;
    for (const ReportRun &run : runs)
        for (int32_t r = 0; r < run.section.table.rowsMeasured && r < axisRows; ++r)
            for (int32_t type = 0; type < resultTypes; ++type) {
                const double speed = run.section.table.speeds[r][ColumnOf(operation, type)];
                if (Plotted(speed) && speed > highest) highest = speed;
            }
    const double step = TickStep(highest > 0.0 ? highest : 1.0);
    const double axisTop = step * std::ceil((highest > 0.0 ? highest : 1.0) / step);

    const ReportRun *shading = ShadingRun(runs);
    const double strips = plotBottom + 50;
    const double legend =
        strips + (runs.size() > 1 ? static_cast<double>(runs.size()) * stripHeight : 0.0) + 14;
    *height = static_cast<int>(legend) + static_cast<int>(runs.size() + 1) * legendLine;

    const std::string h = std::to_string(*height);
    std::string svg = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" ") +
                      "data-operation=\"" + operationNames[operation] + "\" y=\"" +
                      std::to_string(top) + "\" width=\"" + std::to_string(chartWidth) +
                      "\" height=\"" + h + "\" viewBox=\"0 0 " + std::to_string(chartWidth) + " " +
                      h + "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
    svg += "<rect width=\"" + std::to_string(chartWidth) + "\" height=\"" + h +
           "\" fill=\"#ffffff\"/>\n";
    svg += std::string("<text x=\"") + Number(plotLeft) +
           "\" y=\"26\" font-size=\"17\" font-weight=\"bold\" fill=\"#222\">" +
           HtmlText(chartTitles[operation]) + "</text>\n";
    if (shading) svg += Shading(*shading);
    svg += Axes(axisTop, step);
    for (size_t i = 0; i < runs.size(); ++i) svg += Series(runs[i], i, operation, axisTop);
    if (runs.size() > 1) svg += Strips(runs, strips);
    svg += Legend(runs, shading, legend);
    return svg + "</svg>\n";
}

void WriteSvg(FILE *out, const std::vector<ReportRun> &runs) {
    std::string charts;
    int top = 0;
    for (int operation = 0; operation < resultOperations; ++operation) {
        int height = 0;
        charts += ChartSvg(runs, operation, top, &height);
        top += height;
    }
    if (HasLatency(runs)) {
        int height = 0;
        charts += LatencyChartSvg(runs, top, &height);
        top += height;
    }
    const std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"" +
        std::to_string(chartWidth) + "\" height=\"" + std::to_string(top) + "\" viewBox=\"0 0 " +
        std::to_string(chartWidth) + " " + std::to_string(top) + "\">\n" + charts + "</svg>\n";
    std::fwrite(svg.data(), 1, svg.size(), out);
}
