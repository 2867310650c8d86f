// The grammar of a thread section: its rows of nine aggregate speeds and a spread, the spread
// line and end line after them, its machine line and the description lines.
#include "core/settings.h"
#include "report/section_reading.h"

namespace {

// Its own state: the end line after the spread line.
const int32_t afterThreadSpread = firstPartState;

// A thread section's row line for its next row: the next size of the run that gives every
// thread its share, the smallest such size first.
bool ReadThreadRow(SectionReader *reader, const char *line, size_t length) {
    ThreadSection &section = reader->section.threads;
    const int32_t row = section.rowsMeasured;
    int32_t size = 0;
    while (size < maxSizeCount && !RowFitsThreads(ElementCountOfRow(size), section.threadCount))
        ++size;
    size += row;
    if (size >= maxSizeCount || row >= resultRows) return false;
    LineFields fields;
    size_t pos = MatchSpeedGrid(threadLayout, line, length, &fields);
    if (pos != noMatch) pos = MatchFormat(threadRowSpreadFormat, line, length, pos, &fields);
    const int32_t usedBytes = RowBytesOf(ElementCountOfRow(size));
    if (pos != length || fields.numberCount != 2 + resultColumns ||
        fields.numbers[0] != usedBytes / 1000)
        return false;
    section.usedBytes[row] = usedBytes;
    for (int i = 0; i < resultColumns; ++i)
        section.speeds[row][reportColumnOrder[i]] = fields.numbers[1 + i];
    section.rowSpread[row] = fields.numbers[1 + resultColumns];
    section.rowsMeasured = row + 1;
    section.rowsFinished = row + 1;
    return true;
}

// After the rows' empty line: the largest spread, then the end line.
bool ReadSpreadLine(SectionReader *reader, const char *line, size_t length) {
    LineFields fields;
    if (!MatchLine(threadSpreadLineFormat, line, length, &fields)) return false;
    ThreadSection &threads = reader->section.threads;
    threads.worstSpread = fields.numbers[0];
    threads.ended = 1;
    reader->state = afterThreadSpread;
    return true;
}

}  // namespace

void BeginThreadPart(SectionReader *reader, const TitleFields &title) {
    reader->section.threads.threadCount = title.threads;
}

bool ReadThreadLine(SectionReader *reader, const char *line, size_t length) {
    ResultsSection &section = reader->section;
    LineFields fields;
    switch (reader->state) {
        case inHeadings:
            return ReadHeadingLine(reader, threadLayout, line, length);
        case inRows:
            return ReadRowsLine(reader, line, length, ReadThreadRow, ReadSpreadLine);
        case afterThreadSpread:
            if (!MatchEndLine(line, length, &fields)) return false;
            CopyText(section.endText, sizeof section.endText, fields.text, fields.textLength);
            reader->state = inMachineLines;
            reader->step = 0;
            return true;
        default:
            return false;
    }
}
