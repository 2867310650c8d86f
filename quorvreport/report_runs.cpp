// Selecting the sections of a file while it is read, and the names of a run.
#include "quorvreport/report_runs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "quorvreport/median_groups.h"
#include "quorvreport/text_clean.h"

const char *RunColour(size_t run) {
    static const char *const colours[10] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                            "#8c564b", "#e377c2", "#17becf", "#bcbd22", "#7f7f7f"};
    return colours[run % 10];
}

namespace {

struct Selecting {
    const std::string *path;
    const Selection *selection;
    std::vector<ReportRun> *runs;
    FileOutcome outcome;
    ResultsSection last;  // the latest completed section, for --last
    MedianGroups groups;  // with --median
};

void Keep(Selecting *selecting, const ResultsSection &section) {
    ++selecting->outcome.selected;
    if (selecting->selection->median) {
        AddToGroups(&selecting->groups, section);
        return;
    }
    selecting->runs->push_back(ReportRun());
    ReportRun &run = selecting->runs->back();
    run.file = *selecting->path;
    run.section = section;
    FindCacheLevels(section.table, &run.levels);
}

void Visit(const ResultsSection &section, void *context) {
    Selecting *selecting = static_cast<Selecting *>(context);
    ++selecting->outcome.sectionsFound;
    const Selection &selection = *selecting->selection;
    bool wanted = !selection.lastOnly && selection.sections.empty();
    for (int32_t n : selection.sections) wanted = wanted || n == section.index;
    if (wanted) Keep(selecting, section);
    if (section.status == sectionCompleted) {
        ++selecting->outcome.completedFound;
        if (selection.lastOnly) selecting->last = section;
    }
}

}  // namespace

FileOutcome SelectFromFile(const std::string &path, const Selection &selection,
                           std::vector<ReportRun> *runs) {
    Selecting selecting{&path, &selection, runs, FileOutcome(), ResultsSection(), MedianGroups()};
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        selecting.outcome.readError = errno ? errno : EIO;
        return selecting.outcome;
    }
    errno = 0;
    if (ReadResultsFile(file, Visit, &selecting) != 0)
        selecting.outcome.readError = errno ? errno : EIO;
    std::fclose(file);
    if (selecting.outcome.readError) return selecting.outcome;
    // The last completed section, unless --section has already kept it.
    if (selection.lastOnly && selecting.outcome.completedFound > 0) {
        bool kept = false;
        for (int32_t n : selection.sections) kept = kept || n == selecting.last.index;
        if (!kept) Keep(&selecting, selecting.last);
    }
    if (selection.median) FinishGroups(&selecting.groups, path, runs);
    return selecting.outcome;
}

std::string SectionNumbers(const ReportRun &run) {
    if (run.members.empty()) return std::to_string(run.section.index);
    std::string numbers;
    for (size_t i = 0; i < run.members.size(); ++i) {
        const bool inRange = i > 0 && run.members[i] == run.members[i - 1] + 1;
        const bool rangeGoesOn =
            i + 1 < run.members.size() && run.members[i + 1] == run.members[i] + 1;
        if (inRange && rangeGoesOn) continue;
        numbers += (i == 0 ? "" : inRange ? "-" : ",") + std::to_string(run.members[i]);
    }
    return numbers;
}

std::string RunName(const ReportRun &run) {
    const std::string name = run.file + " #" + SectionNumbers(run);
    if (run.members.size() < 2) return name;
    return name + " (median of " + std::to_string(run.members.size()) + ")";
}

std::string CpuText(const ReportRun &run) {
    if (!run.section.hasMachine) return "no CPU line (run not completed)";
    return Trimmed(run.section.machine.cpuLine);
}

std::string WholeNumber(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

std::string DerivedNumber(double value) {
    if (!std::isfinite(value)) return WholeNumber(value);
    char text[400];
    for (int decimals = 0; decimals <= 2; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        if (std::strtod(text, nullptr) == value) return text;
    }
    return text;
}
