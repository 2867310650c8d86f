// The lines of a results-file section as the writer prints them and the reader matches them:
// one place for every fixed text and line format, so that the two cannot drift apart.
// Each is one line without its line feed; the writer adds the line feeds.
#pragma once

#include "core/kernel_facts.h"

// Title, with the version text.
constexpr char titleLineFormat[] = "      Memory Reading Speed Test %s by Orvek Stellamere";
// Seconds per test, and the start stamp (which brings its own line feed).
constexpr char startLineFormat[] = " %10.3f seconds per test, Start %s";
constexpr char kernelHeadingLine[] =
    "  Memory    s=s+x[m]*y[m] Int+     x[m]=x[m]+y[m]         x[m]=y[m]";
constexpr char columnHeadingLine[] =
    "  KBytes    Dble   Sngl   Int    Dble   Sngl   Int    Dble   Sngl   Int";
constexpr char unitsLine[] =
    "   Used     MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S";
// A row: the size in KB and three groups of three speeds, in report column order.
constexpr char rowSizeFormat[] = "%7d  ";
constexpr char rowGroupFormat[] = "%7.0f%7.0f%7.0f";
// The end stamp (which brings its own line feed).
constexpr char endLineFormat[] = "                End of test %s";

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

// The memory line of the start-up description and the free KB (of 1024 bytes) at the end.
constexpr char memoryLineFormat[] = "%s, at end %llu KB";

// Written instead of the column heading when a work buffer cannot be had.
constexpr char allocationFailureLine[] = "Cannot allocate memory";
// A cancelled run ends its rows with this many empty lines.
constexpr int cancelMarkLines = 3;

// The latency section, written after a completed run's machine lines when --latency asks for
// it. Its title differs from the one above, so that a reader of the bandwidth sections alone
// passes over it. Then the start line as above, these headings, the rows, the end line as
// above, the caches and notes lines, and the machine lines as above.
constexpr char latencyTitleLineFormat[] =
    "      Memory Latency Test %s, nanoseconds per dependent load";
// The headings, rows and notes of latency sections that earlier versions wrote: the random
// and page-ordered chains only. The reader still takes them.
constexpr char latencyHeadingLine[] = "  KBytes    Random      Page";
constexpr char latencyUnitsLine[] = "   Used    ns/load   ns/load";
// A row: the size in KB as in the rows above, then the random chain and the page-ordered one.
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

// A thread section: the kernels on several threads at once, after the single-thread section
// of the same run. Its title ends otherwise than the single-thread title, which a reader that
// knows only that one therefore skips, with all the section's lines.
constexpr char threadTitleLineFormat[] =
    "      Memory Reading Speed Test %s by Orvek Stellamere, %d Threads at once";
// Then the start line and its empty line as above, and these headings: figures 11 wide, so
// that aggregates up to 10^9 MB/s keep a space between them.
constexpr char threadKernelHeadingLine[] =
    "  Memory         s=s+x[m]*y[m] Int+                 x[m]=x[m]+y[m]                     "
    "x[m]=y[m]";
constexpr char threadColumnHeadingLine[] =
    "  KBytes        Dble       Sngl        Int       Dble       Sngl        Int       Dble     "
    "  Sngl        Int     Spread";
constexpr char threadUnitsLine[] =
    "   Used         MB/S       MB/S       MB/S       MB/S       MB/S       MB/S       MB/S     "
    "  MB/S       MB/S  slow/fast";
// A row: the KB of all threads' arrays together, three groups of three aggregate speeds in
// report column order, and the largest spread of the row's kernels.
constexpr char threadRowSizeFormat[] = "%7d  ";
constexpr char threadRowGroupFormat[] = "%11.0f%11.0f%11.0f";
constexpr char threadRowSpreadFormat[] = "%11.2f";
// After the rows and an empty line: the largest spread of the section, then the end line.
constexpr char threadSpreadLineFormat[] =
    " Largest spread of the threads' times, slowest / fastest: %7.2f";

// A vector section: the nine kernels again with the widest vector instructions the CPU has,
// right after the run's own section (and, on N threads, after its thread sections). Its title
// names the instruction set; its rows are those of the section it follows, then the add and
// the copy again with non-temporal stores where a row's arrays outgrow the last cache level,
// and a mark in their place where they do not. The end line, the note lines and the machine
// lines follow the rows.
constexpr char vectorKernelHeadingLine[] =
    "  Memory    s=s+x[m]*y[m] Int+     x[m]=x[m]+y[m]         x[m]=y[m]       "
    "NT x[m]=x[m]+y[m]      NT x[m]=y[m]";
