// The steps every part of a run takes alike, around its own row loop.
#include "run/run_part.h"

#include <cerrno>

#include "core/frontend.h"
#include "core/settings.h"
#include "report/results_file.h"
#include "sysinfo/system_description.h"

int32_t CancelRequested(FILE *file) {
    // Any difference from the baseline state cancels, not one particular value.
    if (ReadEscapeState() == runSettings.escBaseline) return 0;
    WriteCancelMark(file);
    return 1;
}

RunOutcome WriteFailure(int32_t error) {
    // An error of 0 is stored as EIO, so a failed write never leaves resultsFileError at 0.
    shellState.resultsFileError = error ? error : EIO;
    ReportRunFailure(writeFailureText);
    return runFailed;
}

RunOutcome WriteOutcome(FILE *file) {
    return ResultsWriteFailed(file) ? WriteFailure(resultsWriteError) : runCompleted;
}

RunOutcome MeasurePart(const RunPart &part, FILE *file, int32_t parameter) {
    const char *refusal = part.prepare ? part.prepare(parameter) : nullptr;
    if (refusal) {
        ReportRunFailure(refusal);
        return runFailed;
    }
    FormatTimestamp();
    part.writeHeading(file, parameter);
    RunOutcome outcome = WriteOutcome(file);
    // Nothing is acquired yet, so this return owes no release.
    if (outcome != runCompleted) return outcome;

    const char *shortage = part.acquire(parameter);
    if (shortage) {
        ReportRunFailure(shortage);
        WriteAllocationFailure(file);
        // A failed acquire may have taken some of its blocks, so release has to cope with a
        // partial set.
        part.release();
        return runFailed;
    }
    outcome = part.measureRows(file);
    // A part that holds through its tail is still released here when its rows fail or are
    // cancelled, because the next line returns before the later release.
    if (outcome != runCompleted || !part.holdsThroughTail) part.release();
    if (outcome != runCompleted) return outcome;

    FormatTimestamp();
    part.writeTail(file);
    DescribeSystem();
    WriteSystemLines(file);
    if (part.holdsThroughTail) part.release();
    // Write errors from the tail and machine lines surface only here, after the release.
    return WriteOutcome(file);
}

RunOutcome MeasurePartForCounts(const RunPart &part, FILE *file, const int32_t *counts,
                                int32_t countCount) {
    RunOutcome outcome = runCompleted;
    // With a count of 0 nothing is measured and the result is runCompleted.
    for (int32_t i = 0; i < countCount && outcome == runCompleted; ++i)
        outcome = MeasurePart(part, file, counts[i]);
    return outcome;
}
