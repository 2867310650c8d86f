// The self-contained page: a line per run and where the levels come from, what a figure
// counts, the three charts under one legend, then each run's tables as its file gives them.
// No script and nothing fetched: it opens the same anywhere, also without a network. It fits
// any width: the charts scale, the legend wraps, wide tables scroll in their own box.
#include <string>

#include "quorvreport/headline.h"
#include "quorvreport/kernel_bytes.h"
#include "quorvreport/number_text.h"
#include "quorvreport/outputs.h"
#include "quorvreport/run_colours.h"
#include "quorvreport/run_styles.h"
#include "quorvreport/shared_levels.h"
#include "quorvreport/text_clean.h"
#include "quorvreport/thread_page.h"

namespace {

// WriteHtmlEnd puts this inside the page's own style element. The class names must match those in
// the markup built below: `scroll` gives a wide table its own scroll bar, and `level` and `text`
// turn the right-aligned cells to the left.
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
    "p.explain{font-size:13px;color:#444;max-width:760px}small{color:#555}";

// Summaries adds this under the ratio table, so a run without ratio lines doesn't carry the
// explanation. It is inserted as finished HTML and must not be escaped again.
const std::string ratioNote =
    "<p class=\"explain\">Memory ratio: each speed of the sizes up to 2 MB (and up to 16 MB) as "
    "a percentage of a reference speed the program holds for the same kernel and size; Average "
    "is the harmonic mean of those percentages, StdDev their standard deviation, the integer "
    "and the floating-point kernels apart. 100 is as fast as the reference.</p>\n";
// Goes under the MIPS table in the same way, only when the section has summary rows.
const std::string mipsNote =
    "<p class=\"explain\">Integer MIPS: the speeds of the integer dot (r=r+m+m), add (m=m+m) and "
    "copy (m=m) as millions of instructions per second, by a fixed count of instructions per "
    "byte; Average is their mean, Ratio that mean in percent of a reference value the program "
    "holds for the size.</p>\n";

// The hint in Overview needs more than this: 10 runs don't show it, 11 do. The size is tested
// before `runs.front()` is touched, so an empty list is no problem there.
const size_t manyRuns = 10;

// A run's line and marker in its colour, as the charts draw them.
std::string RunSwatch(size_t run) {
    // Stroke and fill are set on the svg element and inherited by the line and the marker, which
    // sits at 15,6, the middle of the 30 by 12 box. `run` counts from 0, while the text beside the
    // swatch shows run + 1; the overview, the legend and the run headings must pass the same index
    // to agree.
    return std::string(
               "<svg class=\"swatch\" width=\"30\" height=\"12\" viewBox=\"0 0 30 12\" "
               "stroke=\"") +
           RunColour(run) + "\" fill=\"" + RunColour(run) +
           "\"><line x1=\"1\" y1=\"6\" x2=\"29\" y2=\"6\" stroke-width=\"2\"/>" +
           MarkerSvg(RunMarker(run), "15", "6", "") + "</svg>";
}

// The caches lines of the runs' latency sections, each once, or why there is none.
std::string MachineCaches(const std::vector<ReportRun> &runs) {
    // The text is escaped here, before it is compared and stored, so the result is ready HTML and
    // Overview adds it without escaping it again.
    std::vector<std::string> seen;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!runs[i].section.hasLatency) continue;
        const std::string caches = HtmlText(runs[i].section.latency.table.cachesText);
        const std::string entry = caches + " (run " + std::to_string(i + 1) + ")";
        // An earlier entry matches when it starts with the same caches text followed by " (", so
        // the run number after it is ignored. If runs 1 and 3 report the same caches, only the
        // entry ending in "(run 1)" is kept. The " (" in the comparison stops a text that is
        // merely the beginning of a longer one from counting as equal.
        bool known = false;
        for (const std::string &earlier : seen)
            known = known || earlier.rfind(caches + " (", 0) == 0;
        if (!known) seen.push_back(entry);
    }
    // Reached when no run has a latency section; the sentence Overview builds around the result
    // still reads whole.
    if (seen.empty()) return "nothing in these runs; a run with a latency section records it";
    std::string text;
    for (const std::string &entry : seen) text += (text.empty() ? "" : "; ") + entry;
    return text;
}

