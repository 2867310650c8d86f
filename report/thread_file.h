// The lines of a thread section of the results file, through the one writer of results_file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "report/grid_headings.h"
#include "report/results_layout.h"
#include "report/thread_results.h"

// A thread section: the kernels on several threads at once, after the single-thread section
// of the same run. Its title ends otherwise than the single-thread title, which a reader that
// knows only that one therefore skips, with all the section's lines.
constexpr char threadTitleLineFormat[] =
    "      Memory Reading Speed Test %s by Orvek Stellamere, %d Threads at once";
// Then the start line and its empty line, and its headings (grid_headings.h).
// A row: the KB of all threads' arrays together, three groups of three aggregate speeds in
// report column order, and the largest spread of the row's kernels.
constexpr char threadRowSizeFormat[] = "%7d  ";
constexpr char threadRowGroupFormat[] = "%11.0f%11.0f%11.0f";
constexpr char threadRowSpreadFormat[] = "%11.2f";
// After the rows and an empty line: the largest spread of the section, then the end line.
constexpr char threadSpreadLineFormat[] =
    " Largest spread of the threads' times, slowest / fastest: %7.2f";

constexpr SectionLayout threadLayout = {threadTitleLineFormat,   threadKernelHeadingLine,
                                        threadColumnHeadingLine, threadUnitsLine,
                                        threadRowSizeFormat,     threadRowGroupFormat};

// A thread section's lines, after the single-thread section of the same run; the machine
// lines, the allocation failure and the cancel mark are those of results_file.h.
void WriteThreadHeading(FILE *file, int32_t threadCount);  // title, seconds and start, kernels
void WriteThreadColumnHeading(FILE *file);                 // data types, units, empty line
void WriteThreadRowLine(FILE *file, const ThreadSection &section, int row);
// Spread, end and machine lines (no flush).
void WriteThreadEnd(FILE *file, const ThreadSection &section);

struct SectionReader;
struct TitleFields;

// The reader's grammar of a thread section (thread_reader.cpp): its thread count from the
// title as it begins, and its lines.
void BeginThreadPart(SectionReader *reader, const TitleFields &title);
bool ReadThreadLine(SectionReader *reader, const char *line, size_t length);
