// The reader of results files: finds the sections among a file's lines and walks each in the
// order the run writes it, one part's grammar at a time (the rows of sectionTitles), matching
// every line against the writer's own formats.
#include "report/results_reader.h"

#include <cstring>

#include "report/section_reading.h"

void EndSection(SectionReader *reader, int32_t status) {
    if (reader->inSection) {
        // An attached part's status is its own: its run's section was whole before it.
        const SectionTitle &part = sectionTitles[reader->part];
        if (part.kind == attachedPart) {
            *part.lines(reader->section).status = status;
            status = sectionCompleted;
        }
        reader->section.status = status;
        reader->visit(reader->section, reader->context);
    }
    reader->inSection = 0;
    reader->state = seekTitle;
}

namespace {

// The status a section has when its lines stop where the reader stands.
int32_t StatusHere(const SectionReader *reader) {
    switch (reader->state) {
        case inRows:
            return reader->blankLines >= cancelMarkLines ? sectionCancelled : sectionCutShort;
        case afterFailure:
            return sectionFailed;
        case afterCompleted:
            return sectionCompleted;
        case afterStop:
            return reader->stoppedStatus;
        default:
            return sectionCutShort;
    }
}

void BeginSection(SectionReader *reader, const LineFields &fields) {
    const SectionTitle &part = sectionTitles[reader->pendingPart];
    ResultsSection &section = reader->section;
    section = ResultsSection();
    section.kind = part.kind;
    section.index = part.newRun ? ++reader->sectionsBegun : reader->sectionsBegun;
    std::memcpy(section.version, reader->pendingVersion, sizeof section.version);
    section.testSeconds = fields.numbers[0];
    CopyText(section.startText, sizeof section.startText, fields.text, fields.textLength);
    reader->part = reader->pendingPart;
    reader->attachedRows = 0;
    reader->inSection = 1;
    reader->state = inHeadings;
    reader->step = startBlankStep;
    if (part.begin) part.begin(reader, reader->pendingTitle);
}

// One line of the section under way; false when the line is no part of it.
bool ReadSectionLine(SectionReader *reader, const char *line, size_t length) {
    switch (reader->state) {
        case afterFailure:
            return false;
        case afterStop:
        case afterCompleted:
            return length == 0;
        case inMachineLines:
            return ReadMachineLines(reader, line, length);
        default:
            return sectionTitles[reader->part].readLine(reader, line, length);
    }
}

// The section under way meets a line that is none of its own (`length` 0: an empty line;
// `lineFeed` 0: the file's unfinished last line).
void StopSection(SectionReader *reader, size_t length, int32_t lineFeed) {
    const bool whole = (reader->state == inRows && reader->blankLines >= cancelMarkLines) ||
                       reader->state == afterFailure || reader->state == afterCompleted;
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

// The row of sectionTitles whose title `line` is, with its version in `fields` and its form
// and thread count in *title; -1 when it is no title.
int32_t MatchTitle(const char *line, size_t length, LineFields *fields, TitleFields *title) {
    // Nearly every line is no title: one comparison says so for all the rows.
    const size_t start = sizeof titleStart - 1;
    if (length < start || std::memcmp(line, titleStart, start) != 0) return -1;
    for (int32_t row = 0; row < sectionTitleCount; ++row) {
        const SectionTitle &kind = sectionTitles[row];
        const int32_t form = kind.format ? (MatchLine(kind.format, line, length, fields) ? 1 : 0)
                                         : kind.matchForm(line, length, fields);
        if (form == 0) continue;
        if (kind.counted && !(fields->numbers[0] >= 1 && fields->numbers[0] <= mostTitleThreads))
            continue;
        title->form = form - 1;
        title->threads = kind.counted ? static_cast<int32_t>(fields->numbers[0]) : 0;
        return row;
    }
    return -1;
}

void ReadLine(SectionReader *reader, const char *line, size_t length, int32_t lineFeed) {
    LineFields fields;
    TitleFields title;
    const int32_t row = MatchTitle(line, length, &fields, &title);
    if (row >= 0 && sectionTitles[row].kind == attachedPart) {
        // Only right after a completed section, whose run wrote it; alone it belongs to none.
        if (reader->state == afterCompleted && row + 1 > reader->attachedRows) {
            reader->part = row;
            reader->attachedRows = row + 1;
            sectionTitles[row].begin(reader, title);
        } else {
            EndSection(reader, StatusHere(reader));
        }
        return;
    }
    if (row >= 0) {
        EndSection(reader, StatusHere(reader));
        CopyText(reader->pendingVersion, sizeof reader->pendingVersion, fields.text,
                 fields.textLength);
        reader->pendingPart = row;
        reader->pendingTitle = title;
        reader->state = afterTitle;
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
