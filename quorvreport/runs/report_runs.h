// A run as QuorvReport shows it: the section read from a file (or the median of a group of
// repeats), the cache levels of its curves, and the names every output gives it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quorvreport/levels/level_regions.h"
#include "report/results_reader.h"

// The lowest and highest figure of each row cell over the sections of a median group (or of
// its thread sections of one count), and how many of them had a figure there.
struct CellSpread {
    double low[resultRows][resultColumns];
    double high[resultRows][resultColumns];
    int32_t count[resultRows][resultColumns];
    int32_t repeats;  // sections taken together
    // 1 when the group's cells carry the best of its repeats (--best: the highest speed, the
    // lowest time), 0 for their median.
    int32_t best;
};

// "best" or "median": what the cells of a group carry.
const char *StatisticName(const CellSpread &spread);

// One record per run: its own section with its vector and latency parts, the machine line of
// its parts, its thread sections and its run-end sections.
struct ReportRun {
    std::string file;  // the file as named on the command line
    // A section of the file; of a median group, its first section with the medians in its
    // table's cells and summaries. Its latency part is in it.
    ResultsSection section;
    // The machine line of the run's parts: its latency section's, else its first thread
    // section's; `present` 0 when they have none, as runs of older files.
    MachineLine machineLine{};
    CacheLevels levels;
    std::vector<int32_t> members;              // section numbers of a median group; else empty
    std::shared_ptr<const CellSpread> spread;  // of a median group; else null
    // The thread sections that follow the section in its file, in file order, where they are
    // held with the run: by a page for the runs it draws, and for runs given all at once
    // (WriteRuns). As a file is read they come to an output one at a time instead, after
    // their run. Of a median group, one per thread count (and ending and rows), its cells
    // the medians, with its spread in threadSpreads at the same place.
    std::vector<ResultsSection> threadSections;
    std::vector<std::shared_ptr<const CellSpread>> threadSpreads;  // empty, or one each
    int64_t threadSectionCount = 0;  // thread sections the run has had so far (all at its end)
    // Its vector thread sections (hasVector), which a page holds apart from its thread
    // sections; the other outputs take them among the thread sections.
    std::vector<ResultsSection> vectorThreadSections;
    // Its run-end sections (of any kind but the single-thread and thread sections: they stand
    // after its thread sections), in file order, the last of each kind, once read: an output
    // sees them at the run's end. None in a median group.
    std::vector<std::shared_ptr<const ResultsSection>> endSections;
};

// 1 for a run-end section's kind: any but singleThreadSection and threadSection.
constexpr bool IsRunEndKind(int32_t kind) {
    return kind != singleThreadSection && kind != threadSection;
}
// The run's run-end section of `kind`; nullptr when it has none.
const ResultsSection *EndSectionOf(const ReportRun &run, int32_t kind);

// "FILE #N"; of a median group of several, "FILE #1-3,5 (median of 4)" (or "best of 4"); clean
// UTF-8 text (CleanName), to be escaped but not cleaned again.
std::string RunName(const ReportRun &run);
// The sections of a median group as "1-3,5"; of a single section, its number.
std::string SectionNumbers(const ReportRun &run);
// The run's machine line; nullptr when it has none.
const MachineLine *MachineLineOf(const ReportRun &run);
// Takes `line` as the run's machine line when the line is present and the run has none yet.
void TakeMachineLine(ReportRun *run, const MachineLine &line);
// "CPU NAME on HOST" from the machine line, "" without one.
std::string MachineName(const ReportRun &run);
// The CPU name and host with the operating system from the machine line; without one, the CPU
// line of the machine description without its leading space, or a note that the section has
// none.
std::string CpuText(const ReportRun &run);
