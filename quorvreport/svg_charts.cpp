// The charts: MB/s against size on a log-2 axis from 4 KB to 1 GB, one line per run and
// data type, the cache levels shaded behind, a legend below. Drawn as SVG text with
// coordinates to a tenth of a pixel, so the same runs give the same bytes.
#include <cmath>
#include <cstdio>
#include <string>

#include "quorvreport/chart_axis.h"
#include "quorvreport/number_text.h"
#include "quorvreport/outputs.h"
#include "quorvreport/run_colours.h"
#include "quorvreport/run_styles.h"
#include "quorvreport/shared_levels.h"
#include "quorvreport/text_clean.h"

namespace {

// Turns the measured speeds of the runs into one SVG chart per operation and stacks the charts
// into a document. ChartSvg finds one axis maximum for all runs, fixes the vertical layout, then
// joins the text from Shading, Axes, Series, Strips and Legend in painting order, since SVG draws
// later elements over earlier ones. The helpers share the plot rectangle below, and Axes, Series
// and Band must get the same axis maximum, or curves and grid would not match. A run's position in
// the vector picks its colour and marker and, plus one, gives its printed number.
const int chartWidth = 960;
const double plotLeft = 78;
const double plotRight = 940;
const double plotTop = 44;
const double plotHeight = 300;
const double plotBottom = plotTop + plotHeight;
// The distance from one strip to the next; Strips draws each bar 3 pixels shorter than this, which
// keeps a gap between runs.
const int stripHeight = 16;
const int legendLine = 32;  // a run's name and start, and its CPU line under them

const char *const typeLabels[resultTypes] = {"Dble", "Sngl", "Int"};
// Values for stroke-dasharray, indexed by type: "7 4" draws 7 pixels and skips 4. For an entry
// with no characters Series and Legend leave the attribute out, which gives a solid line.
const char *const typeDashes[resultTypes] = {"", "7 4", "2 3"};
const char *const chartTitles[resultOperations] = {
    "Dot product  s=s+x[m]*y[m]  (Int: s=s+x[m]+y[m])", "Add  x[m]=x[m]+y[m]", "Copy  x[m]=y[m]"};
// Under the dot chart, so that its flat curves are not read as RAM running as fast as L1.
const char *const dotChartNote[2] = {
    "The dot product is bound by its chain of additions, not by memory: it runs at about one",
    "speed from every level, and Sngl and Int at about half of Dble for the same reason."};

// Spreads the rows evenly, row 0 on plotLeft and the last row on plotRight. `row` is a double
// because the region edges ask for positions between two rows.
double RowX(double row) {
    return plotLeft + (plotRight - plotLeft) * row / (sizeAxisRows - 1);
}

// Left and right edge of the rows first..last, halfway to the neighbouring sizes.
double RegionLeft(int32_t first) {
    // The first row has no neighbour on its left, and half a row further would leave the plot, so
    // the region stops at the plot's edge. RegionRight does the same at the other end.
    return first == 0 ? plotLeft : RowX(first - 0.5);
}
double RegionRight(int32_t last) {
    return last >= sizeAxisRows - 1 ? plotRight : RowX(last + 0.5);
}

// A tick step of 1, 2 or 5 times a power of ten giving at most six steps up to `top`.
double TickStep(double top) {
    // `top` must be finite and above zero. For 1000, top / 6 is about 166.7, so the magnitude
    // settles at 100; six steps of 100 reach only 600, six of 200 reach 1200, and the step is 200.
    double magnitude = 1.0;
    while (magnitude * 10 <= top / 6) magnitude *= 10;
    while (magnitude > top / 6 && magnitude > 1e-300) magnitude /= 10;
    // The loops above leave ten times the magnitude above top / 6, so the factor 10 is large
    // enough where 1, 2 and 5 are not. Trying the factors in rising order gives the smallest step
    // that fits.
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

// The levels all runs agree on, shaded behind the plot.
std::string Shading(const CacheLevels &levels) {
    std::string svg = "<g class=\"cache-levels\">\n";
    // Neighbouring regions meet halfway between their rows. Where a row lies in no level, a gap
    // one row wide stays white: a level ending at row 5 and one starting at row 7 leave the
    // stretch from 5.5 to 6.5 unshaded.
    for (int32_t i = 0; i < levels.regionCount; ++i) {
        const double left = RegionLeft(levels.firstRow[i]);
        const double right = RegionRight(levels.lastRow[i]);
        // RAM is known by its label, not its index, since the number of levels before it can vary;
        // the other levels alternate between two blues so that neighbours can be told apart.
        const bool ram = std::string(levels.label[i]) == "RAM";
        const char *fill = ram ? "#f8e9dc" : (i % 2 ? "#eaf1f8" : "#d9e6f3");
        svg += "<rect x=\"" + Coordinate(left) + "\" y=\"" + Coordinate(plotTop) + "\" width=\"" +
               Coordinate(right - left) + "\" height=\"" + Coordinate(plotHeight) + "\" fill=\"" +
               fill + "\"/>\n";
        svg += "<text class=\"cache-label\" x=\"" + Coordinate((left + right) / 2) + "\" y=\"" +
               Coordinate(plotTop + 18) +
               "\" text-anchor=\"middle\" font-size=\"15\" font-weight=\"bold\" fill=\"#4a5a6a\">" +
               levels.label[i] + "</text>\n";
    }
    return svg + "</g>\n";
}

// `top` is the speed at the upper edge of the plot and `step` the distance between grid lines.
// ChartSvg makes `top` a multiple of `step`, so the last grid line falls on the upper edge.
std::string Axes(double top, double step) {
    std::string svg = "<g class=\"axes\" font-size=\"12\" fill=\"#333\">\n";
    // The small tolerance keeps the topmost line when k * step comes out a hair above `top`
    // through rounding; the limit on k bounds the loop whatever the step.
    for (int k = 0; k <= 20 && k * step <= top * (1 + 1e-9); ++k) {
        const double y = plotBottom - plotHeight * (k * step) / top;
        svg += "<line x1=\"" + Coordinate(plotLeft) + "\" y1=\"" + Coordinate(y) + "\" x2=\"" +
               Coordinate(plotRight) + "\" y2=\"" + Coordinate(y) + "\" stroke=\"#c8c8c8\"" +
               (k == 0 ? "" : " stroke-dasharray=\"2 3\"") + "/>\n";
        svg += "<text x=\"" + Coordinate(plotLeft - 6) + "\" y=\"" + Coordinate(y + 4) +
               "\" text-anchor=\"end\">" + TickText(k * step) + "</text>\n";
    }
    for (int r = 0; r < sizeAxisRows; ++r) {
        const double x = RowX(r);
        svg += "<line x1=\"" + Coordinate(x) + "\" y1=\"" + Coordinate(plotBottom) + "\" x2=\"" +
               Coordinate(x) + "\" y2=\"" + Coordinate(plotBottom + 5) + "\" stroke=\"#666\"/>\n";
        svg += "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(plotBottom + 18) +
               "\" text-anchor=\"middle\">" + sizeAxisLabels[r] + "</text>\n";
    }
    // The frame follows the grid lines so that it is painted over their ends.
    svg += "<rect x=\"" + Coordinate(plotLeft) + "\" y=\"" + Coordinate(plotTop) + "\" width=\"" +
           Coordinate(plotRight - plotLeft) + "\" height=\"" + Coordinate(plotHeight) +
           "\" fill=\"none\" stroke=\"#666\"/>\n";
    svg += "<text x=\"" + Coordinate((plotLeft + plotRight) / 2) + "\" y=\"" +
           Coordinate(plotBottom + 36) +
           "\" text-anchor=\"middle\">size of x and y together (KB of 1000 bytes), log 2 "
           "scale</text>\n";
    svg += "<text x=\"18\" y=\"" + Coordinate(plotTop + plotHeight / 2) +
           "\" text-anchor=\"middle\" transform=\"rotate(-90 18 " +
           Coordinate(plotTop + plotHeight / 2) + ")\">MB/s</text>\n";
    return svg + "</g>\n";
}

// Of a median group, the band from the lowest to the highest figure of each size, behind the
// line of medians.
std::string Band(const ReportRun &run, size_t index, int32_t column, double top) {
    // Only a run with a spread, that is a median group, has a band.
    if (!run.spread) return "";
    std::string low;
    std::string high;
    bool repeated = false;
    const int32_t rows = run.section.table.rowsMeasured;
    for (int32_t r = 0; r < rows && r < sizeAxisRows; ++r) {
        // One size with more than one measurement is enough for a band; with none, lowest and
        // highest have nothing to show and the band is dropped below.
        repeated = repeated || run.spread->count[r][column] > 1;
        const double lowest = run.spread->low[r][column];
        const double highest = run.spread->high[r][column];
        // One figure that cannot be plotted drops the whole band, because the polygon needs both
        // edges at every row.
        if (!Plotted(lowest) || !Plotted(highest)) return "";
        const std::string x = Coordinate(RowX(r));
        // The lower edge is appended and the upper edge is put in front, so the upper one runs
        // from right to left. Joined, they go once round the area: for rows 0 and 1 the points are
        // low 0, low 1, high 1, high 0. Appending both would make the outline cross itself.
        low += x + "," + Coordinate(plotBottom - plotHeight * lowest / top) + " ";
        high = x + "," + Coordinate(plotBottom - plotHeight * highest / top) + " " + high;
    }
    if (!repeated) return "";
    // `repeated` can only be set inside the loop, so at least one row was added here and `high`
    // ends in a space, which is cut off.
    return std::string("<polygon class=\"band\" points=\"") + low +
           high.substr(0, high.size() - 1) + "\" fill=\"" + RunColour(index) +
           "\" fill-opacity=\"0.18\" stroke=\"none\"/>\n";
}

// The tooltip of a point: run, size, kernel and figure (of a median, with its spread).
std::string PointTitle(const ReportRun &run, size_t index, int32_t row, int operation,
                       int32_t type) {
    const int32_t column = ColumnOf(operation, type);
    std::string figure = DerivedNumber(run.section.table.speeds[row][column]) + " MB/s";
    // A size with a count of 1 keeps its plain figure, even in a run that has a spread.
    if (run.spread && run.spread->count[row][column] > 1)
        figure = "median " + figure + " (" + DerivedNumber(run.spread->low[row][column]) +
                 "\u2013" + DerivedNumber(run.spread->high[row][column]) + ", " +
                 std::to_string(run.spread->count[row][column]) + " runs)";
    // The run's name is escaped here because Series puts this text straight into a title element.
    // The size is cut to whole KB of 1000 bytes, the unit of the axis.
    return "run " + std::to_string(index + 1) + ": " + HtmlEscaped(RunName(run)) + ", " +
           std::to_string(run.section.table.usedBytes[row] / 1000) + " KB, " + typeNames[type] +
           " " + operationNames[operation] + ", " + figure;
}

// Draws one run's curves for one operation, a group for each type. A speed maps linearly to
// height: with `top` at 1000, a speed of 250 lies 75 pixels above plotBottom, at y 269.
std::string Series(const ReportRun &run, size_t index, int operation, double top) {
    std::string svg;
    const ResultsTable &table = run.section.table;
    for (int32_t type = 0; type < resultTypes; ++type) {
        // The band goes in before the line, so that the line and its markers are painted over it.
        svg += Band(run, index, ColumnOf(operation, type), top);
        std::string points;
        std::string marks;
        for (int32_t r = 0; r < table.rowsMeasured && r < sizeAxisRows; ++r) {
            const double speed = table.speeds[r][ColumnOf(operation, type)];
            // A figure that cannot be plotted gets no point and no marker; the polyline then joins
            // the points on either side of it directly.
            if (!Plotted(speed)) continue;
            const std::string x = Coordinate(RowX(r));
            const std::string y = Coordinate(plotBottom - plotHeight * speed / top);
            points += (points.empty() ? "" : " ") + x + "," + y;
            marks += MarkerSvg(RunMarker(index), x, y,
                               "<title>" + PointTitle(run, index, r, operation, type) + "</title>");
        }
        // A polyline without points would show nothing, so a type with no usable figure gets no
        // group.
        if (points.empty()) continue;
        // The polyline sets its own fill to none, because it would otherwise take the group's fill
        // and colour the area under the curve. The markers come after it and lie on top.
        svg += std::string("<g class=\"series\" data-run=\"") + std::to_string(index + 1) +
               "\" data-type=\"" + typeNames[type] + "\" data-marker=\"" +
               MarkerName(RunMarker(index)) + "\" stroke=\"" + RunColour(index) + "\" fill=\"" +
               RunColour(index) + "\">\n<polyline points=\"" + points +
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
        svg += "<rect x=\"" + Coordinate(plotLeft) + "\" y=\"" + Coordinate(y) + "\" width=\"" +
               Coordinate(plotRight - plotLeft) + "\" height=\"" + Coordinate(stripHeight - 3) +
               "\" fill=\"" + RunColour(i) + "\" fill-opacity=\"0.12\"/>\n";
        svg += "<text class=\"strip-run\" x=\"" + Coordinate(plotLeft - 6) + "\" y=\"" +
               Coordinate(y + 10) + "\" text-anchor=\"end\" fill=\"" + RunColour(i) + "\">run " +
               std::to_string(i + 1) + "</text>\n";
        // A strip without levels says why: fewer than four sizes are too few to look for steps,
        // while with four or more none was found.
        if (levels.regionCount == 0) {
            svg += "<text x=\"" + Coordinate(plotLeft + 4) + "\" y=\"" + Coordinate(y + 10) +
                   "\" fill=\"#333\">" +
                   (runs[i].section.table.rowsMeasured < 4 ? "too few sizes for levels"
                                                           : "no step in the curves") +
                   "</text>\n";
        }
        for (int32_t k = 0; k < levels.regionCount; ++k) {
            const double left = RegionLeft(levels.firstRow[k]);
            const double right = RegionRight(levels.lastRow[k]);
            // The line marks the border to the level before, so the first level needs none.
            if (k > 0)
                svg += "<line x1=\"" + Coordinate(left) + "\" y1=\"" + Coordinate(y) + "\" x2=\"" +
                       Coordinate(left) + "\" y2=\"" + Coordinate(y + stripHeight - 3) +
                       "\" stroke=\"" + RunColour(i) + "\" stroke-width=\"2\"/>\n";
            svg += "<text class=\"strip-label\" x=\"" + Coordinate((left + right) / 2) + "\" y=\"" +
                   Coordinate(y + 10) + "\" text-anchor=\"middle\" fill=\"" + RunColour(i) + "\">" +
                   levels.label[k] + "</text>\n";
        }
    }
    return svg + "</g>\n";
}

// Writes two lines of text for each run, then a row with the dash pattern of each type, then the
// source of the levels. `y0` is the text baseline of the first entry.
std::string Legend(const std::vector<ReportRun> &runs, const SharedLevels &shared, double y0) {
    std::string svg = "<g class=\"legend\" font-size=\"12\" fill=\"#222\">\n";
    for (size_t i = 0; i < runs.size(); ++i) {
        const double y = y0 + static_cast<double>(i) * legendLine;
        // The name goes through HtmlEscaped alone, while the start and CPU texts also need
        // cleaning: HtmlText would take each non-ASCII byte of a UTF-8 name for a character and
        // encode it again.
        svg += "<g class=\"legend-entry\" stroke=\"" + std::string(RunColour(i)) + "\" fill=\"" +
               RunColour(i) + "\"><line x1=\"" + Coordinate(plotLeft) + "\" y1=\"" +
               Coordinate(y - 4) + "\" x2=\"" + Coordinate(plotLeft + 28) + "\" y2=\"" +
               Coordinate(y - 4) + "\" stroke-width=\"3\"/>" +
               MarkerSvg(RunMarker(i), Coordinate(plotLeft + 14), Coordinate(y - 4), "") +
               "<text x=\"" + Coordinate(plotLeft + 36) + "\" y=\"" + Coordinate(y) +
               "\" stroke=\"none\" fill=\"#222\">run " + std::to_string(i + 1) + ": " +
               HtmlEscaped(RunName(runs[i])) + " \u00b7 " + HtmlText(runs[i].section.startText) +
               "</text><text x=\"" + Coordinate(plotLeft + 36) + "\" y=\"" + Coordinate(y + 14) +
               "\" font-size=\"11\" stroke=\"none\" fill=\"#555\">" + HtmlText(CpuText(runs[i])) +
               "</text></g>\n";
    }
    const double y = y0 + static_cast<double>(runs.size()) * legendLine;
    double x = plotLeft;
    for (int type = 0; type < resultTypes; ++type) {
        svg += "<line x1=\"" + Coordinate(x) + "\" y1=\"" + Coordinate(y - 4) + "\" x2=\"" +
               Coordinate(x + 28) + "\" y2=\"" + Coordinate(y - 4) +
               "\" stroke=\"#444\" stroke-width=\"2\"" +
               (typeDashes[type][0] ? std::string(" stroke-dasharray=\"") + typeDashes[type] + "\""
                                    : std::string()) +
               "/><text x=\"" + Coordinate(x + 34) + "\" y=\"" + Coordinate(y) + "\">" +
               typeLabels[type] + "</text>\n";
        x += 90;
    }
    // The source of the levels, a sentence to a line.
    std::string source = LevelSourceText(shared);
    double line = y + 18;
    svg += "<text class=\"level-source\" font-size=\"11\" fill=\"#555\">";
    // Splits at "; ", keeping the semicolon and dropping the space. With "a; b" the first piece is
    // "a;" and the search goes on at 3; no further separator is found, "b" is taken to the end,
    // and `at` becomes npos, which ends the loop.
    for (size_t at = 0; at != std::string::npos;) {
        const size_t end = source.find("; ", at);
        svg += "<tspan x=\"" + Coordinate(plotLeft) + "\" y=\"" + Coordinate(line) + "\">" +
               HtmlText(source.substr(at, end == std::string::npos ? end : end + 1 - at)) +
               "</tspan>";
        line += 14;
        at = end == std::string::npos ? end : end + 2;
    }
    return svg + "</text>\n</g>\n";
}

}  // namespace

// `top` is here the y position of this chart in the page, not the axis maximum that the helpers
// call `top`. The caller gets the chart's height through `height`, which must not be null, and
// adds it to `top` for the next chart.
std::string ChartSvg(const std::vector<ReportRun> &runs, int operation, int top, int legend,
                     int *height) {
    double highest = 0.0;
    for (const ReportRun &run : runs)
        for (int32_t r = 0; r < run.section.table.rowsMeasured && r < sizeAxisRows; ++r)
            for (int32_t type = 0; type < resultTypes; ++type) {
                const double speed = run.section.table.speeds[r][ColumnOf(operation, type)];
                if (Plotted(speed) && speed > highest) highest = speed;
            }
    // Without a single usable speed the axis runs to 1, which keeps TickStep and the divisions by
    // the axis maximum away from zero. A highest speed of 950 gives a step of 200 and an axis up
    // to 1000.
    const double step = TickStep(highest > 0.0 ? highest : 1.0);
    const double axisTop = step * std::ceil((highest > 0.0 ? highest : 1.0) / step);

    const SharedLevels shared = FindSharedLevels(runs);
    // The dot chart needs more room under the axis for its two-line note. For dot with 3 runs the
    // strips start at 428, the legend at 428 + 48 + 14 = 490, and the height is 490 + 5 * 32 =
    // 650. The two extra legend units, 64 pixels, hold the row of types and up to four source
    // lines, at 18, 32, 46 and 60 below it.
    const double strips = plotBottom + (operation == dotOperation ? 84 : 50);
    const double legendTop =
        strips + (runs.size() > 1 ? static_cast<double>(runs.size()) * stripHeight : 0.0) + 14;
    *height =
        static_cast<int>(legendTop) + (legend ? static_cast<int>(runs.size() + 2) * legendLine : 0);

    const std::string h = std::to_string(*height);
    std::string svg = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" ") +
                      "data-operation=\"" + operationNames[operation] + "\" y=\"" +
                      std::to_string(top) + "\" width=\"" + std::to_string(chartWidth) +
                      "\" height=\"" + h + "\" viewBox=\"0 0 " + std::to_string(chartWidth) + " " +
                      h + "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
    svg += "<rect width=\"" + std::to_string(chartWidth) + "\" height=\"" + h +
           "\" fill=\"#ffffff\"/>\n";
    svg += std::string("<text x=\"") + Coordinate(plotLeft) +
           "\" y=\"26\" font-size=\"17\" font-weight=\"bold\" fill=\"#222\">" +
           HtmlText(chartTitles[operation]) + "</text>\n";
    // Shading comes before the axes and curves so that it lies behind them.
    if (shared.agree) svg += Shading(shared.levels);
    svg += Axes(axisTop, step);
    for (size_t i = 0; i < runs.size(); ++i) svg += Series(runs[i], i, operation, axisTop);
    if (operation == dotOperation)
        svg += "<text class=\"chart-note\" font-size=\"12\" fill=\"#444\"><tspan x=\"" +
               Coordinate(plotLeft) + "\" y=\"" + Coordinate(plotBottom + 56) + "\">" +
               dotChartNote[0] + "</tspan><tspan x=\"" + Coordinate(plotLeft) + "\" y=\"" +
               Coordinate(plotBottom + 71) + "\">" + dotChartNote[1] + "</tspan></text>\n";
    // Strips are drawn under the same condition that reserved their height above; the two must
    // change together, or the legend would overlap them or leave a hole.
    if (runs.size() > 1) svg += Strips(runs, strips);
    if (legend) svg += Legend(runs, shared, legendTop);
    return svg + "</svg>\n";
}

