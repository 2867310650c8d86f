// Selecting the sections of a file while it is read.
#include "quorvreport/run_selection.h"

#include <cerrno>
#include <cstdio>

namespace {

struct Selecting {
    const std::string *path;
    const Selection *selection;
    std::vector<ReportRun> *runs;
    FileOutcome outcome;
    ReportRun last;     // the latest section with its thread sections, for --last
    int32_t keptIndex;  // the number of the latest section kept from this file, 0 if none
};

void Keep(Selecting *selecting, const ReportRun &from) {
    selecting->runs->push_back(from);
    ReportRun &run = selecting->runs->back();
    run.file = *selecting->path;
    FindCacheLevels(run.section.table, &run.levels);
    selecting->keptIndex = run.section.index;
    ++selecting->outcome.selected;
}

// A thread section goes with the single-thread section before it, where that is shown.
void VisitThreads(Selecting *selecting, const ResultsSection &section) {
    if (section.index == 0) return;
    if (selecting->keptIndex == section.index)
        selecting->runs->back().threadSections.push_back(section);
    if (selecting->selection->lastOnly && selecting->last.section.index == section.index)
        selecting->last.threadSections.push_back(section);
}

void Visit(const ResultsSection &section, void *context) {
    Selecting *selecting = static_cast<Selecting *>(context);
    if (section.kind == threadSection) {
        VisitThreads(selecting, section);
        return;
    }
    ++selecting->outcome.sectionsFound;
    const Selection &selection = *selecting->selection;
    bool wanted = !selection.lastOnly && selection.sections.empty();
    for (int32_t n : selection.sections) wanted = wanted || n == section.index;
    if (wanted) {
        ReportRun run;
        run.section = section;
        Keep(selecting, run);
    }
    if (selection.lastOnly) {
        selecting->last.section = section;
        selecting->last.threadSections.clear();
    }
}

}  // namespace

FileOutcome SelectFromFile(const std::string &path, const Selection &selection,
                           std::vector<ReportRun> *runs) {
    Selecting selecting{&path, &selection, runs, FileOutcome(), ReportRun(), 0};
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
    // The last section, unless --section has already kept it.
    if (selection.lastOnly && selecting.outcome.sectionsFound > 0) {
        bool kept = false;
        for (int32_t n : selection.sections) kept = kept || n == selecting.last.section.index;
        if (!kept) Keep(&selecting, selecting.last);
    }
    return selecting.outcome;
}
