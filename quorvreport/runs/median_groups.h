// The median view: the sections of one file that are repeats of one run (completed, with the
// same CPU line but for its clock figure, seconds per test and sizes) taken together, each cell as
// the median of its figures with the lowest and highest beside it; their thread sections
// likewise, a thread count at a time. A group holds its first section and, of every member,
// only the figures a median needs, so its memory grows with its own members alone.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "quorvreport/runs/report_runs.h"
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
    // The repeats of one thread count among a group's runs: ended alike over the same sizes.
    struct ThreadGroup {
        ResultsSection first;  // its first thread section, whose texts the group shows
        int32_t repeats;       // thread sections in it
        // Each member's speeds (rows x columns), row spreads and largest spread, one member
        // after another.
        std::vector<double> figures;
    };
    struct Group {
        ResultsSection first;          // its first section, whose texts the group shows
        std::vector<int32_t> members;  // section numbers, in file order
        // Each member's figures (FiguresOf), one member after another.
        std::vector<double> figures;
        std::vector<ThreadGroup> threads;  // in order of their first section
        // The place in `threads` of each (thread count, status, rows).
        std::map<std::tuple<int32_t, int32_t, int32_t>, size_t> threadPlaces;
    };
    std::vector<Group> groups;
    // 1: the groups' cells are the best of their repeats (the highest speed, the lowest time;
    // summaries and spreads stay medians), 0: the median.
    int32_t best = 0;
    std::unordered_map<std::string, size_t> places;  // the place in `groups` of each repeat key
};

// Puts `section` into the group it repeats, or starts one, and returns that group's place. A
// section that did not complete repeats none and is repeated by none.
size_t AddToGroups(MedianGroups *groups, const ResultsSection &section);

// Puts the thread section `section` of the latest member of group `place` with its repeats.
void AddThreadToGroup(MedianGroups *groups, size_t place, const ResultsSection &section);

// The run of group `place` of `file`: the medians in its section's table and summaries (and
// latency figures), the spread of every row cell, its members, its levels; in threadSections
// a section per thread group, with its medians, and its spread beside it in threadSpreads.
ReportRun GroupRun(const MedianGroups &groups, size_t place, const std::string &file);

// GroupRun of every group, appended to `runs`; then `groups` is emptied.
void FinishGroups(MedianGroups *groups, const std::string &file, std::vector<ReportRun> *runs);
