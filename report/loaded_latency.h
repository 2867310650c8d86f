// The record of the loaded-latency section (the chase's ns per load and the load threads'
// MB/s at each delay of each load kernel), filled by the run or the reader, and its lines,
// written through the results file's one writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Rows of a whole section: every delay of the read kernel, then of the copy kernel.
const int32_t loadedRows = 24;

struct LoadedLatency {
    int32_t begun;        // 1 once its column lines were written (or read)
    int32_t chaseCpu;     // the CPU the chase thread was pinned to
    int32_t chaseKB;      // KB (1000 bytes) of the chased buffer; 0 until its line
    int32_t hugePages;    // 1: the chain in 2 MB pages; 0: 4 KB pages (hugeAbsentText says why)
    int32_t loadThreads;  // threads loading; 0 until their line
    int32_t loadKB;       // KB each load thread moves over (its two blocks together)
    char loadCpus[96];    // their CPUs, "1-14" or "2, 4, 6"
    char hugeAbsentText[120];
    // By row (kernel * 12 + delay step): the load threads' aggregate MB/s and the chase's ns.
    double loadMBs[loadedRows];
    double nanoseconds[loadedRows];
    int32_t rowsFinished;  // rows written (or read)
};

extern LoadedLatency loadedLatency;

// The row's load kernel (0 read, 1 copy) and its delay in nanoseconds after each 64 lines.
int32_t LoadedKernelOfRow(int32_t row);
int32_t LoadedDelayOfRow(int32_t row);

// `cpus` (count of them, ascending) as "1-14", runs of three or more joined, others by ", ";
// cut to `size` bytes.
void FormatCpuList(const int32_t *cpus, int32_t count, char *text, size_t size);

// The section's lines: title and start line (flush); the chase, load, huge-page reason and
// column lines (flush); a finished row (flush); the end, notes and machine lines (no flush).
void WriteLoadedHeading(FILE *file);
void WriteLoadedSetup(FILE *file);
void WriteLoadedRow(FILE *file, int32_t row);
void WriteLoadedEnd(FILE *file);
