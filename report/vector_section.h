// The vector sections of a run: the nine kernels with the widest vector instructions the CPU
// has, after the run's own section and, on N threads, after its thread sections; and their
// lines in the results file. Filled by the run (or the reader), formatted by the writer and
// the panels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "report/grid_headings.h"
#include "report/results_layout.h"
#include "report/thread_file.h"
#include "report/thread_results.h"

// A vector section: the nine kernels again with the widest vector instructions the CPU has,
// right after the run's own section (and, on N threads, after its thread sections). Its title
// names the instruction set; its rows are those of the section it follows, then the add and
// the copy again with non-temporal stores where a row's arrays outgrow the last cache level,
// and a mark in their place where they do not. The end line, the note lines and the machine
// lines follow the rows. Its headings are in grid_headings.h.
//
// After the nine figures of a row: the streaming add and copy (double, single, integer each),
// one figure or mark at a time; on threads, then the row's largest spread.
constexpr char vectorStreamFormat[] = "%7.0f";
constexpr char vectorStreamMark[] = "      -";
constexpr char vectorThreadStreamFormat[] = "%11.0f";
constexpr char vectorThreadStreamMark[] = "          -";
// After the end line: where streaming stores were timed (the last cache level the machine
// reports, "L3 32768 KB", or "none reported" and then at every size), and what the figures are.
constexpr char vectorStreamLineFormat[] =
    " NT: add and copy with non-temporal stores where the arrays outgrow the last cache level "
    "(%s); - where they fit";
constexpr char vectorNoteLine[] =
    " Dot as independent partial sums; MB/s credit the bytes the scalar rows credit";
constexpr char noCacheReported[] = "none reported";

// A vector section's layout: its SectionLayout, with the title of its instruction set, and its
// streaming figures' field and mark.
struct VectorLayout {
    SectionLayout section;
    const char *streamFormat;
    const char *streamMark;
};

// The instruction sets a vector section may name, each with its layouts on one thread and on
// several (whose title takes the thread count, as a thread section's does).
struct VectorLayouts {
    const char *instructionSet;  // as the kernels name it
    VectorLayout single;
    VectorLayout threads;
};

constexpr char vectorSse2TitleFormat[] =
    "      Memory Reading Speed Test %s by Orvek Stellamere, Vector SSE2";
constexpr char vectorSse2ThreadTitleFormat[] =
    "      Memory Reading Speed Test %s by Orvek Stellamere, Vector SSE2, %d Threads at once";
constexpr char vectorAvx2TitleFormat[] =
    "      Memory Reading Speed Test %s by Orvek Stellamere, Vector AVX2";
constexpr char vectorAvx2ThreadTitleFormat[] =
    "      Memory Reading Speed Test %s by Orvek Stellamere, Vector AVX2, %d Threads at once";
constexpr char vectorAvx512TitleFormat[] =
    "      Memory Reading Speed Test %s by Orvek Stellamere, Vector AVX-512";
constexpr char vectorAvx512ThreadTitleFormat[] =
    "      Memory Reading Speed Test %s by Orvek Stellamere, Vector AVX-512, %d Threads at once";
constexpr VectorLayouts vectorLayouts[] = {
    {"SSE2",
     {{vectorSse2TitleFormat, vectorKernelHeadingLine, vectorColumnHeadingLine, vectorUnitsLine,
       rowSizeFormat, rowGroupFormat},
      vectorStreamFormat,
      vectorStreamMark},
     {{vectorSse2ThreadTitleFormat, vectorThreadKernelHeadingLine, vectorThreadColumnHeadingLine,
       vectorThreadUnitsLine, threadRowSizeFormat, threadRowGroupFormat},
      vectorThreadStreamFormat,
      vectorThreadStreamMark}},
    {"AVX2",
     {{vectorAvx2TitleFormat, vectorKernelHeadingLine, vectorColumnHeadingLine, vectorUnitsLine,
       rowSizeFormat, rowGroupFormat},
      vectorStreamFormat,
      vectorStreamMark},
     {{vectorAvx2ThreadTitleFormat, vectorThreadKernelHeadingLine, vectorThreadColumnHeadingLine,
       vectorThreadUnitsLine, threadRowSizeFormat, threadRowGroupFormat},
      vectorThreadStreamFormat,
      vectorThreadStreamMark}},
    {"AVX-512",
     {{vectorAvx512TitleFormat, vectorKernelHeadingLine, vectorColumnHeadingLine, vectorUnitsLine,
       rowSizeFormat, rowGroupFormat},
      vectorStreamFormat,
      vectorStreamMark},
     {{vectorAvx512ThreadTitleFormat, vectorThreadKernelHeadingLine, vectorThreadColumnHeadingLine,
       vectorThreadUnitsLine, threadRowSizeFormat, threadRowGroupFormat},
      vectorThreadStreamFormat,
      vectorThreadStreamMark}},
};
constexpr int vectorLayoutCount = static_cast<int>(sizeof vectorLayouts / sizeof vectorLayouts[0]);

