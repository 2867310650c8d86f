// The runs QuorvReport shows: the sections selected from the files it reads, each with the
// cache levels of its curves, and the names every output gives them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quorvreport/cache_levels.h"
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
};

// Which sections of each file are shown: all when neither is given.
struct Selection {
    int32_t lastOnly;               // 1: the last completed section of each file
    std::vector<int32_t> sections;  // section numbers within each file (1 for the first)
    int32_t median;                 // 1: the selected repeats of a run as one (median_groups.h)
};

// What reading one file found.
struct FileOutcome {
    int32_t readError;       // 0, or the errno of a failed open or read
    int32_t sectionsFound;   // sections in the file
    int32_t completedFound;  // of them completed
    int32_t selected;        // of them shown (in median groups or alone)
};

// Reads `path` to its end and appends the selected sections to `runs`, in file order (with
// `median`, one run per group). Only the selected sections are kept, so memory follows
// them, not the file.
FileOutcome SelectFromFile(const std::string &path, const Selection &selection,
                           std::vector<ReportRun> *runs);

// "FILE #N"; of a median group of several, "FILE #1-3,5 (median of 4)".
std::string RunName(const ReportRun &run);
// The CPU line of the machine description without its leading space, or a note that the
// section has none.
std::string CpuText(const ReportRun &run);
// The colour of the run at `run` in the list of runs, in charts and tables alike.
const char *RunColour(size_t run);
// A figure as the file prints it ("%.0f"), with inf and nan spelled the same in every build.
std::string WholeNumber(double value);
// A figure made from printed ones (a median, a rate of bytes moved): whole, or with the one
// or two decimals that give it exactly, or rounded to two.
std::string DerivedNumber(double value);
// The sections of a median group as "1-3,5"; of a single section, its number.
std::string SectionNumbers(const ReportRun &run);
