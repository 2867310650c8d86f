// The reader of results files: a line-by-line walk through a section in the order the run
// writes it, matching every line against the writer's own formats.
#include "report/results_reader.h"

#include <cstring>

#include "core/settings.h"
#include "report/latency_columns.h"
#include "report/line_match.h"
#include "report/results_layout.h"
#include "report/summaries.h"

namespace {

// Where the next line belongs.
enum ReaderState : int32_t {
    seekTitle,         // outside any section
    afterTitle,        // the empty line after a title
    expectStart,       // the start line: only with it does a section begin
    expectStartBlank,  // the empty line after it
    expectKernels,     // the kernel heading
    expectColumns,     // the column heading, or the allocation failure
    expectUnits,       // the units line
    expectUnitsBlank,  // the empty line under it
    inRows,            // row lines, then the cancel mark or the end line
    afterFailure,      // after "Cannot allocate memory"
    inSummaries,       // memory ratio block, MIPS table, maximum MFLOPS
    inMachineLines,    // the empty line, then the three description lines
    // The same places in a thread section, with its own headings and rows.
    expectThreadKernels,
    expectThreadColumns,
    expectThreadUnits,
    expectThreadUnitsBlank,
    inThreadRows,       // row lines, then the cancel mark, or an empty line and the spread line
    afterThreadSpread,  // the end line
    afterStop,          // empty lines after the section stopped: cut short or damaged yet
    afterBandwidth,     // a completed section, until a latency section or anything else
    // Its latency section: each state named for the line it waits for.
    latencyTitleBlank,
    latencyStart,
    latencyStartBlank,
    latencyHeading,
    latencyUnits,
    latencyUnitsBlank,
    latencyRows,
    latencyFailed,
    latencyEndBlank,
    latencyCaches,
    latencyNotes,
    latencyMachineLines,
};

// Steps of the summaries, in the order they are written.
enum SummaryStep : int32_t {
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

void CopyText(char *to, size_t size, const char *from, size_t length) {
    const size_t n = length < size - 1 ? length : size - 1;
    std::memcpy(to, from, n);
    to[n] = '\0';
}

// True when text[0, length) has the form of a stamp the writer prints ("Fri Dec 25 14:17:13
// 2026"): a write that stopped part-way leaves a shorter text on the end line.
bool IsStamp(const char *text, size_t length) {
    static const char form[] = "Aaa Aaa #9 99:99:99 9999";
    if (length != sizeof form - 1) return false;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        bool fits = false;
        switch (form[i]) {
            case 'A':
                fits = c >= 'A' && c <= 'Z';
                break;
            case 'a':
                fits = c >= 'a' && c <= 'z';
                break;
            case '#':
                fits = c == ' ' || (c >= '0' && c <= '9');
                break;
            case '9':
                fits = c >= '0' && c <= '9';
                break;
            default:
                fits = c == static_cast<unsigned char>(form[i]);
        }
        if (!fits) return false;
    }
    return true;
}

// The end line, its stamp whole.
bool MatchEndLine(const char *line, size_t length, LineFields *fields) {
    return MatchLine(endLineFormat, line, length, fields) &&
           IsStamp(fields->text, fields->textLength);
}

void EndSection(SectionReader *reader, int32_t status) {
    if (reader->inSection) {
        // The status of the latency part when there is one: its run's bandwidth part was whole.
        if (reader->section.hasLatency) {
            reader->section.latency.status = status;
            status = sectionCompleted;
        }
        reader->section.status = status;
        reader->visit(reader->section, reader->context);
    }
    reader->inSection = 0;
    reader->state = seekTitle;
}

// The status a section has when its lines stop where the reader stands.
int32_t StatusHere(const SectionReader *reader) {
    switch (reader->state) {
        case inRows:
        case inThreadRows:
            return reader->blankLines >= cancelMarkLines ? sectionCancelled : sectionCutShort;
        case afterFailure:
            return sectionFailed;
        case afterBandwidth:
            return sectionCompleted;
        case latencyRows:
            return reader->blankLines >= cancelMarkLines ? sectionCancelled : sectionCutShort;
        case latencyFailed:
            return sectionFailed;
        case afterStop:
            return reader->stoppedStatus;
        default:
            return sectionCutShort;
    }
}

void BeginSection(SectionReader *reader, const LineFields &fields) {
    ResultsSection &section = reader->section;
    section = ResultsSection();
    if (reader->pendingThreads > 0) {
        section.kind = threadSection;
        section.index = reader->sectionsBegun;
        section.threads.threadCount = reader->pendingThreads;
    } else {
        section.kind = singleThreadSection;
        section.index = ++reader->sectionsBegun;
    }
    std::memcpy(section.version, reader->pendingVersion, sizeof section.version);
    section.testSeconds = fields.numbers[0];
    CopyText(section.startText, sizeof section.startText, fields.text, fields.textLength);
    reader->inSection = 1;
    reader->state = expectStartBlank;
}

// A row line for the next row: its size must be the one that row has.
bool ReadRow(SectionReader *reader, const char *line, size_t length) {
    ResultsTable &table = reader->section.table;
    const int32_t row = table.rowsMeasured;
    if (row >= maxSizeCount) return false;
    LineFields fields;
    fields.numberCount = 0;
    fields.text = nullptr;
    fields.textLength = 0;
    size_t pos = MatchFormat(rowSizeFormat, line, length, 0, &fields);
    for (int group = 0; group < resultOperations && pos != noMatch; ++group)
        pos = MatchFormat(rowGroupFormat, line, length, pos, &fields);
    const int32_t usedBytes = RowBytesOf(ElementCountOfRow(row));
    if (pos != length || fields.numberCount != 1 + resultColumns ||
        fields.numbers[0] != usedBytes / 1000)
        return false;
    table.usedBytes[row] = usedBytes;
    for (int i = 0; i < resultColumns; ++i) {
        const int32_t column = reportColumnOrder[i];
        table.speeds[row][column] = fields.numbers[1 + i];
        KeepRowMaxima(&table, column, table.speeds[row][column]);
    }
    table.rowsMeasured = row + 1;
    table.rowsFinished = row + 1;
    return true;
}

// Integer figures are printed first: average, deviation, then floating point.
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
    fields.numberCount = 0;
    fields.text = nullptr;
    fields.textLength = 0;
    size_t pos = MatchFormat(threadRowSizeFormat, line, length, 0, &fields);
    for (int group = 0; group < resultOperations && pos != noMatch; ++group)
        pos = MatchFormat(threadRowGroupFormat, line, length, pos, &fields);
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

void StoreRatio(ResultsTable &table, const LineFields &fields, int32_t line) {
    table.ratioAverage[RatioSlot(line, integerGroup)] = fields.numbers[0];
    table.ratioStdDev[RatioSlot(line, integerGroup)] = fields.numbers[1];
    table.ratioAverage[RatioSlot(line, floatingPointGroup)] = fields.numbers[2];
    table.ratioStdDev[RatioSlot(line, floatingPointGroup)] = fields.numbers[3];
}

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
    if (length == 0) return true;
    LineFields fields;
    switch (reader->step) {
        case beforeSummaries:
            if (IsLine(ratioTitleLine, line, length)) {
                reader->step = afterRatioTitle;
                return true;
            }
            break;
        case afterRatioTitle:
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

// The empty line before them, then the OS, CPU and memory lines, whatever their text; the
// memory line must end as the writer ends it. Then a run's own section waits for its latency
// section.
bool ReadMachineLine(SectionReader *reader, const char *line, size_t length,
                     SystemDescription &machine, int32_t &hasMachine) {
    const int32_t step = reader->step++;
    if (step == 0) return length == 0;
    if (step == 1) {
        CopyText(machine.osLine, sizeof machine.osLine, line, length);
        return true;
    }
    if (step == 2) {
        CopyText(machine.cpuLine, sizeof machine.cpuLine, line, length);
        return true;
    }
    LineFields fields;
    if (!MatchLine(memoryLineFormat, line, length, &fields)) return false;
    CopyText(machine.startMemoryLine, sizeof machine.startMemoryLine, fields.text,
             fields.textLength);
    // KB of 1024 bytes; a figure past what 64 bits of bytes hold is kept at the most.
    const double kb = fields.numbers[0];
    machine.availPhysBytes = kb < 18014398509481984.0  // 2^54 KB = 2^64 bytes
                                 ? static_cast<uint64_t>(kb) << 10
                                 : ~static_cast<uint64_t>(0);
    hasMachine = 1;
    // A run's own section waits for its latency section; a thread section has none.
    if (reader->section.hasLatency || reader->section.kind == threadSection) {
        EndSection(reader, sectionCompleted);
    } else {
        reader->state = afterBandwidth;
    }
    return true;
}

// A row of the latency section for the next row, its size the one that row has.
bool ReadLatencyRow(LatencyTable &table, const char *line, size_t length) {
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

// One line of the latency section under way; false when the line is no part of it.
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
            reader->state = latencyStartBlank;
            return true;
        case latencyStartBlank:
            reader->state = latencyHeading;
            return length == 0;
        case latencyHeading:
            if (IsLine(allocationFailureLine, line, length)) {
                reader->state = latencyFailed;
                return true;
            }
            reader->state = latencyUnits;
            return ReadLatencyHeading(latency.table, line, length);
        case latencyUnits:
            latency.table.begun = 1;
            reader->state = latencyUnitsBlank;
            return IsLatencyUnits(latency.table, line, length);
        case latencyUnitsBlank:
            reader->state = latencyRows;
            reader->blankLines = 0;
            return length == 0;
        case latencyRows:
            if (length == 0) {
                ++reader->blankLines;
                return true;
            }
            if (reader->blankLines == 0) return ReadLatencyRow(latency.table, line, length);
            if (reader->blankLines != 1 || !MatchEndLine(line, length, &fields)) return false;
            CopyText(latency.endText, sizeof latency.endText, fields.text, fields.textLength);
            reader->state = latencyEndBlank;
            return true;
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
                ReadLatencyClosingLine(latency.table, reader->step++, line, length);
            if (closing >= 0) return closing == 1;
            if (!latency.machineLine.present &&
                ReadMachineLineText(line, length, &latency.machineLine))
                return true;
            reader->state = latencyMachineLines;
            reader->step = 1;
            return length == 0;
        }
        case latencyMachineLines:
            return ReadMachineLine(reader, line, length, latency.machine, latency.hasMachine);
        default:
            return false;
    }
}

