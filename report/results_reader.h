// The reader of results files: finds every section (completed, cancelled, failed or cut
// short) among whatever other bytes a file holds, and fills for each the records a run
// fills, from the lines the writer printed (each kind's header). CR LF and LF line ends alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "report/latency_file.h"
#include "report/latency_table.h"
#include "report/line_match.h"
#include "report/loaded_latency.h"
#include "report/machine_line.h"
#include "report/results_file.h"
#include "report/results_table.h"
#include "report/thread_file.h"
#include "report/thread_results.h"
#include "report/vector_section.h"
#include "sysinfo/system_description.h"

enum SectionStatus : int32_t {
    sectionCompleted,  // the end line, the summaries and the machine lines, every one whole
    sectionCancelled,  // the cancel mark follows the rows
    sectionFailed,     // "Cannot allocate memory" follows the heading
    sectionCutShort,   // its lines stop where the file ends or the next section begins
    sectionDamaged,    // its lines stop at a line the writer never writes there
};

// "completed", "cancelled", "failed", "cut short" or "damaged". A run that was killed, or is
// still writing, is cut short: its last line is followed by nothing, by empty lines and the
// next section, or is itself the unfinished last line of the file (a line without its line
// end, such as an end line whose stamp was cut off, is no line of a section). A run that
// stopped after its end line, before its machine lines were whole, is cut short too. A line
// that is no line of the section at its place (a figure the writer would not print, a row out
// of order, other text, a stamp that is none) ends the section there as damaged, unless the
// section was already whole (after its cancel mark or failure line): nothing after that line
// is taken for the section's.
const char *SectionStatusName(int32_t status);

// A latency section as the file gives it; it belongs to the bandwidth section right before it.
struct LatencyResults {
    int32_t status;      // a SectionStatus of the latency section itself
    double testSeconds;  // seconds per test, to the three decimals printed
    char startText[32];  // start stamp without its line feed
    char endText[32];    // end stamp; empty unless completed
    // usedBytes and nanoseconds of the rows written (rowsMeasured and rowsFinished of them),
    // begun once its headings were read, cachesText from its caches line.
    LatencyTable table;
    SystemDescription machine;  // as in ResultsSection
    int32_t hasMachine;
    MachineLine machineLine;  // the machine line above them; its `present` 0 in older files
};

// A vector section as the file gives it: the run's own, which belongs to the section right
// before it, or the vector kernels of a thread section.
struct VectorFigures {
    // A SectionStatus of the run's vector section itself; in a thread section, unused (the
    // section's own status tells).
    int32_t status;
    double testSeconds;  // as in LatencyResults; in a thread section, unused
    char startText[32];
    char endText[32];
    // The set, thread count, usedBytes, speeds, streaming figures and spreads of the rows
    // written (rowsMeasured and rowsFinished of them), lastCacheText from its note line and
    // ended once its rows were followed by their end (or spread) line.
    VectorSection table;
    SystemDescription machine;  // as in ResultsSection; in a thread section, unused
    int32_t hasMachine;
    MachineLine machineLine;
};

enum SectionKind : int32_t {
    singleThreadSection,   // the run's own section: one thread, the summaries
    threadSection,         // the kernels on several threads at once, after a run's own section
    loadedLatencySection,  // the chase under load, the last of a run after its own section
};

// A section as the file gives it. Figures are those printed: whole MB/s, rounded summaries.
struct ResultsSection {
    int32_t kind;  // a SectionKind
    // 1 for the first single-thread section of its file; a thread section has the number of
    // the single-thread section before it (0 when there is none).
    int32_t index;
    int32_t status;      // a SectionStatus
    char version[32];    // version text of the title line
    double testSeconds;  // seconds per test, to the three decimals printed
    char startText[32];  // start stamp without its line feed
    char endText[32];    // end stamp; empty unless completed
    // As a run fills it: usedBytes, speeds and maxima of the rows written (rowsMeasured and
    // rowsFinished of them); resultsAvailable once the column heading was written;
    // summaryRows MIPS rows with all five values; ratioAverage and ratioStdDev of the ratio
    // lines present; the maximum MFLOPS when their line was read.
    ResultsTable table;
    int32_t ratioLines;  // 0, 1 ("to 2MB") or 2 (and "to 16MB")
    int32_t hasMflops;   // 1 when the maximum MFLOPS line was read
    // osLine, cpuLine, startMemoryLine and availPhysBytes (from the free KB at the end);
    // all else zero. hasMachine is 1 when all three lines were read.
    SystemDescription machine;
    int32_t hasMachine;
    // A thread section's machine line above them; `present` 0 in older files and in a
    // single-thread section, which has none.
    MachineLine machineLine;
    // 1 when a latency section follows this completed section (the same run wrote both).
    int32_t hasLatency;
    LatencyResults latency;
    // 1 when the run's vector section follows this completed section (before its latency
    // section), or when this thread section is one of vector kernels; then `vector` holds it.
    // A vector thread section also has its nine figures and spreads in `threads`.
    int32_t hasVector;
    VectorFigures vector;
    // A thread section's figures: threadCount; usedBytes, speeds and rowSpread of the rows
    // written (rowsMeasured and rowsFinished of them); worstSpread, and ended = 1, once the
    // spread line was read. The spreads of single kernels are not in the file. In a
    // single-thread section all zero, and `table` holds nothing in a thread section.
    ThreadSection threads;
    // A loaded-latency section's figures and lines (its index is that of its run, as a thread
    // section's); all zero in the other kinds.
    LoadedLatency loaded;
};

