// The median view: the sections of one file that are repeats of one run (completed, with the
// same CPU line but for its clock figure, seconds per test and sizes) taken together, each cell as
// the median of its figures with the lowest and highest beside it. Only the groups are held, not
// the sections.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quorvreport/report_runs.h"
#include "report/results_reader.h"

// Of the finite figures among some: the median (the mean of the middle two for an even
// count), the lowest, the highest and how many there were. With none, count 0 and NaN.
struct CellStatistics {
    double median;
    double low;
    double high;
    int32_t count;
};
CellStatistics Statistics(std::vector<double> figures);

// The groups of the file being read, in order of their first section.
struct MedianGroups {
    struct Group {
        ResultsSection first;                 // its first section, whose texts the group shows
        std::vector<int32_t> members;         // section numbers, in file order
        std::vector<ResultsTable> tables;     // each member's figures
        std::vector<LatencyTable> latencies;  // each member's latency figures, when it has them
    };
    std::vector<Group> groups;
};

// Puts `section` into the group it repeats, or starts one. A section that did not complete
// repeats none and is repeated by none.
void AddToGroups(MedianGroups *groups, const ResultsSection &section);

// One run per group of `file`, appended to `runs`: the medians in its section's table and
// summaries (and latency figures), the spread of every row cell, its members, its levels;
// then `groups` is emptied.
void FinishGroups(MedianGroups *groups, const std::string &file, std::vector<ReportRun> *runs);
