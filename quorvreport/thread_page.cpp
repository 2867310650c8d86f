// Thread sections in the page: how the aggregate grows with the thread count. The curves show
// the double kernels (one line per thread count, the run's own section as one thread), the
// scaling chart all three operations; every figure is in the tables.
#include "quorvreport/thread_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/settings.h"
#include "quorvreport/chart_axis.h"
#include "quorvreport/number_text.h"
#include "quorvreport/text_clean.h"

namespace {

// Builds the HTML and SVG for runs that have thread sections, as strings joined piece by piece.
// ThreadChartsHtml flattens the runs into one list of series, then adds the scaling charts, run by
// run, and a curve chart for each operation over the whole list; ThreadTablesHtml writes the
// tables of a single run. Both kinds of chart share the frame constants below and the same small
// SVG helpers. They scan the figures for the axis range before drawing, since the heights of the
// points depend on it. The helpers put text into the markup as it is, so run names are escaped
// before they get there.
const int chartWidth = 960;
// The space left of the frame holds the decade labels and the rotated axis title at x 18.
const double left = 86;
const double right = 940;
const double top = 44;
const double plotHeight = 300;
// SVG y grows downwards, so the bottom edge is the larger number, 44 + 300 = 344, and a higher
// speed is subtracted from it.
const double bottom = top + plotHeight;
const char *const curveTitles[resultOperations] = {
    "Dot product on all threads, Dble  s=s+x[m]*y[m]", "Add on all threads, Dble  x[m]=x[m]+y[m]",
    "Copy on all threads, Dble  x[m]=y[m]"};
const char *const operationColours[resultOperations] = {"#1f77b4", "#d62728", "#2ca02c"};
const char singleColour[] = "#222222";

// The size axis place of a row's bytes: 4000 bytes is 0, each doubling one more; -1 for a
// size that is not one of the run's.
int32_t SizeIndex(int32_t usedBytes) {
    for (int32_t r = 0; r < sizeAxisRows; ++r)
        if (RowBytesOf(ElementCountOfRow(r)) == usedBytes) return r;
    return -1;
}

// Even steps from `left` for index 0 to `right` for the last size. As each size is double the one
// before, even steps make this a log 2 axis.
double SizeX(int32_t index) {
    return left + (right - left) * index / (sizeAxisRows - 1);
}

// A colour for each place in the list of thread counts, apart from the one-thread black.
const char *CountColour(size_t place) {
    static const char *const colours[10] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                            "#8c564b", "#e377c2", "#17becf", "#bcbd22", "#7f7f7f"};
    // The colours repeat after ten places: place 10 gets the colour of place 0.
    return colours[place % 10];
}

// Opens the svg element and paints a white background; the caller has to close the element.
// `extra` is put in as raw attributes and needs its own leading space. The viewBox equals the
// pixel size, which lets the page's style scale the chart without changing its coordinates.
std::string SvgOpen(const char *kind, const std::string &extra, int height) {
    const std::string h = std::to_string(height);
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"") + kind + "\"" + extra +
           " width=\"" + std::to_string(chartWidth) + "\" height=\"" + h + "\" viewBox=\"0 0 " +
           std::to_string(chartWidth) + " " + h +
           "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n<rect width=\"" +
           std::to_string(chartWidth) + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
}

// `text` goes in unescaped, so a caller with text from a run escapes it first. `more` holds
// further raw attributes and must begin with a space.
std::string Text(double x, double y, const std::string &text, const char *anchor = "start",
                 const char *more = "") {
    return "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" text-anchor=\"" + anchor +
           "\"" + more + ">" + text + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string &style) {
    return "<line x1=\"" + Coordinate(x1) + "\" y1=\"" + Coordinate(y1) + "\" x2=\"" +
           Coordinate(x2) + "\" y2=\"" + Coordinate(y2) + "\" " + style + "/>\n";
}

// The attribute begins with a space, so it can be appended straight to a style; an empty pattern
// adds nothing.
std::string Dash(const char *dash) {
    return dash[0] ? std::string(" stroke-dasharray=\"") + dash + "\"" : std::string();
}

// A log 10 axis over [low, high] in whole decades.
struct LogAxis {
    // Both ends are powers of ten, not speeds: 3 stands for 1000 MB/s.
    double lowDecade;
    double highDecade;
    double Y(double value) const {
        // Needs a value above 0 and two different decades. With decades 2 to 4, a speed of 1000
        // lies halfway: 344 - 300 * (3 - 2) / (4 - 2) = 194.
        return bottom - plotHeight * (std::log10(value) - lowDecade) / (highDecade - lowDecade);
    }
};

