// Thread sections: a team of pinned threads per thread count, every size of the run that
// gives each thread 4 KB, the nine kernels timed together, and the section's lines; and
// their blocks of the panels.
#include "run/thread_sweep.h"

#include "core/frontend.h"
#include "core/settings.h"
#include "engine/thread_team.h"
#include "platform/platform.h"
#include "report/results_table.h"
#include "report/thread_file.h"
#include "report/thread_results.h"

namespace {

ThreadSection *section;  // of the part under way

const char *Prepare(int32_t threads) {
    section = BeginThreadSection(threads);
    return section && threads >= 1 && threads <= maxTeamThreads ? nullptr
                                                                : "Cannot start the threads";
}

// The first `threads` CPUs the process may use, thread t on cpus[t]. A system that will not
// say gets CPUs 0 to threads - 1.
void ChooseCpus(int32_t threads, int32_t *cpus) {
    static int32_t usable[maxUsableCpus];
    const int32_t count = platform.listUsableCpus(usable, maxUsableCpus);
    for (int32_t t = 0; t < threads; ++t) cpus[t] = t < count ? usable[t] : t;
}

const char *StartThreads(int32_t threads) {
    int32_t cpus[maxTeamThreads];
    ChooseCpus(threads, cpus);
    const int32_t largest = sizeTable.elementCount[runSettings.sizeCount - 1];
    if (StartTeam(threads, cpus, TeamBlockBytes(largest, threads))) return nullptr;
    return threadTeam.threadCount < threads ? "Cannot start the threads" : "Cannot allocate memory";
}

RunOutcome MeasureRows(FILE *file) {
    const int32_t threads = section->threadCount;
    WriteThreadColumnHeading(file);
    RunOutcome outcome = WriteOutcome(file);
    if (outcome != runCompleted) return outcome;
    RefreshRunningLog();
    int32_t row = 0;
    for (int32_t size = 0; size < runSettings.sizeCount; ++size) {
        const int32_t n = sizeTable.elementCount[size];
        if (!RowFitsThreads(n, threads)) continue;
        section->usedBytes[row] = RowBytesOf(n);
        for (const TestKernel &kernel : testKernels) {
            double spread = 0.0;
            const double speed = TeamTimedRun(&kernel, n, &spread);
            StoreThreadSpeed(section, row, kernel.column, speed, spread);
            RefreshRunningLog();
            if (CancelRequested(file)) return runCancelled;
        }
        section->rowsFinished = row + 1;
        RefreshRunningLog();
        WriteThreadRowLine(file, *section, row);
        if ((outcome = WriteOutcome(file)) != runCompleted) return outcome;
        ++row;
    }
    return runCompleted;
}

void WriteHeading(FILE *file, int32_t threads) {
    WriteThreadHeading(file, threads);
}

void WriteTail(FILE *file) {
    section->ended = 1;
    WriteThreadEnd(file, *section);
}

// A thread section's block: its heading with the thread count, the rows measured so far, and
// the largest spread once the section has ended. Returns the lines of the list that are
// finished (all but a row still under way); the last row becomes the selected line.
int AddThreadBlock(PanelList *list, const ThreadSection &shown, PendingCells pending) {
    AddLine(list, " ");
    AddLine(list, " %d Threads at once: MB/s of all threads together, KBytes of all their arrays",
            shown.threadCount);
    AddLine(list, " ");
    AddColumnHeadings(list);
    AddLine(list, " ");
    const int finished = AddGridRows(list, RowsShown(shown.rowsMeasured, resultRows),
                                     shown.rowsFinished, shown.usedBytes, shown.speeds, pending);
    if (!shown.ended) return finished;
    AddLine(list, " Largest spread of the threads' times, slowest / fastest: %7.2f",
            shown.worstSpread);
    return list->count;
}

}  // namespace

const RunPart threadPart = {Prepare, WriteHeading, StartThreads, EndTeam, MeasureRows, WriteTail,
                            0};

int AddThreadBlocks(PanelList *list, PanelDialog, PendingCells pending, int finished) {
    const int sections = RowsShown(threadResults.sectionCount, maxThreadSections);
    for (int s = 0; s < sections; ++s)
        finished = AddThreadBlock(list, threadResults.sections[s], pending);
    return finished;
}
