// The latency section's two column layouts, matched against the writer's own lines.
#include "report/latency_columns.h"

#include <cstring>

#include "report/latency_file.h"
#include "report/line_match.h"

// Tells the two- and three-column layouts apart at the heading and holds the later lines to that
// choice through table.hugeColumn, so the heading must be read first. Row 0 then settles
// hugeAvailable, on which the later rows and the closing lines depend.
bool ReadLatencyHeading(LatencyTable &table, const char *line, size_t length) {
    table.hugeColumn = IsLine(latencyHugeHeadingLine, line, length);
    return table.hugeColumn || IsLine(latencyHeadingLine, line, length);
}

bool IsLatencyUnits(const LatencyTable &table, const char *line, size_t length) {
    return IsLine(table.hugeColumn ? latencyHugeUnitsLine : latencyUnitsLine, line, length);
}

bool ReadHugeFigure(LatencyTable &table, int32_t row, const char *line, size_t length,
                    size_t from) {
    if (!table.hugeColumn) return from == length;
    const size_t markLength = sizeof latencyHugeAbsentMark - 1;
    const bool mark = length - from == markLength &&
                      std::memcmp(line + from, latencyHugeAbsentMark, markLength) == 0;
    LineFields fields = {};
    const bool figure =
        !mark && MatchFormat(latencyHugeFigureFormat, line, length, from, &fields) == length;
    if (!mark && !figure) return false;
    // Row 0 decides for the section: if it shows 12.34, an n/a in a later row is refused, and the
    // reverse.
    if (row == 0) table.hugeAvailable = figure;
    if (figure != (table.hugeAvailable != 0)) return false;
    table.nanoseconds[row][hugeChainColumn] = figure ? fields.numbers[0] : 0.0;
    return true;
}

int32_t ReadLatencyClosingLine(LatencyTable &table, int32_t step, const char *line, size_t length) {
    const int32_t notes = table.hugeColumn ? latencyHugeNoteCount : latencyNoteCount;
    if (step < notes)
        return IsLine(table.hugeColumn ? latencyHugeNoteLines[step] : latencyNoteLines[step], line,
                      length);
    // With a Huge column but no huge pages, step 4 is the reason line and step 5 gives -1.
    // Otherwise the step after the last note, 4 or with two columns 3, gives -1, and the caller
    // tries the same line as a machine line.
    if (step > notes || !table.hugeColumn || table.hugeAvailable) return -1;
    LineFields fields;
    if (!MatchLine(hugeAbsentLineFormat, line, length, &fields) ||
        fields.textLength >= sizeof table.hugeAbsentText)
        return 0;
    // The length check above leaves room for the final zero.
    if (fields.textLength) std::memcpy(table.hugeAbsentText, fields.text, fields.textLength);
    table.hugeAbsentText[fields.textLength] = 0;
    return 1;
}