// Rounds outwards, so that both speeds lie within the axis: 250 and 18000 give decades 2 and 5.
// Both must be above 0 for the logarithm.
LogAxis DecadesAround(double lowest, double highest) {
    LogAxis axis{std::floor(std::log10(lowest)), std::ceil(std::log10(highest))};
    // When both speeds are the same power of ten, floor and ceil agree: 1000 gives 3 and 3. The
    // top is then raised to 4, or Y would divide by zero.
    if (axis.highDecade <= axis.lowDecade) axis.highDecade = axis.lowDecade + 1;
    return axis;
}

std::string DecadeText(double decade) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", std::pow(10.0, decade));
    return text;
}

// One curve: the double speeds of `operation` in the rows of a table-like record.
template <typename Rows>
std::string Curve(const Rows &rows, int32_t count, int operation, const LogAxis &axis,
                  const char *colour, const std::string &label) {
    // The polyline takes its points in one attribute while the circles are elements of their own,
    // so one pass over the rows collects them apart.
    std::string points, marks;
    for (int32_t r = 0; r < count; ++r) {
        const double speed = rows.speeds[r][ColumnOf(operation, doubleType)];
        const int32_t index = SizeIndex(rows.usedBytes[r]);
        // A row left out here makes no gap: the line joins the points on either side of it.
        if (!Plotted(speed) || index < 0) continue;
        const std::string x = Coordinate(SizeX(index)), y = Coordinate(axis.Y(speed));
        points += (points.empty() ? "" : " ") + x + "," + y;
        // The title inside the circle is what a browser shows on hover. `label` goes in as it is,
        // so it has to arrive escaped.
        marks += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"2.5\"><title>" + label + ", " +
                 std::to_string(rows.usedBytes[r] / 1000) + " KB: " + WholeNumber(speed) +
                 " MB/s</title></circle>";
    }
    // With no point to draw the group is left out altogether; CurveChart still gives the series
    // its legend line.
    if (points.empty()) return "";
    return std::string("<g class=\"thread-series\" stroke=\"") + colour + "\" fill=\"" + colour +
           "\">\n<polyline points=\"" + points + "\" fill=\"none\" stroke-width=\"2\"/>\n" + marks +
           "\n</g>\n";
}