// Takes the runs from the shared pageRuns, so they must all be in place before the call. Each
// chart is an svg element nested in the outer one, moved down by the heights of those before it.
void WriteSvgEnd(FILE *out) {
    const std::vector<ReportRun> &runs = pageRuns.runs;
    std::string charts;
    int top = 0;
    for (int operation = 0; operation < resultOperations; ++operation) {
        int height = 0;
        charts += ChartSvg(runs, operation, top, 1, &height);
        top += height;
    }
    if (HasLatency(runs)) {
        int height = 0;
        charts += LatencyChartSvg(runs, top, &height);
        top += height;
    }
    const std::string leftOut = LeftOutText();
    if (!leftOut.empty()) {
        charts += "<text x=\"12\" y=\"" + std::to_string(top + 18) +
                  "\" font-size=\"13\" fill=\"#333\">" + HtmlText(leftOut) + "</text>\n";
        top += 28;
    }
    // The outer element states the total height in its opening tag, so it can only be put together
    // once all parts are laid out.
    const std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"" +
        std::to_string(chartWidth) + "\" height=\"" + std::to_string(top) + "\" viewBox=\"0 0 " +
        std::to_string(chartWidth) + " " + std::to_string(top) + "\">\n" + charts + "</svg>\n";
    std::fwrite(svg.data(), 1, svg.size(), out);
}
