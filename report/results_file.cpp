// The results file: the one CR LF writer, the time stamp, and every line of a section in
// the order and with the flushes of a run.
#include "report/results_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "core/settings.h"
#include "report/results_layout.h"
#include "report/results_table.h"
#include "sysinfo/system_description.h"

char timestampText[26];
int32_t resultsWriteError;

namespace {

// Our own names, so that the stamp reads the same under every locale.
const char *const dayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char *NameOf(const char *const *names, int count, int index) {
    return index >= 0 && index < count ? names[index] : "???";
}

// The errno of the call that failed, read before anything else can change it.
void NoteWriteError() {
    if (resultsWriteError == 0) resultsWriteError = errno ? errno : EIO;
}

void WriteBytes(FILE *file, const char *bytes, size_t count) {
    if (std::fwrite(bytes, 1, count, file) != count) NoteWriteError();
}

void WriteWithCrLf(FILE *file, const char *text, size_t length) {
    if (std::ferror(file)) return;
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != '\n') continue;
        WriteBytes(file, text + start, i - start);
        WriteBytes(file, "\r\n", 2);
        start = i + 1;
    }
    WriteBytes(file, text + start, length - start);
}

}  // namespace

void FormatTimeText(const std::tm &time, char *text, size_t size) {
    const int length = std::snprintf(
        text, size, "%s %s %2d %02d:%02d:%02d %lld\n", NameOf(dayNames, 7, time.tm_wday),
        NameOf(monthNames, 12, time.tm_mon), time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec,
        static_cast<long long>(time.tm_year) + 1900);
    // The line printing the stamp relies on its line feed, so a cut text keeps one.
    if (length >= static_cast<int>(size) && size >= 2) text[size - 2] = '\n';
}

void FormatTimestamp() {
    const std::time_t now = std::time(nullptr);
    // One thread only, so the shared result of localtime is safe here.
    const std::tm *local = now == static_cast<std::time_t>(-1) ? nullptr : std::localtime(&now);
    if (local) {
        FormatTimeText(*local, timestampText, sizeof timestampText);
    } else {
        std::snprintf(timestampText, sizeof timestampText, "\n");
    }
}

FILE *OpenResultsFile(const char *name) {
    resultsWriteError = 0;
    // "a+" in binary, so that only WriteResults decides the line ends.
    return std::fopen(name, "ab+");
}

void StartOnWholeLine(FILE *file) {
    const int last = std::fseek(file, -1, SEEK_END) == 0 ? std::fgetc(file) : '\n';
    // Between reading and writing an update stream is positioned; appends go to the end anyway.
    std::fseek(file, 0, SEEK_END);
    if (last == '\n' || last == EOF) return;
    WriteResults(file, "\n");
    FlushResults(file);
}

int32_t ResultsWriteFailed(FILE *file) {
    return std::ferror(file) ? 1 : 0;
}

void FlushResults(FILE *file) {
    if (std::fflush(file) != 0) NoteWriteError();
}

void WriteResults(FILE *file, const char *format, ...) {
    char line[1024];
    std::va_list args;
    std::va_list again;
    va_start(args, format);
    va_copy(again, args);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    const char *text = line;
    std::vector<char> longLine;
    if (length >= static_cast<int>(sizeof line)) {
        longLine.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(longLine.data(), longLine.size(), format, again);
        text = longLine.data();
    }
    va_end(again);
    if (length > 0) WriteWithCrLf(file, text, static_cast<size_t>(length));
}

void WriteTextLine(FILE *file, const char *text) {
    WriteResults(file, "%s\n", text);
}

void WriteOpening(FILE *file, const SectionLayout &layout, int32_t threadCount) {
    WriteResults(file, "\n");
    if (threadCount > 0) {
        WriteResults(file, layout.titleFormat, versionText, threadCount);
    } else {
        WriteResults(file, layout.titleFormat, versionText);
    }
    WriteResults(file, "\n\n");
    // The stamp ends in its own line feed; an empty line follows.
    WriteResults(file, startLineFormat, runSettings.testSeconds, timestampText);
    WriteResults(file, "\n");
    if (layout.kernelLine) WriteTextLine(file, layout.kernelLine);
    FlushResults(file);
}

void WriteColumnLines(FILE *file, const SectionLayout &layout) {
    WriteTextLine(file, layout.typesLine);
    WriteTextLine(file, layout.unitsLine);
    WriteResults(file, "\n");
    FlushResults(file);
}

