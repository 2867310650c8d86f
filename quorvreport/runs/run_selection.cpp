// Selecting the sections of a file while it is read. A thread section, or a run-end section,
// goes with the single-thread section before it.
#include "quorvreport/runs/run_selection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "quorvreport/runs/median_groups.h"
#include "quorvreport/runs/shared_levels.h"

namespace {

struct Selecting {
    const std::string *path;
    const Selection *selection;
    const RunSink *sink;
    // The latest run kept, whose thread sections go to the sink as they come; ended when the
    // next run's section begins or the file ends. It goes to the sink itself with its first
    // thread section, whose machine line it may take, or when it ends.
    ReportRun open;
    int32_t isOpen;
    int32_t given;  // 1 once `open` went to the sink
    FileOutcome outcome;
    ResultsSection last;  // the latest completed section, for --last
    // Its thread and run-end sections, held only when the stream cannot be read again (a
    // pipe); else the file is read again for them.
    int32_t holdLast;
    std::vector<ResultsSection> lastThreads;
    std::vector<std::shared_ptr<const ResultsSection>> lastEnds;
    MedianGroups groups;  // with --median
    int32_t keptIndex;    // the number of the latest section kept from this file, 0 if none
    int32_t grouped;      // 1 when that section went into a median group
    size_t group;         // that group's place
};

void GiveOpen(Selecting *selecting) {
    if (selecting->given) return;
    selecting->given = 1;
    selecting->sink->run(selecting->open, selecting->sink->context);
}

void EndOpen(Selecting *selecting) {
    if (!selecting->isOpen) return;
    selecting->isOpen = 0;
    GiveOpen(selecting);
    selecting->sink->runEnd(selecting->open, selecting->sink->context);
}

void GiveThread(Selecting *selecting, const ResultsSection &section) {
    if (selecting->open.threadSectionCount == 0)
        TakeMachineLine(&selecting->open, section.machineLine);
    GiveOpen(selecting);
    ++selecting->open.threadSectionCount;
    selecting->sink->thread(selecting->open, section, nullptr, selecting->sink->context);
}

void Keep(Selecting *selecting, const ResultsSection &section,
          const std::vector<ResultsSection> &threads) {
    ++selecting->outcome.selected;
    EndOpen(selecting);
    selecting->keptIndex = section.index;
    if (selecting->selection->median && section.status == sectionCompleted) {
        selecting->grouped = 1;
        selecting->groups.best = selecting->selection->best;
        selecting->group = AddToGroups(&selecting->groups, section);
        for (const ResultsSection &thread : threads)
            AddThreadToGroup(&selecting->groups, selecting->group, thread);
        return;
    }
    selecting->grouped = 0;
    ReportRun &run = selecting->open;
    if (selecting->selection->median) {
        // A group of its own, so that it reads as the groups do.
        MedianGroups alone;
        alone.best = selecting->selection->best;
        AddToGroups(&alone, section);
        run = GroupRun(alone, 0, *selecting->path);
    } else {
        run.file = *selecting->path;
        run.section = section;
        run.machineLine = MachineLine();
        run.endSections.clear();
        if (section.hasLatency) TakeMachineLine(&run, section.latency.machineLine);
        FindRunLevels(section, &run.levels);
    }
    run.threadSectionCount = 0;
    selecting->isOpen = 1;
    selecting->given = 0;
    for (const ResultsSection &thread : threads) GiveThread(selecting, thread);
}

void VisitThreads(Selecting *selecting, const ResultsSection &section) {
    if (section.index == 0) return;
    if (selecting->keptIndex == section.index) {
        if (selecting->grouped)
            AddThreadToGroup(&selecting->groups, selecting->group, section);
        else if (selecting->isOpen)
            GiveThread(selecting, section);
    }
    if (selecting->selection->lastOnly && selecting->holdLast &&
        selecting->last.index == section.index)
        selecting->lastThreads.push_back(section);
}

// Adds `section` to a run's run-end sections, in the place of one of its kind before it.
void PutRunEnd(std::vector<std::shared_ptr<const ResultsSection>> *sections,
               const ResultsSection &section) {
    sections->erase(std::remove_if(sections->begin(), sections->end(),
                                   [&](const std::shared_ptr<const ResultsSection> &held) {
                                       return held->kind == section.kind;
                                   }),
                    sections->end());
    sections->push_back(std::make_shared<const ResultsSection>(section));
}

// A run-end section goes with the run before it when that run is kept on its own.
void VisitRunEnd(Selecting *selecting, const ResultsSection &section) {
    if (section.index == 0) return;
    if (selecting->selection->lastOnly && selecting->holdLast &&
        selecting->last.index == section.index)
        PutRunEnd(&selecting->lastEnds, section);
    if (selecting->keptIndex == section.index && !selecting->grouped && selecting->isOpen)
        PutRunEnd(&selecting->open.endSections, section);
}

void Visit(const ResultsSection &section, void *context) {
    Selecting *selecting = static_cast<Selecting *>(context);
    if (section.kind == threadSection) {
        VisitThreads(selecting, section);
        return;
    }
    if (IsRunEndKind(section.kind)) {
        VisitRunEnd(selecting, section);
        return;
    }
    ++selecting->outcome.sectionsFound;
    EndOpen(selecting);
    selecting->keptIndex = 0;
    const Selection &selection = *selecting->selection;
    bool wanted = !selection.lastOnly && selection.sections.empty();
    for (int32_t n : selection.sections) wanted = wanted || n == section.index;
    if (wanted) Keep(selecting, section, {});
    if (section.status == sectionCompleted) {
        ++selecting->outcome.completedFound;
        if (selection.lastOnly) {
            selecting->last = section;
            selecting->lastThreads.clear();
            selecting->lastEnds.clear();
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

// Each median group as one run, with its thread groups.
void GiveGroups(Selecting *selecting) {
    const RunSink &sink = *selecting->sink;
    for (size_t place = 0; place < selecting->groups.groups.size(); ++place) {
        ReportRun run = GroupRun(selecting->groups, place, *selecting->path);
        std::vector<ResultsSection> threads;
        std::vector<std::shared_ptr<const CellSpread>> spreads;
        threads.swap(run.threadSections);
        spreads.swap(run.threadSpreads);
        sink.run(run, sink.context);
        for (size_t i = 0; i < threads.size(); ++i) {
            ++run.threadSectionCount;
            sink.thread(run, threads[i], spreads[i].get(), sink.context);
        }
        sink.runEnd(run, sink.context);
    }
    selecting->groups = MedianGroups();
}

}  // namespace

FileOutcome SelectFromStream(FILE *file, const std::string &path, const Selection &selection,
                             int64_t byteLimit, const RunSink &sink) {
    Selecting *selecting = new Selecting{
        &path, &selection, &sink,          ReportRun(), 0, 0, FileOutcome(), ResultsSection(), 0,
        {},    {},         MedianGroups(), 0,           0, 0};
    const std::unique_ptr<Selecting> owner(selecting);
    const bool rereadable = std::fseek(file, 0, SEEK_CUR) == 0;
    selecting->holdLast = rereadable ? 0 : 1;
    errno = 0;
    if (ReadUpTo(file, byteLimit, selecting) != 0)
        selecting->outcome.readError = errno ? errno : EIO;
    EndOpen(selecting);
    if (selecting->outcome.readError) return selecting->outcome;
    // The last completed section, unless --section has already kept it.
    if (selection.lastOnly && selecting->outcome.completedFound > 0) {
        bool kept = false;
        for (int32_t n : selection.sections) kept = kept || n == selecting->last.index;
        if (!kept && rereadable) {
            // Read again as far as before, keeping that section alone: its thread sections
            // then come as the others' do, none held.
            const FileOutcome outcome = selecting->outcome;
            Selection again = selection;
            again.lastOnly = 0;
            again.sections = {selecting->last.index};
            selecting->selection = &again;
            selecting->outcome = FileOutcome();
            errno = 0;
            const bool failed = std::fseek(file, 0, SEEK_SET) != 0 ||
                                ReadUpTo(file, outcome.bytesRead, selecting) != 0;
            EndOpen(selecting);
            selecting->selection = &selection;
            const int32_t error = failed ? (errno ? errno : EIO) : 0;
            selecting->outcome = outcome;
            selecting->outcome.readError = error;
            ++selecting->outcome.selected;
            if (error) return selecting->outcome;
        } else if (!kept) {
            Keep(selecting, selecting->last, selecting->lastThreads);
            if (!selecting->grouped) selecting->open.endSections = selecting->lastEnds;
            EndOpen(selecting);
        }
    }
    if (selection.median) GiveGroups(selecting);
    return selecting->outcome;
}

FileOutcome SelectFromFile(const std::string &path, const Selection &selection, int64_t byteLimit,
                           const RunSink &sink) {
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        FileOutcome outcome = FileOutcome();
        outcome.readError = errno ? errno : EIO;
        return outcome;
    }
    const FileOutcome outcome = SelectFromStream(file, path, selection, byteLimit, sink);
    std::fclose(file);
    return outcome;
}