// Called once per section, in file order; `section` lives only during the call.
typedef void (*SectionVisitor)(const ResultsSection &section, void *context);

// Lines longer than this are no part of any section.
const size_t maxReadLine = 512;

// What a title tells besides its version: the place of its form among its kind's titles (an
// instruction set's in vectorLayouts), and its thread count (0 when it gives none).
struct TitleFields {
    int32_t form;
    int32_t threads;
};

// The reader's state between blocks of bytes; treat it as opaque.
struct SectionReader {
    SectionVisitor visit;      // called with each section as it ends
    void *context;             // passed on to visit
    char line[maxReadLine];    // the line under way, without its line feed
    size_t lineLength;         // bytes of it so far
    int32_t lineTooLong;       // 1 while the line under way has grown past maxReadLine
    int32_t state;             // where in a section the next line belongs
    int32_t part;              // the row of sectionTitles whose grammar the lines follow
    int32_t attachedRows;      // 1 + the row of the last part attached to the section under way
    int32_t stoppedStatus;     // the status of a section whose lines stopped at an empty line
    int32_t step;              // progress within headings, summaries or machine lines
    int32_t blankLines;        // empty lines after the rows
    int32_t inSection;         // 1 once a start line has begun `section`
    int32_t sectionsBegun;     // sections of this file so far, for their index
    char pendingVersion[32];   // of a title line whose start line has not come yet
    int32_t pendingPart;       // its row of sectionTitles
    TitleFields pendingTitle;  // its form and thread count
    ResultsSection section;    // the section under way
};

// Where a part's own status and description lines go: an attached part's own record, or the
// section's.
struct PartLines {
    int32_t *status;
    SystemDescription *machine;
    int32_t *hasMachine;
    MachineLine *machineLine;
};

// The `kind` of a part that joins the completed section right before its title, as the run's
// latency and vector sections do: only there, once, and after no part of a later row.
constexpr int32_t attachedPart = -1;

// The most threads a title may give.
constexpr double mostTitleThreads = 65536;

// A kind of title line and the grammar of the part it opens. ReadLine tries the rows in order
// on every line; the first whose title the line is wins.
struct SectionTitle {
    const char *format;  // the title as MatchLine takes it; nullptr: `matchForm` tells
    // For a kind of several titles (a vector section's, one per instruction set): 1 + the
    // place of the one `line` is, 0 when it is none; `fields` as MatchLine leaves them.
    int32_t (*matchForm)(const char *line, size_t length, LineFields *fields);
    int32_t counted;  // 1: the title's one number is its thread count, 1 to mostTitleThreads
    int32_t kind;     // the SectionKind its start line begins, or attachedPart
    int32_t newRun;   // 1: the section begins a run, numbered from 1; else it has its run's
    // One line of the part in a state of its grammar (the shared ones inHeadings and inRows
    // among them); false when it is no line of the part.
    bool (*readLine)(SectionReader *reader, const char *line, size_t length);
    // An attached part begins at its title; a section at its start line, once its kind,
    // index, version, seconds and start are set. nullptr: nothing of its own.
    void (*begin)(SectionReader *reader, const TitleFields &title);
    PartLines (*lines)(ResultsSection &section);  // an attached part's own; nullptr: the section's
    int32_t machineLine;  // 1: its description lines may open with a machine line
    int32_t staysOpen;    // 1: after its description lines, parts may be attached to it
};

// Every kind of title, in the order they are tried: the vector titles (which end as no other),
// the run's own, loaded latency, threads, latency.
constexpr SectionTitle sectionTitles[] = {
    {nullptr, MatchVectorRunTitle, 0, attachedPart, 0, ReadVectorLine, BeginVectorPart,
     VectorPartLines, 1, 1},
    {nullptr, MatchVectorThreadTitle, 1, threadSection, 0, ReadVectorLine, BeginVectorThreads,
     nullptr, 1, 0},
    {titleLineFormat, nullptr, 0, singleThreadSection, 1, ReadBandwidthLine, nullptr, nullptr, 0,
     1},
    {loadedTitleLineFormat, nullptr, 0, loadedLatencySection, 0, ReadLoadedLatencyLine, nullptr,
     nullptr, 1, 0},
    {threadTitleLineFormat, nullptr, 1, threadSection, 0, ReadThreadLine, BeginThreadPart, nullptr,
     1, 0},
    {latencyTitleLineFormat, nullptr, 0, attachedPart, 0, ReadLatencyLine, BeginLatencyPart,
     LatencyPartLines, 1, 0},
};
constexpr int32_t sectionTitleCount =
    static_cast<int32_t>(sizeof sectionTitles / sizeof sectionTitles[0]);

// 1 when every title of the table begins with titleStart (those of several forms check
// their own, as vector_section.h does).
constexpr bool TitlesBeginAlike() {
    for (const SectionTitle &title : sectionTitles)
        if (title.format && !BeginsWith(title.format, titleStart)) return false;
    return true;
}
static_assert(TitlesBeginAlike(), "every title begins with titleStart");

// Prepares `reader` for a new file; `visit` receives its sections.
void StartReading(SectionReader *reader, SectionVisitor visit, void *context);

// Feeds the next `count` bytes of the file, in blocks of any size.
void ReadBytes(SectionReader *reader, const char *bytes, size_t count);

// Ends the file: its last line and section are visited.
void FinishReading(SectionReader *reader);

// Reads `file` to its end in blocks through a SectionReader; memory stays the same whatever
// the file's size. Returns 0, or -1 when a read fails (errno tells why).
int ReadResultsFile(FILE *file, SectionVisitor visit, void *context);
