// The lines every part of a section has: the walk through its layout's opening lines, the
// rows' empty lines, and the description lines at its end.
#include <cstring>

#include "report/section_reading.h"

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

size_t MatchSpeedGrid(const SectionLayout &layout, const char *line, size_t length,
                      LineFields *fields) {
    fields->numberCount = 0;
    fields->text = nullptr;
    fields->textLength = 0;
    size_t pos = MatchFormat(layout.rowSizeFormat, line, length, 0, fields);
    for (int group = 0; group < resultOperations && pos != noMatch; ++group)
        pos = MatchFormat(layout.rowGroupFormat, line, length, pos, fields);
    return pos;
}

bool ReadHeadingLine(SectionReader *reader, const SectionLayout &layout, const char *line,
                     size_t length) {
    switch (reader->step) {
        case startBlankStep:
            reader->step = layout.kernelLine ? kernelStep : typesStep;
            return length == 0;
        case kernelStep:
            reader->step = typesStep;
            return IsLine(layout.kernelLine, line, length);
        case typesStep:
            if (IsLine(allocationFailureLine, line, length)) {
                reader->state = afterFailure;
                return true;
            }
            if (!IsLine(layout.typesLine, line, length)) return false;
            reader->step = unitsStep;
            return true;
        case unitsStep:
            reader->step = unitsBlankStep;
            return IsLine(layout.unitsLine, line, length);
        default:
            reader->state = inRows;
            reader->blankLines = 0;
            return length == 0;
    }
}

bool ReadRowsLine(SectionReader *reader, const char *line, size_t length, PartLineReader readRow,
                  PartLineReader readAfterRows) {
    if (length == 0) {
        ++reader->blankLines;
        return true;
    }
    if (reader->blankLines == 0) return readRow(reader, line, length);
    return reader->blankLines == 1 && readAfterRows(reader, line, length);
}

// A part of this program's own may open with its machine line; then the empty line, the OS,
// CPU and memory lines, whatever their text; the memory line must end as the writer ends it.
bool ReadMachineLines(SectionReader *reader, const char *line, size_t length) {
    ResultsSection &section = reader->section;
    const SectionTitle &part = sectionTitles[reader->part];
    const PartLines lines = part.lines ? part.lines(section)
                                       : PartLines{&section.status, &section.machine,
                                                   &section.hasMachine, &section.machineLine};
    SystemDescription &machine = *lines.machine;
    if (part.machineLine && reader->step == 0 && !lines.machineLine->present &&
        ReadMachineLineText(line, length, lines.machineLine))
        return true;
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
    *lines.hasMachine = 1;
    if (!part.staysOpen) {
        EndSection(reader, sectionCompleted);
    } else {
        // An attached part that stays open is whole, whatever follows the section it joined.
        if (part.kind == attachedPart) *lines.status = sectionCompleted;
        reader->state = afterCompleted;
    }
    return true;
}
