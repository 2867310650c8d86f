// A run's latency part of the page: its settings, status, caches and huge-pages line, and its
// rows with the level of each.
#include <cstdio>
#include <string>

#include "quorvreport/number_text.h"
#include "quorvreport/page_parts.h"
#include "quorvreport/text_clean.h"

namespace {

// "; huge pages: 2 MB" or "; huge pages: not available (why)"; nothing for files of earlier
// versions, which have no Huge column.
std::string HugePagesText(const LatencyTable &table) {
    // The column flag is tested first: without the column, hugeAvailable says nothing worth
    // printing.
    if (!table.hugeColumn) return "";
    return "; huge pages: " + (table.hugeAvailable
                                   ? std::string("2 MB")
                                   : "not available (" + HtmlText(table.hugeAbsentText) + ")");
}

}  // namespace

// A run without latency figures gives an empty string, so the result can be added to a page
// without a check. Otherwise the settings line is always there, and the table follows if it was
// begun.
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
                       "; caches reported: " + HtmlText(latency.table.cachesText) +
                       HugePagesText(latency.table) + "</p>\n";
    if (!latency.table.begun) return html;
    // Decides on the extra column in three places: the heading, the unit line and the body cells.
    // They must agree, or the level cells would stand under the wrong heading.
    const bool huge = latency.table.hugeColumn != 0;
    html += std::string(
                "<table class=\"latency\"><thead><tr><th>KBytes</th><th>Random</th>"
                "<th>Page</th>") +
            (huge ? "<th>Huge</th>" : "") +
            "<th rowspan=\"2\">level</th></tr>\n<tr><th>Used</th><th>ns/load</th><th>ns/load</th>" +
            (huge ? "<th>ns/load</th>" : "") + "</tr></thead><tbody>\n";
    for (int32_t r = 0; r < latency.table.rowsMeasured; ++r) {
        // The level is looked up by row number, with both region ends included; a row that no
        // region covers keeps an empty cell.
        const char *level = "";
        for (int32_t i = 0; i < run.levels.regionCount; ++i)
            if (r >= run.levels.firstRow[i] && r <= run.levels.lastRow[i])
                level = run.levels.label[i];
        // When the column exists but huge pages were not available, the cell reads n/a and the
        // stored figure is not used. The cell itself is still written, so the rows keep as many
        // cells as the header has columns: five with the column, four without.
        html += "<tr><td>" + std::to_string(latency.table.usedBytes[r] / 1000) + "</td><td>" +
                Hundredths(latency.table.nanoseconds[r][randomChainColumn]) + "</td><td>" +
                Hundredths(latency.table.nanoseconds[r][pageChainColumn]) + "</td>" +
                (!huge ? std::string()
                       : "<td>" +
                             (latency.table.hugeAvailable
                                  ? Hundredths(latency.table.nanoseconds[r][hugeChainColumn])
                                  : std::string("n/a")) +
                             "</td>") +
                "<td class=\"level\">" + level + "</td></tr>\n";
    }
    return html + "</tbody></table>\n";
}