// Each run's line at the top, and where the levels come from beside what the machine reports.
std::string Overview(const std::vector<ReportRun> &runs) {
    // Worked out once from all the runs and handed to each summary, so that every line at the top
    // rests on the same value.
    const int32_t shared = SharedLastRow(runs);
    std::string html = "<ul class=\"runs\">\n";
    for (size_t i = 0; i < runs.size(); ++i)
        html += "<li class=\"run-summary\">" + RunSwatch(i) + " <strong>run " +
                std::to_string(i + 1) + ": " + HtmlEscaped(RunName(runs[i])) +
                "</strong>: " + HtmlText(RunSummary(runs[i], shared)) + "</li>\n";
    html += "</ul>\n";
    // Many runs make many lines per chart: repeats read better as their medians.
    if (runs.size() > manyRuns && !runs.front().spread)
        html += "<p class=\"explain\">" + std::to_string(runs.size()) +
                " runs: QuorvReport --median shows the repeats of a run in a file as one line, "
                "their median, with a band from the lowest to the highest figure.</p>\n";
    // Two paragraphs side by side, which wrap under each other on a narrow screen. The level
    // source is escaped here, while MachineCaches returns text already escaped.
    html += "<div class=\"side\"><p class=\"level-source\">" +
            HtmlText(LevelSourceText(FindSharedLevels(runs))) +
            ".</p><p class=\"machine-caches\">What the machine reports about its caches: " +
            MachineCaches(runs) + ".</p></div>\n";
    return html;
}

// What a figure counts, kernel by kernel.
std::string BytesTable() {
    // Both arrays are indexed by operation number, so their order must stay that of the operations
    // BytesPerElement and MovedRate take: dot, add, copy.
    static const char *const kernels[resultOperations] = {"dot s=s+x[m]*y[m]", "add x[m]=x[m]+y[m]",
                                                          "copy x[m]=y[m]"};
    static const char *const moved[resultOperations] = {"reads x, y", "reads x, y, writes x",
                                                        "reads y, writes x"};
    std::string html =
        "<h2>What a figure counts</h2>\n<div class=\"scroll\"><table class=\"bytes\"><thead><tr>"
        "<th>kernel</th><th>bytes credited per element</th><th>bytes moved per element</th>"
        "<th>moved / credited</th></tr></thead><tbody>\n";
    for (int32_t op = 0; op < resultOperations; ++op) {
        // Two types are enough for three columns of figures: Int shares the Sngl numbers, since
        // both have elements of 4 bytes.
        const KernelBytes d = BytesPerElement(op, doubleType);
        const KernelBytes s = BytesPerElement(op, singleType);
        // Passing a rate of 1.0 to MovedRate makes its result the factor between bytes moved and
        // bytes credited, so the last column uses the same conversion as real rates would.
        html += "<tr><td class=\"text\">" + HtmlText(kernels[op]) + "</td><td>" +
                std::to_string(d.credited) + " (Sngl, Int " + std::to_string(s.credited) +
                ")</td><td>" + std::to_string(d.moved) + " (" + std::to_string(s.moved) +
                "): " + moved[op] + "</td><td>" + DerivedNumber(MovedRate(1.0, op)) +
                "</td></tr>\n";
    }
    // This wording states facts the code holds elsewhere: the element sizes, and the KB of 1000
    // bytes that RowsTable and Summaries get by dividing by 1000. They have to be changed
    // together.
    return html +
           "</tbody></table></div>\n<p class=\"explain\">MB/s counts 10<sup>6</sup> bytes of "
           "what the program credits (Dble elements of 8 bytes, Sngl and Int of 4), so a copy "
           "figure is about half of what benchmarks that count the bytes moved print for the same "
           "loop. --csv and --json give both (mb_per_s and moved_mb_per_s). Sizes are KB of 1000 "
           "bytes, both arrays together.</p>\n";
}

