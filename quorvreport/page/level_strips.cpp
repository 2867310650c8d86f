// A strip per run: its levels' names over their sizes, a line in its colour between them.
#include "quorvreport/page/level_strips.h"

#include "quorvreport/page/run_colours.h"
#include "quorvreport/page/svg_text.h"
#include "quorvreport/runs/shared_levels.h"

namespace {

// Draws one band per run, with the names of its cache levels over the sizes they cover, or a short
// reason when it has none. LevelStrips places the bands and LevelStripsHeight tells the caller how
// much room to leave below. Both count frame.stripHeight per run, so a change of spacing must be
// made in both.
const char *NoLevelsText(const ReportRun &run) {
    // The source is tested first: for levels taken from latency, the number of bandwidth rows says
    // nothing about why none were found.
    if (LevelSourceOf(run) == levelsFromLatency) return "no step in the latency curve";
    return run.section.table.rowsMeasured < 4 ? "too few sizes for levels"
                                              : "no step in the curves";
}

}  // namespace

double LevelStripsHeight(const ChartFrame &frame, const std::vector<ReportRun> &runs) {
    return runs.size() > 1 ? static_cast<double>(runs.size()) * frame.stripHeight : 0.0;
}

// Draws a strip even for a single run; leaving it out is up to the caller, as LatencyChartSvg
// does.
std::string LevelStrips(const ChartFrame &frame, const std::vector<ReportRun> &runs, double y0) {
    std::string svg =
        "<g class=\"level-strips\" font-size=\"" + std::to_string(frame.smallSize) + "\">\n";
    const int stripHeight = frame.stripHeight;
    // The baseline of a strip's text, 6 pixels above the next strip.
    const double text = stripHeight - 6;
    for (size_t i = 0; i < runs.size(); ++i) {
        const double y = y0 + static_cast<double>(i) * stripHeight;
        const CacheLevels &levels = runs[i].levels;
        const std::string colour = RunColour(i);
        // The band is 3 pixels shorter than the strip, which leaves a gap before the next: a strip
        // height of 18 gives a band of 15 with its text at 12.
        svg += SvgRect(frame.left, y, frame.right - frame.left, stripHeight - 3,
                       "fill=\"" + colour + "\" fill-opacity=\"0.12\"") +
               "\n" +
               SvgClassText("strip-run", frame.left - 6, y + text,
                            " text-anchor=\"end\" fill=\"" + colour + "\"",
                            "run " + std::to_string(i + 1)) +
               "\n";
        if (levels.regionCount == 0)
            svg +=
                SvgText(frame.left + 4, y + text, " fill=\"#333\"", NoLevelsText(runs[i])) + "\n";
        for (int32_t k = 0; k < levels.regionCount; ++k) {
            const double left = RegionLeft(frame, levels.firstRow[k]);
            const double right = RegionRight(frame, levels.lastRow[k]);
            // The divider stands at the left edge of each level but the first, whose edge has no
            // level before it.
            if (k > 0)
                svg += SvgLine(left, y, left, y + stripHeight - 3,
                               "stroke=\"" + colour + "\" stroke-width=\"2\"") +
                       "\n";
            svg +=
                SvgClassText("strip-label", (left + right) / 2, y + text,
                             " text-anchor=\"middle\" fill=\"" + colour + "\"", levels.label[k]) +
                "\n";
        }
    }
    return svg + "</g>\n";
}
