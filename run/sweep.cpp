// A whole run: the results file opened and closed, the parts of the run's parts table cleared
// and then measured in order; the Running Log closed after the last.
#include "run/sweep.h"

#include <cerrno>
#include <cstdio>

#include "core/extra_options.h"
#include "core/frontend.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "report/results_file.h"
#include "resources/program_text.h"
#include "run/run_part.h"
#include "run/run_parts.h"

const char resultsFileName[] = QR_RESULTS_FILE_NAME;
const char writeFailureText[] = "Cannot write results file";
RunOutcome runOutcome = runCompleted;

namespace {

// The results file for this run, locked against a second run at the same time; nullptr after
// the failure is reported (nothing written then). `keptBytes` is what it held before.
FILE *OpenForTheRun(int64_t *keptBytes) {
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
        return nullptr;
    }
    *keptBytes = RegularFileSize(file);
    // A device is neither read back nor cut.
    if (*keptBytes > 0) StartOnWholeLine(file);
    return file;
}

// The parts asked for, in the order the file has them, up to the first that does not complete.
RunOutcome MeasureParts(FILE *file) {
    RunOutcome outcome = runCompleted;
    for (int32_t i = 0; i < runPartCount && outcome == runCompleted; ++i) {
        const RunPartRow &row = runParts[i];
        if (row.askedBy && !(extraOptions.*row.askedBy)) continue;
        outcome = row.perThreadCount
                      ? MeasurePartForCounts(*row.part, file, extraOptions.threadCounts,
                                             extraOptions.threadCountCount)
                      : MeasurePart(*row.part, file, 0);
    }
    return outcome;
}

}  // namespace

int32_t RunTests() {
    for (int32_t i = 0; i < runPartCount; ++i)
        if (runParts[i].clearRecord) runParts[i].clearRecord();
    DrawStatusText("                          Allocating Memory  ");
    int64_t keptBytes = 0;
    FILE *file = OpenForTheRun(&keptBytes);
    if (!file) {
        shellState.quitRequested = 1;
        runOutcome = runFailed;
        return 0;
    }

    RunOutcome outcome = MeasureParts(file);
    if (outcome == runCompleted && runSettings.batchMode) CloseRunningLog();
    // The one way out for the file, however the run ended. A run that has not failed yet
    // fails when its file cannot be closed whole; a failed one leaves no torn line behind.
    const int32_t failedBefore = ResultsWriteFailed(file);
    const int32_t closeError =
        CloseCuttingTornLine(file, failedBefore, keptBytes < 0 ? 0 : keptBytes);
    if ((failedBefore || closeError) && outcome != runFailed)
        outcome = WriteFailure(failedBefore ? resultsWriteError : closeError);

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
