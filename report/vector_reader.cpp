// The grammar of a vector section: the run's own after its section, or a vector thread
// section; rows of nine figures and the six streaming ones (or their marks), on threads a
// spread, then the spread line on threads, the end, streaming and note lines, its machine line
// and the description lines.
#include <cstring>

#include "core/settings.h"
#include "report/section_reading.h"

namespace {

// Its own states, each named for the line it waits for.
enum VectorState : int32_t {
    vectorTitleBlank = firstPartState,
    vectorStart,
    afterVectorSpread,
    vectorEndBlank,
    vectorStream,
    vectorNote,
};

VectorSection &TableOf(SectionReader *reader) {
    return reader->section.vector.table;
}

const VectorLayout &LayoutOf(const VectorSection &table) {
    return *VectorLayoutOf(table.instructionSet, table.threadCount);
}

// The size of `row`: the run's row itself, or on threads the row-th size that gives every
// thread its share.
int32_t SizeOfRow(const VectorSection &table, int32_t row) {
    int32_t size = 0;
    if (table.threadCount > 0)
        while (size < maxSizeCount && !RowFitsThreads(ElementCountOfRow(size), table.threadCount))
            ++size;
    return size + row;
}

// The six streaming figures, or six marks, from `pos`; where they end, or noMatch. A row has
// marks only while the rows before it have them too: the sizes only grow.
size_t ReadStreaming(VectorSection &table, int32_t row, const char *line, size_t length,
                     size_t pos) {
    const VectorLayout &layout = LayoutOf(table);
    const size_t markLength = std::strlen(layout.streamMark);
    const bool marked =
        length - pos >= markLength && std::memcmp(line + pos, layout.streamMark, markLength) == 0;
    if (marked && row > 0 && table.streamed[row - 1]) return noMatch;
    LineFields fields = {};
    for (int32_t column = 0; column < streamingColumns && pos != noMatch; ++column) {
        if (!marked) {
            pos = MatchFormat(layout.streamFormat, line, length, pos, &fields);
        } else if (length - pos >= markLength &&
                   std::memcmp(line + pos, layout.streamMark, markLength) == 0) {
            pos += markLength;
        } else {
            pos = noMatch;
        }
    }
    if (pos == noMatch) return noMatch;
    table.streamed[row] = marked ? 0 : 1;
    for (int32_t column = 0; column < streamingColumns; ++column)
        table.streaming[row][column] = marked ? 0.0 : fields.numbers[column];
    return pos;
}

// A row for the next row: its size, the nine figures, the streaming ones, on threads the spread.
bool ReadVectorRow(SectionReader *reader, const char *line, size_t length) {
    VectorSection &table = TableOf(reader);
    const int32_t row = table.rowsMeasured;
    const int32_t size = SizeOfRow(table, row);
    if (size >= maxSizeCount || row >= resultRows) return false;
    const VectorLayout &layout = LayoutOf(table);
    LineFields fields;
    size_t pos = MatchSpeedGrid(layout.section, line, length, &fields);
    const int32_t usedBytes = RowBytesOf(ElementCountOfRow(size));
    if (pos == noMatch || fields.numberCount != 1 + resultColumns ||
        fields.numbers[0] != usedBytes / 1000)
        return false;
    pos = ReadStreaming(table, row, line, length, pos);
    LineFields spread = {};
    if (pos != noMatch && table.threadCount > 0)
        pos = MatchFormat(threadRowSpreadFormat, line, length, pos, &spread);
    if (pos != length) return false;
    table.usedBytes[row] = usedBytes;
    for (int i = 0; i < resultColumns; ++i)
        table.speeds[row][reportColumnOrder[i]] = fields.numbers[1 + i];
    table.rowSpread[row] = table.threadCount > 0 ? spread.numbers[0] : 0.0;
    table.rowsMeasured = row + 1;
    table.rowsFinished = row + 1;
    if (table.threadCount > 0) {
        // What a thread section's reader takes, so that its readers see it as one.
        ThreadSection &threads = reader->section.threads;
        threads.usedBytes[row] = usedBytes;
        for (int c = 0; c < resultColumns; ++c) threads.speeds[row][c] = table.speeds[row][c];
        threads.rowSpread[row] = table.rowSpread[row];
        threads.rowsMeasured = row + 1;
        threads.rowsFinished = row + 1;
    }
    return true;
}

// After the rows' empty line: the end line, or on threads first the spread line.
bool ReadAfterRows(SectionReader *reader, const char *line, size_t length) {
    VectorSection &table = TableOf(reader);
    LineFields fields;
    if (table.threadCount > 0) {
        if (!MatchLine(threadSpreadLineFormat, line, length, &fields)) return false;
        table.worstSpread = fields.numbers[0];
        table.ended = 1;
        reader->section.threads.worstSpread = fields.numbers[0];
        reader->section.threads.ended = 1;
        reader->state = afterVectorSpread;
        return true;
    }
    if (!MatchEndLine(line, length, &fields)) return false;
    VectorFigures &vector = reader->section.vector;
    CopyText(vector.endText, sizeof vector.endText, fields.text, fields.textLength);
    table.ended = 1;
    reader->state = vectorEndBlank;
    return true;
}

}  // namespace

