// A run's latency part of the page: its settings, status, caches and huge-pages line, and its
// rows with the level of each.
#include <cstdio>
#include <cstring>
#include <string>

#include "quorvreport/page/page_parts.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

namespace {

// "; huge pages: 2 MB" or "; huge pages: not available (why)"; nothing for files of earlier
// versions, which have no Huge column.
std::string HugePagesText(const LatencyTable &table) {
    if (!table.hugeColumn) return "";
    return "; huge pages: " + (table.hugeAvailable
                                   ? std::string("2 MB")
                                   : "not available (" + HtmlText(table.hugeAbsentText) + ")");
}

// The size in bytes the caches line reports for `name` ("L1d", "L2", "L3"), 0 when none.
double ReportedBytes(const char *caches, const char *name) {
    const std::string key = std::string(name) + " ";
    for (const char *at = std::strstr(caches, key.c_str()); at;
         at = std::strstr(at + 1, key.c_str())) {
        unsigned kb = 0;
        if ((at == caches || at[-1] == ' ') && std::sscanf(at + key.size(), "%u KB", &kb) == 1)
            return 1024.0 * kb;
    }
    return 0;
}

// A line for the first cache level whose measured sizes end two sizes or more before the
// size the machine reports for it (its last size times four still fits), with the usual
// causes; "" when none does.
std::string LevelBelowReported(const ReportRun &run) {
    const LatencyTable &table = run.section.latency.table;
    static const char *const names[3][2] = {{"L1", "L1d"}, {"L2", "L2"}, {"L3", "L3"}};
    for (int32_t i = 0; i + 1 < run.levels.regionCount; ++i)
        for (const auto &name : names) {
            if (std::strcmp(run.levels.label[i], name[0]) != 0) continue;
            const double reported = ReportedBytes(table.cachesText, name[1]);
            const double last = table.usedBytes[run.levels.lastRow[i]];
            if (reported <= 0 || last * 4 > reported) continue;
            return std::string("<p class=\"level-below\">The measured ") + name[0] + " ends at " +
                   std::to_string(table.usedBytes[run.levels.lastRow[i]] / 1000) +
                   " KB, well below the " + std::to_string(static_cast<long>(reported / 1024)) +
                   " KB reported: usually a cache shared with other work or other virtual "
                   "machines (one core holds its share), or the TLB's reach with 4 KB pages "
                   "(beyond it the random chain waits for the page tables too)</p>\n";
        }
    return "";
}

}  // namespace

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
    html += LevelBelowReported(run);
    const bool huge = latency.table.hugeColumn != 0;
    html += std::string(
                "<table class=\"latency\"><thead><tr><th>KBytes</th><th>Random</th>"
                "<th>Page</th>") +
            (huge ? "<th>Huge</th>" : "") +
            "<th rowspan=\"2\">level</th></tr>\n<tr><th>Used</th><th>ns/load</th><th>ns/load</th>" +
            (huge ? "<th>ns/load</th>" : "") + "</tr></thead><tbody>\n";
    for (int32_t r = 0; r < latency.table.rowsMeasured; ++r) {
        const char *level = "";
        for (int32_t i = 0; i < run.levels.regionCount; ++i)
            if (r >= run.levels.firstRow[i] && r <= run.levels.lastRow[i])
                level = run.levels.label[i];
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