// One legend for the three charts: each run with its line and marker, then the data types.
std::string Legend(const std::vector<ReportRun> &runs) {
    // Two keys combine here: colour and marker tell the run, the dash pattern tells the data type.
    // The type samples are therefore drawn in a neutral grey that stands for no run.
    std::string html = "<ul class=\"legend\">\n";
    for (size_t i = 0; i < runs.size(); ++i)
        html += "<li class=\"legend-entry\">" + RunSwatch(i) + " run " + std::to_string(i + 1) +
                ": " + HtmlEscaped(RunName(runs[i])) + " \u00b7 " +
                HtmlText(runs[i].section.startText) + "<br><small>" + HtmlText(CpuText(runs[i])) +
                "</small></li>\n";
    // The empty entry leaves the line solid for Dble. Each other entry begins with a space because
    // it is appended straight after the closing quote of the stroke-width attribute; "7 4" draws 7
    // units and skips 4.
    static const char *const dashes[resultTypes] = {"", " stroke-dasharray=\"7 4\"",
                                                    " stroke-dasharray=\"2 3\""};
    static const char *const labels[resultTypes] = {"Dble", "Sngl", "Int"};
    for (int32_t type = 0; type < resultTypes; ++type)
        html += std::string(
                    "<li><svg width=\"30\" height=\"12\" viewBox=\"0 0 30 12\"><line "
                    "x1=\"1\" y1=\"6\" x2=\"29\" y2=\"6\" stroke=\"#444\" "
                    "stroke-width=\"2\"") +
                dashes[type] + "/></svg> " + labels[type] + "</li>\n";
    return html + "</ul>\n";
}

// The text goes in as it is, which lets RowsTable pass a cell with a line break and small print.
// Anything taken from a results file must be escaped before it gets here.
std::string Cell(const std::string &text, const char *tag = "td") {
    return std::string("<") + tag + ">" + text + "</" + tag + ">";
}

std::string RowsTable(const ReportRun &run) {
    static const char *const units[resultTypes] = {"Dble", "Sngl", "Int"};
    const ResultsTable &table = run.section.table;
    // The heading has three rows. The level heading spans all of them, so the second and third
    // rows add no cell for it. Each colspan of 3 stands for the three data types under one
    // operation, and has to follow if the number of types changes.
    std::string html =
        "<div class=\"scroll\"><table class=\"rows\"><thead><tr><th>Memory</th><th "
        "colspan=\"3\">s=s+x[m]*y[m] "
        "Int+</th><th colspan=\"3\">x[m]=x[m]+y[m]</th><th colspan=\"3\">x[m]=y[m]</th>"
        "<th rowspan=\"3\">level</th></tr>\n<tr><th>KBytes</th>";
    for (int op = 0; op < resultOperations; ++op)
        for (const char *unit : units) html += Cell(unit, "th");
    html += "</tr>\n<tr><th>Used</th>";
    for (int i = 0; i < resultColumns; ++i) html += Cell("MB/S", "th");
    html += "</tr></thead><tbody>\n";
    // Only the measured rows are shown, so a run that stopped early gets a shorter table. Sizes
    // are in KB of 1000 bytes: 8000 bytes appear as 8.
    for (int32_t r = 0; r < table.rowsMeasured; ++r) {
        html += "<tr>" + Cell(std::to_string(table.usedBytes[r] / 1000));
        // The nesting follows the heading, operation outside and type inside, while ColumnOf finds
        // where that pair is stored. The order on the page thus doesn't depend on the order in the
        // table.
        for (int32_t op = 0; op < resultOperations; ++op) {
            for (int32_t type = 0; type < resultTypes; ++type) {
                const int32_t column = ColumnOf(op, type);
                std::string text = DerivedNumber(table.speeds[r][column]);
                // The count is kept per cell, and a range is printed under the figure only when
                // more than one value went into it; with a single value low and high would say
                // nothing new. A run without a spread is ruled out first, as its pointer is null.
                if (run.spread && run.spread->count[r][column] > 1)
                    text += "<br><small>" + DerivedNumber(run.spread->low[r][column]) + "\u2013" +
                            DerivedNumber(run.spread->high[r][column]) + "</small>";
                html += Cell(text);
            }
        }
        // Written out by hand because Cell can't set a class, and this column needs one to be
        // left-aligned.
        html += std::string("<td class=\"level\">") + LevelOfRow(run.levels, r) + "</td></tr>\n";
    }
    return html + "</tbody></table></div>\n";
}

