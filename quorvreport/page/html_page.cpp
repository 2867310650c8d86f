// The self-contained page: a line per run and where the levels come from, the charts of each
// kind of section (the bandwidth charts under one legend), then each run's tables as its file
// gives them. No script and nothing fetched: it opens the same anywhere, also without a
// network. It fits any width: the charts scale, below 600 pixels in a narrow layout of their own
// with type as large as the page's, the legend wraps, wide tables scroll in their own box.
#include <cstdio>
#include <string>

#include "quorvreport/page/headline.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/page/page_runs.h"
#include "quorvreport/page/repeat_spread.h"
#include "quorvreport/page/run_styles.h"
#include "quorvreport/runs/shared_levels.h"
#include "quorvreport/text/text_clean.h"

namespace {

const char pageStyle[] =
    "body{font-family:'DejaVu Sans',Arial,sans-serif;margin:12px;color:#222;background:#fff;"
    "max-width:1000px}"
    "h1{font-size:22px}h2{font-size:17px;margin:28px 0 4px}h1,h2,p,li{overflow-wrap:anywhere}"
    "table{border-collapse:collapse;font-size:13px;margin:8px 0}"
    "th,td{border:1px solid #c8c8c8;padding:2px 7px;text-align:right}"
    "th{background:#f0f0f0}td.level,td.text{text-align:left;color:#4a5a6a}"
    "pre{font-size:13px;background:#f7f7f7;padding:6px;white-space:pre-wrap;"
    "overflow-wrap:anywhere}"
    ".scroll{overflow-x:auto;max-width:100%}"
    "svg.chart{display:block;width:100%;height:auto;max-width:960px;margin:10px 0}"
    "svg.swatch{vertical-align:middle}"
    "ul.legend{display:flex;flex-wrap:wrap;gap:4px 20px;list-style:none;padding:0;"
    "font-size:13px}"
    "ul.runs{padding-left:0;list-style:none}ul.runs li{margin:3px 0}"
    ".side{display:flex;flex-wrap:wrap;gap:4px 28px}.side p{flex:1 1 280px;margin:4px 0}"
    "p.explain{font-size:13px;color:#444;max-width:760px}small{color:#555}"
    // Each chart comes twice, its narrow drawing first: one or the other is shown.
    ".charts svg.narrow{display:none}"
    "@media (max-width:600px){.charts svg.narrow{display:block}.charts "
    "svg.narrow+svg{display:none}}";

const size_t manyRuns = 10;

// The caches lines of the runs' latency sections, each once, or why there is none.
std::string MachineCaches(const std::vector<ReportRun> &runs) {
    std::vector<std::string> seen;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!runs[i].section.hasLatency) continue;
        const std::string caches = HtmlText(runs[i].section.latency.table.cachesText);
        const std::string entry = caches + " (run " + std::to_string(i + 1) + ")";
        bool known = false;
        for (const std::string &earlier : seen)
            known = known || earlier.rfind(caches + " (", 0) == 0;
        if (!known) seen.push_back(entry);
    }
    if (seen.empty()) return "nothing in these runs; a run with a latency section records it";
    std::string text;
    for (const std::string &entry : seen) text += (text.empty() ? "" : "; ") + entry;
    return text;
}

// Each run's line at the top, and where the levels come from beside what the machine reports.
std::string Overview(const std::vector<ReportRun> &runs) {
    const int32_t shared = SharedLastRow(runs);
    std::string html = "<ul class=\"runs\">\n";
    std::string disagreements;
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string spread = RepeatSpreadText(runs[i]);
        html += "<li class=\"run-summary\">" + RunSwatch(i) + " <strong>run " +
                std::to_string(i + 1) + ": " + HtmlEscaped(RunName(runs[i])) +
                (MachineName(runs[i]).empty() ? "" : " \u00b7 " + HtmlText(MachineName(runs[i]))) +
                "</strong>: " + HtmlText(RunSummary(runs[i], shared)) +
                (spread.empty() ? "" : "; " + HtmlEscaped(spread)) + "</li>\n";
        const std::string disagreement = DisagreementText(runs[i]);
        if (!disagreement.empty())
            disagreements += "<p class=\"disagreement\">" +
                             (runs.size() > 1 ? "Run " + std::to_string(i + 1) + ": " : "") +
                             HtmlEscaped(disagreement) + ".</p>\n";
    }
    html += "</ul>\n" + disagreements;
    // Many runs make many lines per chart: repeats read better as their medians.
    if (runs.size() > manyRuns && !runs.front().spread)
        html += "<p class=\"explain\">" + std::to_string(runs.size()) +
                " runs: QuorvReport --median shows the repeats of a run in a file as one line, "
                "their median, with a band from the lowest to the highest figure.</p>\n";
    html += "<div class=\"side\"><p class=\"level-source\">" +
            HtmlText(LevelSourceText(FindSharedLevels(runs))) +
            ".</p><p class=\"machine-caches\">What the machine reports about its caches: " +
            MachineCaches(runs) + ".</p></div>\n";
    return html;
}

}  // namespace

void WriteHtmlEnd(FILE *out) {
    const std::vector<ReportRun> &runs = pageRuns.runs;
    const std::string leftOut = LeftOutText();
    std::string html =
        std::string(
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>QuorvReport: ") +
        std::to_string(runs.size()) + (runs.size() == 1 ? " run" : " runs") + "</title>\n<style>" +
        pageStyle + "</style>\n</head>\n<body>\n" + "<h1>Memory speed by size</h1>\n" +
        (leftOut.empty() ? "" : "<p class=\"left-out\">" + HtmlText(leftOut) + "</p>\n") +
        Overview(runs) + "<div class=\"charts\">\n";
    ChartColumn column = {0, 0};
    for (const ReportPart &part : reportParts)
        if (part.page.charts) html += part.page.charts(runs, &column);
    html += "</div>\n";
    for (const ReportPart &part : reportParts)
        if (part.page.afterCharts) html += part.page.afterCharts(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        const ReportRun &run = runs[i];
        const ResultsSection &section = run.section;
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%.3f seconds per test", section.testSeconds);
        html += "<section class=\"run\">\n<h2>" + RunSwatch(i) + " run " + std::to_string(i + 1) +
                ": " + HtmlEscaped(RunName(run)) + "</h2>\n<p>" + HtmlText(section.version) + ", " +
                seconds + ", start " + HtmlText(section.startText) +
                (section.status == sectionCompleted ? ", end " + HtmlText(section.endText) : "") +
                ": " + SectionStatusName(section.status) + "</p>\n";
        for (const ReportPart &part : reportParts)
            if (part.page.runTables) html += part.page.runTables(run);
        html += "</section>\n";
    }
    html += "</body>\n</html>\n";
    std::fwrite(html.data(), 1, html.size(), out);
}
