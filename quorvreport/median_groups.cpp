// Grouping repeats and their statistics, cell by cell.
#include "quorvreport/median_groups.h"

#include <algorithm>
#include <cmath>

#include "quorvreport/shared_levels.h"

// Merges the repeats of a run into one run made of medians. AddToGroups takes sections one at a
// time and puts each into the first group whose opening section it matches, or opens a new group.
// FinishGroups then turns each group into a ReportRun, figure by figure through Statistics, and
// empties the list. Statistics works on its own copy of the figures, since it removes and sorts;
// with nothing finite left it gives NaN for all three values and a count of 0.
CellStatistics Statistics(std::vector<double> figures) {
    // NaN has to go before the sort, whose ordering it would break. From 10, NaN and 30 two
    // figures remain, so the median is 20 and the count 2.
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
    // The clock is cut off only when the line ends in " MHz" and has a comma before it: "X, 3000
    // MHz" becomes "X". Other lines are compared whole.
    if (mhz == std::string::npos || mhz + 4 != line.size() || figure == std::string::npos)
        return line;
    return line.substr(0, figure);
}

// A section that did not complete matches nothing, not even another like it, so it stays in a
// group of its own.
bool Repeats(const ResultsSection &a, const ResultsSection &b) {
    if (a.status != sectionCompleted || b.status != sectionCompleted) return false;
    if (ProcessorOf(a.machine.cpuLine) != ProcessorOf(b.machine.cpuLine)) return false;
    if (a.testSeconds != b.testSeconds || a.table.rowsMeasured != b.table.rowsMeasured)
        return false;
    for (int32_t r = 0; r < a.table.rowsMeasured && r < resultRows; ++r)
        if (a.table.usedBytes[r] != b.table.usedBytes[r]) return false;
    // Runs with a latency part repeat each other when those parts ended alike, over the same
    // sizes.
    if (a.hasLatency != b.hasLatency) return false;
    return !a.hasLatency || (a.latency.status == b.latency.status &&
                             a.latency.table.rowsMeasured == b.latency.table.rowsMeasured);
}

// The median of one figure over the tables, through `field`.
template <typename Field>
CellStatistics Over(const std::vector<ResultsTable> &tables, Field field) {
    std::vector<double> figures;
    figures.reserve(tables.size());
    for (const ResultsTable &table : tables) figures.push_back(field(table));
    return Statistics(figures);
}

}  // namespace

// Only the first section of each group is compared, and groups keep the order in which those first
// sections came.
void AddToGroups(MedianGroups *groups, const ResultsSection &section) {
    for (MedianGroups::Group &group : groups->groups) {
        if (Repeats(group.first, section)) {
            group.members.push_back(section.index);
            group.tables.push_back(section.table);
            if (section.hasLatency) group.latencies.push_back(section.latency.table);
            return;
        }
    }
    groups->groups.push_back(MedianGroups::Group{section, {section.index}, {section.table}, {}});
    if (section.hasLatency) groups->groups.back().latencies.push_back(section.latency.table);
}

void FinishGroups(MedianGroups *groups, const std::string &file, std::vector<ReportRun> *runs) {
    for (MedianGroups::Group &group : groups->groups) {
        runs->push_back(ReportRun());
        // The next push_back may move the runs, so this reference holds for one round only.
        ReportRun &run = runs->back();
        run.file = file;
        // The first member supplies whatever the medians below do not replace, such as the start
        // text and the sizes. These are copies, so writing to table leaves group.tables as it was.
        run.section = group.first;
        run.members = group.members;
        std::shared_ptr<CellSpread> spread = std::make_shared<CellSpread>();
        ResultsTable &table = run.section.table;
        const std::vector<ResultsTable> &tables = group.tables;
        const int32_t rows = std::min(table.rowsMeasured, static_cast<int32_t>(resultRows));
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < resultColumns; ++c) {
                const CellStatistics cell =
                    Over(tables, [r, c](const ResultsTable &t) { return t.speeds[r][c]; });
                table.speeds[r][c] = cell.median;
                spread->low[r][c] = cell.low;
                spread->high[r][c] = cell.high;
                // Can be lower than the number of members and differ between cells, as figures
                // that are not finite are not counted.
                spread->count[r][c] = cell.count;
            }
        }
        // The summaries are medians of the members' own summaries, not worked out again from the
        // median speeds, and no spread is kept for them.
        for (int32_t j = 0; j < table.summaryRows && j < resultRows; ++j)
            for (int32_t k = 0; k < mipsSlots; ++k)
                table.mips[j][k] =
                    Over(tables, [j, k](const ResultsTable &t) { return t.mips[j][k]; }).median;
        for (int32_t k = 0; k < ratioSlots; ++k) {
            table.ratioAverage[k] =
                Over(tables, [k](const ResultsTable &t) { return t.ratioAverage[k]; }).median;
            table.ratioStdDev[k] =
                Over(tables, [k](const ResultsTable &t) { return t.ratioStdDev[k]; }).median;
        }
        table.maxDoubleMflops =
            Over(tables, [](const ResultsTable &t) { return t.maxDoubleMflops; }).median;
        table.maxSingleMflops =
            Over(tables, [](const ResultsTable &t) { return t.maxSingleMflops; }).median;
        LatencyTable &latency = run.section.latency.table;
        // Repeats lets only sections with equally many latency rows into a group, so r fits each
        // member. Without a latency part the loop does not run.
        for (int32_t r = 0; r < latency.rowsMeasured && r < resultRows && run.section.hasLatency;
             ++r)
            for (int32_t c = randomChainColumn; c < ChainsMeasured(latency); ++c) {
                std::vector<double> figures;
                for (const LatencyTable &member : group.latencies)
                    figures.push_back(member.nanoseconds[r][c]);
                latency.nanoseconds[r][c] = Statistics(figures).median;
            }
        run.spread = spread;
        // Has to follow the loops above, so that the section it is given already holds the
        // medians.
        FindRunLevels(run.section, &run.levels);
    }
    groups->groups.clear();
}
