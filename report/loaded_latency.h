// The record of the loaded-latency section (the chase's ns per load and the load threads'
// MB/s at each delay of each load kernel), filled by the run or the reader, and its lines,
// written through the results file's one writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "report/latency_file.h"
#include "report/results_layout.h"

// The loaded-latency section, the run's last: one thread chases a random cycle while the others
// load memory, their pause stepped from none to long. Its title is its own, so that a reader
// of the other kinds passes over it. After the start line: the chase's and the load's lines
// (with the latency section's reason line, hugeAbsentLineFormat, when the chain is in 4 KB pages),
// the column lines, a row per load kernel and delay, the end line, the notes and the machine lines.
constexpr char loadedTitleLineFormat[] =
    "      Memory Loaded Latency Test %s, nanoseconds per dependent load under load";
// The chase's CPU, the KB of its buffer and its pages ("2 MB" or "4 KB").
constexpr char loadedChaseLineFormat[] = " Chase: CPU %d, %d KB in %s pages, a random cycle";
// The load threads: how many, the KB each loads, their CPUs ("1-14", "2, 4, 6").
constexpr char loadedLoadLineFormat[] =
    " Load threads: %d, %d KB each, read then copy kernels, on CPUs %s";
constexpr char loadedHugePagesText[] = "2 MB";
constexpr char loadedSmallPagesText[] = "4 KB";
constexpr char loadedTypesLine[] = "  Kernel   Delay      Load   Latency";
constexpr char loadedUnitsLine[] = "         ns/64L      MB/S   ns/load";
// A row of each load kernel, in the order they run: the delay, aggregate MB/s, ns per load.
constexpr char loadedRowFormats[][32] = {"    read%8d%10.0f%10.2f", "    copy%8d%10.0f%10.2f"};
constexpr int loadedKernelCount = 2;
// The delays the rows step through, in nanoseconds after each 64 lines a load thread moves.
constexpr int loadedDelayCount = 12;
constexpr int loadedDelayNanoseconds[loadedDelayCount] = {0,   25,   50,   100,  200,   400,
                                                          800, 1600, 3200, 6400, 12800, 25600};
constexpr char loadedNoteLines[][100] = {
    " Delay: a calibrated spin, no sleep, after each 64 lines a load thread reads or copies",
    " Load: bytes all load threads moved (copy: read and written) over the chase's attempts",
    " Latency: one load a hop of the random cycle, best of 3 attempts after calibration",
};
constexpr int loadedNoteCount = 3;

constexpr SectionLayout loadedLayout = {loadedTitleLineFormat, nullptr, loadedTypesLine,
                                        loadedUnitsLine,       nullptr, nullptr};

// Rows of a whole section: every delay of the read kernel, then of the copy kernel.
const int32_t loadedRows = loadedKernelCount * loadedDelayCount;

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

struct SectionReader;

// The reader's grammar of a loaded-latency section (loaded_latency_reader.cpp).
bool ReadLoadedLatencyLine(SectionReader *reader, const char *line, size_t length);
