// The charts alone as one SVG document: each under the one before, with its own legend.
#include <cstdio>
#include <string>

#include "quorvreport/page/chart_frame.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/page/page_runs.h"
#include "quorvreport/text/text_clean.h"

// Draws the charts first and writes the document around them afterwards, because its height is
// known only once each chart has moved column.top down. The parts are stacked in the order of
// reportParts, and those without a chart function are passed over. A note on left-out runs goes
// last, and the whole text is written to `out` in one call.
void WriteSvgEnd(FILE *out) {
    const std::vector<ReportRun> &runs = pageRuns.runs;
    std::string charts;
    ChartColumn column = {1, 0};
    for (const ReportPart &part : reportParts)
        if (part.page.charts) charts += part.page.charts(runs, &column);
    int top = column.top;
    const std::string leftOut = LeftOutText();
    if (!leftOut.empty()) {
        charts += "<text x=\"12\" y=\"" + std::to_string(top + 18) +
                  "\" font-size=\"13\" fill=\"#333\">" + HtmlText(leftOut) + "</text>\n";
        // Room for the note, whose baseline lies 18 below the old end; without this the document's
        // height would cut it off.
        top += 28;
    }
    const std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"" +
        std::to_string(chartWidth) + "\" height=\"" + std::to_string(top) + "\" viewBox=\"0 0 " +
        std::to_string(chartWidth) + " " + std::to_string(top) + "\">\n" + charts + "</svg>\n";
    std::fwrite(svg.data(), 1, svg.size(), out);
}