std::string CountLabel(int32_t threads) {
    return std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

// The thread sections of every run as one list of (run, section), for the legends.
struct Shown {
    // Both pointers refer into the vector given to ShownSeries and own nothing, so that vector
    // must outlive the list and stay unchanged.
    const ReportRun *run;
    const ResultsSection *section;  // nullptr: the run's own section
};

std::vector<Shown> ShownSeries(const std::vector<ReportRun> &runs) {
    std::vector<Shown> shown;
    for (const ReportRun &run : runs) {
        if (run.threadSections.empty()) continue;
        // The order here sets both the legend order and the colours: a run's own section first,
        // then its thread sections as they are stored. Runs without thread sections get no entry
        // at all.
        shown.push_back(Shown{&run, nullptr});
        for (const ResultsSection &section : run.threadSections) shown.push_back({&run, &section});
    }
    return shown;
}

// The label is plain text and may hold a run name; CurveChart escapes it before use. A status is
// added just for sections that did not complete, to show that their curve may be short.
std::string SeriesLabel(const Shown &shown, bool severalRuns) {
    const std::string name = severalRuns ? RunName(*shown.run) + ": " : std::string();
    if (!shown.section) return name + "1 thread (the run's own section)";
    return name + CountLabel(shown.section->threads.threadCount) +
           (shown.section->status == sectionCompleted
                ? std::string()
                : std::string(" (") + SectionStatusName(shown.section->status) + ")");
}

std::string CurveChart(const std::vector<Shown> &shown, bool severalRuns, int operation) {
    double lowest = 0, highest = 0;
    // A `lowest` of 0 means that no speed has been taken yet, so the first one replaces it
    // whatever its size.
    auto widen = [&](double speed) {
        if (!Plotted(speed)) return;
        if (lowest == 0 || speed < lowest) lowest = speed;
        if (speed > highest) highest = speed;
    };
    // The range is taken over every series before the first is drawn, so that all curves of the
    // chart share one axis.
    for (const Shown &s : shown) {
        const ResultsTable &table = s.run->section.table;
        if (!s.section)
            for (int32_t r = 0; r < table.rowsMeasured; ++r)
                widen(table.speeds[r][ColumnOf(operation, doubleType)]);
        else
            for (int32_t r = 0; r < s.section->threads.rowsMeasured; ++r)
                widen(s.section->threads.speeds[r][ColumnOf(operation, doubleType)]);
    }
    // Without any speed to plot, 1 and 1 give an empty chart from 1 to 10 and keep zero out of the
    // logarithm.
    if (highest <= 0) lowest = highest = 1;
    const LogAxis axis = DecadesAround(lowest, highest);
    const int legendTop = static_cast<int>(bottom) + 58;
    // The chart grows by 18 pixels for each series: the legend starts at 344 + 58 = 402, so three
    // series make a height of 402 + 54 + 10 = 466.
    const int height = legendTop + 18 * static_cast<int>(shown.size()) + 10;
    std::string svg =
        SvgOpen("thread-chart",
                std::string(" data-operation=\"") + operationNames[operation] + "\"", height);
    svg += Text(left, 26, HtmlText(curveTitles[operation]), "start",
                " font-size=\"17\" font-weight=\"bold\" fill=\"#222\"");
    svg += "<g class=\"axes\" font-size=\"12\" fill=\"#333\">\n";
    // A grid line and label for each decade, both ends included: decades 2 to 4 give 100, 1000 and
    // 10000.
    for (double d = axis.lowDecade; d <= axis.highDecade + 1e-9; d += 1) {
        const double y = axis.Y(std::pow(10.0, d));
        svg += Line(left, y, right, y, "stroke=\"#c8c8c8\" stroke-dasharray=\"2 3\"");
        svg += Text(left - 6, y + 4, DecadeText(d), "end");
    }
    // Each size of the axis gets its tick, measured or not, so the charts of the three operations
    // line up.
    for (int32_t r = 0; r < sizeAxisRows; ++r) {
        svg += Line(SizeX(r), bottom, SizeX(r), bottom + 5, "stroke=\"#666\"");
        svg += Text(SizeX(r), bottom + 18, sizeAxisLabels[r], "middle");
    }
    svg += "<rect x=\"" + Coordinate(left) + "\" y=\"" + Coordinate(top) + "\" width=\"" +
           Coordinate(right - left) + "\" height=\"" + Coordinate(plotHeight) +
           "\" fill=\"none\" stroke=\"#666\"/>\n";
    svg += Text((left + right) / 2, bottom + 36,
                "x and y of all threads together (KB of 1000 bytes), log 2 scale", "middle");
    // The rotation is about the text's own anchor point, 18 and 194, which keeps the title centred
    // on the frame's height.
    svg += Text(18, top + plotHeight / 2, "MB/s of all threads, log 10 scale", "middle",
                (" transform=\"rotate(-90 18 " + Coordinate(top + plotHeight / 2) + ")\"").c_str());
    svg += "</g>\n";
    std::string legend = "<g class=\"legend\" font-size=\"12\" fill=\"#222\">\n";
    // Curves are added to the picture at once while the legend is gathered apart and appended
    // after them. The colour comes from the place in the full list, so a series keeps its colour
    // in all three charts; place 0 is a run's own section and takes the single colour.
    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown &s = shown[i];
        const char *colour = s.section ? CountColour(i) : singleColour;
        const std::string label = HtmlText(SeriesLabel(s, severalRuns));
        if (!s.section)
            svg += Curve(s.run->section.table, s.run->section.table.rowsMeasured, operation, axis,
                         colour, label);
        else
            svg += Curve(s.section->threads, s.section->threads.rowsMeasured, operation, axis,
                         colour, label);
        const double y = legendTop + 18.0 * static_cast<double>(i);
        legend += Line(left, y - 4, left + 28, y - 4,
                       std::string("stroke=\"") + colour + "\" stroke-width=\"3\"");
        legend += Text(left + 36, y, label);
    }
    return svg + legend + "</g>\n</svg>\n";
}

