// The comparison's tables (--compare): for each run beside the base, the median of run ÷ base
// in each cache level of the base, for the nine kernels and the latency chains both measured.
#include <string>
#include <vector>

#include "core/kernel_facts.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/page/run_styles.h"
#include "quorvreport/runs/run_comparison.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

namespace {

// "4–32 KB": the sizes of a band, "" for one of all sizes.
std::string BandSizes(const ComparisonBands &bands, int32_t band) {
    if (bands.firstBytes[band] == 0) return "";
    return std::to_string(bands.firstBytes[band] / 1000) + "\u2013" +
           std::to_string(bands.lastBytes[band] / 1000) + " KB";
}

// A cell of the table: the band's ratio to two decimals with the sizes it is taken from in
// its tooltip, "–" where the runs share no size of the band.
std::string RatioCell(const BandRatio &ratio) {
    if (ratio.sizes == 0) return "<td title=\"no size of this level in both runs\">\u2013</td>";
    return "<td title=\"median of " + std::to_string(ratio.sizes) +
           (ratio.sizes == 1 ? " size" : " sizes") + "\">" + Hundredths(ratio.ratio) + "</td>";
}

std::string RunTable(const std::vector<ReportRun> &runs, size_t index,
                     const ComparisonBands &bands) {
    const ReportRun &base = runs.front();
    const ReportRun &run = runs[index];
    std::string levels;
    for (int32_t b = 0; b < bands.count; ++b)
        levels += std::string(b > 0 ? " / " : "") + bands.label[b];
    std::string html =
        "<div class=\"scroll\"><table class=\"compare\" data-run=\"" + std::to_string(index + 1) +
        "\">\n<caption>" + RunSwatch(index) + " run " + std::to_string(index + 1) + ": " +
        HtmlEscaped(RunName(run)) + " \u00f7 run 1: " + HtmlEscaped(RunName(base)) +
        "</caption>\n<thead><tr><th class=\"text\">in " + levels + ": run \u00f7 base</th>";
    for (int32_t b = 0; b < bands.count; ++b) {
        const std::string sizes = BandSizes(bands, b);
        html += std::string("<th>") + bands.label[b] +
                (sizes.empty() ? "" : "<br><small>" + sizes + "</small>") + "</th>";
    }
    html += "</tr></thead><tbody>\n";
    for (int32_t op = 0; op < resultOperations; ++op)
        for (int32_t type = 0; type < resultTypes; ++type) {
            html += std::string("<tr><td class=\"text\">") + typeFacts[type].label + " " +
                    operationNames[op] + " (MB/s)</td>";
            for (int32_t b = 0; b < bands.count; ++b)
                html += RatioCell(BandSpeedRatio(run, base, bands, b, ColumnOf(op, type)));
            html += "</tr>\n";
        }
    for (int32_t chain = 0; chain < ComparedChains(run, base); ++chain) {
        html += std::string("<tr class=\"latency\"><td class=\"text\">latency, ") +
                latencyChainNames[chain] + " chain (ns per load)</td>";
        for (int32_t b = 0; b < bands.count; ++b)
            html += RatioCell(BandLatencyRatio(run, base, bands, b, chain));
        html += "</tr>\n";
    }
    return html + "</tbody></table></div>\n";
}

}  // namespace

std::string CompareTablesHtml(const std::vector<ReportRun> &runs) {
    if (!comparison.on || runs.size() < 2) return "";
    const ComparisonBands bands = BandsOf(runs.front());
    std::string html =
        "<h2 class=\"compare\">Runs side by side: each run \u00f7 run 1, the base</h2>\n"
        "<p class=\"explain\">Each figure is the median, over the sizes both runs have in one "
        "of the base's cache levels (its sizes under the level), of the run's figure divided "
        "by the base's at the same size; sizes only one run has are left out. Above 1 a run "
        "is faster than the base, but in the latency rows, where above 1 its loads take "
        "longer.</p>\n";
    for (size_t i = 1; i < runs.size(); ++i) html += RunTable(runs, i, bands);
    return html;
}