// Each block depends on its own flag or count, so a section with none of them gives an empty
// string and the caller needs no check.
std::string Summaries(const ResultsSection &section) {
    const ResultsTable &table = section.table;
    std::string html;
    if (section.ratioLines > 0) {
        html +=
            "<div class=\"scroll\"><table class=\"ratio\"><thead><tr><th>Memory Ratio</th><th "
            "colspan=\"2\">Integer</th>"
            "<th colspan=\"2\">Floating Point</th></tr><tr><th></th><th>Average</th><th>StdDev"
            "</th><th>Average</th><th>StdDev</th></tr></thead><tbody>\n";
        static const char *const labels[ratioLineCount] = {"Original to 2MB", "New one to 16MB"};
        for (int32_t line = 0; line < section.ratioLines; ++line) {
            // One slot serves both arrays: the average and the standard deviation of a line and
            // kernel group share the same index.
            const int32_t integer = RatioSlot(line, integerGroup);
            const int32_t floating = RatioSlot(line, floatingPointGroup);
            html += "<tr>" + Cell(labels[line]) + Cell(WholeNumber(table.ratioAverage[integer])) +
                    Cell(WholeNumber(table.ratioStdDev[integer])) +
                    Cell(WholeNumber(table.ratioAverage[floating])) +
                    Cell(WholeNumber(table.ratioStdDev[floating])) + "</tr>\n";
        }
        html += "</tbody></table></div>\n" + ratioNote;
    }
    if (table.summaryRows > 0) {
        html +=
            "<div class=\"scroll\"><table "
            "class=\"mips\"><thead><tr><th>MemKB</th><th>r=r+m+m</th><th>m=m+m</th>"
            "<th>m=m</th><th>Average</th><th>Ratio</th></tr></thead><tbody>\n";
        // Summary row j belongs to the size in row j of the main table, so the summaries cover its
        // first rows and take their size from there.
        for (int32_t j = 0; j < table.summaryRows; ++j) {
            html += "<tr>" + Cell(std::to_string(table.usedBytes[j] / 1000));
            // The slots are printed in stored order under the fixed headings, so they must stay in
            // that order: the three kernels, then Average, then Ratio.
            for (int k = 0; k < mipsSlots; ++k) html += Cell(WholeNumber(table.mips[j][k]));
            html += "</tr>\n";
        }
        html += "</tbody></table></div>\n" + mipsNote;
    }
    if (section.hasMflops)
        html += "<p>Maximum MFLOPS " + WholeNumber(table.maxDoubleMflops) + " DP, " +
                WholeNumber(table.maxSingleMflops) + " SP</p>\n";
    // Inside the pre element the newlines are kept as line breaks. The shift by 10 gives KB of
    // 1024 bytes, unlike the sizes in the tables: 1048576 bytes print as 1024 KB.
    if (section.hasMachine)
        html += "<pre>" + HtmlText(section.machine.osLine) + "\n" +
                HtmlText(section.machine.cpuLine) + "\n" +
                HtmlText(section.machine.startMemoryLine) + ", at end " +
                std::to_string(section.machine.availPhysBytes >> 10) + " KB</pre>\n";
    return html;
}

}  // namespace

// The page is built in one string from the held runs and written in a single call, since the
// title, overview and legend at the top already need all of them. Text from the results files is
// escaped as it is added; what the helpers return is finished HTML and goes in unchanged.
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
        Overview(runs) + "<div class=\"charts\">\n" + Legend(runs);
    // The browser stacks the charts, so the height each call hands back is not used here.
    for (int operation = 0; operation < resultOperations; ++operation) {
        int height = 0;
        html += ChartSvg(runs, operation, 0, 0, &height);
    }
    if (HasLatency(runs)) {
        int height = 0;
        html += LatencyChartSvg(runs, 0, &height);
    }
    html += "</div>\n" + BytesTable() + ThreadChartsHtml(runs);
    // The index must be the run's place in the whole list, because the swatch and the number in
    // the heading refer back to the legend.
    for (size_t i = 0; i < runs.size(); ++i) {
        const ReportRun &run = runs[i];
        const ResultsSection &section = run.section;
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%.3f seconds per test", section.testSeconds);
        // An end time is given only for a completed section; any other shows its start and its
        // status.
        html += "<section class=\"run\">\n<h2>" + RunSwatch(i) + " run " + std::to_string(i + 1) +
                ": " + HtmlEscaped(RunName(run)) + "</h2>\n<p>" + HtmlText(section.version) + ", " +
                seconds + ", start " + HtmlText(section.startText) +
                (section.status == sectionCompleted ? ", end " + HtmlText(section.endText) : "") +
                ": " + SectionStatusName(section.status) + "</p>\n";
        // The rows and latency tables are guarded here, whereas Summaries decides for itself what
        // to show.
        if (section.table.resultsAvailable) html += RowsTable(run);
        html += Summaries(section);
        if (section.hasLatency) html += LatencyTableHtml(run);
        html += ThreadTablesHtml(run) + "</section>\n";
    }
    html += "</body>\n</html>\n";
    // Written by length, not as a C string, so a zero byte in the text would not cut the page
    // short.
    std::fwrite(html.data(), 1, html.size(), out);
}
