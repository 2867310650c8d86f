// A whole run: the results file from heading to machine description, every size with its
// nine timed kernels, the Running Log after every kernel, and the failure and cancel paths.
#include "engine/sweep.h"

#include <cstdio>
#include <cstring>

#include "engine/kernels.h"
#include "engine/timed_run.h"
#include "platform/platform.h"
#include "report/memory_ratio.h"
#include "report/mips_summary.h"
#include "report/results_file.h"
#include "report/results_table.h"
#include "shell/frontend.h"
#include "shell/settings.h"
#include "sysinfo/system_description.h"

// RunTests carries one run from start to finish on the calling thread: it opens and locks the
// results file, allocates two arrays, then walks the sizes row by row. Each TimedRun speed passes
// through StoreSpeed into resultsTable, which the log refresh, the row line and the closing
// summaries follow. Failures and cancels leave through EndRun, which records the outcome in
// runOutcome and asks the program to quit.
const char resultsFileName[] = "ZiraVEDO.txt";
int32_t runOutcome = runCompleted;

// Any difference from the baseline counts, so a state that was already set when the baseline was
// taken does not cancel the run.
int32_t CheckEscape() { return ReadEscapeState() != runSettings.escBaseline ? 1 : 0; }

namespace {

// The stores that follow each kernel's speed, by run order.
void StoreSpeed(int32_t row, int order, double speed) {
    // Speeds arrive in run order but are stored by the kernel's own column, so the two orders may
    // differ.
    resultsTable.speeds[row][testKernels[order].column] = speed;
    switch (order) {
        case 0:
            // The row counts as measured from its first kernel on; its later columns hold the
            // zeros from RunTests' memset until their kernels finish.
            resultsTable.rowsMeasured = row + 1;
            if (speed > resultsTable.maxDoubleDot) resultsTable.maxDoubleDot = speed;
            break;
        case 1:
            if (speed > resultsTable.maxSingleDot) resultsTable.maxSingleDot = speed;
            break;
        case 2:
            // Only the integer kernels, orders 2, 5 and 8 of testKernels, yield a MIPS figure;
            // reordering that table means changing these cases too.
            resultsTable.mips[row][0] = DotMips(speed);
            break;
        case 5:
            resultsTable.mips[row][1] = AddMips(speed);
            break;
        case 8:
            resultsTable.mips[row][2] = CopyMips(speed);
            break;
        default:
            break;
    }
}

// Always returns 0, so that an exit path of RunTests can return its result directly.
int32_t EndRun(int32_t outcome) {
    shellState.quitRequested = 1;
    runOutcome = outcome;
    return 0;
}

const char writeFailure[] = "Cannot write results file";

// A write or flush failed: nothing more is written, and the run fails. A buffer may be null.
int32_t FailWriting(FILE *file, void *x, void *y, size_t bufferBytes) {
    // The report comes before the cleanup, and bufferBytes must be the size the buffers were
    // allocated with.
    ReportRunFailure(writeFailure);
    if (x) platform.release(x, bufferBytes);
    if (y) platform.release(y, bufferBytes);
    std::fclose(file);
    return EndRun(runFailed);
}

}  // namespace

int32_t RunTests() {
    std::memset(resultsTable.speeds, 0, sizeof resultsTable.speeds);
    // The entry just after those of the rows to be run holds the size of each array.
    const size_t bufferBytes = static_cast<size_t>(sizeTable.bufferBytes[runSettings.sizeCount]);
    DrawStatusText("                          Allocating Memory  ");

    FILE *file = OpenResultsFile(resultsFileName);
    if (!file) {
        ReportRunFailure("Cannot open results file");
        return EndRun(runFailed);
    }
    // A second run at the same time would interleave its lines with ours.
    if (!LockForOneWriter(file)) {
        std::fclose(file);
        // The detail is set for this one report and cleared again, so that a later failure does
        // not carry it.
        shellState.failureDetail = "Another run is using the results file";
        ReportRunFailure("Cannot open results file");
        shellState.failureDetail = nullptr;
        return EndRun(runFailed);
    }
    FormatTimestamp();
    WriteSectionHeading(file);
    if (ResultsWriteFailed(file)) return FailWriting(file, nullptr, nullptr, bufferBytes);

    void *x = platform.allocateZeroed(bufferBytes);
    // y stays null when x could not be allocated, so the single test below covers both; x alone
    // may still need releasing.
    void *y = x ? platform.allocateZeroed(bufferBytes) : nullptr;
    if (!y) {
        ReportRunFailure("Cannot allocate memory");
        WriteAllocationFailure(file);
        std::fclose(file);
        if (x) platform.release(x, bufferBytes);
        return EndRun(runFailed);
    }

    WriteColumnHeading(file);
    if (ResultsWriteFailed(file)) return FailWriting(file, x, y, bufferBytes);
    resultsTable.rowsMeasured = 0;
    resultsTable.resultsAvailable = 1;
    DrawStatusText("                           Running Tests                    ");
    FlushDrawing();
    RefreshRunningLog();
    WriteUnitsLine(file);
    if (ResultsWriteFailed(file)) return FailWriting(file, x, y, bufferBytes);
    resultsTable.maxDoubleDot = 0.0;
    resultsTable.maxSingleDot = 0.0;

    for (int32_t row = 0; row < runSettings.sizeCount; ++row) {
        const int32_t n = sizeTable.elementCount[row];
        // Both arrays together, 8n bytes each: n = 1000 gives 16000.
        resultsTable.usedBytes[row] = 16 * n;
        for (int order = 0; order < 9; ++order) {
            StoreSpeed(row, order, TimedRun(&testKernels[order], x, y, n));
            RefreshRunningLog();
            // Checked only between kernels, so a cancel waits for the current TimedRun to end, and
            // the unfinished row gets no row line.
            if (CheckEscape()) {
                WriteCancelMark(file);
                platform.release(x, bufferBytes);
                platform.release(y, bufferBytes);
                std::fflush(file);
                if (!CloseResultsFile(file)) {
                    ReportRunFailure(writeFailure);
                    return EndRun(runFailed);
                }
                return EndRun(runCancelled);
            }
        }
        RefreshRunningLog();
        WriteRowLine(file, row);
        if (ResultsWriteFailed(file)) return FailWriting(file, x, y, bufferBytes);
    }

    FormatTimestamp();
    if (runSettings.batchMode) CloseRunningLog();
    WriteEndLine(file);
    MemoryRatioSummary(file);
    MipsSummary(file);
    DescribeSystem();
    WriteSystemLines(file);
    // The result is kept until the arrays are released, so both outcomes free them once.
    const int32_t written = CloseResultsFile(file);
    if (!written) ReportRunFailure(writeFailure);
    platform.release(x, bufferBytes);
    platform.release(y, bufferBytes);
    if (!written) return EndRun(runFailed);

    shellState.testsRunning = 0;
    if (!runSettings.batchMode) ShowTestPanel(shellState.mainWindow);
    PaintClosingRectangle();
    runOutcome = runCompleted;
    return 1;
}
