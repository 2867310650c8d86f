// The latency sweep: the three chains at every size of the run, one section of the results
// file; and its block of the panels.
#include "run/latency_sweep.h"

#include <cstdint>
#include <cstdio>

#include "core/frontend.h"
#include "core/settings.h"
#include "engine/chase.h"
#include "platform/platform.h"
#include "report/latency_file.h"
#include "report/latency_table.h"
#include "report/results_table.h"
#include "sysinfo/cache_description.h"

namespace {

size_t RowBytes(int32_t row) {
    return static_cast<size_t>(RowBytesOf(sizeTable.elementCount[row]));
}

// The buffer of the largest row in whole pages, the same size again in huge pages where they
// can be had, and room for the chain builder's order.
struct ChaseBuffers {
    void *lines;
    size_t lineBytes;
    void *hugeLines;
    uint32_t *order;
    size_t orderBytes;
};

ChaseBuffers buffers;

const char *Prepare(int32_t) {
    ResetLatencyTable();
    latencyTable.hugeColumn = 1;
    FormatCaches(ReportedCaches(), latencyTable.cachesText, sizeof latencyTable.cachesText);
    return nullptr;
}

void WriteHeading(FILE *file, int32_t) {
    WriteLatencyHeading(file);
}

const char *Allocate(int32_t) {
    const size_t largest = RowBytes(runSettings.sizeCount - 1);
    buffers.lineBytes = (largest + chasePageBytes - 1) / chasePageBytes * chasePageBytes;
    buffers.orderBytes = largest / chaseLineBytes * sizeof(uint32_t);
    buffers.lines = platform.allocateZeroed(buffers.lineBytes);
    // Before the first touch, so that no huge page is ever put under it.
    if (buffers.lines) platform.adviseSmallPages(buffers.lines, buffers.lineBytes);
    buffers.order = buffers.lines
                        ? static_cast<uint32_t *>(platform.allocateZeroed(buffers.orderBytes))
                        : nullptr;
    if (!buffers.order) return "Cannot allocate memory";
    // Huge pages missing leave the run whole: the column is marked and the section says why.
    buffers.hugeLines = platform.allocateHuge(buffers.lineBytes, latencyTable.hugeAbsentText,
                                              sizeof latencyTable.hugeAbsentText);
    latencyTable.hugeAvailable = buffers.hugeLines != nullptr;
    return nullptr;
}

void Release() {
    if (buffers.hugeLines) platform.releaseHuge(buffers.hugeLines, buffers.lineBytes);
    if (buffers.order) platform.release(buffers.order, buffers.orderBytes);
    if (buffers.lines) platform.release(buffers.lines, buffers.lineBytes);
    buffers = ChaseBuffers();
}

// Builds and times each chain of every row; stops at a cancel or a failed write.
RunOutcome MeasureRows(FILE *file) {
    WriteLatencyColumns(file);
    RunOutcome outcome = WriteOutcome(file);
    if (outcome != runCompleted) return outcome;
    latencyTable.begun = 1;
    RefreshRunningLog();
    for (int32_t row = 0; row < runSettings.sizeCount; ++row) {
        const size_t bytes = RowBytes(row);
        const uint32_t lineCount = static_cast<uint32_t>(bytes / chaseLineBytes);
        latencyTable.usedBytes[row] = static_cast<int32_t>(bytes);
        const int32_t columns = buffers.hugeLines ? latencyColumns : hugeChainColumn;
        for (int32_t column = randomChainColumn; column < columns; ++column) {
            void *const *start =
                column == pageChainColumn
                    ? BuildPageOrderedChain(buffers.lines, lineCount, buffers.order, chaseSeed)
                    : BuildRandomChain(
                          column == hugeChainColumn ? buffers.hugeLines : buffers.lines, lineCount,
                          buffers.order, chaseSeed);
            StoreLatency(row, column, TimedChase(start, ChaseHops));
            RefreshRunningLog();
            if (CancelRequested(file)) return runCancelled;
        }
        latencyTable.rowsFinished = row + 1;
        RefreshRunningLog();
        WriteLatencyRow(file, row);
        if ((outcome = WriteOutcome(file)) != runCompleted) return outcome;
    }
    return runCompleted;
}

const char tab = '\t';
// The lines that open the latency rows: an empty line, the title, an empty line and two
// heading lines, then an empty line.
const int latencyHeadingLines = 6;

// The latency rows of this run below what comes before; `rows` of them.
void AddLatencyLines(PanelList *list, int rows) {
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

}  // namespace

int AddLatencyBlock(PanelList *list, PanelDialog dialog, PendingCells, int finished) {
    if (!latencyTable.begun) return finished;
    const int rows = RowsShown(resultsTable.rowsMeasured, resultRows);
    if (dialog == inTestPanel) {
        AddLatencyLines(list, RowsShown(latencyTable.rowsFinished, rows));
        return finished;
    }
    const int latencyRows = RowsShown(latencyTable.rowsMeasured, rows);
    const int before = list->count;
    AddLatencyLines(list, latencyRows);
    if (latencyRows > 0) list->selected = list->count - 1;
    return before + latencyHeadingLines + RowsShown(latencyTable.rowsFinished, latencyRows);
}

const RunPart latencyPart = {Prepare,     WriteHeading,    Allocate, Release,
                             MeasureRows, WriteLatencyEnd, 0};
