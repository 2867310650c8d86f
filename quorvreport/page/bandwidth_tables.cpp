// A run's bandwidth part of the page: its rows with the level of each size, its memory ratio,
// MIPS and MFLOPS summaries and its machine lines; and what a figure counts.
#include <string>

#include "core/kernel_facts.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/text/kernel_bytes.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

namespace {

// Builds the bandwidth tables of the page as HTML strings. BandwidthTablesHtml puts the rows of
// sizes first and the summaries after them, each part appearing only when the section says it has
// it. BytesTableHtml depends on no run: it is filled from the kernel facts alone. Columns are laid
// out by loops over operation and then data type, in headings and rows alike, and that shared
// order is what keeps a figure under its heading.
const std::string ratioNote =
    "<p class=\"explain\">Memory ratio: each speed of the sizes up to 2 MB (and up to 16 MB) as "
    "a percentage of a reference speed the program holds for the same kernel and size; Average "
    "is the harmonic mean of those percentages, StdDev their standard deviation, the integer "
    "and the floating-point kernels apart. 100 is as fast as the reference.</p>\n";
const std::string mipsNote =
    "<p class=\"explain\">Integer MIPS: the speeds of the integer dot (r=r+m+m), add (m=m+m) and "
    "copy (m=m) as millions of instructions per second, by a fixed count of instructions per "
    "byte; Average is their mean, Ratio that mean in percent of a reference value the program "
    "holds for the size.</p>\n";

// The text is inserted as it is, which lets callers pass markup such as a line break with a small
// range; text from a results file has to be escaped before it comes here.
std::string Cell(const std::string &text, const char *tag = "td") {
    return std::string("<") + tag + ">" + text + "</" + tag + ">";
}

std::string RowsTable(const ReportRun &run) {
    const ResultsTable &table = run.section.table;
    // The heading has three rows. Each operation spans three columns, one per data type, so the
    // literal colspan has to follow resultTypes if that changes; the level column spans all three
    // rows.
    std::string html = "<div class=\"scroll\"><table class=\"rows\"><thead><tr><th>Memory</th>";
    // As the file's heading: "Int+" where the integer kernel adds instead.
    for (const OperationFacts &operation : operationFacts)
        html += std::string("<th colspan=\"3\">") + operation.formula +
                (operation.integerFormula ? std::string(" ") + typeFacts[integerType].label + "+"
                                          : std::string()) +
                "</th>";
    html += "<th rowspan=\"3\">level</th></tr>\n<tr><th>KBytes</th>";
    // Operation outside and type inside, the same nesting as in the body below; changing one
    // without the other would put figures under the wrong type.
    for (int op = 0; op < resultOperations; ++op)
        for (const TypeFacts &type : typeFacts) html += Cell(type.label, "th");
    html += "</tr>\n<tr><th>Used</th>";
    for (int i = 0; i < resultColumns; ++i) html += Cell("MB/S", "th");
    html += "</tr></thead><tbody>\n";
    for (int32_t r = 0; r < table.rowsMeasured; ++r) {
        html += "<tr>" + Cell(std::to_string(table.usedBytes[r] / 1000));
        for (int32_t op = 0; op < resultOperations; ++op) {
            for (int32_t type = 0; type < resultTypes; ++type) {
                const int32_t column = ColumnOf(op, type);
                std::string text = DerivedNumber(table.speeds[r][column]);
                // The range is added under the figure when more than one run stands behind it; for
                // a single one it would repeat the same number twice.
                if (run.spread && run.spread->count[r][column] > 1)
                    text += "<br><small>" + DerivedNumber(run.spread->low[r][column]) + "\u2013" +
                            DerivedNumber(run.spread->high[r][column]) + "</small>";
                html += Cell(text);
            }
        }
        html += std::string("<td class=\"level\">") + LevelOfRow(run.levels, r) + "</td></tr>\n";
    }
    return html + "</tbody></table></div>\n";
}

std::string Summaries(const ResultsSection &section) {
    const ResultsTable &table = section.table;
    std::string html;
    // Zero lines leave out the table together with its note, so the page never explains figures it
    // does not show.
    if (section.ratioLines > 0) {
        html +=
            "<div class=\"scroll\"><table class=\"ratio\"><thead><tr><th>Memory Ratio</th><th "
            "colspan=\"2\">Integer</th>"
            "<th colspan=\"2\">Floating Point</th></tr><tr><th></th><th>Average</th><th>StdDev"
            "</th><th>Average</th><th>StdDev</th></tr></thead><tbody>\n";
        // Indexed by the ratio line, so section.ratioLines must not exceed ratioLineCount.
        static const char *const labels[ratioLineCount] = {"Original to 2MB", "New one to 16MB"};
        for (int32_t line = 0; line < section.ratioLines; ++line) {
            // Each line has an integer and a floating-point figure in the same arrays; RatioSlot
            // turns line and group into the index used for both average and deviation.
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
        // Row j of the summary takes its size from row j of the main table, so the summary rows
        // stand for the first sizes measured, in the same order.
        for (int32_t j = 0; j < table.summaryRows; ++j) {
            html += "<tr>" + Cell(std::to_string(table.usedBytes[j] / 1000));
            // The slots are printed in array order under fixed headings: the three integer
            // kernels, then Average and Ratio. A change of mipsSlots needs the heading changed
            // with it.
            for (int k = 0; k < mipsSlots; ++k) html += Cell(WholeNumber(table.mips[j][k]));
            html += "</tr>\n";
        }
        html += "</tbody></table></div>\n" + mipsNote;
    }
    if (section.hasMflops)
        html += "<p>Maximum MFLOPS " + WholeNumber(table.maxDoubleMflops) + " DP, " +
                WholeNumber(table.maxSingleMflops) + " SP</p>\n";
    // The machine lines come from the file, so they pass through HtmlText. The memory at the end
    // is shifted by 10, which divides by 1024: 1048576 bytes show as 1024 KB, whereas the sizes in
    // the tables are divided by 1000.
    if (section.hasMachine)
        html += "<pre>" + HtmlText(section.machine.osLine) + "\n" +
                HtmlText(section.machine.cpuLine) + "\n" +
                HtmlText(section.machine.startMemoryLine) + ", at end " +
                std::to_string(section.machine.availPhysBytes >> 10) + " KB</pre>\n";
    return html;
}

}  // namespace

// The single and integer kernels are told of together.
static_assert(typeFacts[singleType].elementBytes == typeFacts[integerType].elementBytes,
              "single and integer elements of one size");

// What a figure counts, kernel by kernel.
std::string BytesTableHtml(const std::vector<ReportRun> &) {
    std::string html =
        "<h2>What a figure counts</h2>\n<div class=\"scroll\"><table class=\"bytes\"><thead><tr>"
        "<th>kernel</th><th>bytes credited per element</th><th>bytes moved per element</th>"
        "<th>moved / credited</th></tr></thead><tbody>\n";
    for (int32_t op = 0; op < resultOperations; ++op) {
        // The double kernel gives the main number and the single one the number in brackets. The
        // latter is labelled for integers too, which the assertion on equal element sizes above
        // makes valid.
        const KernelBytes d = BytesPerElement(op, doubleType);
        const KernelBytes s = BytesPerElement(op, singleType);
        // MovedRate of a speed of 1.0 is the factor itself, so the last column shows moved over
        // credited without a second formula that could drift from the one used for rates.
        html += "<tr><td class=\"text\">" +
                HtmlText(std::string(operationNames[op]) + " " + operationFacts[op].formula) +
                "</td><td>" + std::to_string(d.credited) + " (" + typeFacts[singleType].label +
                ", " + typeFacts[integerType].label + " " + std::to_string(s.credited) +
                ")</td><td>" + std::to_string(d.moved) + " (" + std::to_string(s.moved) +
                "): " + operationFacts[op].moves + "</td><td>" + DerivedNumber(MovedRate(1.0, op)) +
                "</td></tr>\n";
    }
    // Names and sizes are taken from typeFacts, so the sentence under the table follows the same
    // facts as its cells.
    const std::string elements = std::string(typeFacts[doubleType].label) + " elements of " +
                                 std::to_string(typeFacts[doubleType].elementBytes) + " bytes, " +
                                 typeFacts[singleType].label + " and " +
                                 typeFacts[integerType].label + " of " +
                                 std::to_string(typeFacts[singleType].elementBytes);
    return html +
           "</tbody></table></div>\n<p class=\"explain\">MB/s counts 10<sup>6</sup> bytes of "
           "what the program credits (" +
           elements +
           "), so a copy figure is about half of what benchmarks that count the bytes moved print "
           "for the same loop. --csv and --json give both (mb_per_s and moved_mb_per_s). Sizes are "
           "KB of 1000 "
           "bytes, both arrays together.</p>\n";
}

// Only the table of rows depends on resultsAvailable; Summaries tests each of its own parts, so a
// section without rows can still show its machine lines.
std::string BandwidthTablesHtml(const ReportRun &run) {
    return (run.section.table.resultsAvailable ? RowsTable(run) : std::string()) +
           Summaries(run.section);
}
