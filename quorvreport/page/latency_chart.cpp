// The latency chart: nanoseconds per load against size on a log time axis, the chains of
// every run with latency figures (random solid, page dashed, huge pages dotted), the cache
// levels shaded behind by the rule of every chart: the runs' levels where they agree, else each
// run's in its strip.
#include <cmath>
#include <cstdio>
#include <string>

#include "quorvreport/page/chart_frame.h"
#include "quorvreport/page/level_strips.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/page/run_colours.h"
#include "quorvreport/page/svg_text.h"
#include "quorvreport/runs/shared_levels.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

namespace {

// Draws the latency figures of all runs into one SVG chart. LatencyCharts gives InColumn a
// callback that calls LatencyChartSvg for the frame it receives. That function goes over the runs
// twice: first for the fastest and slowest figure, which fix the time axis, then to draw each
// run's series and legend entry. The legend flows downwards from the strips, and its end gives the
// chart's height, so the opening tag is made last.
const int legendLine = 20;  // wide; narrow in proportion to its type
// Indexed by chain column, as are chainDashes and latencyChainNames, so the order of all three
// must match. A column added without a text here would leave a null pointer.
const char *const chainLabels[latencyColumns] = {
    "Random: every line of the buffer in random order",
    "Page: a page's lines in random order, pages in random order",
    "Huge: random order over the same size in 2 MB pages"};
const char *const chainDashes[latencyColumns] = {"", "6 4", "2 3"};

// A line at every 1, 2 and 5 of each decade, the decades' own solid.
std::string TimeGrid(const ChartFrame &frame, const LogAxis &axis) {
    std::string svg;
    // The decades are exponents of ten: an axis from 0 to 3 runs from 1 to 1000 ns.
    for (double decade = axis.lowDecade; decade <= axis.highDecade; ++decade) {
        for (int factor : {1, 2, 5}) {
            const double ns = factor * std::pow(10.0, decade);
            // The top decade gets only its own line, as 2 and 5 times it would lie beyond the
            // axis. From 0 to 3 that makes ten lines: 1, 2, 5, 10 and so on to 500, then 1000.
            if (decade == axis.highDecade && factor > 1) break;
            char text[32];
            // Below 1 ns whole numbers would lose the value: 0.2 would print as "0", so two
            // significant digits are used there.
            std::snprintf(text, sizeof text, ns >= 1 ? "%.0f" : "%.2g", ns);
            svg += GridLine(frame, LogY(frame, axis, ns), factor != 1, text);
        }
    }
    return svg;
}

std::string Series(const ChartFrame &frame, const ReportRun &run, size_t index,
                   const LogAxis &axis) {
    std::string svg;
    const LatencyTable &table = run.section.latency.table;
    for (int32_t chain = randomChainColumn; chain < ChainsMeasured(table); ++chain) {
        std::string points;
        std::string marks;
        // Rows beyond the size axis have no place on it and are left out, here and in the search
        // for the axis range.
        for (int32_t r = 0; r < table.rowsMeasured && r < sizeAxisRows; ++r) {
            const double ns = table.nanoseconds[r][chain];
            // A figure that can't be plotted adds neither point nor mark, so the points on either
            // side of it follow each other in the line.
            if (!Plotted(ns)) continue;
            const std::string x = Coordinate(SizeX(frame, r));
            const std::string y = Coordinate(LogY(frame, axis, ns));
            AddPoint(&points, x, y);
            marks += SvgCircle(x, y, "2.5",
                               "<title>run " + std::to_string(index + 1) + ": " +
                                   HtmlEscaped(RunName(run)) + ", " +
                                   std::to_string(table.usedBytes[r] / 1000) + " KB, " +
                                   latencyChainNames[chain] + " chain, " + Hundredths(ns) +
                                   " ns per load</title>");
        }
        // A chain without a single plotted figure gets no group at all.
        if (points.empty()) continue;
        svg +=
            SeriesGroup(std::string(" class=\"series\" data-run=\"") + std::to_string(index + 1) +
                            "\" data-chain=\"" + latencyChainNames[chain] + "\" stroke=\"" +
                            RunColour(index) + "\" fill=\"" + RunColour(index) + "\"",
                        points, chainDashes[chain], marks);
    }
    return svg;
}

// Which run's levels the shading shows, or why there is none.
std::string ShadingNote(const std::vector<ReportRun> &runs, const SharedLevels &shared) {
    // The text is returned unescaped, with a run's name in it in one case; LatencyChartSvg escapes
    // it as a whole.
    if (!shared.agree)
        return shared.runsWithLevels == 0
                   ? "no cache levels found, so nothing is shaded"
                   : "not shaded: the runs' levels differ, each run's own are in its strip";
    // Several runs may be selected while only one has levels, so the loop looks for that one to
    // name it and the source of its levels.
    if (shared.runsWithCurves == 1)
        for (const ReportRun &run : runs)
            if (run.levels.regionCount > 0)
                return std::string("shaded: cache levels found in the ") +
                       (LevelSourceOf(run) == levelsFromLatency ? "latency steps"
                                                                : "bandwidth curves") +
                       " of " + RunName(run);
    return "shaded: the cache levels all " + std::to_string(shared.runsWithCurves) +
           " runs agree on (the sizes where they differ by one are left white)";
}

// 1 when a run among `runs` has latency rows.
bool HasLatency(const std::vector<ReportRun> &runs) {
    for (const ReportRun &run : runs)
        if (run.section.hasLatency && run.section.latency.table.rowsMeasured > 0) return true;
    return false;
}

// The chart of the runs that have latency rows in the layout of `layout`, as an <svg> element
// placed at `top`; its height in *height.
std::string LatencyChartSvg(const ChartFrame &layout, const std::vector<ReportRun> &runs, int top,
                            int *height) {
    // 0 stands for no figure yet in both; slowest still at 0 after the loop means that nothing can
    // be plotted.
    double fastest = 0.0;
    double slowest = 0.0;
    // Starting here keeps the chains before the Huge column in the legend, while Huge is listed
    // only when a run with rows has measured it.
    int32_t chains = hugeChainColumn;
    for (const ReportRun &run : runs) {
        if (!run.section.hasLatency) continue;
        const LatencyTable &table = run.section.latency.table;
        if (table.rowsMeasured > 0 && ChainsMeasured(table) > chains)
            chains = ChainsMeasured(table);
        for (int32_t r = 0; r < table.rowsMeasured && r < sizeAxisRows; ++r)
            for (int c = 0; c < ChainsMeasured(table); ++c) {
                const double ns = table.nanoseconds[r][c];
                if (!Plotted(ns)) continue;
                if (fastest == 0.0 || ns < fastest) fastest = ns;
                if (ns > slowest) slowest = ns;
            }
    }
    // 1 to 1000 ns when nothing is drawn.
    const LogAxis axis = slowest > 0.0 ? DecadesAround(fastest, slowest) : LogAxis{0, 3};
    const SharedLevels shared = FindSharedLevels(runs);
    const char title[] = "Latency: time of one dependent load";
    const char sizeCaption[] = "size of the chased buffer (KB of 1000 bytes), log 2 scale";
    const ChartFrame frame = Titled(layout, title);
    const double strips = CaptionBaseline(frame, sizeCaption) + 14;
    // legendLine is meant for type of size 12: size 12 gives a step of 20, size 18 a step of 30.
    const double step = legendLine * frame.textSize / 12.0;
    const double textX = frame.legendLeft + 36;

    std::string svg = ChartTitle(frame, title);
    // SVG paints in document order, so the shading has to come before the grid and the series to
    // lie behind them.
    if (shared.agree) svg += LevelShading(frame, shared.levels);
    svg += Axes(frame, TimeGrid(frame, axis), sizeCaption, "ns per load, log scale");
    // The same condition as in LevelStripsHeight, which gives 0 for a single run, so the legend
    // then moves up into the free space.
    if (runs.size() > 1) svg += LevelStrips(frame, runs, strips);
    // Entries are gathered apart because one loop makes both series and entries, while the legend
    // group opens only after all the series.
    std::string entries;
    double y = strips + LevelStripsHeight(frame, runs) + 14;
    double last = y;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!runs[i].section.hasLatency || runs[i].section.latency.table.rowsMeasured == 0)
            continue;
        // The index is the run's place among all runs, including those skipped here, so its number
        // and colour agree with its strip and its line on the page.
        svg += Series(frame, runs[i], i, axis);
        const LatencyResults &latency = runs[i].section.latency;
        entries += "<g class=\"legend-entry\">" +
                   LegendLine(frame.legendLeft, y, Stroke(RunColour(i), "3", "")) +
                   FlowText(frame, textX, y, "",
                            HtmlEscaped(RunName(runs[i])) + " \u00b7 " +
                                (MachineName(runs[i]).empty()
                                     ? ""
                                     : HtmlText(MachineName(runs[i])) + " \u00b7 ") +
                                HtmlText(latency.startText) +
                                " \u00b7 caches reported: " + HtmlText(latency.table.cachesText),
                            frame.textSize, &last) +
                   "</g>\n";
        // FlowText reports through last where its text ended, which moves down when an entry
        // wraps. With a step of 20, text ending at 420 puts the next entry at 440.
        y = last + step;
    }
    svg += "<g class=\"legend\" font-size=\"" + std::to_string(frame.textSize) +
           "\" fill=\"#222\">\n" + entries;
    for (int chain = 0; chain < chains; ++chain) {
        svg += LegendLine(frame.legendLeft, y, Stroke("#444", "2", chainDashes[chain])) +
               FlowText(frame, textX, y, "", chainLabels[chain], frame.textSize, &last) + "\n";
        y = last + step;
    }
    svg += FlowText(frame, frame.legendLeft, y, " fill=\"#555\"",
                    HtmlEscaped(ShadingNote(runs, shared)), frame.textSize, &last) +
           "\n</g>\n";
    *height = static_cast<int>(last + step);
    // The opening tag needs *height, which is known only once the legend has been laid out.
    return ChartOpen(frame, "chart latency-chart", " y=\"" + std::to_string(top) + "\"", *height) +
           svg + "</svg>\n";
}

}  // namespace

std::string LatencyCharts(const std::vector<ReportRun> &runs, ChartColumn *column) {
    if (!HasLatency(runs)) return "";
    return InColumn(column, sizeChartFrame, [&](const ChartFrame &frame, int *height) {
        // column->top is read when the callback runs, not when it is made, so each drawing takes
        // the column's position at that moment.
        return LatencyChartSvg(frame, runs, column->top, height);
    });
}
