// The JSON of a run's thread sections, one item each: the aggregate MB/s of every kernel per
// row with the row's largest spread.
#include <algorithm>

#include "quorvreport/exports/json_parts.h"
#include "quorvreport/text/text_clean.h"

namespace {

// A thread cell: the figure; of a median run, the median with its spread over the repeats
// (a section alone is its own).
void ThreadCellText(std::string &text, int depth, const ReportRun &run, const CellSpread *spread,
                    double figure, int32_t row, int32_t column) {
    if (!run.spread) return FigureText(text, figure);
    if (!spread)
        return MedianText(text, depth, StatisticName(*run.spread), figure, figure, figure,
                          std::isfinite(figure) ? 1 : 0);
    MedianText(text, depth, StatisticName(*run.spread), figure, spread->low[row][column],
               spread->high[row][column], spread->count[row][column]);
}

// A thread section's rows, as the value of a key at `depth`.
void ThreadRowsText(std::string &text, int depth, const ReportRun &run,
                    const ThreadSection &threads, const CellSpread *spread) {
    const int d = depth + 2;  // the keys of a row
    ArrayText(text, depth, std::min(threads.rowsMeasured, resultRows), [&](int32_t r) {
        Key(text, d, "sizeKB1000", true);
        Integer(text, threads.usedBytes[r] / 1000);
        for (int32_t op = 0; op < resultOperations; ++op) {
            Key(text, d, operationNames[op], false);
            TypesText(text, d, [&](int32_t type) {
                const int32_t column = ColumnOf(op, type);
                ThreadCellText(text, d + 1, run, spread, threads.speeds[r][column], r, column);
            });
        }
        Key(text, d, "movedMBPerS", false);
        MovedRatesText(text, d, threads.speeds[r]);
        Key(text, d, "spread", false);
        FigureText(text, threads.rowSpread[r]);
    });
}

}  // namespace

std::string ThreadItem(const ReportRun &run, const ResultsSection &section,
                       const CellSpread *spread, int depth) {
    const ThreadSection &threads = section.threads;
    Json head;
    head["threads"] = threads.threadCount;
    // Only in runs with vector figures, so that other files read as before.
    if (section.hasVector || run.section.hasVector)
        head["kernelSet"] = section.hasVector ? CleanText(section.vector.table.instructionSet)
                                              : std::string("scalar");
    if (run.spread) head["repeats"] = spread ? spread->repeats : 1;
    head["status"] = SectionStatusName(section.status);
    head["secondsPerTest"] = Figure(section.testSeconds);
    head["start"] = CleanText(section.startText);
    head["end"] =
        section.status == sectionCompleted ? Json(CleanText(section.endText)) : Json(nullptr);
    std::string text = OpenItem(head, depth);
    Key(text, depth + 1, "rows", false);
    ThreadRowsText(text, depth + 1, run, threads, spread);
    if (section.hasVector) {
        Key(text, depth + 1, "streaming", false);
        StreamingRowsText(text, depth + 1, section.vector.table);
    }
    Key(text, depth + 1, "largestSpread", false);
    if (threads.ended)
        FigureText(text, threads.worstSpread);
    else
        text.append("null");
    Key(text, depth + 1, "machine", false);
    ValueText(text, SectionMachineJson(section), depth + 1);
    NewLine(text, depth);
    text.push_back('}');
    return text;
}
