// A run's latency part of the page: its settings, status and caches line, and its rows with
// the level of each.
#include <cstdio>
#include <string>

#include "quorvreport/page/page_parts.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

std::string LatencyTablesHtml(const ReportRun &run) {
    if (!run.section.hasLatency) return "";
    const LatencyResults &latency = run.section.latency;
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.3f seconds per test", latency.testSeconds);
    std::string html = std::string("<p>Latency: ") + seconds + ", start " +
                       HtmlText(latency.startText) +
                       (latency.status == sectionCompleted ? ", end " + HtmlText(latency.endText)
                                                           : std::string()) +
                       ": " + SectionStatusName(latency.status) +
                       "; caches reported: " + HtmlText(latency.table.cachesText) + "</p>\n";
    if (!latency.table.begun) return html;
    html +=
        "<table class=\"latency\"><thead><tr><th>KBytes</th><th>Random</th><th>Page</th>"
        "<th rowspan=\"2\">level</th></tr>\n<tr><th>Used</th><th>ns/load</th><th>ns/load</th>"
        "</tr></thead><tbody>\n";
    for (int32_t r = 0; r < latency.table.rowsMeasured; ++r) {
        const char *level = "";
        for (int32_t i = 0; i < run.levels.regionCount; ++i)
            if (r >= run.levels.firstRow[i] && r <= run.levels.lastRow[i])
                level = run.levels.label[i];
        html += "<tr><td>" + std::to_string(latency.table.usedBytes[r] / 1000) + "</td><td>" +
                Hundredths(latency.table.nanoseconds[r][randomChainColumn]) + "</td><td>" +
                Hundredths(latency.table.nanoseconds[r][pageChainColumn]) +
                "</td><td class=\"level\">" + level + "</td></tr>\n";
    }
    return html + "</tbody></table>\n";
}