// One line of the section under way; false when the line is no part of it.
bool ReadSectionLine(SectionReader *reader, const char *line, size_t length) {
    ResultsSection &section = reader->section;
    LineFields fields;
    switch (reader->state) {
        case expectStartBlank:
            reader->state = expectKernels;
            return length == 0;
        case expectKernels:
            if (section.kind == threadSection) {
                reader->state = expectThreadColumns;
                return IsLine(threadKernelHeadingLine, line, length);
            }
            reader->state = expectColumns;
            return IsLine(kernelHeadingLine, line, length);
        case expectThreadColumns:
            if (IsLine(allocationFailureLine, line, length)) {
                reader->state = afterFailure;
                return true;
            }
            reader->state = expectThreadUnits;
            return IsLine(threadColumnHeadingLine, line, length);
        case expectThreadUnits:
            reader->state = expectThreadUnitsBlank;
            return IsLine(threadUnitsLine, line, length);
        case expectThreadUnitsBlank:
            reader->state = inThreadRows;
            reader->blankLines = 0;
            return length == 0;
        case inThreadRows:
            if (length == 0) {
                ++reader->blankLines;
                return true;
            }
            if (reader->blankLines == 0) return ReadThreadRow(reader, line, length);
            if (reader->blankLines != 1 ||
                !MatchLine(threadSpreadLineFormat, line, length, &fields))
                return false;
            section.threads.worstSpread = fields.numbers[0];
            section.threads.ended = 1;
            reader->state = afterThreadSpread;
            return true;
        case afterThreadSpread:
            if (!MatchEndLine(line, length, &fields)) return false;
            CopyText(section.endText, sizeof section.endText, fields.text, fields.textLength);
            reader->state = inMachineLines;
            reader->step = 0;
            return true;
        case expectColumns:
            if (IsLine(allocationFailureLine, line, length)) {
                reader->state = afterFailure;
                return true;
            }
            if (!IsLine(columnHeadingLine, line, length)) return false;
            section.table.resultsAvailable = 1;
            reader->state = expectUnits;
            return true;
        case expectUnits:
            reader->state = expectUnitsBlank;
            return IsLine(unitsLine, line, length);
        case expectUnitsBlank:
            reader->state = inRows;
            reader->blankLines = 0;
            return length == 0;
        case inRows:
            if (length == 0) {
                ++reader->blankLines;
                return true;
            }
            if (reader->blankLines == 0) return ReadRow(reader, line, length);
            if (reader->blankLines != 1 || !MatchEndLine(line, length, &fields)) return false;
            CopyText(section.endText, sizeof section.endText, fields.text, fields.textLength);
            reader->state = inSummaries;
            reader->step = beforeSummaries;
            return true;
        case afterFailure:
            return false;
        case afterStop:
            return length == 0;
        case inSummaries:
            return ReadSummaryLine(reader, line, length);
        case inMachineLines:
            if (section.kind == threadSection && reader->step == 0 &&
                !section.machineLine.present &&
                ReadMachineLineText(line, length, &section.machineLine))
                return true;
            return ReadMachineLine(reader, line, length, section.machine, section.hasMachine);
        case afterBandwidth:
            return length == 0;
        default:
            return ReadLatencyLine(reader, line, length);
    }
}

