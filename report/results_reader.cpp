// The reader of results files: finds the sections among a file's lines and walks each in the
// order the run writes it, one part's grammar at a time (bandwidth_reader, thread_reader,
// latency_reader, loaded_latency_reader), matching every line against the writer's own formats.
#include "report/results_reader.h"

#include <cstring>

#include "report/section_reading.h"

void EndSection(SectionReader *reader, int32_t status) {
    if (reader->inSection) {
        // The status of the latency part when there is one: its run's bandwidth part was whole.
        if (reader->section.hasLatency) {
            reader->section.latency.status = status;
            status = sectionCompleted;
        } else if (reader->part == vectorPart) {
            reader->section.vector.status = status;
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
        case afterBandwidth:
            return sectionCompleted;
        case afterStop:
            return reader->stoppedStatus;
        default:
            return sectionCutShort;
    }
}

void BeginSection(SectionReader *reader, const LineFields &fields) {
    ResultsSection &section = reader->section;
    section = ResultsSection();
    if (reader->pendingLoaded) {
        section.kind = loadedLatencySection;
        section.index = reader->sectionsBegun;
        reader->part = loadedLatencyPart;
    } else if (reader->pendingThreads > 0) {
        section.kind = threadSection;
        section.index = reader->sectionsBegun;
        section.threads.threadCount = reader->pendingThreads;
        reader->part = threadPart;
        if (reader->pendingVector) BeginVectorThreads(reader, reader->pendingVector);
    } else {
        section.kind = singleThreadSection;
        section.index = ++reader->sectionsBegun;
        reader->part = bandwidthPart;
    }
    std::memcpy(section.version, reader->pendingVersion, sizeof section.version);
    section.testSeconds = fields.numbers[0];
    CopyText(section.startText, sizeof section.startText, fields.text, fields.textLength);
    reader->inSection = 1;
    reader->state = inHeadings;
    reader->step = startBlankStep;
}

// One line of the section under way; false when the line is no part of it.
bool ReadSectionLine(SectionReader *reader, const char *line, size_t length) {
    switch (reader->state) {
        case afterFailure:
            return false;
        case afterStop:
            return length == 0;
        case inMachineLines:
            return ReadMachineLines(reader, line, length);
        default:
            break;
    }
    switch (reader->part) {
        case threadPart:
            return ReadThreadLine(reader, line, length);
        case latencyPart:
            return ReadLatencyLine(reader, line, length);
        case loadedLatencyPart:
            return ReadLoadedLatencyLine(reader, line, length);
        case vectorPart:
        case vectorThreadPart:
            return ReadVectorLine(reader, line, length);
        default:
            return ReadBandwidthLine(reader, line, length);
    }
}

// The most threads a thread section's title may give.
const double mostTitleThreads = 65536;

// The section under way meets a line that is none of its own (`length` 0: an empty line;
// `lineFeed` 0: the file's unfinished last line).
void StopSection(SectionReader *reader, size_t length, int32_t lineFeed) {
    const bool whole = (reader->state == inRows && reader->blankLines >= cancelMarkLines) ||
                       reader->state == afterFailure || reader->state == afterBandwidth;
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
    int32_t vectorThreads = 0;
    const int32_t vector = MatchVectorTitle(line, length, &fields, &vectorThreads);
    if (vector && vectorThreads == 0) {
        // As a latency title: only right after a completed section, and once.
        if (reader->state == afterBandwidth && !reader->section.hasVector &&
            !reader->section.hasLatency)
            BeginVectorPart(reader, vector);
        else
            EndSection(reader, StatusHere(reader));
        return;
    }
    const bool single = !vector && MatchLine(titleLineFormat, line, length, &fields);
    const bool loaded =
        !single && !vector && MatchLine(loadedTitleLineFormat, line, length, &fields);
    if (single || vector || loaded ||
        (MatchLine(threadTitleLineFormat, line, length, &fields) && fields.numbers[0] >= 1 &&
         fields.numbers[0] <= mostTitleThreads)) {
        EndSection(reader, StatusHere(reader));
        CopyText(reader->pendingVersion, sizeof reader->pendingVersion, fields.text,
                 fields.textLength);
        reader->pendingThreads = single || loaded ? 0
                                 : vector         ? vectorThreads
                                                  : static_cast<int32_t>(fields.numbers[0]);
        reader->pendingVector = vector;
        reader->pendingLoaded = loaded;
        reader->state = afterTitle;
        return;
    }
    if (MatchLine(latencyTitleLineFormat, line, length, &fields)) {
        // Only right after a completed section, whose run wrote it; alone it belongs to none.
        if (reader->state == afterBandwidth) {
            reader->section.hasLatency = 1;
            reader->part = latencyPart;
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
