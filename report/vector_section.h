// The vector sections of a run: the nine kernels with the widest vector instructions the CPU
// has, after the run's own section and, on N threads, after its thread sections; and their
// lines in the results file. Filled by the run (or the reader), formatted by the writer and
// the panels.
#pragma once

#include <cstdint>
#include <cstdio>

#include "report/results_layout.h"
#include "report/thread_results.h"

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