// The one-thread figure of a run at a size: its 1-thread section if it has one, else its
// own section; 0 when neither has the size.
double OneThread(const ReportRun &run, int32_t usedBytes, int32_t column) {
    // A 1-thread section without a row of this size does not end the search: the later sections
    // are tried, then the run's own.
    for (const ResultsSection &section : run.threadSections) {
        if (section.threads.threadCount != 1) continue;
        for (int32_t r = 0; r < section.threads.rowsMeasured; ++r)
            if (section.threads.usedBytes[r] == usedBytes) return section.threads.speeds[r][column];
    }
    const ResultsTable &table = run.section.table;
    for (int32_t r = 0; r < table.rowsMeasured; ++r)
        if (table.usedBytes[r] == usedBytes) return table.speeds[r][column];
    return 0;
}

// Matches the size by its exact byte count. 0 means that the section has no such row, which
// happens when it stopped early.
double ThreadFigure(const ThreadSection &section, int32_t usedBytes, int32_t column) {
    for (int32_t r = 0; r < section.rowsMeasured; ++r)
        if (section.usedBytes[r] == usedBytes) return section.speeds[r][column];
    return 0;
}

// The sizes of the scaling chart: the smallest every thread section has a row at (each
// thread's share then lies in its own core's caches), and the largest they all have.
bool ScalingSizes(const ReportRun &run, int32_t *small, int32_t *large) {
    *small = 0;
    *large = 0;
    // Takes the largest of the first sizes and the smallest of the last, which relies on rows in
    // rising order. Sections from 4000 to 64000 and from 16000 to 32000 bytes give 16000 and
    // 32000.
    for (const ResultsSection &section : run.threadSections) {
        const ThreadSection &threads = section.threads;
        // A section without rows has no first or last size, and its last index would be -1.
        if (threads.rowsMeasured == 0) continue;
        const int32_t first = threads.usedBytes[0];
        const int32_t last = threads.usedBytes[threads.rowsMeasured - 1];
        if (*small == 0 || first > *small) *small = first;
        if (*large == 0 || last < *large) *large = last;
    }
    // False when no section has rows or when their ranges do not overlap; ScalingChart then draws
    // nothing for the run.
    return *small > 0 && *small <= *large;
}

