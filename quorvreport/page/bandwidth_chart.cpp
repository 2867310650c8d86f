// The bandwidth charts: MB/s against size, one line per run and data type, the cache levels
// shaded behind, a legend below; one chart per operation.
#include <algorithm>
#include <string>
#include <vector>

#include "core/kernel_facts.h"
#include "quorvreport/page/chart_frame.h"
#include "quorvreport/page/level_strips.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/page/run_colours.h"
#include "quorvreport/page/run_styles.h"
#include "quorvreport/page/svg_text.h"
#include "quorvreport/runs/shared_levels.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

namespace {

// Draws MB/s against size as SVG, one chart per operation. ChartSvg first finds the highest figure
// to fix the axis, then works downwards from the caption to place note, level strips and legend,
// because the height must be known before the opening tag is written. Elements are appended from
// back to front: shading, axes, then the series over them. A run's place in the vector picks its
// colour and marker, and its printed number is that index plus one, so charts and legends must be
// given the same vector in the same order.
const int legendLine = 32;  // a run's name and start, and its CPU line under them

// Under the dot chart, so that its flat curves are not read as RAM running as fast as L1.
const char *const dotChartNote[2] = {
    "The dot product is bound by its chain of additions, not by memory: it runs at about one",
    "speed from every level, and Sngl and Int at about half of Dble for the same reason."};

// "Add  x[m]=x[m]+y[m]", and for the dot the integer kernel's own step after it.
std::string ChartTitleText(int operation) {
    const OperationFacts &facts = operationFacts[operation];
    std::string title = std::string(facts.name) + "  " + facts.formula;
    // A null integerFormula leaves the title at name and formula; otherwise the integer step
    // follows in brackets after its type's label.
    if (facts.integerFormula)
        title +=
            std::string("  (") + typeFacts[integerType].label + ": " + facts.integerFormula + ")";
    return title;
}

// Of a median group, the band from the lowest to the highest figure of each size, behind the
// line of medians; outlined in the run's colour, so that it shows over a shading of its hue.
std::string Band(const ChartFrame &frame, const ReportRun &run, size_t index, int32_t column,
                 double top) {
    if (!run.spread) return "";
    std::string low;
    std::string high;
    // Turns true once some size holds more than one figure. Without such a size the band would
    // collapse onto the line itself, so nothing is drawn.
    bool repeated = false;
    const int32_t rows = run.section.table.rowsMeasured;
    // Rows past sizeAxisRows have no place on the size axis, so the loop ends at whichever limit
    // comes first.
    for (int32_t r = 0; r < rows && r < sizeAxisRows; ++r) {
        repeated = repeated || run.spread->count[r][column] > 1;
        const double lowest = run.spread->low[r][column];
        const double highest = run.spread->high[r][column];
        // One bound that cannot be plotted drops the whole band, as a polygon cannot leave a gap
        // at a single size.
        if (!Plotted(lowest) || !Plotted(highest)) return "";
        const std::string x = Coordinate(SizeX(frame, r));
        low += x + "," + Coordinate(LinearY(frame, top, lowest)) + " ";
        // The lower edge is appended and the upper edge prepended, so that low followed by high
        // walks once round the outline. Two sizes give "x0,l0 x1,l1 " and then "x1,h1 x0,h0 ".
        high = x + "," + Coordinate(LinearY(frame, top, highest)) + " " + high;
    }
    if (!repeated) return "";
    // The substr drops the trailing space of the upper edge. It cannot be empty here: repeated is
    // set by a row, and that row has either returned or added its point.
    return std::string("<polygon class=\"band\" points=\"") + low +
           high.substr(0, high.size() - 1) + "\" fill=\"" + RunColour(index) +
           "\" fill-opacity=\"0.18\" stroke=\"" + RunColour(index) +
           "\" stroke-width=\"1\" stroke-opacity=\"0.8\"/>\n";
}

// The tooltip of a point: run, size, kernel and figure (of a group, with its spread).
std::string PointTitle(const ReportRun &run, size_t index, int32_t row, int operation,
                       int32_t type) {
    const int32_t column = ColumnOf(operation, type);
    std::string figure = DerivedNumber(run.section.table.speeds[row][column]) + " MB/s";
    // A cell with a single figure keeps the plain text. With more, the range and the count follow,
    // as in "(5000–5400, 3 runs)".
    if (run.spread && run.spread->count[row][column] > 1)
        figure = std::string(StatisticName(*run.spread)) + " " + figure + " (" +
                 DerivedNumber(run.spread->low[row][column]) + "\u2013" +
                 DerivedNumber(run.spread->high[row][column]) + ", " +
                 std::to_string(run.spread->count[row][column]) + " runs)";
    // The text goes into a <title> element, so the run's name is escaped. The size is cut to whole
    // KB of 1000 bytes: 4096 bytes read as 4 KB.
    return "run " + std::to_string(index + 1) + ": " + HtmlEscaped(RunName(run)) + ", " +
           std::to_string(run.section.table.usedBytes[row] / 1000) + " KB, " + typeNames[type] +
           " " + operationNames[operation] + ", " + figure;
}

std::string Series(const ChartFrame &frame, const ReportRun &run, size_t index, int operation,
                   double top) {
    std::string svg;
    const ResultsTable &table = run.section.table;
    for (int32_t type = 0; type < resultTypes; ++type) {
        // The band goes in before the line and markers of its type, since later SVG elements cover
        // earlier ones.
        svg += Band(frame, run, index, ColumnOf(operation, type), top);
        std::string points;
        std::string marks;
        for (int32_t r = 0; r < table.rowsMeasured && r < sizeAxisRows; ++r) {
            const double speed = table.speeds[r][ColumnOf(operation, type)];
            // A size without a figure to plot adds neither point nor marker, so the line runs
            // straight on from the last plotted size to the next.
            if (!Plotted(speed)) continue;
            const std::string x = Coordinate(SizeX(frame, r));
            const std::string y = Coordinate(LinearY(frame, top, speed));
            AddPoint(&points, x, y);
            marks += MarkerSvg(RunMarker(index), x, y,
                               "<title>" + PointTitle(run, index, r, operation, type) + "</title>");
        }
        // A data type with nothing to plot gets no group, rather than an empty polyline.
        if (points.empty()) continue;
        svg += SeriesGroup(std::string(" class=\"series\" data-run=\"") +
                               std::to_string(index + 1) + "\" data-type=\"" + typeNames[type] +
                               "\" data-marker=\"" + MarkerName(RunMarker(index)) + "\" stroke=\"" +
                               RunColour(index) + "\" fill=\"" + RunColour(index) + "\"",
                           points, typeDashes[type], marks);
    }
    return svg;
}

std::string Legend(const ChartFrame &frame, const std::vector<ReportRun> &runs,
                   const SharedLevels &shared, double y0) {
    // The sample line is 28 long, so the text starts 8 to its right; the marker at 14 sits on the
    // middle of that line.
    const double textX = frame.legendLeft + 36;
    std::string svg = "<g class=\"legend\" font-size=\"12\" fill=\"#222\">\n";
    for (size_t i = 0; i < runs.size(); ++i) {
        const double y = y0 + static_cast<double>(i) * legendLine;
        svg += "<g class=\"legend-entry\" stroke=\"" + std::string(RunColour(i)) + "\" fill=\"" +
               RunColour(i) + "\">" + LegendLine(frame.legendLeft, y, "stroke-width=\"3\"") +
               MarkerSvg(RunMarker(i), Coordinate(frame.legendLeft + 14), Coordinate(y - 4), "") +
               SvgText(textX, y, " stroke=\"none\" fill=\"#222\"",
                       "run " + std::to_string(i + 1) + ": " + HtmlEscaped(RunName(runs[i])) +
                           " \u00b7 " + HtmlText(runs[i].section.startText)) +
               SvgText(textX, y + 14, " font-size=\"11\" stroke=\"none\" fill=\"#555\"",
                       HtmlText(CpuText(runs[i]))) +
               "</g>\n";
    }
    // The data types share one row under the last run, whose baseline is a full legendLine below
    // that run's name.
    const double y = y0 + static_cast<double>(runs.size()) * legendLine;
    double x = frame.legendLeft;
    for (int type = 0; type < resultTypes; ++type) {
        svg += LegendLine(x, y, Stroke("#444", "2", typeDashes[type])) +
               SvgText(x + 34, y, "", typeFacts[type].label) + "\n";
        // After the loop x stands just past the last data type, and VectorLegendSvg is given it to
        // carry on along the same row.
        x += 90;
    }
    svg += VectorLegendSvg(runs, x, y);
    // The source of the levels, a sentence to a line.
    const std::string source = LevelSourceText(shared);
    std::vector<std::string> sentences;
    for (size_t at = 0; at != std::string::npos;) {
        // Cuts the text at "; ", keeping the semicolon with the sentence before it and skipping
        // the space: "a; b" becomes "a;" and "b". When no separator is left, end is npos, which
        // takes the rest of the text and then ends the loop.
        const size_t end = source.find("; ", at);
        sentences.push_back(
            HtmlText(source.substr(at, end == std::string::npos ? end : end + 1 - at)));
        at = end == std::string::npos ? end : end + 2;
    }
    return svg +
           TextRows(" class=\"level-source\" font-size=\"11\" fill=\"#555\"", sentences,
                    frame.legendLeft, y + 18, 14) +
           "\n</g>\n";
}

// On the page, one legend for the three charts above them: each run with its line and marker,
// then the data types.
std::string LegendHtml(const std::vector<ReportRun> &runs) {
    std::string html = "<ul class=\"legend\">\n";
    for (size_t i = 0; i < runs.size(); ++i)
        html += "<li class=\"legend-entry\">" + RunSwatch(i) + " run " + std::to_string(i + 1) +
                ": " + HtmlEscaped(RunName(runs[i])) + " \u00b7 " +
                HtmlText(runs[i].section.startText) + "<br><small>" + HtmlText(CpuText(runs[i])) +
                "</small></li>\n";
    // Dashes alone tell the data types apart, so their samples are drawn in a neutral grey that
    // belongs to no run.
    for (int32_t type = 0; type < resultTypes; ++type)
        html +=
            "<li><svg width=\"30\" height=\"12\" viewBox=\"0 0 30 12\"><line x1=\"1\" "
            "y1=\"6\" x2=\"29\" y2=\"6\" stroke=\"#444\" stroke-width=\"2\"" +
            Dash(typeDashes[type]) + "/></svg> " + typeFacts[type].label + "</li>\n";
    return html + VectorLegendHtml(runs) + "</ul>\n";
}

}  // namespace

