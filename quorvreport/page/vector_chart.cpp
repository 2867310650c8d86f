// The vector figures in the bandwidth charts: beside each run's scalar line of a data type,
// the same kernel with the run's vector instructions, in the run's colour and the type's dash
// but wide and pale with hollow marks, and its entry in the legend named by the instruction set.
#include <string>
#include <vector>

#include "core/kernel_facts.h"
#include "quorvreport/page/chart_frame.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/page/run_colours.h"
#include "quorvreport/page/run_styles.h"
#include "quorvreport/page/svg_text.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

namespace {

// Draws the vector speeds into a bandwidth chart and its legends. VectorHighest gives the largest
// speed that would be plotted, so that a chart's scale can take it in, and VectorSeries draws a
// group per data type against the top it is given. Both skip the same figures, by Plotted and the
// sizeAxisRows limit. The two legends share SetsOf, which is empty when no run has measured vector
// rows. Series and legends use this one stroke so that they look alike.
const char vectorStroke[] = "stroke-width=\"5\" stroke-opacity=\"0.4\"";

// Null when the run has no vector section; otherwise it points into run and lasts only as long as
// it.
const VectorSection *VectorOf(const ReportRun &run) {
    return run.section.hasVector ? &run.section.vector.table : nullptr;
}

// The tooltip of a point: run, size, kernel, instruction set and figure.
std::string PointTitle(const ReportRun &run, size_t index, int32_t r, int operation, int32_t type,
                       double speed) {
    // The run number counts from 1 though index counts from 0. VectorOf is used unchecked, so the
    // run must have a vector section; VectorSeries returns before this when it has none.
    return "run " + std::to_string(index + 1) + ": " + HtmlEscaped(RunName(run)) + ", " +
           std::to_string(VectorOf(run)->usedBytes[r] / 1000) + " KB, " + typeNames[type] + " " +
           operationNames[operation] + ", " + HtmlText(VectorOf(run)->instructionSet) + " " +
           DerivedNumber(speed) + " MB/s";
}

// The instruction sets of the runs, "AVX2" or "AVX2, SSE2", in the order first met.
std::string SetsOf(const std::vector<ReportRun> &runs) {
    std::string sets;
    for (const ReportRun &run : runs) {
        const VectorSection *vector = VectorOf(run);
        if (!vector || vector->rowsMeasured <= 0) continue;
        const std::string set = vector->instructionSet;
        // Commas around both sides make whole names match: with sets "AVX2,SSE2", "SSE" is not
        // taken as present, while "SSE2" is.
        if (("," + sets + ",").find("," + set + ",") != std::string::npos) continue;
        sets += (sets.empty() ? "" : ",") + set;
    }
    std::string text;
    for (char c : sets) text += c == ',' ? std::string(", ") : std::string(1, c);
    return HtmlText(text);
}

}  // namespace

// Gives 0.0 when nothing can be plotted for the operation.
double VectorHighest(const std::vector<ReportRun> &runs, int operation) {
    double highest = 0.0;
    for (const ReportRun &run : runs) {
        const VectorSection *vector = VectorOf(run);
        for (int32_t r = 0; vector && r < vector->rowsMeasured && r < sizeAxisRows; ++r)
            for (int32_t type = 0; type < resultTypes; ++type) {
                const double speed = vector->speeds[r][ColumnOf(operation, type)];
                if (Plotted(speed) && speed > highest) highest = speed;
            }
    }
    return highest;
}

std::string VectorSeries(const ChartFrame &frame, const ReportRun &run, size_t index, int operation,
                         double top) {
    const VectorSection *vector = VectorOf(run);
    if (!vector) return "";
    std::string svg;
    for (int32_t type = 0; type < resultTypes; ++type) {
        std::string points;
        std::string marks;
        for (int32_t r = 0; r < vector->rowsMeasured && r < sizeAxisRows; ++r) {
            const double speed = vector->speeds[r][ColumnOf(operation, type)];
            if (!Plotted(speed)) continue;
            const std::string x = Coordinate(SizeX(frame, r));
            const std::string y = Coordinate(LinearY(frame, top, speed));
            AddPoint(&points, x, y);
            marks += MarkerSvg(
                RunMarker(index), x, y,
                "<title>" + PointTitle(run, index, r, operation, type, speed) + "</title>");
        }
        // A type without a plotted point gets no empty group. Where only some sizes are skipped,
        // the line runs straight between the neighbours that remain.
        if (points.empty()) continue;
        // The group's white fill is for the marks; the polyline must set its own fill to none, or
        // the area it spans would be painted white.
        svg += std::string("<g class=\"series vector\" data-run=\"") + std::to_string(index + 1) +
               "\" data-type=\"" + typeNames[type] + "\" data-kernel-set=\"" +
               HtmlText(vector->instructionSet) + "\" stroke=\"" + RunColour(index) +
               "\" fill=\"#fff\">\n<polyline points=\"" + points + "\" fill=\"none\" " +
               vectorStroke + Dash(typeDashes[type]) + "/>\n" + marks + "\n</g>\n";
    }
    return svg;
}

std::string VectorLegendSvg(const std::vector<ReportRun> &runs, double x, double y) {
    const std::string sets = SetsOf(runs);
    if (sets.empty()) return "";
    // The text sets its own stroke and fill, since it would otherwise inherit the group's outline
    // and white fill.
    return "<g class=\"legend-vector\" stroke=\"#444\" fill=\"#fff\">" +
           LegendLine(x, y, vectorStroke) +
           MarkerSvg(0, Coordinate(x + 14), Coordinate(y - 4), "") +
           SvgText(x + 34, y, " stroke=\"none\" fill=\"#222\"", sets + " vector") + "</g>\n";
}

std::string VectorLegendHtml(const std::vector<ReportRun> &runs) {
    const std::string sets = SetsOf(runs);
    if (sets.empty()) return "";
    // The mark at 15 sits in the middle of the line from 1 to 29.
    return "<li class=\"legend-vector\"><svg width=\"30\" height=\"12\" viewBox=\"0 0 30 12\" "
           "stroke=\"#444\" fill=\"#fff\"><line x1=\"1\" y1=\"6\" x2=\"29\" y2=\"6\" " +
           std::string(vectorStroke) + "/>" + MarkerSvg(0, "15", "6", "") + "</svg> " + sets +
           " vector kernels</li>\n";
}
