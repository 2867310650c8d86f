// The latency chart: nanoseconds per load against size, log-2 size axis from 4 KB to 1 GB
// and a log time axis, both chains of every run with latency figures (random solid, page
// dashed), the cache levels of the first such run shaded behind. SVG text with coordinates
// to a tenth of a pixel, so the same runs give the same bytes.
#include <cmath>
#include <cstdio>
#include <string>

#include "quorvreport/chart_axis.h"
#include "quorvreport/number_text.h"
#include "quorvreport/outputs.h"
#include "quorvreport/run_colours.h"
#include "quorvreport/text_clean.h"

namespace {

const int chartWidth = 960;
const double plotLeft = 78;
const double plotRight = 940;
const double plotTop = 44;
const double plotHeight = 300;
// Works out at 344. Tick labels, the axis title and the legend are placed at fixed distances below
// this, so a change of plotTop or plotHeight moves them along.
const double plotBottom = plotTop + plotHeight;
const int legendLine = 20;
// These three arrays are indexed by the chain column, so their order must be that of
// randomChainColumn and pageChainColumn, which have to be 0 and 1.
const char *const chainNames[2] = {"random", "page"};
const char *const chainLabels[2] = {"Random: every line of the buffer in random order",
                                    "Page: a page's lines in random order, pages in random order"};
// An empty entry means a solid line: the stroke-dasharray attribute is then left out.
const char *const chainDashes[2] = {"", "6 4"};

// Spaces the rows evenly, row 0 at 78 and the last axis row at 940; this is a log-2 axis because
// sizes double from row to row. The row is a double so that Shading can ask for positions halfway
// between two rows.
double RowX(double row) {
    return plotLeft + (plotRight - plotLeft) * row / (sizeAxisRows - 1);
}

// The decades of the time axis: from the power of ten at or below the fastest load to the one
// at or above the slowest.
struct TimeAxis {
    int lowDecade;
    int highDecade;
};

// Needs ns above zero, for the logarithm, and highDecade above lowDecade, for the division. SVG y
// grows downwards, hence the subtraction: with decades 0 to 3, 10 ns lies a third of the way up,
// at 344 - 300 / 3 = 244.
double TimeY(const TimeAxis &axis, double ns) {
    const double span = axis.highDecade - axis.lowDecade;
    return plotBottom - plotHeight * (std::log10(ns) - axis.lowDecade) / span;
}

std::string Shading(const ReportRun &run) {
    std::string svg = "<g class=\"cache-levels\">\n";
    for (int32_t i = 0; i < run.levels.regionCount; ++i) {
        const int32_t first = run.levels.firstRow[i];
        const int32_t last = run.levels.lastRow[i];
        // Regions meet halfway between two rows: one that ends at row 3 and the next that starts
        // at row 4 both use 3.5. The outermost edges are held at the frame, since half a row
        // further would lie outside the plot.
        const double left = first == 0 ? plotLeft : RowX(first - 0.5);
        const double right = last >= sizeAxisRows - 1 ? plotRight : RowX(last + 0.5);
        // The label is a character pointer, so it is made a string to compare the text and not the
        // address. RAM has its own colour; the cache regions alternate between two blues so that
        // neighbours can be told apart.
        const bool ram = std::string(run.levels.label[i]) == "RAM";
        const char *fill = ram ? "#f8e9dc" : (i % 2 ? "#eaf1f8" : "#d9e6f3");
        svg += "<rect x=\"" + Coordinate(left) + "\" y=\"" + Coordinate(plotTop) + "\" width=\"" +
               Coordinate(right - left) + "\" height=\"" + Coordinate(plotHeight) + "\" fill=\"" +
               fill + "\"/>\n<text class=\"cache-label\" x=\"" + Coordinate((left + right) / 2) +
               "\" y=\"" + Coordinate(plotTop + 18) +
               "\" text-anchor=\"middle\" font-size=\"15\" font-weight=\"bold\" fill=\"#4a5a6a\">" +
               run.levels.label[i] + "</text>\n";
    }
    return svg + "</g>\n";
}

std::string Axes(const TimeAxis &axis) {
    std::string svg = "<g class=\"axes\" font-size=\"12\" fill=\"#333\">\n";
    for (int decade = axis.lowDecade; decade <= axis.highDecade; ++decade) {
        for (int factor : {1, 2, 5}) {
            const double ns = factor * std::pow(10.0, decade);
            // The top decade gets its power of ten and no more, because 2 and 5 times that would
            // lie above the frame. Decades 0 to 1 give lines at 1, 2, 5 and 10.
            if (decade == axis.highDecade && factor > 1) break;
            const double y = TimeY(axis, ns);
            svg += "<line x1=\"" + Coordinate(plotLeft) + "\" y1=\"" + Coordinate(y) + "\" x2=\"" +
                   Coordinate(plotRight) + "\" y2=\"" + Coordinate(y) + "\" stroke=\"#c8c8c8\"" +
                   (factor == 1 ? "" : " stroke-dasharray=\"2 3\"") + "/>\n";
            char text[32];
            // Times below 1 ns need the second format: 0.5 would be rounded to a whole number by
            // the first.
            std::snprintf(text, sizeof text, ns >= 1 ? "%.0f" : "%.2g", ns);
            // The text is anchored at its baseline, so 4 pixels are added to centre the digits on
            // the grid line.
            svg += "<text x=\"" + Coordinate(plotLeft - 6) + "\" y=\"" + Coordinate(y + 4) +
                   "\" text-anchor=\"end\">" + text + "</text>\n";
        }
    }
    // All sizes of the axis get a tick, however many were measured, so charts of short and long
    // runs have the same scale.
    for (int r = 0; r < sizeAxisRows; ++r) {
        const double x = RowX(r);
        svg += "<line x1=\"" + Coordinate(x) + "\" y1=\"" + Coordinate(plotBottom) + "\" x2=\"" +
               Coordinate(x) + "\" y2=\"" + Coordinate(plotBottom + 5) +
               "\" stroke=\"#666\"/>\n<text x=\"" + Coordinate(x) + "\" y=\"" +
               Coordinate(plotBottom + 18) + "\" text-anchor=\"middle\">" + sizeAxisLabels[r] +
               "</text>\n";
    }
    svg += "<rect x=\"" + Coordinate(plotLeft) + "\" y=\"" + Coordinate(plotTop) + "\" width=\"" +
           Coordinate(plotRight - plotLeft) + "\" height=\"" + Coordinate(plotHeight) +
           "\" fill=\"none\" stroke=\"#666\"/>\n<text x=\"" +
           Coordinate((plotLeft + plotRight) / 2) + "\" y=\"" + Coordinate(plotBottom + 36) +
           "\" text-anchor=\"middle\">size of the chased buffer (KB of 1000 bytes), log 2 "
           "scale</text>\n<text x=\"18\" y=\"" +
           Coordinate(plotTop + plotHeight / 2) +
           "\" text-anchor=\"middle\" transform=\"rotate(-90 18 " +
           Coordinate(plotTop + plotHeight / 2) + ")\">ns per load, log scale</text>\n";
    return svg + "</g>\n";
}

// Draws up to two curves for one run. The index is the run's position in the full list: it picks
// the colour, and data-run is that position counted from 1.
std::string Series(const ReportRun &run, size_t index, const TimeAxis &axis) {
    std::string svg;
    const LatencyTable &table = run.section.latency.table;
    for (int32_t chain = randomChainColumn; chain <= pageChainColumn; ++chain) {
        std::string points;
        std::string marks;
        // Rows past the end of the size axis are left out, as RowX would put them to the right of
        // the frame.
        for (int32_t r = 0; r < table.rowsMeasured && r < sizeAxisRows; ++r) {
            const double ns = table.nanoseconds[r][chain];
            // A skipped figure leaves no mark, and the polyline joins the points on either side of
            // it directly.
            if (!Plotted(ns)) continue;
            const std::string x = Coordinate(RowX(r));
            const std::string y = Coordinate(TimeY(axis, ns));
            points += (points.empty() ? "" : " ") + x + "," + y;
            marks += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"2.5\"/>";
        }
        // A chain without a single point adds no group, so there are no empty polylines.
        if (points.empty()) continue;
        svg +=
            std::string("<g class=\"series\" data-run=\"") + std::to_string(index + 1) +
            "\" data-chain=\"" + chainNames[chain] + "\" stroke=\"" + RunColour(index) +
            "\" fill=\"" + RunColour(index) + "\">\n<polyline points=\"" + points +
            "\" fill=\"none\" stroke-width=\"2\"" +
            (chainDashes[chain][0] ? std::string(" stroke-dasharray=\"") + chainDashes[chain] + "\""
                                   : std::string()) +
            "/>\n" + marks + "\n</g>\n";
    }
    return svg;
}

}  // namespace

