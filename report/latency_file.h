// The lines of the latency section, written through the results file's one writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "report/results_layout.h"

// The latency section, written after a completed run's machine lines when --latency asks for
// it. Its title differs from the run's own, so that a reader of the bandwidth sections alone
// passes over it. Then the start line, these headings, the rows, the end line, the caches
// and notes lines, and the machine lines.
constexpr char latencyTitleLineFormat[] =
    "      Memory Latency Test %s, nanoseconds per dependent load";
// The headings, rows and notes of latency sections that earlier versions wrote: the random
// and page-ordered chains only. The reader still takes them.
constexpr char latencyHeadingLine[] = "  KBytes    Random      Page";
constexpr char latencyUnitsLine[] = "   Used    ns/load   ns/load";
// A row: the size in KB as in the run's own rows, then the random chain and the page-ordered one.
constexpr char latencyRowFormat[] = "%7d  %9.2f%10.2f";
constexpr char cachesLineFormat[] = " Caches reported: %s";
constexpr char latencyNoteLines[][96] = {
    " Random: one cycle through every 64-byte line of the buffer, in random order",
    " Page: each 4 KB page's lines in random order, the pages in random order",
    " Best of 3 attempts after calibration; 4 KB pages, one load a hop",
};
constexpr int latencyNoteCount = 3;
// Today's section adds the Huge column: the random chain again, over a buffer of the same size
// in 2 MB pages, so that beyond a few MB its figure is the memory's and not the page walks'.
constexpr char latencyHugeHeadingLine[] = "  KBytes    Random      Page      Huge";
constexpr char latencyHugeUnitsLine[] = "   Used    ns/load   ns/load   ns/load";
// After a row's first two figures: the Huge figure, or where no huge page could be had this
// mark (never a 4 KB figure under the heading), and once after the notes the line saying why.
constexpr char latencyHugeFigureFormat[] = "%10.2f";
constexpr char latencyHugeAbsentMark[] = "       n/a";
constexpr char hugeAbsentLineFormat[] = " huge pages: not available (%s)";
constexpr char latencyHugeNoteLines[][96] = {
    " Random: one cycle through every 64-byte line of the buffer, in random order",
    " Page: each 4 KB page's lines in random order, the pages in random order",
    " Huge: the random cycle over a buffer of the same size in 2 MB pages",
    " Best of 3 attempts after calibration; 4 KB pages but in Huge, one load a hop",
};
constexpr int latencyHugeNoteCount = 4;
constexpr SectionLayout latencyLayout = {latencyTitleLineFormat, nullptr, latencyHugeHeadingLine,
                                         latencyHugeUnitsLine,   nullptr, nullptr};

void WriteLatencyHeading(FILE *file);       // title and start line, each with its empty line
void WriteLatencyColumns(FILE *file);       // the two heading lines and an empty line; flush
void WriteLatencyRow(FILE *file, int row);  // one finished row; flush
// End time, caches, notes and machine lines, an empty line (no flush).
void WriteLatencyEnd(FILE *file);

struct PartLines;
struct ResultsSection;
struct SectionReader;
struct TitleFields;

// The reader's grammar of a latency section (latency_reader.cpp), which joins the completed
// section before its title: its beginning at the title, its lines, where its own status and
// description lines go.
void BeginLatencyPart(SectionReader *reader, const TitleFields &title);
bool ReadLatencyLine(SectionReader *reader, const char *line, size_t length);
PartLines LatencyPartLines(ResultsSection &section);
