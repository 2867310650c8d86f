// Each run's headline figures at places that are the same for every selected run: the
// smallest size (4 KB, which fits every L1) and the largest size all of them reached, so
// that figures side by side are of the same size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvreport/runs/report_runs.h"

// The row of the largest size every completed run reached (every run with rows, when none
// completed); -1 when no run has a row.
int32_t SharedLastRow(const std::vector<ReportRun> &runs);

// The same, found one run at a time: start from SharedRows{-1, -1}, add every run.
struct SharedRows {
    int32_t completed;  // the least last row of the completed runs so far; -1 for none
    int32_t any;        // the least last row of the runs with rows so far; -1 for none
};
void AddToSharedRows(SharedRows *rows, const ReportRun &run);
int32_t SharedLastRowOf(const SharedRows &rows);

// "Dble copy 19708 MB/s at 4 KB, 8189 MB/s at 1048576 KB" (the second "N KB not reached" when the
// run stopped before that size); "" for a run without rows.
std::string HeadlineFigures(const ReportRun &run, int32_t sharedLastRow);

// One line for the page: "double copy about 19.7 GB/s in L1 (4 KB), 8.2 GB/s at 1048576 KB
// (RAM), the largest size of every run here", with the level of that size when one was found,
// and with a latency section "; one load 1.3 ns in L1 (4 KB), 180 ns in RAM (1048576 KB)";
// with a vector section, then "; vector ÷ scalar (AVX2, Dble): dot 10.9, add 2.8, copy 3.9 at
// 4 KB; dot 1.4, add 1.0, copy 1.3 at 1048576 KB" (VectorRatioText).
std::string RunSummary(const ReportRun &run, int32_t sharedLastRow);