// Draws one size between x0 and x1. The first pass finds the highest figure for the speed axis,
// then come the grid, the ticks, the ideal lines and the measured ones. `most` is the thread count
// at the right edge.
std::string ScalingPanel(const ReportRun &run, int32_t usedBytes, double x0, double x1,
                         int32_t most) {
    double highest = 0;
    for (int op = 0; op < resultOperations; ++op) {
        const int32_t column = ColumnOf(op, doubleType);
        const double one = OneThread(run, usedBytes, column);
        // The ideal line ends at `one * most`, so that point must fit as well, even when the
        // measured speeds stay far below it.
        if (Plotted(one)) highest = std::max(highest, one * most);
        for (const ResultsSection &section : run.threadSections) {
            const double figure = ThreadFigure(section.threads, usedBytes, column);
            if (Plotted(figure)) highest = std::max(highest, figure);
        }
    }
    if (highest <= 0) highest = 1;
    const double unit = std::pow(10.0, std::floor(std::log10(highest)));
    // Picks a step of 1, 2 or 5 times a power of ten that gives two to five intervals. For 34000
    // the unit is 10000 and the ratio 3.4, so the step is 10000 and the top 40000; for 64000 the
    // step is 20000 and the top 80000; for 15000 the step is 5000 and the top 15000.
    const double step = highest / unit > 5 ? 2 * unit : (highest / unit > 2 ? unit : unit / 2);
    const double axisTop = step * std::ceil(highest / step);
    // Both axes are linear and start at 0, so speed that grows in proportion to the threads shows
    // as a straight line.
    auto X = [&](double threads) { return x0 + (x1 - x0) * threads / most; };
    auto Y = [&](double speed) { return bottom - plotHeight * speed / axisTop; };

    std::string svg = "<g class=\"scaling-panel\" data-kb=\"" + std::to_string(usedBytes / 1000) +
                      "\" font-size=\"12\" fill=\"#333\">\n";
    svg += Text((x0 + x1) / 2, top - 6,
                "at " + std::to_string(usedBytes / 1000) + " KB of all threads together", "middle",
                " font-size=\"12\" font-weight=\"bold\"");
    // The small allowance keeps the top grid line if rounding puts `k * step` a little above the
    // top.
    for (int k = 0; k * step <= axisTop * (1 + 1e-9); ++k) {
        svg +=
            Line(x0, Y(k * step), x1, Y(k * step), "stroke=\"#c8c8c8\" stroke-dasharray=\"2 3\"");
        svg += Text(x0 - 5, Y(k * step) + 4, WholeNumber(k * step), "end");
    }
    // A count is listed when its section has a figure above 0 in column 0 at this size. The ticks
    // and the measured points both follow this list.
    std::vector<int32_t> counts;
    for (const ResultsSection &section : run.threadSections)
        if (ThreadFigure(section.threads, usedBytes, 0) > 0)
            counts.push_back(section.threads.threadCount);
    std::sort(counts.begin(), counts.end());
    // `unique` drops equal neighbours and nothing else, so the counts must be sorted first.
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    for (int32_t n : counts) {
        svg += Line(X(n), bottom, X(n), bottom + 5, "stroke=\"#666\"");
        svg += Text(X(n), bottom + 18, std::to_string(n), "middle");
    }
    svg += "<rect x=\"" + Coordinate(x0) + "\" y=\"" + Coordinate(top) + "\" width=\"" +
           Coordinate(x1 - x0) + "\" height=\"" + Coordinate(plotHeight) +
           "\" fill=\"none\" stroke=\"#666\"/>\n";
    svg += Text((x0 + x1) / 2, bottom + 36, "threads", "middle");
    for (int op = 0; op < resultOperations; ++op) {
        const int32_t column = ColumnOf(op, doubleType);
        const char *colour = operationColours[op];
        // Without a one-thread figure the ideal line is left out, but the measured line is still
        // drawn.
        const double one = OneThread(run, usedBytes, column);
        if (Plotted(one))
            svg += "<g class=\"ideal\" data-operation=\"" + std::string(operationNames[op]) +
                   "\">" +
                   Line(X(1), Y(one), X(most), Y(one * most),
                        std::string("stroke=\"") + colour +
                            "\" stroke-width=\"1.5\" stroke-opacity=\"0.55\"" + Dash("6 4")) +
                   "</g>\n";
        std::string points, marks;
        // Going by the sorted counts draws the line from left to right whatever the order of the
        // sections.
        for (int32_t n : counts)
            for (const ResultsSection &section : run.threadSections) {
                if (section.threads.threadCount != n) continue;
                const double figure = ThreadFigure(section.threads, usedBytes, column);
                if (!Plotted(figure)) continue;
                const std::string x = Coordinate(X(n)), y = Coordinate(Y(figure));
                points += (points.empty() ? "" : " ") + x + "," + y;
                marks += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"3\"><title>" +
                         std::string(operationNames[op]) + " Dble, " + CountLabel(n) + ": " +
                         WholeNumber(figure) + " MB/s</title></circle>";
                // One point for each count: the first section with a figure to plot wins, and a
                // second section with the same count is ignored.
                break;
            }
        if (points.empty()) continue;
        svg += "<g class=\"measured\" data-operation=\"" + std::string(operationNames[op]) +
               "\" stroke=\"" + colour + "\" fill=\"" + colour + "\"><polyline points=\"" + points +
               "\" fill=\"none\" stroke-width=\"2.5\"/>" + marks + "</g>\n";
    }
    return svg + "</g>\n";
}

const char *OneThreadNote(const ReportRun &run) {
    for (const ResultsSection &section : run.threadSections)
        if (section.threads.threadCount == 1) return "its 1-thread section";
    return "the run's own section";
}

std::string ScalingChart(const ReportRun &run, bool severalRuns) {
    int32_t small = 0, large = 0;
    if (!ScalingSizes(run, &small, &large)) return "";
    // Both panels share this value, so their thread axes agree. Starting at 1 keeps it from being
    // 0, which X divides by.
    int32_t most = 1;
    for (const ResultsSection &section : run.threadSections)
        most = std::max(most, section.threads.threadCount);
    const int height = static_cast<int>(bottom) + 96;
    std::string svg = SvgOpen("scaling-chart", "", height);
    svg += Text(left, 19,
                HtmlText("Aggregate MB/s against threads, Dble" +
                         (severalRuns ? ", " + RunName(run) : std::string())),
                "start", " font-size=\"17\" font-weight=\"bold\" fill=\"#222\"");
    // The middle is 513, so the panels run from 86 to 473 and from 563 to 940; the gap of 90 holds
    // the speed labels of the right one.
    const double middle = (left + right) / 2;
    svg += ScalingPanel(run, small, left, middle - 40, most);
    svg += ScalingPanel(run, large, middle + 50, right, most);
    std::string legend = "<g class=\"legend\" font-size=\"12\" fill=\"#222\">\n";
    double x = left;
    const double y = bottom + 62;
    for (int op = 0; op < resultOperations; ++op) {
        legend += Line(x, y - 4, x + 28, y - 4,
                       std::string("stroke=\"") + operationColours[op] + "\" stroke-width=\"3\"");
        legend += Text(x + 34, y, operationNames[op]);
        x += 90;
    }
    // One grey dashed sample stands for the ideal lines of all three operations, which are drawn
    // in their own colours.
    legend += Line(x, y - 4, x + 28, y - 4, "stroke=\"#666\" stroke-width=\"1.5\"" + Dash("6 4"));
    legend +=
        Text(x + 34, y, std::string("ideal: N times one thread (") + OneThreadNote(run) + ")");
    return svg + legend + "</g>\n</svg>\n";
}

}  // namespace

