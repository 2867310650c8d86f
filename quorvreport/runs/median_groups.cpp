// Grouping repeats by a key, and their statistics, cell by cell.
#include "quorvreport/runs/median_groups.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "quorvreport/runs/shared_levels.h"

CellStatistics Statistics(std::vector<double> figures) {
    figures.erase(std::remove_if(figures.begin(), figures.end(),
                                 [](double value) { return !std::isfinite(value); }),
                  figures.end());
    const double none = std::nan("");
    if (figures.empty()) return CellStatistics{none, none, none, 0};
    std::sort(figures.begin(), figures.end());
    const size_t count = figures.size();
    const double median =
        count % 2 ? figures[count / 2] : (figures[count / 2 - 1] + figures[count / 2]) / 2;
    return CellStatistics{median, figures.front(), figures.back(), static_cast<int32_t>(count)};
}

namespace {

// The CPU line without its clock figure: each run measures the clock afresh, and repeats on
// one machine differ there by a MHz or two.
std::string ProcessorOf(const char *cpuLine) {
    const std::string line = cpuLine;
    const size_t mhz = line.rfind(" MHz");
    const size_t figure = line.rfind(", ");
    if (mhz == std::string::npos || mhz + 4 != line.size() || figure == std::string::npos)
        return line;
    return line.substr(0, figure);
}

template <typename Value>
void Append(std::string *key, Value value) {
    key->append(reinterpret_cast<const char *>(&value), sizeof value);
}

// What repeats of one run share: the processor, seconds per test, sizes, and a latency part
// that ended alike over the same sizes and chains. Sections with one key are repeats of each other.
std::string RepeatKey(const ResultsSection &section) {
    std::string key = ProcessorOf(section.machine.cpuLine);
    key += '\0';
    Append(&key, section.testSeconds);
    const int32_t rows = std::min(section.table.rowsMeasured, static_cast<int32_t>(resultRows));
    Append(&key, rows);
    for (int32_t r = 0; r < rows; ++r) Append(&key, section.table.usedBytes[r]);
    Append(&key, section.hasLatency);
    if (section.hasLatency) {
        Append(&key, section.latency.status);
        Append(&key, section.latency.table.rowsMeasured);
        Append(&key, ChainsMeasured(section.latency.table));
    }
    return key;
}

int32_t Rows(int32_t measured) {
    return std::max(0, std::min(measured, static_cast<int32_t>(resultRows)));
}

// The figures of a section that its group's medians take, in one order: the row speeds, the
// MIPS rows, the ratio averages and deviations, the two maximum MFLOPS, the latency rows.
// Members of a group have the same rows, so each gives as many.
void FiguresOf(const ResultsSection &section, std::vector<double> *figures) {
    const ResultsTable &table = section.table;
    for (int32_t r = 0; r < Rows(table.rowsMeasured); ++r)
        for (int32_t c = 0; c < resultColumns; ++c) figures->push_back(table.speeds[r][c]);
    for (int32_t j = 0; j < Rows(table.summaryRows); ++j)
        for (int32_t k = 0; k < mipsSlots; ++k) figures->push_back(table.mips[j][k]);
    for (int32_t k = 0; k < ratioSlots; ++k) {
        figures->push_back(table.ratioAverage[k]);
        figures->push_back(table.ratioStdDev[k]);
    }
    figures->push_back(table.maxDoubleMflops);
    figures->push_back(table.maxSingleMflops);
    if (!section.hasLatency) return;
    const LatencyTable &latency = section.latency.table;
    for (int32_t r = 0; r < Rows(latency.rowsMeasured); ++r)
        for (int32_t c = randomChainColumn; c < ChainsMeasured(latency); ++c)
            figures->push_back(latency.nanoseconds[r][c]);
}

// A thread section's figures: its speeds, its row spreads, its largest spread.
void ThreadFiguresOf(const ThreadSection &threads, std::vector<double> *figures) {
    for (int32_t r = 0; r < Rows(threads.rowsMeasured); ++r)
        for (int32_t c = 0; c < resultColumns; ++c) figures->push_back(threads.speeds[r][c]);
    for (int32_t r = 0; r < Rows(threads.rowsMeasured); ++r)
        figures->push_back(threads.rowSpread[r]);
    figures->push_back(threads.worstSpread);
}

// The statistics of figure `slot` over the members, `stride` figures each.
struct Over {
    const std::vector<double> &figures;
    size_t stride;
    std::vector<double> scratch;
    CellStatistics At(size_t slot) {
        scratch.clear();
        for (size_t at = slot; at < figures.size(); at += stride) scratch.push_back(figures[at]);
        return Statistics(scratch);
    }
};

}  // namespace

size_t AddToGroups(MedianGroups *groups, const ResultsSection &section) {
    const bool completed = section.status == sectionCompleted;
    const std::string key = completed ? RepeatKey(section) : std::string();
    if (completed) {
        const auto found = groups->places.find(key);
        if (found != groups->places.end()) {
            MedianGroups::Group &group = groups->groups[found->second];
            group.members.push_back(section.index);
            FiguresOf(section, &group.figures);
            // A group runs from its first member's start to its last member's end.
            std::memcpy(group.first.endText, section.endText, sizeof section.endText);
            if (group.first.hasLatency && section.hasLatency)
                std::memcpy(group.first.latency.endText, section.latency.endText,
                            sizeof section.latency.endText);
            return found->second;
        }
    }
    const size_t place = groups->groups.size();
    groups->groups.push_back(MedianGroups::Group{section, {section.index}, {}, {}, {}});
    FiguresOf(section, &groups->groups.back().figures);
    if (completed) groups->places.emplace(key, place);
    return place;
}

