// The lines of the Test Panel and the Tests Running Log, formatted from runSettings and
// resultsTable exactly as the dialogs add them to their list boxes.
#include "shell/panels.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/extra_options.h"
#include "core/kernel_facts.h"
#include "report/latency_table.h"
#include "report/loaded_latency.h"
#include "report/results_table.h"
#include "report/thread_results.h"
#include "report/vector_section.h"
#include "shell/text_layout.h"

namespace {

struct TabStops {
    int dialogUnits[panelTabStopCount];
};

// The size's stop at 1, then one every 30 dialog units.
constexpr TabStops FieldStops() {
    TabStops stops{};
    stops.dialogUnits[0] = 1;
    for (int i = 1; i < panelTabStopCount; ++i) stops.dialogUnits[i] = 30 * i;
    return stops;
}

constexpr TabStops fieldStops = FieldStops();

}  // namespace

const int (&panelTabStops)[panelTabStopCount] = fieldStops.dialogUnits;

namespace {

const char tab = '\t';
// The Test Panel shows only this much of the command line, so that its line fits.
const int commandShown = 200;

void ClearList(PanelList *list) {
    list->count = 0;
    list->selected = -1;
}

void ClearPanel(PanelContents *panel) {
    ClearList(&panel->notes);
    ClearList(&panel->results);
    panel->wideResults = resultsTable.resultsAvailable ? 1 : 0;
    panel->finishedLines = 0;
}

// Formats one more line; a line longer than its buffer is cut short, and a full list
// takes no more lines.
void AddLine(PanelList *list, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

void AddLine(PanelList *list, const char *format, ...) {
    if (list->count >= panelMaxLines) return;
    va_list args;
    va_start(args, format);
    vsnprintf(list->lines[list->count], panelLineSize, format, args);
    va_end(args);
    ++list->count;
}

// Rows that can be shown: the count, kept within the table so that no row is read
// outside it.
int RowsShown(int32_t count, int32_t limit) {
    if (count < 0) return 0;
    return count < limit ? count : limit;
}

// The character column a TAB at `column` reaches, as the terminal counts them: the first tab
// stop past it; past the last stop, the next column.
int TabReaches(int column) {
    for (int stop : panelTabStops)
        if (TabStopColumn(stop) > column) return TabStopColumn(stop);
    return column + 1;
}

// Each operation's formula (with "Int+" where the integer kernel adds instead) stands over
// its first type's field: after the text before it, as many TABs as it takes to reach that
// field, and at least one.
void AddKernelHeading(PanelList *list) {
    static const char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    char line[panelLineSize] = "Memory";
    int used = static_cast<int>(std::strlen(line));
    int column = used;
    for (int32_t op = 0; op < resultOperations && used < panelLineSize; ++op) {
        const int field = TabStopColumn(panelTabStops[1 + op * resultTypes]);
        int tabsNeeded = 0;
        do {
            ++tabsNeeded;
            column = TabReaches(column);
        } while (column < field && tabsNeeded < static_cast<int>(sizeof tabs) - 1);
        const OperationFacts &facts = operationFacts[op];
        const int added =
            std::snprintf(line + used, static_cast<size_t>(panelLineSize - used), "%.*s  %s%s",
                          tabsNeeded, tabs, facts.formula, facts.integerFormula ? " Int+ " : "");
        if (added < 0) break;
        used += added;
        column += added - tabsNeeded;
    }
    AddLine(list, "%s", line);
}

void AddColumnHeadings(PanelList *list) {
    AddKernelHeading(list);
    // Each data type's label right-aligned in its five places, for each operation.
    char types[panelLineSize] = "KBytes";
    size_t used = std::strlen(types);
    for (int32_t i = 0; i < resultColumns && used < sizeof types; ++i)
        used += static_cast<size_t>(std::snprintf(types + used, sizeof types - used, "%c%5s", tab,
                                                  typeFacts[i % resultTypes].label));
    AddLine(list, "%s", types);
    char units[panelLineSize] = "  Used";
    used = std::strlen(units);
    for (int32_t i = 0; i < resultColumns && used < sizeof units; ++i)
        used +=
            static_cast<size_t>(std::snprintf(units + used, sizeof units - used, "%c MB/S", tab));
    AddLine(list, "%s", units);
}

void AddHeading(PanelList *list) {
    AddLine(list, " Memory Speed Test %s by Orvek Stellamere%10.3f seconds minimum per test",
            versionText, runSettings.testSeconds);
    AddLine(list, " ");
    AddColumnHeadings(list);
    AddLine(list, " ");
}

// A row: its size, then every speed in report column order. With `pendingBlank`, the speeds
// of the row under way not measured yet are left blank: the run clears every speed before it
// starts and a measured one is above 0, so a 0 there has not been measured.
void AddSpeeds(PanelList *list, int32_t usedBytes, const double *speeds, PendingCells pending) {
    if (list->count >= panelMaxLines) return;
    char *line = list->lines[list->count++];
    int used = std::snprintf(line, panelLineSize, "%6d ", usedBytes / 1000);
    for (int i = 0; i < resultColumns && used >= 0 && used < panelLineSize; ++i) {
        const double speed = speeds[reportColumnOrder[i]];
        const char *after = i + 1 < resultColumns ? " " : "";
        const size_t room = static_cast<size_t>(panelLineSize - used);
        used += pending == pendingBlank && speed == 0.0
                    ? std::snprintf(line + used, room, "%c%7s%s", tab, "", after)
                    : std::snprintf(line + used, room, "%c%7.0f%s", tab, speed, after);
    }
}

void AddRow(PanelList *list, int r, PendingCells pending) {
    AddSpeeds(list, resultsTable.usedBytes[r], resultsTable.speeds[r], pending);
}

// A thread section's block: its heading with the thread count, the rows measured so far, and
// the largest spread once the section has ended. Returns the lines of the list that are
// finished (all but a row still under way); the last row becomes the selected line.
int AddThreadBlock(PanelList *list, const ThreadSection &section, PendingCells pending) {
    AddLine(list, " ");
    AddLine(list, " %d Threads at once: MB/s of all threads together, KBytes of all their arrays",
            section.threadCount);
    AddLine(list, " ");
    AddColumnHeadings(list);
    AddLine(list, " ");
    const int rows = RowsShown(section.rowsMeasured, resultRows);
    const int firstRow = list->count;
    for (int r = 0; r < rows; ++r) {
        AddSpeeds(list, section.usedBytes[r], section.speeds[r],
                  r >= section.rowsFinished ? pending : pendingAsZero);
        list->selected = firstRow + r;
    }
    if (!section.ended) return firstRow + RowsShown(section.rowsFinished, rows);
    AddLine(list, " Largest spread of the threads' times, slowest / fastest: %7.2f",
            section.worstSpread);
    return list->count;
}

// A vector section's block: its heading with the set (and thread count), the rows of nine
// figures, then the streaming figures of the rows that have them. Returns the lines of the
// list that are finished, as AddThreadBlock does; the selection stays on the nine figures'
// rows, so that it only ever moves down during a run.
int AddVectorBlock(PanelList *list, const VectorSection &section, PendingCells pending) {
    AddLine(list, " ");
    if (section.threadCount > 0)
        AddLine(list, " Vector %s, %d Threads at once: MB/s of all threads together",
                section.instructionSet, section.threadCount);
    else
        AddLine(list, " Vector %s: the nine tests with vector instructions",
                section.instructionSet);
    AddLine(list, " ");
    AddColumnHeadings(list);
    AddLine(list, " ");
    const int rows = RowsShown(section.rowsMeasured, resultRows);
    const int firstRow = list->count;
    int streamedRows = 0;
    for (int r = 0; r < rows; ++r) {
        AddSpeeds(list, section.usedBytes[r], section.speeds[r],
                  r >= section.rowsFinished ? pending : pendingAsZero);
        list->selected = firstRow + r;
        streamedRows += section.streamed[r];
    }
    int finished = firstRow + RowsShown(section.rowsFinished, rows);
    if (streamedRows == 0) return finished;
    AddLine(list, " ");
    AddLine(list, " Non-temporal stores, beyond %s", section.lastCacheText);
    AddLine(list, "KBytes%c  Add %c Dble%c Sngl%c  Int%cCopy %c Dble%c Sngl%c  Int", tab, tab, tab,
            tab, tab, tab, tab, tab);
    for (int r = 0; r < rows; ++r) {
        if (!section.streamed[r]) continue;
        const double *s = section.streaming[r];
        AddLine(list, "%6d %c%c%7.0f %c%7.0f %c%7.0f %c%c%7.0f %c%7.0f %c%7.0f",
                section.usedBytes[r] / 1000, tab, tab, s[0], tab, s[1], tab, s[2], tab, tab, s[3],
                tab, s[4], tab, s[5]);
    }
    return section.rowsFinished == rows ? list->count : finished;
}

void AddRatioBlock(PanelList *list) {
    const double *average = resultsTable.ratioAverage;
    const double *stdDev = resultsTable.ratioStdDev;
    const int32_t integer2MB = RatioSlot(0, integerGroup);
    const int32_t float2MB = RatioSlot(0, floatingPointGroup);
    const int32_t integer16MB = RatioSlot(1, integerGroup);
    const int32_t float16MB = RatioSlot(1, floatingPointGroup);
    AddLine(list, " Orvek's Memory Ratio for Corvane Tables");
    AddLine(list, " ");
    AddLine(list, "%c%cInteger %c%cFloating Point", tab, tab, tab, tab);
    AddLine(list, "%c%cAverage %cStdDev %cAverage %cStdDev", tab, tab, tab, tab, tab);
    AddLine(list, " Original 2MB  %c%7.0f %c%7.0f %c%7.0f %c%7.0f", tab, average[integer2MB], tab,
            stdDev[integer2MB], tab, average[float2MB], tab, stdDev[float2MB]);
    // The 16 MB entries hold figures of this run only when it reached every reference row.
    if (resultsTable.summaryRows == referenceRows) {
        AddLine(list, " New one 16MB %c%7.0f %c%7.0f %c%7.0f %c%7.0f", tab, average[integer16MB],
                tab, stdDev[integer16MB], tab, average[float16MB], tab, stdDev[float16MB]);
    }
    AddLine(list, " ");
}

void AddMipsBlock(PanelList *list) {
    AddLine(list, " Millions of Instructions Per Second Integer Tests");
    AddLine(list, " ");
    AddLine(list, "MemKB%cr+m*m %c m=m+m%c   m=m %cAverage %c  Ratio", tab, tab, tab, tab, tab);
    int rows = RowsShown(resultsTable.summaryRows, referenceRows);
    for (int j = 0; j < rows; ++j) {
        const double *mips = resultsTable.mips[j];
        AddLine(list, "%7.d %c%7.0f %c%7.0f %c%7.0f %c%7.0f %c%7.0f",
                resultsTable.usedBytes[j] / 1000, tab, mips[mipsDot], tab, mips[mipsAdd], tab,
                mips[mipsCopy], tab, mips[mipsAverage], tab, mips[mipsRatio]);
    }
    AddLine(list, " ");
    AddLine(list, " Maximum MFLOPS %7.0f DP, %7.0f SP", resultsTable.maxDoubleMflops,
            resultsTable.maxSingleMflops);
}

// The latency rows of this run below what comes before; `rows` of them.
void AddLatencyBlock(PanelList *list, int rows) {
    AddLine(list, " ");
    AddLine(list, " Memory Latency Test, nanoseconds per dependent load");
    AddLine(list, " ");
    AddLine(list, "KBytes%c Random%c   Page%c   Huge", tab, tab, tab);
    AddLine(list, "  Used%cns/load%cns/load%cns/load", tab, tab, tab);
    AddLine(list, " ");
    for (int r = 0; r < rows; ++r) {
        const double *ns = latencyTable.nanoseconds[r];
        char huge[16] = "    n/a";
        if (latencyTable.hugeAvailable)
            std::snprintf(huge, sizeof huge, "%7.2f", ns[hugeChainColumn]);
        AddLine(list, "%6d %c%7.2f %c%7.2f %c%s", latencyTable.usedBytes[r] / 1000, tab,
                ns[randomChainColumn], tab, ns[pageChainColumn], tab, huge);
    }
}

// The loaded-latency rows of this run below what comes before; `rows` of them.
void AddLoadedBlock(PanelList *list, int rows) {
    const LoadedLatency &loaded = loadedLatency;
    AddLine(list, " ");
    AddLine(list,
            " Memory Loaded Latency Test: chase on CPU %d, %d KB in %s pages, load threads: %d",
            static_cast<int>(loaded.chaseCpu), static_cast<int>(loaded.chaseKB),
            loaded.hugePages ? "2 MB" : "4 KB", static_cast<int>(loaded.loadThreads));
    AddLine(list, " ");
    AddLine(list, "Kernel%c  Delay%c   Load%cLatency", tab, tab, tab);
    AddLine(list, "      %c ns/64L%c   MB/S%cns/load", tab, tab, tab);
    AddLine(list, " ");
    for (int r = 0; r < rows; ++r)
        AddLine(list, "%6s %c%7d %c%7.0f %c%7.2f", LoadedKernelOfRow(r) == 0 ? "read" : "copy", tab,
                static_cast<int>(LoadedDelayOfRow(r)), tab, loaded.loadMBs[r], tab,
                loaded.nanoseconds[r]);
}

}  // namespace

void BuildTestPanel(PanelContents *panel) {
    PanelList *notes = &panel->notes;
    PanelList *results = &panel->results;
    ClearPanel(panel);

    AddLine(notes, "Maximum RAM size to be tested %d KB at %10.3f seconds per test.",
            runSettings.maxTestedKB, runSettings.testSeconds);
    AddLine(notes, "RAM size from GlobalMemoryStatus %d KB", runSettings.ramKB);
    // The file --results names, where one does: the line is cut to the panel's width.
    AddLine(notes, "After running, results should be in file %s and above", ResultsFilePath());

    if (!resultsTable.resultsAvailable) {
        AddLine(results, "Batch Command %.*s", commandShown, runSettings.commandText);
        panel->finishedLines = results->count;
        return;
    }

    int rows = RowsShown(resultsTable.rowsMeasured, resultRows);
    AddHeading(results);
    for (int r = 0; r < rows; ++r) AddRow(results, r, pendingAsZero);
    AddLine(results, " ");
    if (rows > 9) AddRatioBlock(results);
    AddMipsBlock(results);
    if (latencyTable.begun) AddLatencyBlock(results, RowsShown(latencyTable.rowsFinished, rows));
    const int sections = RowsShown(threadResults.sectionCount, maxThreadSections);
    for (int s = 0; s < sections; ++s)
        AddThreadBlock(results, threadResults.sections[s], pendingAsZero);
    for (int v = 0; v < RowsShown(vectorResults.sectionCount, maxVectorSections); ++v)
        AddVectorBlock(results, vectorResults.sections[v], pendingAsZero);
    if (loadedLatency.begun)
        AddLoadedBlock(results, RowsShown(loadedLatency.rowsFinished, loadedRows));
    // The first ratio line when there is a ratio block.
    results->selected = rows + 11;
    panel->finishedLines = results->count;
}

void BuildRunningLog(PanelContents *panel, PendingCells pending) {
    PanelList *notes = &panel->notes;
    PanelList *results = &panel->results;
    ClearPanel(panel);

    AddLine(notes, "Maximum RAM size to be tested %d KB", runSettings.maxTestedKB);
    AddLine(notes,
            "Flashing disk light suggest insufficient RAM and paging activity to/from RAM "
            "and disk.");
    AddLine(notes, "Press ESC to cancel and exit program. It might take some time.");

    if (!resultsTable.resultsAvailable) return;

    int rows = RowsShown(resultsTable.rowsMeasured, resultRows);
    const int rowsFinished = RowsShown(resultsTable.rowsFinished, rows);
    AddHeading(results);
    for (int r = 0; r < rows; ++r) {
        AddRow(results, r, r >= rowsFinished ? pending : pendingAsZero);
        results->selected = panelHeadingLines + r;
    }
    int finished = panelHeadingLines + rowsFinished;
    if (latencyTable.begun) {
        const int latencyRows = RowsShown(latencyTable.rowsMeasured, rows);
        AddLatencyBlock(results, latencyRows);
        finished = rows + panelHeadingLines + panelLatencyHeadingLines +
                   RowsShown(latencyTable.rowsFinished, latencyRows);
        if (latencyRows > 0) results->selected = results->count - 1;
    }
    const int sections = RowsShown(threadResults.sectionCount, maxThreadSections);
    for (int s = 0; s < sections; ++s)
        finished = AddThreadBlock(results, threadResults.sections[s], pending);
    for (int v = 0; v < RowsShown(vectorResults.sectionCount, maxVectorSections); ++v)
        finished = AddVectorBlock(results, vectorResults.sections[v], pending);
    if (loadedLatency.begun) {
        AddLoadedBlock(results, RowsShown(loadedLatency.rowsFinished, loadedRows));
        finished = results->count;
        results->selected = results->count - 1;
    }
    panel->finishedLines = finished < results->count ? finished : results->count;
}
