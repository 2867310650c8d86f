// The runs QuorvReport shows: the sections selected from each file while it is read, each
// with the cache levels of its curves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvreport/report_runs.h"

// Which sections of each file are shown: all when neither is given.
struct Selection {
    int32_t lastOnly;               // 1: the last section of each file
    std::vector<int32_t> sections;  // section numbers within each file (1 for the first)
};

// What reading one file found.
struct FileOutcome {
    int32_t readError;      // 0, or the errno of a failed open or read
    int32_t sectionsFound;  // single-thread sections in the file (thread sections go with them)
    int32_t selected;       // of them appended to the runs
};

// Reads `path` to its end and appends the selected sections to `runs`, in file order. Only
// the selected sections are kept, so memory follows them, not the file.
FileOutcome SelectFromFile(const std::string &path, const Selection &selection,
                           std::vector<ReportRun> *runs);
