// The thread sections' charts: how the aggregate grows with the thread count. The curves show
// the double kernels (one line per thread count, the run's own section as one thread), the
// scaling chart all three operations; every figure is in the tables.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/kernel_facts.h"
#include "core/settings.h"
#include "quorvreport/page/chart_frame.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/page/run_colours.h"
#include "quorvreport/page/svg_text.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

namespace {

// The curves and the scaling chart show the double kernels.
const char *const shownLabel = typeFacts[doubleType].label;
// The one-thread curve, apart from the thread counts' colours.
const char singleColour[] = "#222222";
// The operations of the scaling chart take the first three colours; the thread sections of
// the curves the seven after them, so that a colour means one thing on this part of the page.
const size_t operationColours = 3;

const char *ThreadColour(size_t section) {
    return ChartColour(operationColours + section % (10 - operationColours));
}

// The size axis place of a row's bytes: 4000 bytes is 0, each doubling one more; -1 for a
// size that is not one of the run's.
int32_t SizeIndex(int32_t usedBytes) {
    for (int32_t r = 0; r < sizeAxisRows; ++r)
        if (RowBytesOf(ElementCountOfRow(r)) == usedBytes) return r;
    return -1;
}

// A text with its anchor, as every text of these charts names it.
std::string Text(double x, double y, const std::string &text, const char *anchor = "start",
                 const std::string &more = "") {
    return SvgText(x, y, std::string(" text-anchor=\"") + anchor + "\"" + more, text) + "\n";
}

// One curve: the double speeds of `operation` in the rows of a table-like record.
template <typename Rows>
std::string Curve(const ChartFrame &frame, const Rows &rows, int32_t count, int operation,
                  const LogAxis &axis, const char *colour, const std::string &label) {
    std::string points, marks;
    for (int32_t r = 0; r < count; ++r) {
        const double speed = rows.speeds[r][ColumnOf(operation, doubleType)];
        const int32_t index = SizeIndex(rows.usedBytes[r]);
        if (!Plotted(speed) || index < 0) continue;
        const std::string x = Coordinate(SizeX(frame, index));
        const std::string y = Coordinate(LogY(frame, axis, speed));
        AddPoint(&points, x, y);
        marks += SvgCircle(x, y, "2.5",
                           "<title>" + label + ", " + std::to_string(rows.usedBytes[r] / 1000) +
                               " KB: " + WholeNumber(speed) + " MB/s</title>");
    }
    if (points.empty()) return "";
    return SeriesGroup(
        std::string(" class=\"thread-series\" stroke=\"") + colour + "\" fill=\"" + colour + "\"",
        points, "", marks);
}

// The thread sections of every run as one list of (run, section), for the legends.
struct Shown {
    const ReportRun *run;
    const ResultsSection *section;  // nullptr: the run's own section
};

std::vector<Shown> ShownSeries(const std::vector<ReportRun> &runs) {
    std::vector<Shown> shown;
    for (const ReportRun &run : runs) {
        if (run.threadSections.empty()) continue;
        shown.push_back(Shown{&run, nullptr});
        for (const ResultsSection &section : run.threadSections) shown.push_back({&run, &section});
    }
    return shown;
}

std::string SeriesLabel(const Shown &shown, bool severalRuns) {
    const std::string name = severalRuns ? RunName(*shown.run) + ": " : std::string();
    if (!shown.section) return name + "1 thread (the run's own section)";
    return name + CountLabel(shown.section->threads.threadCount) +
           (shown.section->status == sectionCompleted
                ? std::string()
                : std::string(" (") + SectionStatusName(shown.section->status) + ")");
}

std::string CurveChart(const ChartFrame &layout, const std::vector<Shown> &shown, bool severalRuns,
                       int operation) {
    double lowest = 0, highest = 0;
    auto widen = [&](double speed) {
        if (!Plotted(speed)) return;
        if (lowest == 0 || speed < lowest) lowest = speed;
        if (speed > highest) highest = speed;
    };
    for (const Shown &s : shown) {
        const ResultsTable &table = s.run->section.table;
        if (!s.section)
            for (int32_t r = 0; r < table.rowsMeasured; ++r)
                widen(table.speeds[r][ColumnOf(operation, doubleType)]);
        else
            for (int32_t r = 0; r < s.section->threads.rowsMeasured; ++r)
                widen(s.section->threads.speeds[r][ColumnOf(operation, doubleType)]);
    }
    if (highest <= 0) lowest = highest = 1;
    const LogAxis axis = DecadesAround(lowest, highest);
    const std::string title =
        HtmlText(std::string(operationFacts[operation].name) + " on all threads, " + shownLabel +
                 "  " + operationFacts[operation].formula);
    const ChartFrame frame = Titled(layout, title);
    const char sizeCaption[] = "x and y of all threads together (KB of 1000 bytes), log 2 scale";
    const double legendTop = static_cast<int>(CaptionBaseline(frame, sizeCaption)) + 22;
    const double step = 18.0 * frame.textSize / 12;
    std::string svg = ChartTitle(frame, title);
    std::string decades;
    for (double d = axis.lowDecade; d <= axis.highDecade + 1e-9; d += 1) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", std::pow(10.0, d));
        decades += GridLine(frame, LogY(frame, axis, std::pow(10.0, d)), true, text);
    }
    svg += Axes(frame, decades, sizeCaption, "MB/s of all threads, log 10 scale");
    std::string legend =
        "<g class=\"legend\" font-size=\"" + std::to_string(frame.textSize) + "\" fill=\"#222\">\n";
    size_t sections = 0;
    double y = legendTop;
    double last = y;
    for (const Shown &s : shown) {
        const char *colour = s.section ? ThreadColour(sections++) : singleColour;
        const std::string label = HtmlEscaped(SeriesLabel(s, severalRuns));
        if (!s.section)
            svg += Curve(frame, s.run->section.table, s.run->section.table.rowsMeasured, operation,
                         axis, colour, label);
        else
            svg += Curve(frame, s.section->threads, s.section->threads.rowsMeasured, operation,
                         axis, colour, label);
        legend += LegendLine(frame.legendLeft, y, Stroke(colour, "3", "")) + "\n";
        legend += FlowText(frame, frame.legendLeft + 36, y, " text-anchor=\"start\"", label,
                           frame.textSize, &last) +
                  "\n";
        y = last + step;
    }
    const int height = static_cast<int>(last + step + 10);
    return ChartOpen(frame, "thread-chart",
                     std::string(" data-operation=\"") + operationNames[operation] + "\"", height) +
           svg + legend + "</g>\n</svg>\n";
}

