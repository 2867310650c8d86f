// A run's loaded-latency section in its part of the page: its settings and status, and a row
// per load kernel and delay.
#include <cstdio>
#include <string>

#include "quorvreport/page/page_parts.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

// Builds the loaded-latency fragment as one string, and gives "" when the run has no such end
// section. A paragraph comes first with the times and status, then the settings if load threads
// were set. The table follows once the section has begun, so a section that stopped early still
// shows what it has. Texts held in the section go through HtmlText before they join the markup.
std::string LoadedTablesHtml(const ReportRun &run) {
    const ResultsSection *part = EndSectionOf(run, loadedLatencySection);
    if (!part) return "";
    const ResultsSection &section = *part;
    const LoadedLatency &loaded = section.loaded;
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.3f seconds per test", section.testSeconds);
    // The end time goes in for a completed section alone; otherwise the status name follows the
    // start time directly.
    std::string html = std::string("<p>Loaded latency: ") + seconds + ", start " +
                       HtmlText(section.startText) +
                       (section.status == sectionCompleted ? ", end " + HtmlText(section.endText)
                                                           : std::string()) +
                       ": " + SectionStatusName(section.status);
    // This continues the paragraph opened above, so it has to come before the closing tag. With no
    // load threads the settings are left out.
    if (loaded.loadThreads > 0)
        html += "; chase on CPU " + std::to_string(loaded.chaseCpu) + ", " +
                std::to_string(loaded.chaseKB) + " KB in " +
                (loaded.hugePages ? std::string("2 MB pages")
                                  : "4 KB pages (huge pages: not available (" +
                                        HtmlText(loaded.hugeAbsentText) + "))") +
                "; load threads: " + std::to_string(loaded.loadThreads) + ", " +
                std::to_string(loaded.loadKB) + " KB each on CPUs " + HtmlText(loaded.loadCpus);
    html += "</p>\n";
    if (!loaded.begun) return html;
    html +=
        "<table class=\"loaded\"><thead><tr><th>Kernel</th><th>Delay</th><th>Load</th>"
        "<th>Latency</th></tr>\n<tr><th></th><th>ns/64 lines</th><th>MB/s</th><th>ns/load</th>"
        "</tr></thead><tbody>\n";
    // Bounded by the rows finished, so an interrupted section gives a shorter table, and none
    // finished gives an empty body. Kernel and delay are worked out from the row number; the two
    // figures are read from the arrays at that same number.
    for (int32_t r = 0; r < loaded.rowsFinished; ++r)
        html += std::string("<tr><td>") + (LoadedKernelOfRow(r) == 0 ? "read" : "copy") +
                "</td><td>" + std::to_string(LoadedDelayOfRow(r)) + "</td><td>" +
                WholeNumber(loaded.loadMBs[r]) + "</td><td>" + Hundredths(loaded.nanoseconds[r]) +
                "</td></tr>\n";
    return html + "</tbody></table>\n";
}
