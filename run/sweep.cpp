// A whole run: the results file from heading to machine description, every size with its
// nine timed kernels, the Running Log after every kernel, and the failure and cancel paths.
#include "run/sweep.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/extra_options.h"
#include "core/frontend.h"
#include "core/settings.h"
#include "engine/kernels.h"
#include "engine/timed_run.h"
#include "platform/platform.h"
#include "report/latency_table.h"
#include "report/results_file.h"
#include "report/summaries.h"
#include "report/thread_results.h"
#include "resources/program_text.h"
#include "run/latency_sweep.h"
#include "run/thread_sweep.h"
#include "sysinfo/system_description.h"

const char resultsFileName[] = QR_RESULTS_FILE_NAME;
const char writeFailureText[] = "Cannot write results file";
RunOutcome runOutcome = runCompleted;

namespace {

// 1 when the escape state differs from runSettings.escBaseline (cancel), else 0.
int32_t CheckEscape() {
    return ReadEscapeState() != runSettings.escBaseline ? 1 : 0;
}

// A write or flush failed: nothing more is written, and the run fails.
RunOutcome WriteFailed() {
    shellState.resultsFileError = errno;
    ReportRunFailure(writeFailureText);
    return runFailed;
}

// Every size with its nine kernels, each row written once its last kernel is stored, then
// the end of the section. Stops at the first write that fails (reported here) or at a cancel.
RunOutcome MeasureRows(FILE *file, void *x, void *y) {
    WriteColumnHeading(file);
    if (ResultsWriteFailed(file)) return WriteFailed();
    resultsTable.rowsMeasured = 0;
    resultsTable.rowsFinished = 0;
    resultsTable.resultsAvailable = 1;
    DrawStatusText("                           Running Tests                    ");
    FlushDrawing();
    RefreshRunningLog();
    WriteUnitsLine(file);
    if (ResultsWriteFailed(file)) return WriteFailed();
    resultsTable.maxDoubleDot = 0.0;
    resultsTable.maxSingleDot = 0.0;

    for (int32_t row = 0; row < runSettings.sizeCount; ++row) {
        const int32_t n = sizeTable.elementCount[row];
        resultsTable.usedBytes[row] = RowBytesOf(n);
        for (const TestKernel &kernel : testKernels) {
            StoreSpeed(row, kernel.column, TimedRun(&kernel, x, y, n));
            RefreshRunningLog();
            if (CheckEscape()) {
                WriteCancelMark(file);
                return runCancelled;
            }
        }
        // Finished from the refresh that shows it whole, the point it is written from.
        resultsTable.rowsFinished = row + 1;
        RefreshRunningLog();
        WriteRowLine(file, row);
        if (ResultsWriteFailed(file)) return WriteFailed();
    }

    FormatTimestamp();
    // With a latency sweep to follow, the log stays open for its rows.
    if (runSettings.batchMode && !extraOptions.latency) CloseRunningLog();
    ComputeSummaries();
    WriteSectionTail(file);
    DescribeSystem();
    WriteSystemLines(file);
    return runCompleted;
}

}  // namespace

int32_t RunTests() {
    std::memset(resultsTable.speeds, 0, sizeof resultsTable.speeds);
    ResetLatencyTable();
    ClearThreadResults();
    const size_t bufferBytes = static_cast<size_t>(sizeTable.bufferBytes[runSettings.sizeCount]);
    DrawStatusText("                          Allocating Memory  ");

    // A pipe takes the rows without blocking (the file is opened for reading too), and they
    // are gone unless someone reads them; a socket cannot be opened at all.
    shellState.resultsFileError = 0;
    const char *path = ResultsFilePath();
    const int32_t kind = KindOfPath(path);
    FILE *file = kind == pathKeeps ? OpenResultsFile(path) : nullptr;
    if (kind == pathKeeps && !file) shellState.resultsFileError = errno;
    static char pathDetail[maxResultsPath + 80];
    if (kind == pathIsPipe || kind == pathIsSocket) {
        std::snprintf(pathDetail, sizeof pathDetail, "%s is %s", path,
                      kind == pathIsPipe
                          ? "a named pipe (FIFO): what is written into it would be lost"
                          : "a socket");
        shellState.failureDetail = pathDetail;
    }
    if (file && !LockForOneWriter(file)) {
        // A second run at the same time would interleave its lines with ours.
        std::fclose(file);
        file = nullptr;
        shellState.failureDetail = "Another run is using the results file";
    }
    if (!file) {
        ReportRunFailure("Cannot open results file");
        shellState.failureDetail = nullptr;
        shellState.quitRequested = 1;
        runOutcome = runFailed;
        return 0;
    }
    FormatTimestamp();
    WriteSectionHeading(file);

    void *x = nullptr;
    void *y = nullptr;
    RunOutcome outcome = runFailed;
    if (ResultsWriteFailed(file)) {
        outcome = WriteFailed();
    } else {
        x = platform.allocateZeroed(bufferBytes);
        y = x ? platform.allocateZeroed(bufferBytes) : nullptr;
        if (y) {
            outcome = MeasureRows(file, x, y);
            if (outcome == runCompleted && extraOptions.latency) {
                // The chase buffer gets the memory these held.
                platform.release(x, bufferBytes);
                platform.release(y, bufferBytes);
                x = y = nullptr;
                outcome = MeasureLatency(file);
            }
        } else {
            ReportRunFailure("Cannot allocate memory");
            WriteAllocationFailure(file);
        }
    }

    // The single-thread buffers go before the thread sections, whose threads take their own.
    if (x) platform.release(x, bufferBytes);
    if (y) platform.release(y, bufferBytes);
    if (outcome == runCompleted && extraOptions.threadCountCount > 0)
        outcome =
            MeasureThreadSections(file, extraOptions.threadCounts, extraOptions.threadCountCount);

    // The one way out for the file, however the run ended. A run that has not failed yet
    // fails when its file cannot be closed whole.
    if (!CloseResultsFile(file) && outcome != runFailed) outcome = WriteFailed();

    runOutcome = outcome;
    if (outcome != runCompleted) {
        shellState.quitRequested = 1;
        return 0;
    }
    shellState.testsRunning = 0;
    if (!runSettings.batchMode) ShowTestPanel(shellState.mainWindow);
    PaintClosingRectangle();
    return 1;
}
