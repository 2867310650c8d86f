// The grammar of a latency section: its opening, rows of two chains (three, with the Huge
// column), the end line, the caches and closing lines, its machine line and the description
// lines.
#include "core/settings.h"
#include "report/latency_columns.h"
#include "report/section_reading.h"

namespace {

// Its own states, each named for the line it waits for.
enum LatencyState : int32_t {
    latencyTitleBlank = firstPartState,
    latencyStart,
    latencyEndBlank,
    latencyCaches,
    latencyNotes,
};

// A row of the latency section for the next row, its size the one that row has.
bool ReadLatencyRow(SectionReader *reader, const char *line, size_t length) {
    LatencyTable &table = reader->section.latency.table;
    const int32_t row = table.rowsMeasured;
    if (row >= maxSizeCount) return false;
    LineFields fields = {};
    const int32_t usedBytes = RowBytesOf(ElementCountOfRow(row));
    const size_t end = MatchFormat(latencyRowFormat, line, length, 0, &fields);
    if (end == noMatch || fields.numberCount != 3 || fields.numbers[0] != usedBytes / 1000 ||
        !ReadHugeFigure(table, row, line, length, end))
        return false;
    table.usedBytes[row] = usedBytes;
    table.nanoseconds[row][randomChainColumn] = fields.numbers[1];
    table.nanoseconds[row][pageChainColumn] = fields.numbers[2];
    table.rowsMeasured = row + 1;
    table.rowsFinished = row + 1;
    return true;
}

// After the rows' empty line: the end line.
bool ReadLatencyEndLine(SectionReader *reader, const char *line, size_t length) {
    LineFields fields;
    if (!MatchEndLine(line, length, &fields)) return false;
    LatencyResults &latency = reader->section.latency;
    CopyText(latency.endText, sizeof latency.endText, fields.text, fields.textLength);
    reader->state = latencyEndBlank;
    return true;
}

}  // namespace

void BeginLatencyPart(SectionReader *reader, const TitleFields &) {
    reader->section.hasLatency = 1;
    reader->state = latencyTitleBlank;
}

PartLines LatencyPartLines(ResultsSection &section) {
    LatencyResults &latency = section.latency;
    return {&latency.status, &latency.machine, &latency.hasMachine, &latency.machineLine};
}

bool ReadLatencyLine(SectionReader *reader, const char *line, size_t length) {
    LatencyResults &latency = reader->section.latency;
    LineFields fields;
    switch (reader->state) {
        case latencyTitleBlank:
            reader->state = latencyStart;
            return length == 0;
        case latencyStart:
            if (!MatchLine(startLineFormat, line, length, &fields) ||
                fields.textLength >= sizeof latency.startText)
                return false;
            latency.testSeconds = fields.numbers[0];
            CopyText(latency.startText, sizeof latency.startText, fields.text, fields.textLength);
            reader->state = inHeadings;
            reader->step = startBlankStep;
            return true;
        case inHeadings:
            // Begun once its heading was read, whatever follows.
            if (reader->step == unitsStep) latency.table.begun = 1;
            // Sections of earlier versions have two columns, today's three: the heading says
            // which, and the units line must be that heading's.
            if (reader->step == typesStep && !IsLine(allocationFailureLine, line, length)) {
                reader->step = unitsStep;
                return ReadLatencyHeading(latency.table, line, length);
            }
            if (reader->step == unitsStep) {
                reader->step = unitsBlankStep;
                return IsLatencyUnits(latency.table, line, length);
            }
            return ReadHeadingLine(reader, latencyLayout, line, length);
        case inRows:
            return ReadRowsLine(reader, line, length, ReadLatencyRow, ReadLatencyEndLine);
        case latencyEndBlank:
            reader->state = latencyCaches;
            return length == 0;
        case latencyCaches:
            if (!MatchLine(cachesLineFormat, line, length, &fields)) return false;
            CopyText(latency.table.cachesText, sizeof latency.table.cachesText, fields.text,
                     fields.textLength);
            reader->state = latencyNotes;
            reader->step = 0;
            return true;
        case latencyNotes: {
            const int32_t closing =
                ReadLatencyClosingLine(latency.table, reader->step, line, length);
            if (closing >= 0) {
                ++reader->step;
                return closing == 1;
            }
            reader->state = inMachineLines;
            reader->step = 0;
            return ReadMachineLines(reader, line, length);
        }
        default:
            return false;
    }
}
