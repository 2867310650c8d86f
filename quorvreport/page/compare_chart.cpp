// The comparison charts (--compare): per operation, each run's figure divided by the base's at
// the sizes both have, a line per run and data type over the base's cache levels, with a line
// at 1 where a run is as fast as the base.
#include <string>
#include <vector>

#include "core/kernel_facts.h"
#include "quorvreport/page/chart_frame.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/page/run_colours.h"
#include "quorvreport/page/run_styles.h"
#include "quorvreport/page/svg_text.h"
#include "quorvreport/runs/run_comparison.h"
#include "quorvreport/runs/shared_levels.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

namespace {

// CompareCharts makes a chart per operation, handing InColumn a callback that draws it in a given
// frame and reports its height. CompareChartSvg goes over the ratios twice: first to find the
// highest and fix the value axis, then through Series to draw them. Both passes take the same rows
// and skip the same ratios, so a change to one must be made in the other or points can leave the
// plot. A run's index in the vector picks its colour and marker, and index + 1 is the number
// readers see; index 0 is the base.
const int legendLine = 20;

// The tooltip of a point: run, size, kernel, its figure and its ratio.
std::string PointTitle(const ReportRun &run, size_t index, int32_t row, int operation, int32_t type,
                       double ratio) {
    const int32_t column = ColumnOf(operation, type);
    // The size is in KB of 1000 bytes, as the axis caption says, and the division drops the rest:
    // 4096 bytes give 4 KB. The run's name goes into markup, so it is escaped here.
    return "run " + std::to_string(index + 1) + ": " + HtmlEscaped(RunName(run)) + ", " +
           std::to_string(run.section.table.usedBytes[row] / 1000) + " KB, " + typeNames[type] +
           " " + operationNames[operation] + ", " +
           DerivedNumber(run.section.table.speeds[row][column]) + " MB/s, " + Hundredths(ratio) +
           " \u00d7 run 1's";
}

// Gives one group per data type, told apart by its dash, while colour and marker stay those of the
// run. `top` must be the axis top that the grid was drawn with, or the points don't match its
// labels.
std::string Series(const ChartFrame &frame, const ReportRun &run, const ReportRun &base,
                   size_t index, int operation, double top) {
    std::string svg;
    const ResultsTable &table = run.section.table;
    for (int32_t type = 0; type < resultTypes; ++type) {
        std::string points;
        std::string marks;
        // The size axis has places for sizeAxisRows sizes only, so rows beyond it are left out
        // even if measured.
        for (int32_t r = 0; r < table.rowsMeasured && r < sizeAxisRows; ++r) {
            const double ratio = SpeedRatio(run, base, r, ColumnOf(operation, type));
            // A size without a usable ratio adds neither a point nor a marker; the line goes on
            // from the last point to the next one.
            if (!Plotted(ratio)) continue;
            const std::string x = Coordinate(SizeX(frame, r));
            const std::string y = Coordinate(LinearY(frame, top, ratio));
            AddPoint(&points, x, y);
            marks += MarkerSvg(
                RunMarker(index), x, y,
                "<title>" + PointTitle(run, index, r, operation, type, ratio) + "</title>");
        }
        // A data type without a single ratio gets no group at all, rather than an empty one.
        if (points.empty()) continue;
        svg += SeriesGroup(std::string(" class=\"series ratio\" data-run=\"") +
                               std::to_string(index + 1) + "\" data-type=\"" + typeNames[type] +
                               "\" stroke=\"" + RunColour(index) + "\" fill=\"" + RunColour(index) +
                               "\"",
                           points, typeDashes[type], marks);
    }
    return svg;
}

// Where the shading comes from: the base's own levels, whatever the other runs found.
std::string ShadingNote(const ReportRun &base) {
    // The same regions are what LevelShading draws from, so the note and the shading agree.
    if (base.levels.regionCount == 0)
        return "Not shaded: run 1, the base, shows no cache levels; each figure is the run's "
               "divided by the base's at the same size.";
    return std::string("Shaded: the cache levels of run 1, the base (from its ") +
           (LevelSourceOf(base) == levelsFromLatency ? "latency steps" : "bandwidth curves") +
           "); each figure is the run's divided by the base's at the same size.";
}

// The chart of one operation in the layout of `layout` as an <svg> element placed at `top`,
// with a legend of the runs compared when `legend` is 1; its height in *height.
std::string CompareChartSvg(const ChartFrame &layout, const std::vector<ReportRun> &runs,
                            int operation, int top, int legend, int *height) {
    const ReportRun &base = runs.front();
    // Starting at 1 keeps the base's line inside the plot when every run is slower: with a best
    // ratio of 0.6 the axis still reaches 1.
    double highest = 1.0;
    for (size_t i = 1; i < runs.size(); ++i)
        for (int32_t r = 0; r < runs[i].section.table.rowsMeasured && r < sizeAxisRows; ++r)
            for (int32_t type = 0; type < resultTypes; ++type) {
                const double ratio = SpeedRatio(runs[i], base, r, ColumnOf(operation, type));
                if (Plotted(ratio) && ratio > highest) highest = ratio;
            }
    const LinearAxis axis = LinearAxisTo(highest);
    const std::string title =
        std::string(operationFacts[operation].name) + ": each run \u00f7 run 1, the base";
    const char sizeCaption[] = "size of x and y together (KB of 1000 bytes), log 2 scale";
    // In the narrow layout the plot's top depends on how many lines the title takes, so everything
    // below is placed by `frame`, not `layout`.
    const ChartFrame frame = Titled(layout, title);
    double note = 0;
    // Laid out before the drawing is opened, because the baseline of its last line decides the
    // legend's place and the height; it is added to the drawing further down.
    const std::string noteText =
        FlowText(frame, frame.legendLeft, CaptionBaseline(frame, sizeCaption) + 20,
                 " class=\"shading-note\" font-size=\"" + std::to_string(frame.textSize) +
                     "\" fill=\"#555\"",
                 ShadingNote(base), frame.textSize, &note);
    // With the note ending at 400 the legend starts at 426. For three runs it takes 60 more, 486
    // in all: a row for each of the two runs compared and one for the data types. Without a legend
    // the height is 412.
    const double legendTop = note + 26;
    *height =
        static_cast<int>(legendTop) + (legend ? static_cast<int>(runs.size()) * legendLine : -14);

    // SVG paints later elements over earlier ones, so the shading comes first, then the axes, the
    // base's line and the series on top. *height must be set by now, as the opening tag takes it.
    std::string svg = ChartOpen(frame, "chart compare-chart",
                                std::string(" data-operation=\"") + operationNames[operation] +
                                    "\" y=\"" + std::to_string(top) + "\"",
                                *height) +
                      ChartTitle(frame, title) + LevelShading(frame, base.levels) +
                      Axes(frame, LinearGrid(frame, axis), sizeCaption, "run \u00f7 base");
    const double one = LinearY(frame, axis.top, 1.0);
    svg += "<g class=\"base-line\">" +
           SvgLine(frame.left, one, frame.right, one, "stroke=\"#222\" stroke-width=\"1.5\"") +
           SvgText(frame.right - 6, one - 5,
                   " text-anchor=\"end\" font-size=\"" + std::to_string(frame.textSize) +
                       "\" fill=\"#222\"",
                   "1: as fast as the base") +
           "</g>\n";
    // The base itself is skipped, since its ratio to itself would only retrace the line at 1.
    for (size_t i = 1; i < runs.size(); ++i)
        svg += Series(frame, runs[i], base, i, operation, axis.top);
    svg += noteText + "\n";
    if (legend) {
        svg += "<g class=\"legend\" font-size=\"12\" fill=\"#222\">\n";
        double y = legendTop;
        for (size_t i = 1; i < runs.size(); ++i) {
            // The group's stroke and fill colour the line and the marker; the text sets its own,
            // or it would be outlined in the run's colour.
            svg += "<g class=\"legend-entry\" stroke=\"" + std::string(RunColour(i)) +
                   "\" fill=\"" + RunColour(i) + "\">" +
                   LegendLine(frame.left, y, "stroke-width=\"3\"") +
                   MarkerSvg(RunMarker(i), Coordinate(frame.left + 14), Coordinate(y - 4), "") +
                   SvgText(frame.left + 36, y, " stroke=\"none\" fill=\"#222\"",
                           "run " + std::to_string(i + 1) + ": " + HtmlEscaped(RunName(runs[i])) +
                               " \u00f7 run 1: " + HtmlEscaped(RunName(base))) +
                   "</g>\n";
            y += legendLine;
        }
        // `y` now stands one row below the last run. The data types share this row, 90 pixels
        // apart, in a grey that belongs to the dash alone and not to a run.
        double x = frame.left;
        for (int type = 0; type < resultTypes; ++type) {
            svg += LegendLine(x, y, Stroke("#444", "2", typeDashes[type])) +
                   SvgText(x + 34, y, "", typeFacts[type].label) + "\n";
            x += 90;
        }
        svg += "</g>\n";
    }
    return svg + "</svg>\n";
}

}  // namespace

std::string CompareCharts(const std::vector<ReportRun> &runs, ChartColumn *column) {
    // Two runs are the least that can be compared; this also guards the runs.front() in
    // CompareChartSvg.
    if (!comparison.on || runs.size() < 2) return "";
    std::string charts;
    for (int operation = 0; operation < resultOperations; ++operation)
        charts += InColumn(column, sizeChartFrame, [&](const ChartFrame &frame, int *height) {
            // The column's top and `stacked` are read when the callback runs, so each drawing
            // takes the values the column holds at that moment.
            return CompareChartSvg(frame, runs, operation, column->top, column->stacked, height);
        });
    return charts;
}