void WriteSpeedRow(FILE *file, const SectionLayout &layout, int32_t usedBytes,
                   const double *speeds) {
    WriteResults(file, layout.rowSizeFormat, usedBytes / 1000);
    for (int32_t operation = 0; operation < resultOperations; ++operation) {
        const int32_t *group = reportColumnOrder + operation * resultTypes;
        WriteResults(file, layout.rowGroupFormat, speeds[group[0]], speeds[group[1]],
                     speeds[group[2]]);
    }
}

void WriteSectionHeading(FILE *file) {
    WriteOpening(file, bandwidthLayout, 0);
}

// The bandwidth section's column lines go out one at a time, the units line once the
// Running Log is up.
void WriteColumnHeading(FILE *file) {
    WriteTextLine(file, bandwidthLayout.typesLine);
    FlushResults(file);
}

void WriteUnitsLine(FILE *file) {
    WriteTextLine(file, bandwidthLayout.unitsLine);
    WriteResults(file, "\n");
    FlushResults(file);
}

void WriteRowLine(FILE *file, int row) {
    WriteSpeedRow(file, bandwidthLayout, resultsTable.usedBytes[row], resultsTable.speeds[row]);
    WriteResults(file, "\n");
    FlushResults(file);
}

void WriteEndStamp(FILE *file) {
    WriteResults(file, endLineFormat, timestampText);
    WriteResults(file, "\n");
}

void WriteEndLine(FILE *file) {
    WriteResults(file, "\n");
    WriteEndStamp(file);
    WriteResults(file, "\n");
}

void WriteMemoryRatio(FILE *file) {
    if (resultsTable.rowsMeasured <= 9) return;
    const double *average = resultsTable.ratioAverage;
    const double *stdDev = resultsTable.ratioStdDev;
    WriteTextLine(file, ratioTitleLine);
    WriteTextLine(file, ratioNoteLine);
    WriteResults(file, "\n");
    WriteTextLine(file, ratioGroupsLine);
    WriteTextLine(file, ratioColumnsLine);
    WriteResults(file, "\n");
    const int32_t lines = resultsTable.summaryRows == referenceRows ? ratioLineCount : 1;
    const char *const formats[ratioLineCount] = {ratio2MBLineFormat, ratio16MBLineFormat};
    for (int32_t line = 0; line < lines; ++line) {
        const int32_t integer = RatioSlot(line, integerGroup);
        const int32_t floating = RatioSlot(line, floatingPointGroup);
        WriteResults(file, formats[line], average[integer], stdDev[integer], average[floating],
                     stdDev[floating]);
        WriteResults(file, "\n");
    }
    WriteResults(file, "\n\n");
}

void WriteMips(FILE *file) {
    WriteTextLine(file, mipsTitleLine);
    WriteResults(file, "\n");
    WriteTextLine(file, mipsHeadingLine);
    WriteResults(file, "\n");
    for (int j = 0; j < resultsTable.summaryRows; ++j) {
        const double *mips = resultsTable.mips[j];
        WriteResults(file, mipsRowFormat, resultsTable.usedBytes[j] / 1000, mips[mipsDot],
                     mips[mipsAdd], mips[mipsCopy], mips[mipsAverage], mips[mipsRatio]);
        WriteResults(file, "\n");
    }
    WriteResults(file, "\n\n");
    WriteResults(file, mflopsLineFormat, resultsTable.maxDoubleMflops,
                 resultsTable.maxSingleMflops);
    WriteResults(file, "\n\n");
}

void WriteSectionTail(FILE *file) {
    WriteEndLine(file);
    WriteMemoryRatio(file);
    WriteMips(file);
}

void WriteSystemLines(FILE *file) {
    WriteTextLine(file, systemDescription.osLine);
    WriteTextLine(file, systemDescription.cpuLine);
    // The free memory is a 64-bit figure; print it whole rather than cut to an int.
    WriteResults(file, memoryLineFormat, systemDescription.startMemoryLine,
                 static_cast<unsigned long long>(systemDescription.availPhysBytes >> 10));
    WriteResults(file, "\n\n\n");
    FlushResults(file);
}

void WriteAllocationFailure(FILE *file) {
    WriteTextLine(file, allocationFailureLine);
    WriteResults(file, "\n");
    FlushResults(file);
}

void WriteCancelMark(FILE *file) {
    for (int i = 0; i < cancelMarkLines; ++i) WriteResults(file, "\n");
}
