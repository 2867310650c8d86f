// A run as QuorvReport shows it: the section read from a file, the cache levels of its
// curves, and the names every output gives it.
#pragma once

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

// "FILE #N".
std::string RunName(const ReportRun &run);
// The CPU line of the machine description without its leading space, or a note that the
// section has none.
std::string CpuText(const ReportRun &run);
