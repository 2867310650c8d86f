// The self-contained page: the three charts, then each run's tables as its file gives them.
// No script and nothing fetched: it opens the same anywhere, also without a network.
#include <string>

#include "quorvreport/number_text.h"
#include "quorvreport/outputs.h"
#include "quorvreport/run_colours.h"
#include "quorvreport/text_clean.h"

namespace {

const char pageStyle[] =
    "body{font-family:'DejaVu Sans',Arial,sans-serif;margin:18px;color:#222;background:#fff}"
    "h1{font-size:22px}h2{font-size:17px;margin:28px 0 4px}"
    ".swatch{display:inline-block;width:14px;height:14px;margin-right:8px;vertical-align:-1px}"
    "table{border-collapse:collapse;font-size:13px;margin:8px 0}"
    "th,td{border:1px solid #c8c8c8;padding:2px 7px;text-align:right}"
    "th{background:#f0f0f0}td.level{text-align:left;color:#4a5a6a}"
    "pre{font-size:13px;background:#f7f7f7;padding:6px}"
    ".charts svg{display:block;margin:10px 0}";

std::string Cell(const std::string &text, const char *tag = "td") {
    return std::string("<") + tag + ">" + text + "</" + tag + ">";
}

// The level of the region a row lies in, or nothing.
const char *LevelOfRow(const CacheLevels &levels, int32_t row) {
    for (int32_t i = 0; i < levels.regionCount; ++i)
        if (row >= levels.firstRow[i] && row <= levels.lastRow[i]) return levels.label[i];
    return "";
}

std::string RowsTable(const ReportRun &run) {
    static const char *const units[resultTypes] = {"Dble", "Sngl", "Int"};
    const ResultsTable &table = run.section.table;
    std::string html =
        "<table class=\"rows\"><thead><tr><th>Memory</th><th colspan=\"3\">s=s+x[m]*y[m] "
        "Int+</th><th colspan=\"3\">x[m]=x[m]+y[m]</th><th colspan=\"3\">x[m]=y[m]</th>"
        "<th rowspan=\"3\">level</th></tr>\n<tr><th>KBytes</th>";
    for (int op = 0; op < resultOperations; ++op)
        for (const char *unit : units) html += Cell(unit, "th");
    html += "</tr>\n<tr><th>Used</th>";
    for (int i = 0; i < resultColumns; ++i) html += Cell("MB/S", "th");
    html += "</tr></thead><tbody>\n";
    for (int32_t r = 0; r < table.rowsMeasured; ++r) {
        html += "<tr>" + Cell(std::to_string(table.usedBytes[r] / 1000));
        for (int32_t column : reportColumnOrder) html += Cell(WholeNumber(table.speeds[r][column]));
        html += std::string("<td class=\"level\">") + LevelOfRow(run.levels, r) + "</td></tr>\n";
    }
    return html + "</tbody></table>\n";
}

std::string Summaries(const ResultsSection &section) {
    const ResultsTable &table = section.table;
    std::string html;
    if (section.ratioLines > 0) {
        html +=
            "<table class=\"ratio\"><thead><tr><th>Memory Ratio</th><th colspan=\"2\">Integer</th>"
            "<th colspan=\"2\">Floating Point</th></tr><tr><th></th><th>Average</th><th>StdDev"
            "</th><th>Average</th><th>StdDev</th></tr></thead><tbody>\n";
        static const char *const labels[ratioLineCount] = {"Original to 2MB", "New one to 16MB"};
        for (int32_t line = 0; line < section.ratioLines; ++line) {
            const int32_t integer = RatioSlot(line, integerGroup);
            const int32_t floating = RatioSlot(line, floatingPointGroup);
            html += "<tr>" + Cell(labels[line]) + Cell(WholeNumber(table.ratioAverage[integer])) +
                    Cell(WholeNumber(table.ratioStdDev[integer])) +
                    Cell(WholeNumber(table.ratioAverage[floating])) +
                    Cell(WholeNumber(table.ratioStdDev[floating])) + "</tr>\n";
        }
        html += "</tbody></table>\n";
    }
    if (table.summaryRows > 0) {
        html +=
            "<table class=\"mips\"><thead><tr><th>MemKB</th><th>r=r+m+m</th><th>m=m+m</th>"
            "<th>m=m</th><th>Average</th><th>Ratio</th></tr></thead><tbody>\n";
        for (int32_t j = 0; j < table.summaryRows; ++j) {
            html += "<tr>" + Cell(std::to_string(table.usedBytes[j] / 1000));
            for (int k = 0; k < mipsSlots; ++k) html += Cell(WholeNumber(table.mips[j][k]));
            html += "</tr>\n";
        }
        html += "</tbody></table>\n";
    }
    if (section.hasMflops)
        html += "<p>Maximum MFLOPS " + WholeNumber(table.maxDoubleMflops) + " DP, " +
                WholeNumber(table.maxSingleMflops) + " SP</p>\n";
    if (section.hasMachine)
        html += "<pre>" + HtmlText(section.machine.osLine) + "\n" +
                HtmlText(section.machine.cpuLine) + "\n" +
                HtmlText(section.machine.startMemoryLine) + ", at end " +
                std::to_string(section.machine.availPhysBytes >> 10) + " KB</pre>\n";
    return html;
}

}  // namespace

void WriteHtml(FILE *out, const std::vector<ReportRun> &runs) {
    std::string html = std::string(
                           "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                           "<title>QuorvReport: ") +
                       std::to_string(runs.size()) + (runs.size() == 1 ? " run" : " runs") +
                       "</title>\n<style>" + pageStyle + "</style>\n</head>\n<body>\n" +
                       "<h1>Memory speed by size</h1>\n<div class=\"charts\">\n";
    for (int operation = 0; operation < resultOperations; ++operation) {
        int height = 0;
        html += ChartSvg(runs, operation, 0, &height);
    }
    if (HasLatency(runs)) {
        int height = 0;
        html += LatencyChartSvg(runs, 0, &height);
    }
    html += "</div>\n";
    for (size_t i = 0; i < runs.size(); ++i) {
        const ReportRun &run = runs[i];
        const ResultsSection &section = run.section;
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%.3f seconds per test", section.testSeconds);
        html +=
            std::string("<section class=\"run\">\n<h2><span class=\"swatch\" style=\"background:") +
            RunColour(i) + "\"></span>" + HtmlText(RunName(run)) + "</h2>\n<p>" +
            HtmlText(section.version) + ", " + seconds + ", start " + HtmlText(section.startText) +
            (section.status == sectionCompleted ? ", end " + HtmlText(section.endText) : "") +
            ": " + SectionStatusName(section.status) + "</p>\n";
        if (section.table.resultsAvailable) html += RowsTable(run);
        html += Summaries(section);
        if (section.hasLatency) html += LatencyTableHtml(run);
        html += "</section>\n";
    }
    html += "</body>\n</html>\n";
    std::fwrite(html.data(), 1, html.size(), out);
}
