// The runs QuorvReport shows: the sections selected from each file while it is read (with
// --median, the groups of repeats among them), each with the cache levels of its curves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvreport/report_runs.h"

// Which sections of each file are shown: all when neither is given.
struct Selection {
    int32_t lastOnly;               // 1: the last completed section of each file
    std::vector<int32_t> sections;  // section numbers within each file (1 for the first)
    int32_t median;                 // 1: the selected repeats of a run as one (median_groups.h)
};

// What reading one file found.
struct FileOutcome {
    int32_t readError;       // 0, or the errno of a failed open or read
    int32_t sectionsFound;   // single-thread sections in the file (thread sections go with them)
    int32_t completedFound;  // of them completed
    int32_t selected;        // of them shown (in median groups or alone)
};

// Reads `path` to its end and appends the selected sections to `runs`, in file order (with
// `median`, one run per group). Only the selected sections are kept, so memory follows
// them, not the file.
FileOutcome SelectFromFile(const std::string &path, const Selection &selection,
                           std::vector<ReportRun> *runs);
