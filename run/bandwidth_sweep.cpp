// The bandwidth sweep: two work buffers for the largest size, and for every size the nine
// kernels timed one after another, each speed stored and shown, the row written once whole.
#include "run/bandwidth_sweep.h"

#include "core/frontend.h"
#include "core/settings.h"
#include "engine/kernels.h"
#include "engine/timed_run.h"
#include "platform/platform.h"
#include "report/results_file.h"
#include "report/summaries.h"

namespace {

struct WorkBuffers {
    size_t bytes;  // of each
    void *x;       // allocated first
    void *y;
};

WorkBuffers buffers;

const char *Allocate(int32_t) {
    buffers.bytes = static_cast<size_t>(sizeTable.bufferBytes[runSettings.sizeCount]);
    buffers.x = platform.allocateZeroed(buffers.bytes);
    buffers.y = buffers.x ? platform.allocateZeroed(buffers.bytes) : nullptr;
    return buffers.y ? nullptr : "Cannot allocate memory";
}

void Release() {
    if (buffers.x) platform.release(buffers.x, buffers.bytes);
    if (buffers.y) platform.release(buffers.y, buffers.bytes);
    buffers.x = buffers.y = nullptr;
}

void WriteHeading(FILE *file, int32_t) {
    WriteSectionHeading(file);
}

RunOutcome MeasureRows(FILE *file) {
    WriteColumnHeading(file);
    RunOutcome outcome = WriteOutcome(file);
    if (outcome != runCompleted) return outcome;
    resultsTable.rowsMeasured = 0;
    resultsTable.rowsFinished = 0;
    resultsTable.resultsAvailable = 1;
    DrawStatusText("                           Running Tests                    ");
    FlushDrawing();
    RefreshRunningLog();
    WriteUnitsLine(file);
    if ((outcome = WriteOutcome(file)) != runCompleted) return outcome;
    resultsTable.maxDoubleDot = 0.0;
    resultsTable.maxSingleDot = 0.0;

    for (int32_t row = 0; row < runSettings.sizeCount; ++row) {
        const int32_t n = sizeTable.elementCount[row];
        resultsTable.usedBytes[row] = RowBytesOf(n);
        for (const TestKernel &kernel : testKernels) {
            StoreSpeed(row, kernel.column, TimedRun(&kernel, buffers.x, buffers.y, n));
            RefreshRunningLog();
            if (CancelRequested(file)) return runCancelled;
        }
        // Finished from the refresh that shows it whole, the point it is written from.
        resultsTable.rowsFinished = row + 1;
        RefreshRunningLog();
        WriteRowLine(file, row);
        if ((outcome = WriteOutcome(file)) != runCompleted) return outcome;
    }
    return runCompleted;
}

void WriteTail(FILE *file) {
    ComputeSummaries();
    WriteSectionTail(file);
}

}  // namespace

const RunPart bandwidthPart = {nullptr, WriteHeading, Allocate, Release, MeasureRows, WriteTail, 1};
