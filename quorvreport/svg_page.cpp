// The charts alone as one SVG document: each under the one before, with its own legend.
#include <cstdio>
#include <string>

#include "quorvreport/chart_frame.h"
#include "quorvreport/outputs.h"
#include "quorvreport/text_clean.h"

// Collects the charts as nested svg elements, one for each operation, followed by the latency
// chart when HasLatency finds one to draw and by the text of LeftOutText when it is not empty.
// Each part reports its height, and the running sum `top` places the next part and finally sizes
// the document, so the outer tag is built last. The runs must already be in pageRuns.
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
    const std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"" +
        std::to_string(chartWidth) + "\" height=\"" + std::to_string(top) + "\" viewBox=\"0 0 " +
        std::to_string(chartWidth) + " " + std::to_string(top) + "\">\n" + charts + "</svg>\n";
    std::fwrite(svg.data(), 1, svg.size(), out);
}
