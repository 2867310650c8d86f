// The record of a run's vector sections, its stores, and the sections' lines through the one
// writer of results_file.
#include "report/vector_section.h"

#include <cstring>

#include "report/machine_line.h"
#include "report/results_file.h"

// Holds the vector sections of a run in one fixed array and prints a section line by line.
// BeginVectorSection hands out a cleared slot, the two stores fill it kernel by kernel, and the
// writers print heading, columns, rows and end from it. Stores and writers work on the section
// passed to them, so it need not lie in vectorResults. usedBytes, rowsFinished and ended are only
// zeroed here; whoever fills a section sets them, usedBytes before its row is written.
VectorResults vectorResults;

const VectorLayout *VectorLayoutOf(const char *instructionSet, int32_t threadCount) {
    // The name must match exactly, hyphen included: "AVX-512" is found, "AVX512" gives nullptr.
    // The result points into the constant table, so nobody frees it.
    for (const VectorLayouts &layouts : vectorLayouts)
        if (std::strcmp(layouts.instructionSet, instructionSet) == 0)
            return threadCount > 0 ? &layouts.threads : &layouts.single;
    return nullptr;
}

void StartVectorSection(VectorSection *section, const char *instructionSet, int32_t threadCount,
                        uint32_t lastCacheKB, const char *levelName) {
    *section = VectorSection();
    // The section is already cleared here, so `instructionSet` must not point into it.
    std::snprintf(section->instructionSet, sizeof section->instructionSet, "%s", instructionSet);
    section->threadCount = threadCount;
    // Widened before multiplying: 4194304 KB would wrap to 0 in 32 bits, and 0 means that no cache
    // is reported.
    section->lastCacheBytes = int64_t(lastCacheKB) * 1024;
    if (lastCacheKB > 0)
        std::snprintf(section->lastCacheText, sizeof section->lastCacheText, "%s %u KB", levelName,
                      static_cast<unsigned>(lastCacheKB));
    else
        std::snprintf(section->lastCacheText, sizeof section->lastCacheText, "%s", noCacheReported);
}

VectorSection *BeginVectorSection(const char *instructionSet, int32_t threadCount,
                                  uint32_t lastCacheKB, const char *levelName) {
    if (vectorResults.sectionCount >= maxVectorSections) return nullptr;
    VectorSection *section = &vectorResults.sections[vectorResults.sectionCount++];
    StartVectorSection(section, instructionSet, threadCount, lastCacheKB, levelName);
    return section;
}

int32_t RowStreams(const VectorSection &section, int32_t usedBytes) {
    // The comparison is strict: with 32768 KB, a row of 33554432 bytes still fits and gets no
    // streaming figures.
    return section.lastCacheBytes == 0 || usedBytes > section.lastCacheBytes ? 1 : 0;
}

namespace {

void KeepSpread(VectorSection *section, int32_t row, double spread) {
    if (spread > section->rowSpread[row]) section->rowSpread[row] = spread;
    if (section->rowSpread[row] > section->worstSpread)
        section->worstSpread = section->rowSpread[row];
}

}  // namespace

void StoreVectorSpeed(VectorSection *section, int32_t row, int32_t column, double speed,
                      double spread) {
    section->speeds[row][column] = speed;
    // The double dot has to be a row's first store, because it restarts the row's spread; stored
    // later, it would drop a larger one. Spreads of 1.2, 1.5 and 1.3 in that order leave 1.5.
    if (column == doubleDotColumn) {
        section->rowsMeasured = row + 1;
        section->rowSpread[row] = spread;
    }
    KeepSpread(section, row, spread);
}

void StoreStreamingSpeed(VectorSection *section, int32_t row, int32_t column, double speed,
                         double spread) {
    section->streaming[row][column] = speed;
    // One figure marks the whole row, and WriteVectorRow then prints all six, so the others must
    // be stored before the row is written.
    section->streamed[row] = 1;
    KeepSpread(section, row, spread);
}

void ClearVectorResults() {
    // Old figures stay in the slots until BeginVectorSection clears them, so readers must stop at
    // sectionCount.
    vectorResults.sectionCount = 0;
}

void WriteVectorHeading(FILE *file, const VectorLayout &layout, const VectorSection &section) {
    WriteOpening(file, layout.section, section.threadCount);
}

void WriteVectorColumns(FILE *file, const VectorLayout &layout) {
    WriteColumnLines(file, layout.section);
}

void WriteVectorRow(FILE *file, const VectorLayout &layout, const VectorSection &section, int row) {
    WriteSpeedRow(file, layout.section, section.usedBytes[row], section.speeds[row]);
    for (int32_t column = 0; column < streamingColumns; ++column) {
        if (section.streamed[row])
            WriteResults(file, layout.streamFormat, section.streaming[row][column]);
        else
            WriteResults(file, "%s", layout.streamMark);
    }
    if (section.threadCount > 0) WriteResults(file, threadRowSpreadFormat, section.rowSpread[row]);
    WriteResults(file, "\n");
    FlushResults(file);
}

void WriteVectorEnd(FILE *file, const VectorSection &section) {
    WriteResults(file, "\n");
    if (section.threadCount > 0) {
        // Covers the streaming kernels too, as both stores pass through KeepSpread.
        WriteResults(file, threadSpreadLineFormat, section.worstSpread);
        WriteResults(file, "\n");
    }
    WriteEndStamp(file);
    WriteResults(file, vectorStreamLineFormat, section.lastCacheText);
    WriteResults(file, "\n");
    WriteTextLine(file, vectorNoteLine);
    WriteMachineLine(file);
    WriteResults(file, "\n");
}