// The most threads a thread section's title may give.
const double mostTitleThreads = 65536;

// The section under way meets a line that is none of its own (`length` 0: an empty line;
// `lineFeed` 0: the file's unfinished last line).
void StopSection(SectionReader *reader, size_t length, int32_t lineFeed) {
    const bool whole = ((reader->state == inRows || reader->state == inThreadRows ||
                         reader->state == latencyRows) &&
                        reader->blankLines >= cancelMarkLines) ||
                       reader->state == afterFailure || reader->state == afterBandwidth ||
                       reader->state == latencyFailed;
    if (whole || !lineFeed) {
        EndSection(reader, StatusHere(reader));
    } else if (length == 0) {
        // What follows the empty lines decides: the next section, or more of something else.
        reader->stoppedStatus = StatusHere(reader);
        reader->state = afterStop;
    } else {
        EndSection(reader, sectionDamaged);
    }
}

void ReadLine(SectionReader *reader, const char *line, size_t length, int32_t lineFeed) {
    LineFields fields;
    const bool single = MatchLine(titleLineFormat, line, length, &fields);
    if (single || (MatchLine(threadTitleLineFormat, line, length, &fields) &&
                   fields.numbers[0] >= 1 && fields.numbers[0] <= mostTitleThreads)) {
        EndSection(reader, StatusHere(reader));
        CopyText(reader->pendingVersion, sizeof reader->pendingVersion, fields.text,
                 fields.textLength);
        reader->pendingThreads = single ? 0 : static_cast<int32_t>(fields.numbers[0]);
        reader->state = afterTitle;
        return;
    }
    if (MatchLine(latencyTitleLineFormat, line, length, &fields)) {
        // Only right after a completed section, whose run wrote it; alone it belongs to none.
        if (reader->state == afterBandwidth) {
            reader->section.hasLatency = 1;
            reader->state = latencyTitleBlank;
        } else {
            EndSection(reader, StatusHere(reader));
        }
        return;
    }
    switch (reader->state) {
        case seekTitle:
            return;
        case afterTitle:
            reader->state = length == 0 ? expectStart : seekTitle;
            return;
        case expectStart:
            // The stamp is 24 characters; a longer text is no stamp of ours.
            if (MatchLine(startLineFormat, line, length, &fields) &&
                fields.textLength < sizeof reader->section.startText)
                BeginSection(reader, fields);
            else
                reader->state = seekTitle;
            return;
        default:
            // A line without its line end was cut off as it was written: no line of a section.
            if (!lineFeed || !ReadSectionLine(reader, line, length))
                StopSection(reader, length, lineFeed);
    }
}

