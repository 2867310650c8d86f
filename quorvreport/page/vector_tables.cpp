// A run's vector sections in its part of the page: the run's own and each vector thread
// section, with its set, status, rows and streaming figures; and the "vector ÷ scalar" text
// of the run's summary.
#include <cstdio>
#include <string>

#include "core/kernel_facts.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

namespace {

// Writes the vector sections of one run as headings with tables, and a one-line comparison of
// vector with scalar speeds. VectorTablesHtml passes the run's own section first, then each vector
// thread section, through Heading and RowsTable, which add the thread texts and the spread column
// only for a threadCount above 0. VectorRatioText works apart from them: it picks one or two rows
// and has RatiosAt divide the vector figures by the scalar ones. The names here head the streaming
// columns, so they must keep the order of the figures in streaming.
const char *const streamingNames[streamingColumns] = {"add Dble",  "add Sngl",  "add Int",
                                                      "copy Dble", "copy Sngl", "copy Int"};

// spread may be null, as it is for vector thread sections, and then no repeat count is shown.
std::string Heading(const VectorSection &vector, int32_t status, const CellSpread *spread) {
    std::string text = "<h3>Vector " + HtmlText(vector.instructionSet);
    if (vector.threadCount > 0) text += ", " + CountLabel(vector.threadCount) + " at once";
    if (spread && spread->repeats > 1)
        text += " (first of " + std::to_string(spread->repeats) + ")";
    text += std::string(": ") + SectionStatusName(status);
    if (vector.threadCount > 0 && vector.ended)
        text += ", largest spread of the threads' times " + SpreadText(vector.worstSpread);
    return text + "</h3>\n";
}

// Empty without rows, so such a section shows its heading alone. Header and rows come from
// separate loops that must agree: operations with their types, then the streaming columns, then
// the spread under the same threadCount test.
std::string RowsTable(const VectorSection &vector) {
    if (vector.rowsMeasured <= 0) return "";
    std::string html = "<div class=\"scroll\"><table class=\"vector-rows\" data-kernel-set=\"" +
                       HtmlText(vector.instructionSet) + "\" data-threads=\"" +
                       std::to_string(vector.threadCount) + "\"><thead><tr><th>KBytes</th>";
    for (int op = 0; op < resultOperations; ++op)
        for (const TypeFacts &type : typeFacts)
            html += std::string("<th>") + operationNames[op] + " " + type.label + "</th>";
    for (const char *name : streamingNames) html += std::string("<th>NT ") + name + "</th>";
    if (vector.threadCount > 0) html += "<th>spread</th>";
    html += "</tr></thead><tbody>\n";
    for (int32_t r = 0; r < vector.rowsMeasured && r < resultRows; ++r) {
        html += "<tr><td>" + std::to_string(vector.usedBytes[r] / 1000) + "</td>";
        for (int32_t op = 0; op < resultOperations; ++op)
            for (int32_t type = 0; type < resultTypes; ++type)
                html += "<td>" + WholeNumber(vector.speeds[r][ColumnOf(op, type)]) + "</td>";
        // A row that was not streamed still fills its streaming cells, with dashes, so that the
        // spread stays in its column.
        for (int32_t c = 0; c < streamingColumns; ++c)
            html +=
                "<td>" + (vector.streamed[r] ? WholeNumber(vector.streaming[r][c]) : "-") + "</td>";
        if (vector.threadCount > 0) html += "<td>" + SpreadText(vector.rowSpread[r]) + "</td>";
        html += "</tr>\n";
    }
    return html + "</tbody></table></div>\n";
}

// Rounds to one decimal, so 43.6 over 4.0 gives "10.9". RatiosAt has checked that scalar is above
// zero before the division.
std::string Ratio(double vector, double scalar) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", vector / scalar);
    return text;
}

// "dot 10.9, add 2.8, copy 3.9 at 4 KB" of the double kernels at `row`.
std::string RatiosAt(const ReportRun &run, int32_t row) {
    const VectorSection &vector = run.section.vector.table;
    std::string text;
    for (int32_t op = 0; op < resultOperations; ++op) {
        const int32_t column = ColumnOf(op, doubleType);
        const double scalar = run.section.table.speeds[row][column];
        // The negated tests refuse a NaN along with zero and negative figures. One such figure
        // empties the whole text, including the operations already added.
        if (!(scalar > 0.0) || !(vector.speeds[row][column] > 0.0)) return "";
        text += (op ? ", " : "") + std::string(operationNames[op]) + " " +
                Ratio(vector.speeds[row][column], scalar);
    }
    return text + " at " + std::to_string(vector.usedBytes[row] / 1000) + " KB";
}

}  // namespace

std::string VectorTablesHtml(const ReportRun &run) {
    std::string html;
    if (run.section.hasVector)
        html += Heading(run.section.vector.table, run.section.vector.status, run.spread.get()) +
                RowsTable(run.section.vector.table);
    for (size_t i = 0; i < run.vectorThreadSections.size(); ++i) {
        const ResultsSection &section = run.vectorThreadSections[i];
        html += Heading(section.vector.table, section.status, nullptr) +
                RowsTable(section.vector.table);
    }
    // The explanation is added once, after the tables, and not at all for a run without vector
    // sections.
    if (html.empty()) return html;
    return html +
           "<p class=\"explain\">Vector: the nine kernels with the widest vector instructions the "
           "CPU has, dot as independent partial sums; MB/s credit the bytes the scalar rows "
           "credit. NT: the add and the copy with non-temporal stores, at sizes beyond the last "
           "cache level (" +
           HtmlText(run.section.hasVector ? run.section.vector.table.lastCacheText : "") +
           "); - where the arrays fit in it.</p>\n";
}

std::string VectorRatioText(const ReportRun &run, int32_t sharedLastRow) {
    if (!run.section.hasVector) return "";
    const VectorSection &vector = run.section.vector.table;
    // Both tables are read at the same row, so only rows that both have measured count.
    const int32_t rows = std::min(vector.rowsMeasured, run.section.table.rowsMeasured);
    if (rows <= 0) return "";
    // In Latin-1, as the file's own texts in a summary are: the page makes them UTF-8.
    std::string text = "vector \xf7 scalar (" + std::string(vector.instructionSet) + ", " +
                       typeFacts[doubleType].label + "): " + RatiosAt(run, 0);
    // With 8 rows in common, a sharedLastRow of 5 is used, while 0 or 8 falls back to row 7. With
    // one common row last is 0, and the first ratios are not repeated.
    const int32_t last = sharedLastRow > 0 && sharedLastRow < rows ? sharedLastRow : rows - 1;
    if (last > 0) text += "; " + RatiosAt(run, last);
    return text;
}