constexpr char vectorColumnHeadingLine[] =
    "  KBytes    Dble   Sngl   Int    Dble   Sngl   Int    Dble   Sngl   Int    Dble   Sngl   "
    "Int    Dble   Sngl   Int";
constexpr char vectorUnitsLine[] =
    "   Used     MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   "
    "MB/S   MB/S   MB/S   MB/S";
constexpr char vectorThreadKernelHeadingLine[] =
    "  Memory         s=s+x[m]*y[m] Int+                 x[m]=x[m]+y[m]                     "
    "x[m]=y[m]                 NT x[m]=x[m]+y[m]                   NT x[m]=y[m]";
constexpr char vectorThreadColumnHeadingLine[] =
    "  KBytes        Dble       Sngl        Int       Dble       Sngl        Int       Dble     "
    "  Sngl        Int       Dble       Sngl        Int       Dble       Sngl        Int     "
    "Spread";
constexpr char vectorThreadUnitsLine[] =
    "   Used         MB/S       MB/S       MB/S       MB/S       MB/S       MB/S       MB/S     "
    "  MB/S       MB/S       MB/S       MB/S       MB/S       MB/S       MB/S       MB/S  "
    "slow/fast";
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

// The loaded-latency section, the run's last: one thread chases a random cycle while the others
// load memory, their pause stepped from none to long. Its title is its own, so that a reader
// of the other kinds passes over it. After the start line: the chase's and the load's lines
// (with the reason line above when the chain is in 4 KB pages), the column lines, a row per
// load kernel and delay, the end line, the notes and the machine lines.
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

// What the writer walks for each kind of section. Every section opens alike: an empty line,
// the title, an empty line, the start line (whose stamp brings the line feed) and an empty
// line, then the kernel line where the kind has one. After its allocation come the column
// lines, data types (or chain kinds) and units, and an empty line; the rows of a kind that
// measures the nine kernels are the size and three groups of three figures.
struct SectionLayout {
    const char *titleFormat;     // the version text, then a thread section's thread count
    const char *kernelLine;      // nullptr: none
    const char *typesLine;       // the first column line
    const char *unitsLine;       // the second
    const char *rowSizeFormat;   // the size in KB
    const char *rowGroupFormat;  // one operation's three figures; nullptr: not a speed grid
};

constexpr SectionLayout bandwidthLayout = {titleLineFormat, kernelHeadingLine, columnHeadingLine,
                                           unitsLine,       rowSizeFormat,     rowGroupFormat};
constexpr SectionLayout latencyLayout = {latencyTitleLineFormat, nullptr, latencyHugeHeadingLine,
                                         latencyHugeUnitsLine,   nullptr, nullptr};
constexpr SectionLayout loadedLayout = {loadedTitleLineFormat, nullptr, loadedTypesLine,
                                        loadedUnitsLine,       nullptr, nullptr};
constexpr SectionLayout threadLayout = {threadTitleLineFormat,   threadKernelHeadingLine,
                                        threadColumnHeadingLine, threadUnitsLine,
                                        threadRowSizeFormat,     threadRowGroupFormat};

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

// 1 when `part` stands in `text`.
constexpr bool Contains(const char *text, const char *part) {
    for (int i = 0; text[i]; ++i) {
        int j = 0;
        while (part[j] && text[i + j] == part[j]) ++j;
        if (!part[j]) return true;
    }
    return false;
}

// 1 when every operation's formula stands in `kernelLine` and every type's label in
// `columnLine`.
constexpr bool PrintsTheFacts(const char *kernelLine, const char *columnLine) {
    for (const OperationFacts &operation : operationFacts)
        if (!Contains(kernelLine, operation.formula)) return false;
    for (const TypeFacts &type : typeFacts)
        if (!Contains(columnLine, type.label)) return false;
    return true;
}

// The kernel headings print the formulas and labels of core/kernel_facts.h, a new kernel's too.
static_assert(PrintsTheFacts(kernelHeadingLine, columnHeadingLine) &&
                  PrintsTheFacts(threadKernelHeadingLine, threadColumnHeadingLine) &&
                  PrintsTheFacts(vectorKernelHeadingLine, vectorColumnHeadingLine) &&
                  PrintsTheFacts(vectorThreadKernelHeadingLine, vectorThreadColumnHeadingLine),
              "the formulas and labels of the headings");

// The machine line of this program's own sections (latency, threads), just above the empty
// line before their description lines: the label, then "key value" fields, each separated by
// the separator (machine_line.cpp), in the order cpu, host, os, thp, smt, governor,
// hypervisor. A value that is not known is "unknown".
constexpr char machineLineLabel[] = " Machine: ";
constexpr char machineFieldSeparator[] = "; ";
