// The latency sweep: the three chains at every size of the run, one section of the results
// file.
#include "run/latency_sweep.h"

#include <cstdint>

#include "core/frontend.h"
#include "core/settings.h"
#include "engine/chase.h"
#include "platform/platform.h"
#include "report/latency_file.h"
#include "report/latency_table.h"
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

}  // namespace

const RunPart latencyPart = {Prepare,     WriteHeading,    Allocate, Release,
                             MeasureRows, WriteLatencyEnd, 0};