constexpr bool VectorTitlesBeginAlike() {
    for (const VectorLayouts &set : vectorLayouts)
        if (!BeginsWith(set.single.section.titleFormat, titleStart) ||
            !BeginsWith(set.threads.section.titleFormat, titleStart))
            return false;
    return true;
}
static_assert(VectorTitlesBeginAlike(), "every vector title begins with titleStart");

// The streaming figures of a row: the add, then the copy, each double, single, integer.
const int32_t streamingColumns = 6;
// Vector sections one run can hold: its own, and one for each count of a --threads list.
const int32_t maxVectorSections = 1 + maxThreadSections;

struct VectorSection {
    char instructionSet[16];  // "SSE2", "AVX2", "AVX-512"
    int32_t threadCount;      // 0: on the run's one thread; else threads measuring at once
    int32_t rowsMeasured;     // rows with at least one result
    int32_t rowsFinished;     // rows with all their results
    int32_t ended;            // 1 once its last row was written
    // Rows whose arrays (all threads' together) take more bytes than this have streaming
    // figures; 0 when the machine reports no cache, and then every row has them.
    int64_t lastCacheBytes;
    char lastCacheText[32];                          // "L3 32768 KB", or noCacheReported
    int32_t usedBytes[resultRows];                   // bytes of x and y (of all threads together)
    double speeds[resultRows][resultColumns];        // MB/s by row and storage column
    double streaming[resultRows][streamingColumns];  // MB/s by row and streaming column
    int32_t streamed[resultRows];                    // 1 when the row has streaming figures
    double rowSpread[resultRows];  // on threads: slowest / fastest thread, the row's largest
    double worstSpread;            // on threads: the largest of the section's row spreads
};

struct VectorResults {
    int32_t sectionCount;  // sections of this run begun so far
    VectorSection sections[maxVectorSections];
};

extern VectorResults vectorResults;

// The layout of `instructionSet` (vectorLayouts), on threads when `threadCount` > 0; nullptr
// for a set the layouts do not name.
const VectorLayout *VectorLayoutOf(const char *instructionSet, int32_t threadCount);

// Puts `section` in its first state: the set, the thread count and the last cache level
// (its size in KB of 1024, 0 when none is reported; `levelName` "L3"), nothing measured.
void StartVectorSection(VectorSection *section, const char *instructionSet, int32_t threadCount,
                        uint32_t lastCacheKB, const char *levelName);

// Begins the run's next vector section as StartVectorSection does; nullptr when all are taken.
VectorSection *BeginVectorSection(const char *instructionSet, int32_t threadCount,
                                  uint32_t lastCacheKB, const char *levelName);

// 1 when a row of `usedBytes` gets streaming figures in `section`.
int32_t RowStreams(const VectorSection &section, int32_t usedBytes);

// Stores a kernel's MB/s (and, on threads, its spread) into `row`; the double dot, the first
// of a row, counts the row measured. `column` is a storage column for StoreVectorSpeed and a
// streaming column for StoreStreamingSpeed.
void StoreVectorSpeed(VectorSection *section, int32_t row, int32_t column, double speed,
                      double spread);
void StoreStreamingSpeed(VectorSection *section, int32_t row, int32_t column, double speed,
                         double spread);

// Forgets every vector section (a new run).
void ClearVectorResults();

// A vector section's lines, in the order of a run; the machine lines, the allocation failure
// and the cancel mark are those of results_file.h. `layout` is VectorLayoutOf the section.
void WriteVectorHeading(FILE *file, const VectorLayout &layout, const VectorSection &section);
void WriteVectorColumns(FILE *file, const VectorLayout &layout);  // types, units, empty line
void WriteVectorRow(FILE *file, const VectorLayout &layout, const VectorSection &section, int row);
// The spread line on threads, the end, note and machine lines (no flush).
void WriteVectorEnd(FILE *file, const VectorSection &section);

struct LineFields;
struct PartLines;
struct ResultsSection;
struct SectionReader;
struct TitleFields;

// The reader's grammar of vector sections (vector_reader.cpp). A title of the run's own
// vector section or of a vector thread section: 1 + the place of its set in vectorLayouts, 0
// when the line is none; `fields` as MatchLine leaves them (a thread title's count first).
int32_t MatchVectorRunTitle(const char *line, size_t length, LineFields *fields);
int32_t MatchVectorThreadTitle(const char *line, size_t length, LineFields *fields);
// The run's own vector section joins the completed section before its title; a vector thread
// section begins at its start line with its set and thread count.
void BeginVectorPart(SectionReader *reader, const TitleFields &title);
void BeginVectorThreads(SectionReader *reader, const TitleFields &title);
bool ReadVectorLine(SectionReader *reader, const char *line, size_t length);
PartLines VectorPartLines(ResultsSection &section);