std::string ChartSvg(const ChartFrame &layout, const std::vector<ReportRun> &runs, int operation,
                     int top, int legend, int *height) {
    // Stays 0 when no run has a figure to plot; LinearAxisTo then puts 1 in its place, so the
    // scale never divides by zero.
    double highest = 0.0;
    for (const ReportRun &run : runs)
        for (int32_t r = 0; r < run.section.table.rowsMeasured && r < sizeAxisRows; ++r)
            for (int32_t type = 0; type < resultTypes; ++type) {
                const double speed = run.section.table.speeds[r][ColumnOf(operation, type)];
                if (Plotted(speed) && speed > highest) highest = speed;
            }
    // The vector figures are drawn on the same axis, so they take part in its height; without them
    // their lines could leave the plot.
    const LinearAxis axis = LinearAxisTo(std::max(highest, VectorHighest(runs, operation)));

    const std::string title = HtmlText(ChartTitleText(operation));
    // Has to come before any vertical position is worked out: in the narrow layout it moves the
    // plot down by the lines of the title. From here on frame is used, not layout.
    const ChartFrame frame = Titled(layout, title);
    const SharedLevels shared = FindSharedLevels(runs);
    const char sizeCaption[] = "size of x and y together (KB of 1000 bytes), log 2 scale";
    const double caption = CaptionBaseline(frame, sizeCaption);
    std::string note;
    // The strips start 14 below the last caption line, unless the dot chart's note pushes them
    // further down.
    double strips = caption + 14;
    if (operation == dotOperation) {
        // Two lines under the plot, or in the narrow layout as many as it takes.
        const std::vector<std::string> lines =
            frame.narrow ? WrappedLines(std::string(dotChartNote[0]) + " " + dotChartNote[1],
                                        frame.width - 16, frame.textSize, false)
                         : std::vector<std::string>{dotChartNote[0], dotChartNote[1]};
        const double step = frame.narrow ? LineStep(frame.textSize) : 15;
        note = TextRows(" class=\"chart-note\" font-size=\"" + std::to_string(frame.textSize) +
                            "\" fill=\"#444\"",
                        lines, frame.narrow ? 8 : frame.left, caption + 20, step) +
               "\n";
        strips = caption + 20 + step * static_cast<double>(lines.size() - 1) + 13;
    }
    // From here the legend adds one legendLine per run and two more for the data types and the
    // source of the levels: three runs take (3 + 2) * 32 = 160. Without a legend the drawing ends
    // at this position.
    const double legendTop = strips + LevelStripsHeight(frame, runs) + 14;
    *height =
        static_cast<int>(legendTop) + (legend ? static_cast<int>(runs.size() + 2) * legendLine : 0);

    std::string svg = ChartOpen(frame, "chart",
                                std::string(" data-operation=\"") + operationNames[operation] +
                                    "\" y=\"" + std::to_string(top) + "\"",
                                *height) +
                      ChartTitle(frame, title);
    // One shading can stand behind several runs only when their levels agree; where they differ,
    // the strips under the plot show them run by run.
    if (shared.agree) svg += LevelShading(frame, shared.levels);
    svg += Axes(frame, LinearGrid(frame, axis), sizeCaption, "MB/s");
    // Both series are scaled by axis.top, the rounded top of the grid, and not by the highest
    // figure, so that points and grid lines match.
    for (size_t i = 0; i < runs.size(); ++i)
        svg += VectorSeries(frame, runs[i], i, operation, axis.top) +
               Series(frame, runs[i], i, operation, axis.top);
    svg += note;
    if (runs.size() > 1) svg += LevelStrips(frame, runs, strips);
    if (legend) svg += Legend(frame, runs, shared, legendTop);
    return svg + "</svg>\n";
}

std::string BandwidthCharts(const std::vector<ReportRun> &runs, ChartColumn *column) {
    // The same flag decides both places of the legend: a stacked column has one inside each chart,
    // otherwise a single HTML list precedes the charts.
    std::string charts = column->stacked ? std::string() : LegendHtml(runs);
    for (int operation = 0; operation < resultOperations; ++operation)
        charts += InColumn(column, sizeChartFrame, [&](const ChartFrame &frame, int *height) {
            // column->top is read when InColumn calls the lambda, so the chart takes the position
            // the column has at that moment.
            return ChartSvg(frame, runs, operation, column->top, column->stacked, height);
        });
    return charts;
}
