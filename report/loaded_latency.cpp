// The loaded-latency record and its lines, each from its texts in loaded_latency.h.
#include "report/loaded_latency.h"

#include <cstdio>

#include "report/machine_line.h"
#include "report/results_file.h"

// Writes the section's lines from this one global record, which must be filled before the setup
// and row writers run. Heading, setup, one call per row and the end go out in that order, the one
// the reader accepts. A row number alone picks the kernel's format, the delay and the figures, so
// those tables share one order.
LoadedLatency loadedLatency;

int32_t LoadedKernelOfRow(int32_t row) {
    return row / loadedDelayCount;
}

int32_t LoadedDelayOfRow(int32_t row) {
    // Rows step through all delays of one kernel before the next: row 15 is kernel 15 / 12 = 1 at
    // delay step 15 % 12 = 3, so 100 ns.
    return loadedDelayNanoseconds[row % loadedDelayCount];
}

void FormatCpuList(const int32_t *cpus, int32_t count, char *text, size_t size) {
    size_t used = 0;
    text[0] = 0;
    for (int32_t i = 0; i < count && used < size;) {
        int32_t last = i;
        while (last + 1 < count && cpus[last + 1] == cpus[last] + 1) ++last;
        const char *separator = i ? ", " : "";
        int written;
        // A run of two stays apart: 1, 2, 3, 5, 6 gives "1-3, 5, 6".
        if (last - i >= 2) {
            written = std::snprintf(text + used, size - used, "%s%d-%d", separator,
                                    static_cast<int>(cpus[i]), static_cast<int>(cpus[last]));
            i = last + 1;
        } else {
            written = std::snprintf(text + used, size - used, "%s%d", separator,
                                    static_cast<int>(cpus[i]));
            ++i;
        }
        if (written < 0) break;
        // snprintf returns the uncut length, so used can pass size; the loop test then stops
        // before size - used wraps round.
        used += static_cast<size_t>(written);
    }
}

void WriteLoadedHeading(FILE *file) {
    WriteOpening(file, loadedLayout, 0);
}

void WriteLoadedSetup(FILE *file) {
    const LoadedLatency &loaded = loadedLatency;
    WriteResults(file, loadedChaseLineFormat, static_cast<int>(loaded.chaseCpu),
                 static_cast<int>(loaded.chaseKB),
                 loaded.hugePages ? loadedHugePagesText : loadedSmallPagesText);
    WriteResults(file, "\n");
    WriteResults(file, loadedLoadLineFormat, static_cast<int>(loaded.loadThreads),
                 static_cast<int>(loaded.loadKB), loaded.loadCpus);
    WriteResults(file, "\n");
    // The reader refuses the column lines of a 4 KB section that has no reason text.
    if (!loaded.hugePages) {
        WriteResults(file, hugeAbsentLineFormat, loaded.hugeAbsentText);
        WriteResults(file, "\n");
    }
    WriteColumnLines(file, loadedLayout);
}

void WriteLoadedRow(FILE *file, int32_t row) {
    WriteResults(file, loadedRowFormats[LoadedKernelOfRow(row)],
                 static_cast<int>(LoadedDelayOfRow(row)), loadedLatency.loadMBs[row],
                 loadedLatency.nanoseconds[row]);
    WriteResults(file, "\n");
    FlushResults(file);
}

void WriteLoadedEnd(FILE *file) {
    WriteResults(file, "\n");
    WriteEndStamp(file);
    for (int i = 0; i < loadedNoteCount; ++i) WriteTextLine(file, loadedNoteLines[i]);
    WriteMachineLine(file);
    WriteResults(file, "\n");
}