// Asks for a measured row, not just a latency part; the legend of LatencyChartSvg uses the same
// condition to pick its runs.
bool HasLatency(const std::vector<ReportRun> &runs) {
    for (const ReportRun &run : runs)
        if (run.section.hasLatency && run.section.latency.table.rowsMeasured > 0) return true;
    return false;
}

// Builds the chart in two passes: the first finds the time range, the run to shade and the number
// of legend lines, the second draws with them. top becomes the y attribute of the svg element, and
// height must point to an int, as it is set in all cases.
std::string LatencyChartSvg(const std::vector<ReportRun> &runs, int top, int *height) {
    // Zero stands for no figure seen yet. The test for it below is needed because no positive time
    // is less than 0, so fastest would otherwise never be set.
    double fastest = 0.0;
    double slowest = 0.0;
    const ReportRun *shading = nullptr;
    int shown = 0;
    for (const ReportRun &run : runs) {
        if (!run.section.hasLatency) continue;
        const LatencyTable &table = run.section.latency.table;
        // Has to count the same runs as the drawing loop below, since the height is fixed from it
        // before the legend is written.
        if (table.rowsMeasured > 0) ++shown;
        if (!shading && run.levels.regionCount > 0) shading = &run;
        for (int32_t r = 0; r < table.rowsMeasured && r < sizeAxisRows; ++r)
            for (int c = 0; c < 2; ++c) {
                const double ns = table.nanoseconds[r][c];
                if (!Plotted(ns)) continue;
                if (fastest == 0.0 || ns < fastest) fastest = ns;
                if (ns > slowest) slowest = ns;
            }
    }
    // One to 1000 ns, used when there is nothing to plot, so that the axes can still be drawn.
    TimeAxis axis = {0, 3};
    if (slowest > 0.0) {
        // Rounds outwards to whole decades: times from 1.2 to 95 ns give decades 0 and 2, an axis
        // from 1 to 100 ns.
        axis.lowDecade = static_cast<int>(std::floor(std::log10(fastest)));
        axis.highDecade = static_cast<int>(std::ceil(std::log10(slowest)));
        // If all the times are exactly 10 ns, both decades are 1 and TimeY would divide by zero;
        // the axis then runs from 10 to 100 ns.
        if (axis.highDecade <= axis.lowDecade) axis.highDecade = axis.lowDecade + 1;
    }
    // The three extra lines are the two chain entries and the closing note. With two runs the
    // legend starts at 408, the note is written at 488 and the height is 408 + 5 * 20 = 508.
    const double legend = plotBottom + 64;
    *height = static_cast<int>(legend) + (shown + 3) * legendLine;

    const std::string h = std::to_string(*height);
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart latency-chart\" y=\"" +
        std::to_string(top) + "\" width=\"" + std::to_string(chartWidth) + "\" height=\"" + h +
        "\" viewBox=\"0 0 " + std::to_string(chartWidth) + " " + h +
        "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n<rect width=\"" +
        std::to_string(chartWidth) + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n" + "<text x=\"" +
        Coordinate(plotLeft) +
        "\" y=\"26\" font-size=\"17\" font-weight=\"bold\" fill=\"#222\">Latency: "
        "time of one dependent load</text>\n";
    // SVG paints in document order, so the shading goes first and the grid and curves stay visible
    // on top of it.
    if (shading) svg += Shading(*shading);
    svg += Axes(axis);
    std::string entries;
    double y = legend;
    // Goes over the full list, skipped runs included, so that i is the run's own position and its
    // colour does not depend on which other runs have latency figures.
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!runs[i].section.hasLatency || runs[i].section.latency.table.rowsMeasured == 0)
            continue;
        svg += Series(runs[i], i, axis);
        const LatencyResults &latency = runs[i].section.latency;
        // Collected apart from the curves, because the entries go into the legend group that is
        // opened after the last series. The line sample sits 4 pixels above the text baseline,
        // level with the middle of the letters.
        entries += "<g class=\"legend-entry\"><line x1=\"" + Coordinate(plotLeft) + "\" y1=\"" +
                   Coordinate(y - 4) + "\" x2=\"" + Coordinate(plotLeft + 28) + "\" y2=\"" +
                   Coordinate(y - 4) + "\" stroke=\"" + RunColour(i) +
                   "\" stroke-width=\"3\"/><text x=\"" + Coordinate(plotLeft + 36) + "\" y=\"" +
                   Coordinate(y) + "\">" + HtmlEscaped(RunName(runs[i])) + " \u00b7 " +
                   HtmlText(latency.startText) +
                   " \u00b7 caches reported: " + HtmlText(latency.table.cachesText) +
                   "</text></g>\n";
        y += legendLine;
    }
    svg += "<g class=\"legend\" font-size=\"12\" fill=\"#222\">\n" + entries;
    // Goes on from the y that the run entries left behind. The samples are grey since the dash
    // pattern belongs to the chain, while colour tells runs apart.
    for (int chain = 0; chain < 2; ++chain) {
        svg +=
            "<line x1=\"" + Coordinate(plotLeft) + "\" y1=\"" + Coordinate(y - 4) + "\" x2=\"" +
            Coordinate(plotLeft + 28) + "\" y2=\"" + Coordinate(y - 4) +
            "\" stroke=\"#444\" stroke-width=\"2\"" +
            (chainDashes[chain][0] ? std::string(" stroke-dasharray=\"") + chainDashes[chain] + "\""
                                   : std::string()) +
            "/><text x=\"" + Coordinate(plotLeft + 36) + "\" y=\"" + Coordinate(y) + "\">" +
            chainLabels[chain] + "</text>\n";
        y += legendLine;
    }
    // Names the run whose levels are shaded, as the curves of other runs may step at other sizes.
    const std::string note =
        shading ? "shaded: cache levels found in the latency steps of " + RunName(*shading)
                : std::string("no latency step found");
    svg += "<text x=\"" + Coordinate(plotLeft) + "\" y=\"" + Coordinate(y) + "\" fill=\"#555\">" +
           HtmlEscaped(note) + "</text>\n</g>\n";
    return svg + "</svg>\n";
}