void AddThreadToGroup(MedianGroups *groups, size_t place, const ResultsSection &section) {
    MedianGroups::Group &group = groups->groups[place];
    const ThreadSection &threads = section.threads;
    // The vector kernels on N threads are a group apart from the scalar ones.
    const auto key = std::make_tuple(section.hasVector ? -threads.threadCount : threads.threadCount,
                                     section.status, threads.rowsMeasured);
    auto found = group.threadPlaces.find(key);
    if (found == group.threadPlaces.end()) {
        found = group.threadPlaces.emplace(key, group.threads.size()).first;
        group.threads.push_back(MedianGroups::ThreadGroup{section, 0, {}});
    }
    MedianGroups::ThreadGroup &thread = group.threads[found->second];
    if (thread.repeats++ > 0)
        std::memcpy(thread.first.endText, section.endText, sizeof section.endText);
    ThreadFiguresOf(threads, &thread.figures);
}

namespace {

// Of a speed (MB/s, MIPS, MFLOPS): the best, the highest, or the median.
double Taken(const CellStatistics &cell, int32_t best) {
    return best ? cell.high : cell.median;
}

// A thread group's medians (or best figures) in its first section, and their spread.
void ThreadMedians(const MedianGroups::ThreadGroup &thread, int32_t best, ReportRun *run) {
    ResultsSection section = thread.first;
    ThreadSection &threads = section.threads;
    const int32_t rows = Rows(threads.rowsMeasured);
    std::shared_ptr<CellSpread> spread = std::make_shared<CellSpread>();
    spread->repeats = thread.repeats;
    spread->best = best;
    const size_t stride = static_cast<size_t>(rows) * (resultColumns + 1) + 1;
    Over over{thread.figures, stride, {}};
    size_t slot = 0;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < resultColumns; ++c) {
            const CellStatistics cell = over.At(slot++);
            threads.speeds[r][c] = Taken(cell, best);
            spread->low[r][c] = cell.low;
            spread->high[r][c] = cell.high;
            spread->count[r][c] = cell.count;
        }
    for (int32_t r = 0; r < rows; ++r) threads.rowSpread[r] = over.At(slot++).median;
    threads.worstSpread = over.At(slot).median;
    run->threadSections.push_back(section);
    run->threadSpreads.push_back(spread);
}

}  // namespace

ReportRun GroupRun(const MedianGroups &groups, size_t place, const std::string &file) {
    const MedianGroups::Group &group = groups.groups[place];
    ReportRun run;
    run.file = file;
    run.section = group.first;
    run.members = group.members;
    std::shared_ptr<CellSpread> spread = std::make_shared<CellSpread>();
    spread->repeats = static_cast<int32_t>(group.members.size());
    spread->best = groups.best;
    ResultsTable &table = run.section.table;
    LatencyTable &latency = run.section.latency.table;
    const int32_t rows = Rows(table.rowsMeasured);
    const int32_t mipsRows = Rows(table.summaryRows);
    const int32_t latencyRows = run.section.hasLatency ? Rows(latency.rowsMeasured) : 0;
    const size_t stride =
        static_cast<size_t>(rows * resultColumns + mipsRows * mipsSlots + 2 * ratioSlots + 2 +
                            latencyRows * ChainsMeasured(latency));
    Over over{group.figures, stride, {}};
    size_t slot = 0;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < resultColumns; ++c) {
            const CellStatistics cell = over.At(slot++);
            table.speeds[r][c] = Taken(cell, groups.best);
            spread->low[r][c] = cell.low;
            spread->high[r][c] = cell.high;
            spread->count[r][c] = cell.count;
        }
    for (int32_t j = 0; j < mipsRows; ++j)
        for (int32_t k = 0; k < mipsSlots; ++k)
            table.mips[j][k] = Taken(over.At(slot++), groups.best);
    for (int32_t k = 0; k < ratioSlots; ++k) {
        table.ratioAverage[k] = over.At(slot++).median;
        table.ratioStdDev[k] = over.At(slot++).median;
    }
    table.maxDoubleMflops = Taken(over.At(slot++), groups.best);
    table.maxSingleMflops = Taken(over.At(slot++), groups.best);
    // A load's time is best where it is lowest.
    for (int32_t r = 0; r < latencyRows; ++r)
        for (int32_t c = randomChainColumn; c < ChainsMeasured(latency); ++c) {
            const CellStatistics cell = over.At(slot++);
            latency.nanoseconds[r][c] = groups.best ? cell.low : cell.median;
        }
    run.spread = spread;
    FindRunLevels(run.section, &run.levels);
    for (const MedianGroups::ThreadGroup &thread : group.threads)
        ThreadMedians(thread, groups.best, &run);
    if (run.section.hasLatency) TakeMachineLine(&run, run.section.latency.machineLine);
    if (!run.threadSections.empty()) TakeMachineLine(&run, run.threadSections.front().machineLine);
    return run;
}

void FinishGroups(MedianGroups *groups, const std::string &file, std::vector<ReportRun> *runs) {
    for (size_t place = 0; place < groups->groups.size(); ++place)
        runs->push_back(GroupRun(*groups, place, file));
    groups->groups.clear();
    groups->places.clear();
}
