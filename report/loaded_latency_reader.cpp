// The grammar of a loaded-latency section: after its opening, the chase's and the load's lines
// (and the reason line of 4 KB pages), its column lines, a row per load kernel and delay, the
// end line, the notes, its machine line and the description lines.
#include <cstring>

#include "report/section_reading.h"

namespace {

// Its own states: the empty line after the end line, then the notes.
enum LoadedState : int32_t {
    loadedEndBlank = firstPartState,
    loadedNotes,
};

// The lines between the start line's empty line and the column lines, in order; false when
// `line` is not the next of them.
bool ReadSetupLine(LoadedLatency &loaded, const char *line, size_t length) {
    LineFields fields;
    if (loaded.chaseKB == 0) {
        if (!MatchLine(loadedChaseLineFormat, line, length, &fields) || fields.numbers[1] < 1 ||
            fields.numbers[0] < 0)
            return false;
        const bool huge = IsLine(loadedHugePagesText, fields.text, fields.textLength);
        if (!huge && !IsLine(loadedSmallPagesText, fields.text, fields.textLength)) return false;
        loaded.chaseCpu = static_cast<int32_t>(fields.numbers[0]);
        loaded.chaseKB = static_cast<int32_t>(fields.numbers[1]);
        loaded.hugePages = huge;
        return true;
    }
    if (loaded.loadThreads == 0) {
        if (!MatchLine(loadedLoadLineFormat, line, length, &fields) || fields.numbers[0] < 1 ||
            fields.textLength >= sizeof loaded.loadCpus)
            return false;
        loaded.loadThreads = static_cast<int32_t>(fields.numbers[0]);
        loaded.loadKB = static_cast<int32_t>(fields.numbers[1]);
        CopyText(loaded.loadCpus, sizeof loaded.loadCpus, fields.text, fields.textLength);
        return true;
    }
    if (loaded.hugePages || loaded.hugeAbsentText[0] ||
        !MatchLine(hugeAbsentLineFormat, line, length, &fields) || fields.textLength == 0 ||
        fields.textLength >= sizeof loaded.hugeAbsentText)
        return false;
    CopyText(loaded.hugeAbsentText, sizeof loaded.hugeAbsentText, fields.text, fields.textLength);
    return true;
}

// The next row: its kernel's format, its delay the one of its place.
bool ReadLoadedRow(SectionReader *reader, const char *line, size_t length) {
    LoadedLatency &loaded = reader->section.loaded;
    const int32_t row = loaded.rowsFinished;
    LineFields fields;
    if (row >= loadedRows ||
        !MatchLine(loadedRowFormats[LoadedKernelOfRow(row)], line, length, &fields) ||
        fields.numbers[0] != LoadedDelayOfRow(row))
        return false;
    loaded.loadMBs[row] = fields.numbers[1];
    loaded.nanoseconds[row] = fields.numbers[2];
    loaded.rowsFinished = row + 1;
    return true;
}

// After the rows' empty line, once every row is in: the end line.
bool ReadLoadedEndLine(SectionReader *reader, const char *line, size_t length) {
    LineFields fields;
    ResultsSection &section = reader->section;
    if (section.loaded.rowsFinished != loadedRows || !MatchEndLine(line, length, &fields))
        return false;
    CopyText(section.endText, sizeof section.endText, fields.text, fields.textLength);
    reader->state = loadedEndBlank;
    return true;
}

}  // namespace

bool ReadLoadedLatencyLine(SectionReader *reader, const char *line, size_t length) {
    LoadedLatency &loaded = reader->section.loaded;
    switch (reader->state) {
        case inHeadings:
            if (reader->step == typesStep) {
                // The setup lines come after the allocation, so a failure stands before them.
                if (IsLine(allocationFailureLine, line, length))
                    return loaded.chaseKB == 0 &&
                           ReadHeadingLine(reader, loadedLayout, line, length);
                if (!IsLine(loadedLayout.typesLine, line, length))
                    return ReadSetupLine(loaded, line, length);
                if (loaded.loadThreads == 0 || (!loaded.hugePages && !loaded.hugeAbsentText[0]))
                    return false;
            }
            if (reader->step == unitsStep) loaded.begun = 1;
            return ReadHeadingLine(reader, loadedLayout, line, length);
        case inRows:
            return ReadRowsLine(reader, line, length, ReadLoadedRow, ReadLoadedEndLine);
        case loadedEndBlank:
            reader->state = loadedNotes;
            reader->step = 0;
            return length == 0;
        case loadedNotes:
            if (reader->step < loadedNoteCount)
                return IsLine(loadedNoteLines[reader->step++], line, length);
            reader->state = inMachineLines;
            reader->step = 0;
            return ReadMachineLines(reader, line, length);
        default:
            return false;
    }
}
