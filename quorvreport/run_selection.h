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
    int32_t sectionsFound;  // sections in the file
    int32_t selected;       // of them appended to the runs
};

// Receives a selected run; `run` lives only during the call.
typedef void (*RunVisitor)(const ReportRun &run, void *context);

// Reads `path` to its end and gives each selected section to `take` as a run, in file order
// (the last one, for --last, once the file has ended). One section at a time is held, so
// memory stays the same whatever the file's size.
FileOutcome SelectFromFile(const std::string &path, const Selection &selection, RunVisitor take,
                           void *context);
