// A part of a run (the bandwidth sweep, the latency sweep, a thread section) as the one place
// that orders the parts (RunTests) sees it, and the steps every part's row loop shares: the
// cancel check and the write-failure path.
#pragma once

#include <cstdint>
#include <cstdio>

#include "run/sweep.h"

// What a part does between the lines every part writes alike. `parameter` is the thread count
// of a thread section, 0 for the other parts.
struct RunPart {
    // Readies the part's records before any of its lines; nullptr, or the failure to report
    // (nothing of the part is then written). May be nullptr.
    const char *(*prepare)(int32_t parameter);
    // The part's first lines, after its start stamp (timestampText); flushed.
    void (*writeHeading)(FILE *file, int32_t parameter);
    // Takes what the rows need; nullptr, or the failure to report (what was taken stays for
    // `release`).
    const char *(*acquire)(int32_t parameter);
    // Gives back whatever `acquire` took, all of it or part; nothing when it took nothing.
    void (*release)();
    // The lines before the rows, then the row loop: runCompleted once every row is written,
    // else what CancelRequested or WriteOutcome made of the step that stopped it.
    RunOutcome (*measureRows)(FILE *file);
    // The lines between the rows and the machine lines, after the end stamp (timestampText).
    void (*writeTail)(FILE *file);
    // 1 when what `acquire` took is held until the machine lines are written (their free
    // memory is then read with it still taken, as after the bandwidth sweep), 0 when it goes
    // as soon as the rows are done.
    int32_t holdsThroughTail;
};

// The whole part on `file`: prepare, start stamp and heading, acquire, rows, release, end stamp,
// tail, machine lines. A refusal, a failed allocation (reported, with the allocation-failure
// line), a write failure or a cancel ends it there; what was taken is released on every way
// out. Blocks for the part's whole length.
RunOutcome MeasurePart(const RunPart &part, FILE *file, int32_t parameter);

// MeasurePart for each of the `countCount` counts in `counts` as its parameter, in that order,
// up to the first that does not complete (a thread section for each --threads count).
RunOutcome MeasurePartForCounts(const RunPart &part, FILE *file, const int32_t *counts,
                                int32_t countCount);

// 1 when ESC (or a stop request) asks to cancel, after the cancel mark is written to `file`;
// else 0. Called between kernels and chains, never inside a timed run.
int32_t CancelRequested(FILE *file);

// The run's one write failure: reported with `error`, the errno of the call that failed
// (shellState.resultsFileError, which a front end shows with the file's path); runFailed.
RunOutcome WriteFailure(int32_t error);

// runCompleted while every write of `file` has succeeded, else WriteFailure with the error
// of the first write that failed.
RunOutcome WriteOutcome(FILE *file);
