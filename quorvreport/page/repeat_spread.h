// How far the repeats of a group disagree: the worst cells' highest over lowest figure, and
// the words the page gives it.
#pragma once

#include <cstdint>
#include <string>

#include "quorvreport/runs/report_runs.h"

// Repeats whose cells differ by more than this factor were disturbed.
const double disturbedSpread = 1.15;

struct RepeatSpread {
    double worst;  // the largest highest/lowest of a cell; 1 when no cell has two figures
    int32_t row;   // that cell's size and column; -1 when none
    int32_t column;
    double byOperation[resultOperations];  // the largest of each operation's cells
};

// Of a group's cells with at least two figures, all positive.
RepeatSpread SpreadOfRepeats(const ReportRun &run);

// "spread of the 3 runs up to 1.90x (highest/lowest), the most in double add at 16 KB";
// "" for a run that is no group of several.
std::string RepeatSpreadText(const ReportRun &run);

// Where repeats differ by more than disturbedSpread: "the 3 runs differ by up to 1.9x in add
// and copy: the machine was disturbed; --best shows the undisturbed figure" (of a --best run,
// that the figures here are the best); otherwise "".
std::string DisagreementText(const ReportRun &run);
