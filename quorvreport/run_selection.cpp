// Selecting the sections of a file while it is read. A thread section goes with the
// single-thread section before it.
#include "quorvreport/run_selection.h"

#include <cerrno>
#include <cstdio>

#include "quorvreport/median_groups.h"
#include "quorvreport/shared_levels.h"

namespace {

struct Selecting {
    const std::string *path;
    const Selection *selection;
    RunVisitor take;
    void *context;
    // The latest run kept alone: given once the thread sections after it have come, that is
    // when the next run's section begins or the file ends.
    ReportRun pending;
    int32_t hasPending;
    FileOutcome outcome;
    ResultsSection last;                      // the latest completed section, for --last
    std::vector<ResultsSection> lastThreads;  // its thread sections
    MedianGroups groups;                      // with --median
    int32_t keptIndex;  // the number of the latest section kept alone from this file, 0 if none
};

void GivePending(Selecting *selecting) {
    if (!selecting->hasPending) return;
    selecting->hasPending = 0;
    selecting->take(selecting->pending, selecting->context);
}

void Keep(Selecting *selecting, const ResultsSection &section,
          const std::vector<ResultsSection> &threads) {
    ++selecting->outcome.selected;
    if (selecting->selection->median) {
        AddToGroups(&selecting->groups, section);
        return;
    }
    GivePending(selecting);
    ReportRun &run = selecting->pending;
    selecting->hasPending = 1;
    run.file = *selecting->path;
    run.section = section;
    run.threadSections = threads;
    FindRunLevels(section, &run.levels);
    selecting->keptIndex = section.index;
}

// A median groups whole runs' own sections; their thread sections are not part of it.
void VisitThreads(Selecting *selecting, const ResultsSection &section) {
    if (section.index == 0) return;
    if (!selecting->selection->median && selecting->hasPending &&
        selecting->keptIndex == section.index)
        selecting->pending.threadSections.push_back(section);
    if (selecting->selection->lastOnly && selecting->last.index == section.index)
        selecting->lastThreads.push_back(section);
}

void Visit(const ResultsSection &section, void *context) {
    Selecting *selecting = static_cast<Selecting *>(context);
    if (section.kind == threadSection) {
        VisitThreads(selecting, section);
        return;
    }
    ++selecting->outcome.sectionsFound;
    GivePending(selecting);
    const Selection &selection = *selecting->selection;
    bool wanted = !selection.lastOnly && selection.sections.empty();
    for (int32_t n : selection.sections) wanted = wanted || n == section.index;
    if (wanted) Keep(selecting, section, {});
    if (section.status == sectionCompleted) {
        ++selecting->outcome.completedFound;
        if (selection.lastOnly) {
            selecting->last = section;
            selecting->lastThreads.clear();
        }
    }
}

// Reads `file` through a SectionReader up to `byteLimit` bytes (or its end). Returns 0, or -1
// when a read fails.
int ReadUpTo(FILE *file, int64_t byteLimit, Selecting *selecting) {
    SectionReader reader;
    StartReading(&reader, Visit, selecting);
    char block[65536];
    for (;;) {
        size_t want = sizeof block;
        if (byteLimit != wholeFile) {
            const int64_t left = byteLimit - selecting->outcome.bytesRead;
            if (left <= 0) break;
            if (left < static_cast<int64_t>(want)) want = static_cast<size_t>(left);
        }
        const size_t got = std::fread(block, 1, want, file);
        if (got == 0) break;
        selecting->outcome.bytesRead += static_cast<int64_t>(got);
        ReadBytes(&reader, block, got);
    }
    if (std::ferror(file)) return -1;
    FinishReading(&reader);
    return 0;
}

}  // namespace

FileOutcome SelectFromFile(const std::string &path, const Selection &selection, int64_t byteLimit,
                           RunVisitor take, void *context) {
    Selecting selecting{
        &path, &selection,     take, context, ReportRun(), 0, FileOutcome(), ResultsSection(),
        {},    MedianGroups(), 0};
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        selecting.outcome.readError = errno ? errno : EIO;
        return selecting.outcome;
    }
    errno = 0;
    if (ReadUpTo(file, byteLimit, &selecting) != 0)
        selecting.outcome.readError = errno ? errno : EIO;
    std::fclose(file);
    GivePending(&selecting);
    if (selecting.outcome.readError) return selecting.outcome;
    // The last completed section, unless --section has already kept it.
    if (selection.lastOnly && selecting.outcome.completedFound > 0) {
        bool kept = false;
        for (int32_t n : selection.sections) kept = kept || n == selecting.last.index;
        if (!kept) Keep(&selecting, selecting.last, selecting.lastThreads);
        GivePending(&selecting);
    }
    if (selection.median) {
        std::vector<ReportRun> groups;
        FinishGroups(&selecting.groups, path, &groups);
        for (const ReportRun &run : groups) take(run, context);
    }
    return selecting.outcome;
}
