// The latency sweep: both chains at every size of the run, one section of the results file.
#include "run/latency_sweep.h"

#include <cerrno>
#include <cstdint>

#include "core/frontend.h"
#include "core/settings.h"
#include "engine/chase.h"
#include "engine/timed_run.h"
#include "platform/platform.h"
#include "report/latency_file.h"
#include "report/latency_table.h"
#include "report/results_file.h"
#include "sysinfo/cache_description.h"
#include "sysinfo/system_description.h"

namespace {

size_t RowBytes(int32_t row) {
    return static_cast<size_t>(RowBytesOf(sizeTable.elementCount[row]));
}

// The buffer of the largest row in whole pages, and room for the chain builder's order.
struct ChaseBuffers {
    void *lines;
    size_t lineBytes;
    uint32_t *order;
    size_t orderBytes;
};

bool Allocate(ChaseBuffers *buffers) {
    const size_t largest = RowBytes(runSettings.sizeCount - 1);
    buffers->lineBytes = (largest + chasePageBytes - 1) / chasePageBytes * chasePageBytes;
    buffers->orderBytes = largest / chaseLineBytes * sizeof(uint32_t);
    buffers->lines = platform.allocateZeroed(buffers->lineBytes);
    // Before the first touch, so that no huge page is ever put under it.
    if (buffers->lines) platform.adviseSmallPages(buffers->lines, buffers->lineBytes);
    buffers->order = buffers->lines
                         ? static_cast<uint32_t *>(platform.allocateZeroed(buffers->orderBytes))
                         : nullptr;
    return buffers->order != nullptr;
}

void Release(ChaseBuffers *buffers) {
    if (buffers->order) platform.release(buffers->order, buffers->orderBytes);
    if (buffers->lines) platform.release(buffers->lines, buffers->lineBytes);
}

bool EscapePressed() {
    return ReadEscapeState() != runSettings.escBaseline;
}

RunOutcome WriteFailed() {
    shellState.resultsFileError = errno;
    ReportRunFailure(writeFailureText);
    return runFailed;
}

// Builds and times each chain of every row; stops at a cancel or a failed write.
RunOutcome MeasureLatencyRows(FILE *file, const ChaseBuffers &buffers) {
    for (int32_t row = 0; row < runSettings.sizeCount; ++row) {
        const size_t bytes = RowBytes(row);
        const uint32_t lineCount = static_cast<uint32_t>(bytes / chaseLineBytes);
        latencyTable.usedBytes[row] = static_cast<int32_t>(bytes);
        for (int32_t column = randomChainColumn; column <= pageChainColumn; ++column) {
            void *const *start =
                column == randomChainColumn
                    ? BuildRandomChain(buffers.lines, lineCount, buffers.order, chaseSeed)
                    : BuildPageOrderedChain(buffers.lines, lineCount, buffers.order, chaseSeed);
            StoreLatency(row, column, TimedChase(start, ChaseHops));
            RefreshRunningLog();
            if (EscapePressed()) {
                WriteCancelMark(file);
                return runCancelled;
            }
        }
        latencyTable.rowsFinished = row + 1;
        RefreshRunningLog();
        WriteLatencyRow(file, row);
        if (ResultsWriteFailed(file)) return WriteFailed();
    }
    return runCompleted;
}

}  // namespace

RunOutcome MeasureLatency(FILE *file) {
    ResetLatencyTable();
    FormatCaches(ReportedCaches(), latencyTable.cachesText, sizeof latencyTable.cachesText);
    FormatTimestamp();
    WriteLatencyHeading(file);
    if (ResultsWriteFailed(file)) return WriteFailed();

    ChaseBuffers buffers = {nullptr, 0, nullptr, 0};
    if (!Allocate(&buffers)) {
        Release(&buffers);
        ReportRunFailure("Cannot allocate memory");
        WriteAllocationFailure(file);
        return runFailed;
    }
    WriteLatencyColumns(file);
    RunOutcome outcome = ResultsWriteFailed(file) ? WriteFailed() : runCompleted;
    if (outcome == runCompleted) {
        latencyTable.begun = 1;
        RefreshRunningLog();
        outcome = MeasureLatencyRows(file, buffers);
    }
    Release(&buffers);
    if (outcome != runCompleted) return outcome;

    FormatTimestamp();
    if (runSettings.batchMode) CloseRunningLog();
    WriteLatencyEnd(file);
    DescribeSystem();
    WriteSystemLines(file);
    return ResultsWriteFailed(file) ? WriteFailed() : runCompleted;
}
