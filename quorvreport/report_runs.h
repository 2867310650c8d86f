// The runs QuorvReport shows: the sections selected from the files it reads, each with the
// cache levels of its curves, and the names every output gives them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvreport/cache_levels.h"
#include "report/results_reader.h"

struct ReportRun {
    std::string file;  // the file as named on the command line
    ResultsSection section;
    CacheLevels levels;
    // The thread sections that follow the section in its file, in file order.
    std::vector<ResultsSection> threadSections;
};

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

// "FILE #N".
std::string RunName(const ReportRun &run);
// The CPU line of the machine description without its leading space, or a note that the
// section has none.
std::string CpuText(const ReportRun &run);
// The colour of the run at `run` in the list of runs, in charts and tables alike.
const char *RunColour(size_t run);
// A figure as the file prints it ("%.0f"), with inf and nan spelled the same in every build.
std::string WholeNumber(double value);
