// A run as QuorvReport shows it: the section read from a file (or the median of a group of
// repeats), the cache levels of its curves, and the names every output gives it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quorvreport/level_regions.h"
#include "report/results_reader.h"

// The lowest and highest figure of each row cell over the sections of a median group, and
// how many of them had a figure there.
struct CellSpread {
    double low[resultRows][resultColumns];
    double high[resultRows][resultColumns];
    int32_t count[resultRows][resultColumns];
};

struct ReportRun {
    std::string file;  // the file as named on the command line
    // A section of the file; of a median group, its first section with the medians in its
    // table's cells and summaries.
    ResultsSection section;
    CacheLevels levels;
    std::vector<int32_t> members;              // section numbers of a median group; else empty
    std::shared_ptr<const CellSpread> spread;  // of a median group; else null
    // The thread sections that follow the section in its file, in file order.
    std::vector<ResultsSection> threadSections;
};

// "FILE #N"; of a median group of several, "FILE #1-3,5 (median of 4)".
std::string RunName(const ReportRun &run);
// The sections of a median group as "1-3,5"; of a single section, its number.
std::string SectionNumbers(const ReportRun &run);
// The CPU line of the machine description without its leading space, or a note that the
// section has none.
std::string CpuText(const ReportRun &run);