// The one-thread figure of a run at a size: its 1-thread section if it has one, else its
// own section; 0 when neither has the size.
double OneThread(const ReportRun &run, int32_t usedBytes, int32_t column) {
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
    for (const ResultsSection &section : run.threadSections) {
        const ThreadSection &threads = section.threads;
        if (threads.rowsMeasured == 0) continue;
        const int32_t first = threads.usedBytes[0];
        const int32_t last = threads.usedBytes[threads.rowsMeasured - 1];
        if (*small == 0 || first > *small) *small = first;
        if (*large == 0 || last < *large) *large = last;
    }
    return *small > 0 && *small <= *large;
}

// The scaling at one size in the plot of `panel`: the figure of each thread count against
// the count, and N times one thread beside it.
std::string ScalingPanel(const ChartFrame &panel, const ReportRun &run, int32_t usedBytes,
                         int32_t most) {
    const double x0 = panel.left;
    const double x1 = panel.right;
    const double bottom = FrameBottom(panel);
    double highest = 0;
    for (int op = 0; op < resultOperations; ++op) {
        const int32_t column = ColumnOf(op, doubleType);
        const double one = OneThread(run, usedBytes, column);
        if (Plotted(one)) highest = std::max(highest, one * most);
        for (const ResultsSection &section : run.threadSections) {
            const double figure = ThreadFigure(section.threads, usedBytes, column);
            if (Plotted(figure)) highest = std::max(highest, figure);
        }
    }
    if (highest <= 0) highest = 1;
    const double unit = std::pow(10.0, std::floor(std::log10(highest)));
    const double step = highest / unit > 5 ? 2 * unit : (highest / unit > 2 ? unit : unit / 2);
    const double axisTop = step * std::ceil(highest / step);
    // Threads on a log 2 scale from 1, so that each doubling takes the same width.
    const double doublings = most > 1 ? std::log2(static_cast<double>(most)) : 1.0;
    auto X = [&](double threads) { return x0 + (x1 - x0) * std::log2(threads) / doublings; };
    auto Y = [&](double speed) { return LinearY(panel, axisTop, speed); };

    const std::string size = std::to_string(panel.textSize);
    std::string svg = "<g class=\"scaling-panel\" data-kb=\"" + std::to_string(usedBytes / 1000) +
                      "\" font-size=\"" + size + "\" fill=\"#333\">\n";
    const std::string heading =
        "at " + std::to_string(usedBytes / 1000) + " KB of all threads together";
    const std::string bold = " font-size=\"" + size + "\" font-weight=\"bold\"";
    // Wide, over the panel's middle; narrow, over the drawing's left edge, the value caption
    // under it.
    svg += panel.narrow ? Text(8, panel.top - 34, heading, "start", bold)
                        : Text((x0 + x1) / 2, panel.top - 6, heading, "middle", bold);
    for (int k = 0; k * step <= axisTop * (1 + 1e-9); ++k) {
        svg += SvgLine(x0, Y(k * step), x1, Y(k * step),
                       "stroke=\"#c8c8c8\" stroke-dasharray=\"2 3\"") +
               "\n";
        svg += Text(x0 - 5, Y(k * step) + panel.textSize / 3.0, WholeNumber(k * step), "end");
    }
    std::vector<int32_t> counts;
    for (const ResultsSection &section : run.threadSections)
        if (ThreadFigure(section.threads, usedBytes, 0) > 0)
            counts.push_back(section.threads.threadCount);
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    std::vector<int32_t> ticks = counts;
    if (ticks.empty() || ticks.front() != 1) ticks.insert(ticks.begin(), 1);
    for (int32_t n : ticks) {
        svg += SvgLine(X(n), bottom, X(n), bottom + 5, "stroke=\"#666\"") + "\n";
        svg += Text(X(n), bottom + 2 * panel.textSize - 6, std::to_string(n), "middle");
    }
    svg += SvgRect(x0, panel.top, x1 - x0, panel.height, "fill=\"none\" stroke=\"#666\"") + "\n";
    svg += Text((x0 + x1) / 2, bottom + 3 * panel.textSize, "threads, log 2 scale", "middle");
    if (panel.narrow) {
        svg += SvgClassText("axis-caption", 8, panel.top - 14, " text-anchor=\"start\"",
                            "MB/s of all threads") +
               "\n";
    } else {
        // The value axis, turned to run up the panel's left edge beyond its tick labels.
        const std::string captionX = Coordinate(x0 - 66),
                          middleY = Coordinate(panel.top + panel.height / 2);
        svg += "<text class=\"axis-caption\" x=\"" + captionX + "\" y=\"" + middleY +
               "\" text-anchor=\"middle\" transform=\"rotate(-90 " + captionX + " " + middleY +
               ")\">MB/s of all threads</text>\n";
    }
    for (int op = 0; op < resultOperations; ++op) {
        const int32_t column = ColumnOf(op, doubleType);
        const char *colour = ChartColour(static_cast<size_t>(op));
        const double one = OneThread(run, usedBytes, column);
        if (Plotted(one)) {
            // N times one thread curves up on the log 2 axis: drawn through eight points a
            // doubling.
            std::string ideal;
            const int32_t steps = static_cast<int32_t>(std::ceil(8 * doublings));
            for (int32_t k = 0; k <= steps; ++k) {
                const double n =
                    std::pow(static_cast<double>(most), static_cast<double>(k) / steps);
                AddPoint(&ideal, Coordinate(X(n)), Coordinate(Y(one * n)));
            }
            svg += "<g class=\"ideal\" data-operation=\"" + std::string(operationNames[op]) +
                   "\"><polyline points=\"" + ideal + "\" fill=\"none\" stroke=\"" + colour +
                   "\" stroke-width=\"1.5\" stroke-opacity=\"0.55\"" + Dash("6 4") + "/>\n</g>\n";
        }
        std::string points, marks;
        for (int32_t n : counts)
            for (const ResultsSection &section : run.threadSections) {
                if (section.threads.threadCount != n) continue;
                const double figure = ThreadFigure(section.threads, usedBytes, column);
                if (!Plotted(figure)) continue;
                const std::string x = Coordinate(X(n)), y = Coordinate(Y(figure));
                AddPoint(&points, x, y);
                marks += SvgCircle(x, y, "3",
                                   "<title>" + std::string(operationNames[op]) + " " + shownLabel +
                                       ", " + CountLabel(n) + ": " + WholeNumber(figure) +
                                       " MB/s</title>");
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

std::string ScalingChart(const ChartFrame &layout, const ReportRun &run, bool severalRuns) {
    int32_t small = 0, large = 0;
    if (!ScalingSizes(run, &small, &large)) return "";
    int32_t most = 1;
    for (const ResultsSection &section : run.threadSections)
        most = std::max(most, section.threads.threadCount);
    const std::string title =
        HtmlEscaped(std::string("Aggregate MB/s against threads, ") + shownLabel +
                    (severalRuns ? ", " + RunName(run) : std::string()));
    const ChartFrame frame = Titled(layout, title);
    // Wide, the two panels side by side; narrow, one under the other, each with its heading
    // and value caption above it.
    ChartFrame first = frame;
    ChartFrame second = frame;
    const double middle = (frame.left + frame.right) / 2;
    if (frame.narrow) {
        first.top = frame.top + 20;
        first.height = 200;
        second.top = FrameBottom(first) + 3 * frame.textSize + 66;
        second.height = 200;
    } else {
        first.right = middle - 40;
        second.left = middle + 50;
    }
    // Higher than the other titles, above the panels' own.
    std::string svg = ChartTitle(frame, title, 19);
    svg += ScalingPanel(first, run, small, most);
    svg += ScalingPanel(second, run, large, most);
    std::string legend =
        "<g class=\"legend\" font-size=\"" + std::to_string(frame.textSize) + "\" fill=\"#222\">\n";
    const double step = 21;
    double x = frame.legendLeft;
    double y = FrameBottom(second) + (frame.narrow ? 3 * frame.textSize + 30 : 62);
    double last = y;
    // Wide, the entries in a row; narrow, under one another.
    auto entry = [&](const std::string &style, const std::string &text) {
        legend += LegendLine(x, y, style) + "\n";
        legend +=
            FlowText(frame, x + 34, y, " text-anchor=\"start\"", text, frame.textSize, &last) +
            "\n";
        if (frame.narrow)
            y = last + step;
        else
            x += 90;
    };
    for (int op = 0; op < resultOperations; ++op)
        entry(Stroke(ChartColour(static_cast<size_t>(op)), "3", ""), operationNames[op]);
    entry(Stroke("#666", "1.5", "6 4"),
          std::string("ideal: N times one thread (") + OneThreadNote(run) + ")");
    const int height = static_cast<int>(frame.narrow ? last + 20 : FrameBottom(frame) + 96);
    return ChartOpen(frame, "scaling-chart", "", height) + svg + legend + "</g>\n</svg>\n";
}

}  // namespace

std::string CountLabel(int32_t threads) {
    return std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

std::string ThreadChartsHtml(const std::vector<ReportRun> &runs) {
    const std::vector<Shown> shown = ShownSeries(runs);
    if (shown.empty()) return "";
    size_t withThreads = 0;
    for (const ReportRun &run : runs)
        if (!run.threadSections.empty()) ++withThreads;
    const bool severalRuns = withThreads > 1;
    // The page's own style is that of every page; these charts scale with it only here.
    std::string html =
        "<style>svg.thread-chart,svg.scaling-chart{display:block;width:100%;height:auto;"
        "max-width:960px;margin:10px 0}</style>\n<h1>All cores at once</h1>\n"
        "<div class=\"charts thread-charts\">\n";
    for (const ReportRun &run : runs)
        if (!run.threadSections.empty())
            html += PageDrawings(threadChartFrame, [&](const ChartFrame &frame) {
                return ScalingChart(frame, run, severalRuns);
            });
    for (int operation = 0; operation < resultOperations; ++operation)
        html += PageDrawings(threadChartFrame, [&](const ChartFrame &frame) {
            return CurveChart(frame, shown, severalRuns, operation);
        });
    return html + "</div>\n";
}