std::string LatencyTableHtml(const ReportRun &run) {
    const LatencyResults &latency = run.section.latency;
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.3f seconds per test", latency.testSeconds);
    std::string html = std::string("<p>Latency: ") + seconds + ", start " +
                       HtmlText(latency.startText) +
                       (latency.status == sectionCompleted ? ", end " + HtmlText(latency.endText)
                                                           : std::string()) +
                       ": " + SectionStatusName(latency.status) +
                       "; caches reported: " + HtmlText(latency.table.cachesText) + "</p>\n";
    // A table that was never begun gives the settings line alone, without an empty grid.
    if (!latency.table.begun) return html;
    // The level heading spans both header lines, so the second line has one cell fewer than the
    // first.
    html +=
        "<table class=\"latency\"><thead><tr><th>KBytes</th><th>Random</th><th>Page</th>"
        "<th rowspan=\"2\">level</th></tr>\n<tr><th>Used</th><th>ns/load</th><th>ns/load</th>"
        "</tr></thead><tbody>\n";
    for (int32_t r = 0; r < latency.table.rowsMeasured; ++r) {
        // Stays empty for a row outside the regions, which includes all rows when no levels were
        // found. Region ends are inclusive.
        const char *level = "";
        for (int32_t i = 0; i < run.levels.regionCount; ++i)
            if (r >= run.levels.firstRow[i] && r <= run.levels.lastRow[i])
                level = run.levels.label[i];
        html += "<tr><td>" + std::to_string(latency.table.usedBytes[r] / 1000) + "</td><td>" +
                Hundredths(latency.table.nanoseconds[r][randomChainColumn]) + "</td><td>" +
                Hundredths(latency.table.nanoseconds[r][pageChainColumn]) +
                "</td><td class=\"level\">" + level + "</td></tr>\n";
    }
    return html + "</tbody></table>\n";
}
