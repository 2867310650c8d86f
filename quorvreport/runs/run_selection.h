// The runs QuorvReport shows: the sections selected from each file while it is read (with
// --median, the groups of repeats among them), each with the cache levels of its curves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "quorvreport/runs/report_runs.h"

// Which sections of each file are shown: all when neither is given.
struct Selection {
    int32_t lastOnly;               // 1: the last completed section of each file
    std::vector<int32_t> sections;  // section numbers within each file (1 for the first)
    int32_t median;                 // 1: the selected repeats of a run as one (median_groups.h)
    int32_t best = 0;               // 1 with median: their best figures, not their medians
};

// What reading one file found.
struct FileOutcome {
    int32_t readError;       // 0, or the errno of a failed open or read
    int32_t sectionsFound;   // single-thread sections in the file (thread sections go with them)
    int32_t completedFound;  // of them completed
    int32_t selected;        // of them shown (in median groups or alone)
    int64_t bytesRead;       // of the file: where this reading stopped
};

// Reads a file to its end.
const int64_t wholeFile = -1;

// Receives the selected runs, each in three steps: `run` with its own section (and latency
// part) and the machine line of its parts, once its first thread section has been read or
// it has none; `thread` with each of its thread sections in file order (of a median group, each
// thread group with its spread; otherwise spread is null), `runEnd` once it has no more (its
// threadSectionCount then says how many it had, its endSections hold its run-end sections). What
// they are given lives only during the call.
struct RunSink {
    void (*run)(const ReportRun &run, void *context);
    void (*thread)(const ReportRun &run, const ResultsSection &section, const CellSpread *spread,
                   void *context);
    void (*runEnd)(const ReportRun &run, void *context);
    void *context;
};

// Reads `path` to its end and gives each selected section to `sink` as a run, in file order:
// as soon as it is read, its thread sections as they come; the last completed one, for
// --last, once the file has ended (read again for it as far as the first reading went; of a
// stream that cannot be read again, its thread sections held till then). With `median`, a
// section that did not complete stands alone and is given so as it is read, and the groups
// of the others, one run each, once the file has ended, in the order of their first section.
// One section at a time is held (with `median` also the groups, each its first section and
// its members' figures), so memory stays the same whatever the file's size. At most
// `byteLimit` bytes are read (wholeFile: all there are): a second reading given the bytesRead
// of the first sees the file as the first one did, whatever was appended since.
FileOutcome SelectFromFile(const std::string &path, const Selection &selection, int64_t byteLimit,
                           const RunSink &sink);
// SelectFromFile on a stream open for reading in binary mode, named `path` in the runs; the
// stream stays open.
FileOutcome SelectFromStream(FILE *file, const std::string &path, const Selection &selection,
                             int64_t byteLimit, const RunSink &sink);
