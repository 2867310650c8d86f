// Every line of a run's section of the results file, the time stamp, and the one writer
// that turns each line feed into CR LF on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "report/grid_headings.h"
#include "report/results_layout.h"

// The run's own section: its title (with the version text), headings and summaries.
constexpr char titleLineFormat[] = "      Memory Reading Speed Test %s by Orvek Stellamere";

constexpr char ratioTitleLine[] = " **************** Orvek's Memory Ratio ***************";
constexpr char ratioNoteLine[] = " Plus cache and RAM speeds to update Corvane tables";
constexpr char ratioGroupsLine[] = "                       Integer        Floating Point";
constexpr char ratioColumnsLine[] = "                   Average  StdDev   Average  StdDev";
// Integer average and deviation, then floating point.
constexpr char ratio2MBLineFormat[] = " Original to 2MB %7.0f %7.0f   %7.0f %7.0f";
constexpr char ratio16MBLineFormat[] = " New one to 16MB %7.0f %7.0f   %7.0f %7.0f";

constexpr char mipsTitleLine[] = " Millions of Instructions Per Second Integer Tests";
constexpr char mipsHeadingLine[] = "  MemKB  r=r+m+m   m=m+m    m=m    Average  Ratio";
// Size in KB, dot, add and copy MIPS, average and ratio; a trailing space.
constexpr char mipsRowFormat[] = "%7.d %7.0f %7.0f %7.0f  %7.0f %7.0f ";
constexpr char mflopsLineFormat[] = " Maximum MFLOPS %7.0f DP, %7.0f SP";

constexpr SectionLayout bandwidthLayout = {titleLineFormat, kernelHeadingLine, columnHeadingLine,
                                           unitsLine,       rowSizeFormat,     rowGroupFormat};

struct SectionReader;

// The reader's grammar of the run's own section (bandwidth_reader.cpp).
bool ReadBandwidthLine(SectionReader *reader, const char *line, size_t length);

// Text of the last FormatTimestamp: ctime form with its line feed, 25 characters.
extern char timestampText[26];

// The current local time in ctime form ("Tue Dec 22 14:17:50 2026\n"), English names
// whatever the locale, into timestampText; a bare line feed if the clock cannot be read.
void FormatTimestamp();

// `time` in ctime form with its line feed into `text`, English names whatever the locale.
// A text longer than size - 1 characters is cut and still ends in a line feed; a day or
// month outside its range prints as "???".
void FormatTimeText(const std::tm &time, char *text, size_t size);

// The errno of the first write or flush of the results file that failed since it was opened
// (OpenResultsFile), 0 while none has.
extern int32_t resultsWriteError;

// Opens `name` for appending and reading without any translation; nullptr on failure.
FILE *OpenResultsFile(const char *name);

// When the non-empty `file` (a regular file, which may be read) does not end in a line feed,
// as after a write that was cut short, writes a line end first, so that the next line starts
// a line of its own; flushes.
void StartOnWholeLine(FILE *file);

// 1 once a write or flush of `file` has failed (the stream's error indicator), else 0.
int32_t ResultsWriteFailed(FILE *file);

// Flushes `file`, keeping the errno of a failure in resultsWriteError.
void FlushResults(FILE *file);

// The one writer: formats like printf and writes every "\n" as CR LF. Once a write or flush
// has failed it writes nothing more, so that the file keeps what was written before.
void WriteResults(FILE *file, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// `text` and a line feed.
void WriteTextLine(FILE *file, const char *text);

// The opening lines of a section of the kind `layout` describes (results_layout.h), from its
// leading empty line to its kernel line; the thread count in the title when above 0. Flush.
void WriteOpening(FILE *file, const SectionLayout &layout, int32_t threadCount);
// The two column lines of `layout` and an empty line; flush.
void WriteColumnLines(FILE *file, const SectionLayout &layout);
// The size (`usedBytes` / 1000) and the nine `speeds` (by column) in report order, in the
// formats of `layout`; no line end.
void WriteSpeedRow(FILE *file, const SectionLayout &layout, int32_t usedBytes,
                   const double *speeds);

// The end stamp of any kind of section (timestampText) and the empty line after it; no flush.
void WriteEndStamp(FILE *file);

// The section's lines, each group followed by the flush the file's layout asks for. They
// read the records and change none; the summaries are computed before the tail.
void WriteSectionHeading(FILE *file);     // title, seconds per test with start time, kernels
void WriteColumnHeading(FILE *file);      // "  KBytes ..." data types
void WriteUnitsLine(FILE *file);          // "   Used ..." and an empty line
void WriteRowLine(FILE *file, int row);   // one finished row, in three writes
void WriteEndLine(FILE *file);            // end time and two empty lines (no flush)
void WriteSectionTail(FILE *file);        // end line, ratio block, MIPS table (no flush)
void WriteMemoryRatio(FILE *file);        // ratio block after more than nine rows, else nothing
void WriteMips(FILE *file);               // MIPS table of the summary rows, maximum MFLOPS
void WriteSystemLines(FILE *file);        // description lines after DescribeSystem; flush
void WriteAllocationFailure(FILE *file);  // "Cannot allocate memory\n\n"; flush
void WriteCancelMark(FILE *file);         // "\n\n\n" (the caller flushes and closes)