std::string SpreadText(double spread) {
    return Hundredths(spread);
}

bool HasThreadSections(const std::vector<ReportRun> &runs) {
    for (const ReportRun &run : runs)
        if (!run.threadSections.empty()) return true;
    return false;
}

std::string ThreadChartsHtml(const std::vector<ReportRun> &runs) {
    const std::vector<Shown> shown = ShownSeries(runs);
    if (shown.empty()) return "";
    // Counts just the runs that have thread sections, as the names serve to tell their charts
    // apart. With three runs of which one has such sections, no name is shown.
    size_t withThreads = 0;
    for (const ReportRun &run : runs)
        if (!run.threadSections.empty()) ++withThreads;
    const bool severalRuns = withThreads > 1;
    // The page's own style is that of every page; these charts scale with it only here.
    std::string html =
        "<style>svg.thread-chart,svg.scaling-chart{display:block;width:100%;height:auto;"
        "max-width:960px;margin:10px 0}</style>\n<h1>All cores at once</h1>\n"
        "<div class=\"charts thread-charts\">\n";
    // A run whose sections share no size adds nothing here, though its curves still appear in the
    // charts that follow.
    for (const ReportRun &run : runs)
        if (!run.threadSections.empty()) html += ScalingChart(run, severalRuns);
    for (int operation = 0; operation < resultOperations; ++operation)
        html += CurveChart(shown, severalRuns, operation);
    return html + "</div>\n";
}

std::string ThreadTablesHtml(const ReportRun &run) {
    static const char *const units[resultTypes] = {"Dble", "Sngl", "Int"};
    std::string html;
    for (const ResultsSection &section : run.threadSections) {
        const ThreadSection &threads = section.threads;
        // The heading comes before the test for rows, so a section that measured nothing still
        // shows its count and status. The largest spread is given once the section has ended.
        html += "<h3>" + CountLabel(threads.threadCount) +
                " at once: " + SectionStatusName(section.status) +
                (threads.ended
                     ? ", largest spread of the threads' times " + SpreadText(threads.worstSpread)
                     : std::string()) +
                "</h3>\n";
        if (threads.rowsMeasured == 0) continue;
        // In a box of its own that scrolls, as the other tables, so that a narrow window
        // keeps its width.
        html += "<div class=\"scroll\"><table class=\"thread-rows\" data-threads=\"" +
                std::to_string(threads.threadCount) + "\"><thead><tr><th>KBytes, all threads</th>";
        // Operations are the outer loop and types the inner one; the cells below use the same
        // nesting, and the two must change together or figures land under the wrong heading.
        for (int op = 0; op < resultOperations; ++op)
            for (const char *unit : units)
                html += std::string("<th>") + operationNames[op] + " " + unit + "</th>";
        html += "<th>spread</th></tr></thead><tbody>\n";
        for (int32_t r = 0; r < threads.rowsMeasured; ++r) {
            html += "<tr><td>" + std::to_string(threads.usedBytes[r] / 1000) + "</td>";
            for (int32_t op = 0; op < resultOperations; ++op)
                for (int32_t type = 0; type < resultTypes; ++type)
                    html += "<td>" + WholeNumber(threads.speeds[r][ColumnOf(op, type)]) + "</td>";
            html += "<td>" + SpreadText(threads.rowSpread[r]) + "</td></tr>\n";
        }
        html += "</tbody></table></div>\n";
    }
    return html;
}
