// The loaded-latency chart: ns per load of the chase against the load threads' aggregate GB/s,
// a line per load kernel (read solid, copy dashed) of every run with loaded-latency rows, from
// the lightest load to the heaviest; the run's idle latency at the same size and pages, from
// its latency section, as a dotted line across.
#include <string>

#include "quorvreport/page/chart_frame.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/page/run_colours.h"
#include "quorvreport/page/svg_text.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

namespace {

const int legendLine = 20;  // wide; narrow in proportion to its type
const int32_t kernelRows = loadedRows / 2;
const char *const kernelNames[2] = {"read", "copy"};
const char *const kernelDashes[2] = {"", "6 4"};
const char *const kernelLabels[2] = {"read: the load threads sum every word of their blocks",
                                     "copy: the load threads copy one block into the other"};
const char idleDash[] = "2 3";

const ResultsSection *LoadedOf(const ReportRun &run) {
    return EndSectionOf(run, loadedLatencySection);
}

bool HasLoaded(const ReportRun &run) {
    return LoadedOf(run) && LoadedOf(run)->loaded.rowsFinished > 0;
}

// The run's ns per load with no load at the chased size, from its latency section: the Huge
// column where the chain was in 2 MB pages and the section has it, else the random chain;
// 0 when the section has no row of that size.
double IdleNanoseconds(const ReportRun &run) {
    if (!run.section.hasLatency) return 0.0;
    const LatencyTable &table = run.section.latency.table;
    const int32_t chain = LoadedOf(run)->loaded.hugePages && ChainsMeasured(table) > hugeChainColumn
                              ? hugeChainColumn
                              : randomChainColumn;
    for (int32_t r = 0; r < table.rowsFinished; ++r)
        if (table.usedBytes[r] / 1000 == LoadedOf(run)->loaded.chaseKB)
            return table.nanoseconds[r][chain];
    return 0.0;
}

std::string Series(const ChartFrame &frame, const ReportRun &run, size_t index, const LinearAxis &x,
                   const LinearAxis &y) {
    const LoadedLatency &loaded = LoadedOf(run)->loaded;
    std::string svg;
    for (int32_t kernel = 0; kernel < 2; ++kernel) {
        std::string points;
        std::string marks;
        // From the longest delay (the lightest load) to none.
        for (int32_t step = kernelRows - 1; step >= 0; --step) {
            const int32_t r = kernel * kernelRows + step;
            if (r >= loaded.rowsFinished) continue;
            const double gbs = loaded.loadMBs[r] / 1000;
            const double ns = loaded.nanoseconds[r];
            if (!Plotted(ns) || !(gbs >= 0)) continue;
            const std::string px = Coordinate(LinearX(frame, x.top, gbs));
            const std::string py = Coordinate(LinearY(frame, y.top, ns));
            AddPoint(&points, px, py);
            marks += SvgCircle(px, py, "2.5",
                               "<title>run " + std::to_string(index + 1) + ": " +
                                   HtmlEscaped(RunName(run)) + ", " + kernelNames[kernel] +
                                   ", delay " + std::to_string(LoadedDelayOfRow(r)) + " ns, " +
                                   WholeNumber(loaded.loadMBs[r]) + " MB/s, " + Hundredths(ns) +
                                   " ns per load</title>");
        }
        if (points.empty()) continue;
        svg +=
            SeriesGroup(std::string(" class=\"series\" data-run=\"") + std::to_string(index + 1) +
                            "\" data-kernel=\"" + kernelNames[kernel] + "\" stroke=\"" +
                            RunColour(index) + "\" fill=\"" + RunColour(index) + "\"",
                        points, kernelDashes[kernel], marks);
    }
    const double idle = IdleNanoseconds(run);
    if (Plotted(idle) && idle <= y.top) {
        const double py = LinearY(frame, y.top, idle);
        svg +=
            "<g class=\"idle\" data-run=\"" + std::to_string(index + 1) + "\">" +
            SvgLine(frame.left, py, frame.right, py,
                    std::string("stroke=\"") + RunColour(index) + "\" stroke-width=\"1.5\"" +
                        Dash(idleDash)) +
            // Above the line for every other run, below it for the rest, so that two
            // runs' near idle figures keep their labels apart.
            SvgText(frame.right - 4, index % 2 ? py + frame.textSize + 1 : py - 4,
                    " text-anchor=\"end\" font-size=\"" + std::to_string(frame.textSize - 1) + "\"",
                    "idle " + Hundredths(idle) + " ns") +
            "</g>\n";
    }
    return svg;
}

// The chart in the layout of `layout`, as an <svg> element placed at `top`; its height in
// *height.
std::string LoadedChartSvg(const ChartFrame &layout, const std::vector<ReportRun> &runs, int top,
                           int *height) {
    double most = 0.0;
    double slowest = 0.0;
    bool idle = false;
    for (const ReportRun &run : runs) {
        if (!HasLoaded(run)) continue;
        const LoadedLatency &loaded = LoadedOf(run)->loaded;
        for (int32_t r = 0; r < loaded.rowsFinished; ++r) {
            if (loaded.loadMBs[r] / 1000 > most) most = loaded.loadMBs[r] / 1000;
            if (Plotted(loaded.nanoseconds[r]) && loaded.nanoseconds[r] > slowest)
                slowest = loaded.nanoseconds[r];
        }
        const double ns = IdleNanoseconds(run);
        if (Plotted(ns)) idle = true;
        if (Plotted(ns) && ns > slowest) slowest = ns;
    }
    const LinearAxis x = LinearAxisTo(most);
    const LinearAxis y = LinearAxisTo(slowest);
    const char title[] = "Loaded latency: one dependent load while the other CPUs load memory";
    const char xCaption[] = "aggregate bandwidth of the load threads (GB/s of 10^9 bytes moved)";
    const ChartFrame frame = Titled(layout, title);
    const double step = legendLine * frame.textSize / 12.0;
    const double textX = frame.legendLeft + 36;
    std::string svg = ChartTitle(frame, title);
    svg += LinearAxes(frame, LinearGrid(frame, y), x, xCaption, "ns per load");
    std::string entries;
    double line = CaptionBaseline(frame, xCaption) + 28;
    double last = line;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!HasLoaded(runs[i])) continue;
        svg += Series(frame, runs[i], i, x, y);
        const ResultsSection &section = *LoadedOf(runs[i]);
        const LoadedLatency &loaded = section.loaded;
        entries +=
            "<g class=\"legend-entry\">" +
            LegendLine(frame.legendLeft, line, Stroke(RunColour(i), "3", "")) +
            FlowText(
                frame, textX, line, "",
                HtmlEscaped(RunName(runs[i])) + " \u00b7 " +
                    (MachineName(runs[i]).empty() ? ""
                                                  : HtmlText(MachineName(runs[i])) + " \u00b7 ") +
                    HtmlText(section.startText) + " \u00b7 chase on CPU " +
                    std::to_string(loaded.chaseCpu) + ", " + std::to_string(loaded.chaseKB) +
                    " KB in " + (loaded.hugePages ? "2 MB" : "4 KB") +
                    " pages, load threads: " + std::to_string(loaded.loadThreads),
                frame.textSize, &last) +
            "</g>\n";
        line = last + step;
    }
    svg += "<g class=\"legend\" font-size=\"" + std::to_string(frame.textSize) +
           "\" fill=\"#222\">\n" + entries;
    for (int kernel = 0; kernel < 2; ++kernel) {
        svg += LegendLine(frame.legendLeft, line, Stroke("#444", "2", kernelDashes[kernel])) +
               FlowText(frame, textX, line, "", kernelLabels[kernel], frame.textSize, &last) + "\n";
        line = last + step;
    }
    if (idle) {
        svg += LegendLine(frame.legendLeft, line, Stroke("#444", "1.5", idleDash)) +
               FlowText(frame, textX, line, "",
                        "idle: the run's latency section at the same size and pages",
                        frame.textSize, &last) +
               "\n";
        line = last + step;
    }
    *height = static_cast<int>(last + step);
    return ChartOpen(frame, "chart loaded-chart", " y=\"" + std::to_string(top) + "\"", *height) +
           svg + "</g>\n</svg>\n";
}

}  // namespace

std::string LoadedCharts(const std::vector<ReportRun> &runs, ChartColumn *column) {
    bool any = false;
    for (const ReportRun &run : runs) any = any || HasLoaded(run);
    if (!any) return "";
    return InColumn(column, sizeChartFrame, [&](const ChartFrame &frame, int *height) {
        return LoadedChartSvg(frame, runs, column->top, height);
    });
}
