// The grammar of a run's own section: its rows of nine speeds, the summaries after its end
// line, and the description lines.
#include "core/settings.h"
#include "report/section_reading.h"
#include "report/summaries.h"

namespace {

// Its own state: memory ratio block, MIPS table, maximum MFLOPS.
const int32_t inSummaries = firstPartState;

// Steps of the summaries, in the order they are written.
enum SummaryStep : int32_t {
    // ReadSummaryLine moves forward through these steps. The ratio block may be missing or stop
    // after its first line, so the title of the MIPS table is accepted at three points: here,
    // after the 2 MB line and after the 16 MB line.
    beforeSummaries,
    afterRatioTitle,
    afterRatioNote,
    afterRatioGroups,
    afterRatioColumns,
    after2MBLine,
    after16MBLine,
    afterMipsTitle,
    inMipsRows,
};

// A row line for the next row: its size must be the one that row has.
bool ReadRow(SectionReader *reader, const char *line, size_t length) {
    ResultsTable &table = reader->section.table;
    const int32_t row = table.rowsMeasured;
    // Refuses a row beyond the table's arrays before anything is written.
    if (row >= maxSizeCount) return false;
    LineFields fields;
    const size_t pos = MatchSpeedGrid(bandwidthLayout, line, length, &fields);
    const int32_t usedBytes = RowBytesOf(ElementCountOfRow(row));
    // The grid must use up the whole line and give the size plus one speed for each column. The
    // size is printed in thousands, so a row of 4000 bytes must show 4; the exact byte count is
    // taken from the row's place.
    if (pos != length || fields.numberCount != 1 + resultColumns ||
        fields.numbers[0] != usedBytes / 1000)
        return false;
    table.usedBytes[row] = usedBytes;
    for (int i = 0; i < resultColumns; ++i) {
        // The printed order of the columns differs from the stored one, so each speed goes through
        // this table to its own column.
        const int32_t column = reportColumnOrder[i];
        table.speeds[row][column] = fields.numbers[1 + i];
        KeepRowMaxima(&table, column, table.speeds[row][column]);
    }
    // The counts go up after all columns are stored, so a refused line leaves the table as it was.
    table.rowsMeasured = row + 1;
    table.rowsFinished = row + 1;
    return true;
}

// Integer figures are printed first: average, deviation, then floating point.
void StoreRatio(ResultsTable &table, const LineFields &fields, int32_t line) {
    // `line` is 0 for the 2 MB line and 1 for the 16 MB line.
    table.ratioAverage[RatioSlot(line, integerGroup)] = fields.numbers[0];
    table.ratioStdDev[RatioSlot(line, integerGroup)] = fields.numbers[1];
    table.ratioAverage[RatioSlot(line, floatingPointGroup)] = fields.numbers[2];
    table.ratioStdDev[RatioSlot(line, floatingPointGroup)] = fields.numbers[3];
}

// The rows must repeat the sizes of the speed rows from the first one on, without gaps. There can
// be no more of them than speed rows read, nor more than `referenceRows`; `summaryRows` is the
// place of the next one.
bool ReadMipsRow(ResultsSection &section, const LineFields &fields) {
    ResultsTable &table = section.table;
    const int32_t j = table.summaryRows;
    const int32_t rows = table.rowsMeasured < referenceRows ? table.rowsMeasured : referenceRows;
    if (j >= rows || fields.numbers[0] != table.usedBytes[j] / 1000) return false;
    for (int k = 0; k < mipsSlots; ++k) table.mips[j][k] = fields.numbers[1 + k];
    table.summaryRows = j + 1;
    return true;
}

// One line of the summaries; false when it is none of theirs.
bool ReadSummaryLine(SectionReader *reader, const char *line, size_t length) {
    ResultsSection &section = reader->section;
    // Empty lines are accepted at any step and leave it unchanged.
    if (length == 0) return true;
    LineFields fields;
    switch (reader->step) {
        case beforeSummaries:
            if (IsLine(ratioTitleLine, line, length)) {
                reader->step = afterRatioTitle;
                return true;
            }
            // Leaving the switch, instead of returning false, gives the line its chance as the
            // MIPS title below.
            break;
        case afterRatioTitle:
            // The step moves on before the line is compared; a line that does not match is
            // reported by the result.
            reader->step = afterRatioNote;
            return IsLine(ratioNoteLine, line, length);
        case afterRatioNote:
            reader->step = afterRatioGroups;
            return IsLine(ratioGroupsLine, line, length);
        case afterRatioGroups:
            reader->step = afterRatioColumns;
            return IsLine(ratioColumnsLine, line, length);
        case afterRatioColumns:
            if (!MatchLine(ratio2MBLineFormat, line, length, &fields)) return false;
            StoreRatio(section.table, fields, 0);
            section.ratioLines = 1;
            reader->step = after2MBLine;
            return true;
        case after2MBLine:
            if (MatchLine(ratio16MBLineFormat, line, length, &fields)) {
                StoreRatio(section.table, fields, 1);
                section.ratioLines = 2;
                reader->step = after16MBLine;
                return true;
            }
            break;
        case afterMipsTitle:
            reader->step = inMipsRows;
            return IsLine(mipsHeadingLine, line, length);
        case inMipsRows:
            // Any number of rows may come, even none. A line that is not a row has to be the
            // MFLOPS line, which closes the summaries and hands over to the machine lines.
            if (MatchLine(mipsRowFormat, line, length, &fields))
                return ReadMipsRow(section, fields);
            if (!MatchLine(mflopsLineFormat, line, length, &fields)) return false;
            section.hasMflops = 1;
            section.table.maxDoubleMflops = fields.numbers[0];
            section.table.maxSingleMflops = fields.numbers[1];
            reader->state = inMachineLines;
            reader->step = 0;
            return true;
        default:
            break;
    }
    // The MIPS table follows the end line or the ratio block.
    if (!IsLine(mipsTitleLine, line, length)) return false;
    reader->step = afterMipsTitle;
    return true;
}

// After the rows' empty line: the end line, then the summaries.
bool ReadEndLine(SectionReader *reader, const char *line, size_t length) {
    LineFields fields;
    if (!MatchEndLine(line, length, &fields)) return false;
    ResultsSection &section = reader->section;
    CopyText(section.endText, sizeof section.endText, fields.text, fields.textLength);
    // Steps are counted within a state, so the step is set along with it.
    reader->state = inSummaries;
    reader->step = beforeSummaries;
    return true;
}

}  // namespace

bool ReadBandwidthLine(SectionReader *reader, const char *line, size_t length) {
    switch (reader->state) {
        case inHeadings: {
            // Noted before the call, because ReadHeadingLine may move the step on. Results count
            // as available once the types line has been accepted and the headings go on.
            const bool types = reader->step == typesStep;
            if (!ReadHeadingLine(reader, bandwidthLayout, line, length)) return false;
            if (types && reader->state == inHeadings) reader->section.table.resultsAvailable = 1;
            return true;
        }
        case inRows:
            // The shared row reader is given this section's own row and end line functions.
            return ReadRowsLine(reader, line, length, ReadRow, ReadEndLine);
        case inSummaries:
            return ReadSummaryLine(reader, line, length);
        default:
            return false;
    }
}