void EndLine(SectionReader *reader, int32_t lineFeed) {
    size_t length = reader->lineLength;
    if (length > 0 && reader->line[length - 1] == '\r') --length;
    if (reader->lineTooLong) {
        // No line of a section is this long: whatever section was under way stops here.
        if (reader->inSection)
            StopSection(reader, maxReadLine + 1, lineFeed);
        else
            EndSection(reader, StatusHere(reader));
    } else {
        ReadLine(reader, reader->line, length, lineFeed);
    }
    reader->lineLength = 0;
    reader->lineTooLong = 0;
}

}  // namespace

const char *SectionStatusName(int32_t status) {
    switch (status) {
        case sectionCompleted:
            return "completed";
        case sectionCancelled:
            return "cancelled";
        case sectionFailed:
            return "failed";
        case sectionDamaged:
            return "damaged";
        default:
            return "cut short";
    }
}

void StartReading(SectionReader *reader, SectionVisitor visit, void *context) {
    std::memset(reader, 0, sizeof *reader);
    reader->visit = visit;
    reader->context = context;
    reader->state = seekTitle;
}

void ReadBytes(SectionReader *reader, const char *bytes, size_t count) {
    size_t at = 0;
    while (at < count) {
        const void *found = std::memchr(bytes + at, '\n', count - at);
        const size_t end =
            found ? static_cast<size_t>(static_cast<const char *>(found) - bytes) : count;
        const size_t piece = end - at;
        if (!reader->lineTooLong) {
            if (reader->lineLength + piece <= maxReadLine) {
                std::memcpy(reader->line + reader->lineLength, bytes + at, piece);
                reader->lineLength += piece;
            } else {
                reader->lineTooLong = 1;
            }
        }
        if (!found) return;
        EndLine(reader, 1);
        at = end + 1;
    }
}

void FinishReading(SectionReader *reader) {
    if (reader->lineLength > 0 || reader->lineTooLong) EndLine(reader, 0);
    EndSection(reader, StatusHere(reader));
}

int ReadResultsFile(FILE *file, SectionVisitor visit, void *context) {
    SectionReader reader;
    StartReading(&reader, visit, context);
    char block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) ReadBytes(&reader, block, got);
    if (std::ferror(file)) return -1;
    FinishReading(&reader);
    return 0;
}
