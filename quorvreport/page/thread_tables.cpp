// Each thread section of a run in its part of the page: its count, status and largest
// spread, and its rows.
#include <string>

#include "core/kernel_facts.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/text/number_text.h"

// Builds a heading for each thread section of the run and, where rows were measured, a table with
// a line per size and a column per operation and data type. Sections and spreads are paired by
// index. The header and the rows both loop operations outside and types inside, and must go on
// doing so for a figure to stand under its own title. A run without thread sections gives an empty
// string.
std::string ThreadTablesHtml(const ReportRun &run) {
    std::string html;
    for (size_t i = 0; i < run.threadSections.size(); ++i) {
        const ResultsSection &section = run.threadSections[i];
        // The spreads may be fewer than the sections or hold a null entry; either way spread is
        // null, and the median note and the ranges are dropped.
        const CellSpread *spread =
            i < run.threadSpreads.size() ? run.threadSpreads[i].get() : nullptr;
        const ThreadSection &threads = section.threads;
        html +=
            "<h3>" + CountLabel(threads.threadCount) + " at once" +
            (spread && spread->repeats > 1 ? " (median of " + std::to_string(spread->repeats) + ")"
                                           : std::string()) +
            ": " + SectionStatusName(section.status) +
            (threads.ended
                 ? ", largest spread of the threads' times " + SpreadText(threads.worstSpread)
                 : std::string()) +
            "</h3>\n";
        // The heading is already written, so a section without rows still shows its status.
        if (threads.rowsMeasured == 0) continue;
        // In a box of its own that scrolls, as the other tables, so that a narrow window
        // keeps its width.
        html += "<div class=\"scroll\"><table class=\"thread-rows\" data-threads=\"" +
                std::to_string(threads.threadCount) + "\"><thead><tr><th>KBytes, all threads</th>";
        for (int op = 0; op < resultOperations; ++op)
            for (const TypeFacts &type : typeFacts)
                html += std::string("<th>") + operationNames[op] + " " + type.label + "</th>";
        html += "<th>spread</th></tr></thead><tbody>\n";
        for (int32_t r = 0; r < threads.rowsMeasured; ++r) {
            html += "<tr><td>" + std::to_string(threads.usedBytes[r] / 1000) + "</td>";
            for (int32_t op = 0; op < resultOperations; ++op)
                for (int32_t type = 0; type < resultTypes; ++type) {
                    const int32_t column = ColumnOf(op, type);
                    html += "<td>" + WholeNumber(threads.speeds[r][column]);
                    // The cell's own count decides, apart from the heading's repeats: a cell
                    // counted once shows a bare figure.
                    if (spread && spread->count[r][column] > 1)
                        html += "<br><small>" + DerivedNumber(spread->low[r][column]) + "\u2013" +
                                DerivedNumber(spread->high[r][column]) + "</small>";
                    html += "</td>";
                }
            html += "<td>" + SpreadText(threads.rowSpread[r]) + "</td></tr>\n";
        }
        html += "</tbody></table></div>\n";
    }
    return html;
}