int32_t MatchVectorRunTitle(const char *line, size_t length, LineFields *fields) {
    for (int32_t i = 0; i < vectorLayoutCount; ++i)
        if (MatchLine(vectorLayouts[i].single.section.titleFormat, line, length, fields))
            return i + 1;
    return 0;
}

int32_t MatchVectorThreadTitle(const char *line, size_t length, LineFields *fields) {
    for (int32_t i = 0; i < vectorLayoutCount; ++i)
        if (MatchLine(vectorLayouts[i].threads.section.titleFormat, line, length, fields))
            return i + 1;
    return 0;
}

void BeginVectorPart(SectionReader *reader, const TitleFields &title) {
    ResultsSection &section = reader->section;
    section.hasVector = 1;
    StartVectorSection(&section.vector.table, vectorLayouts[title.form].instructionSet, 0, 0, "");
    reader->state = vectorTitleBlank;
}

void BeginVectorThreads(SectionReader *reader, const TitleFields &title) {
    ResultsSection &section = reader->section;
    section.hasVector = 1;
    section.threads.threadCount = title.threads;
    StartVectorSection(&section.vector.table, vectorLayouts[title.form].instructionSet,
                       title.threads, 0, "");
}

PartLines VectorPartLines(ResultsSection &section) {
    VectorFigures &vector = section.vector;
    return {&vector.status, &vector.machine, &vector.hasMachine, &vector.machineLine};
}

bool ReadVectorLine(SectionReader *reader, const char *line, size_t length) {
    ResultsSection &section = reader->section;
    VectorFigures &vector = section.vector;
    LineFields fields;
    switch (reader->state) {
        case vectorTitleBlank:
            reader->state = vectorStart;
            return length == 0;
        case vectorStart:
            if (!MatchLine(startLineFormat, line, length, &fields) ||
                fields.textLength >= sizeof vector.startText)
                return false;
            vector.testSeconds = fields.numbers[0];
            CopyText(vector.startText, sizeof vector.startText, fields.text, fields.textLength);
            reader->state = inHeadings;
            reader->step = startBlankStep;
            return true;
        case inHeadings:
            return ReadHeadingLine(reader, LayoutOf(vector.table).section, line, length);
        case inRows:
            return ReadRowsLine(reader, line, length, ReadVectorRow, ReadAfterRows);
        case afterVectorSpread:
            if (!MatchEndLine(line, length, &fields)) return false;
            CopyText(section.endText, sizeof section.endText, fields.text, fields.textLength);
            reader->state = vectorEndBlank;
            return true;
        case vectorEndBlank:
            reader->state = vectorStream;
            return length == 0;
        case vectorStream:
            if (!MatchLine(vectorStreamLineFormat, line, length, &fields)) return false;
            CopyText(vector.table.lastCacheText, sizeof vector.table.lastCacheText, fields.text,
                     fields.textLength);
            reader->state = vectorNote;
            return true;
        case vectorNote:
            reader->state = inMachineLines;
            reader->step = 0;
            return IsLine(vectorNoteLine, line, length);
        default:
            return false;
    }
}
