// Thread sections: a team of pinned threads per thread count, every size of the run that
// gives each thread 4 KB, the nine kernels timed together, and the section's lines.
#include "run/thread_sweep.h"

#include "core/frontend.h"
#include "core/settings.h"
#include "engine/thread_team.h"
#include "platform/platform.h"
#include "report/results_file.h"
#include "report/thread_file.h"
#include "report/thread_results.h"
#include "sysinfo/system_description.h"

namespace {

int32_t CheckEscape() {
    return ReadEscapeState() != runSettings.escBaseline ? 1 : 0;
}

RunOutcome WriteFailed() {
    ReportRunFailure("Cannot write results file");
    return runFailed;
}

// The first `threads` CPUs the process may use, thread t on cpus[t]. A system that will not
// say gets CPUs 0 to threads - 1.
void ChooseCpus(int32_t threads, int32_t *cpus) {
    static int32_t usable[maxUsableCpus];
    const int32_t count = platform.listUsableCpus(usable, maxUsableCpus);
    for (int32_t t = 0; t < threads; ++t) cpus[t] = t < count ? usable[t] : t;
}

// The rows of one section once its team runs. Ends the team on every way out.
RunOutcome MeasureSection(FILE *file, ThreadSection *section) {
    const int32_t threads = section->threadCount;
    WriteThreadColumnHeading(file);
    if (ResultsWriteFailed(file)) return WriteFailed();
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
            if (CheckEscape()) {
                WriteCancelMark(file);
                return runCancelled;
            }
        }
        section->rowsFinished = row + 1;
        RefreshRunningLog();
        WriteThreadRowLine(file, *section, row);
        if (ResultsWriteFailed(file)) return WriteFailed();
        ++row;
    }
    return runCompleted;
}

RunOutcome ThreadSectionOf(FILE *file, int32_t threads) {
    ThreadSection *section = BeginThreadSection(threads);
    if (!section || threads < 1 || threads > maxTeamThreads) {
        ReportRunFailure("Cannot start the threads");
        return runFailed;
    }
    FormatTimestamp();
    WriteThreadHeading(file, threads);
    if (ResultsWriteFailed(file)) return WriteFailed();

    int32_t cpus[maxTeamThreads];
    ChooseCpus(threads, cpus);
    const int32_t largest = sizeTable.elementCount[runSettings.sizeCount - 1];
    RunOutcome outcome = runFailed;
    if (StartTeam(threads, cpus, TeamBlockBytes(largest, threads))) {
        outcome = MeasureSection(file, section);
    } else {
        ReportRunFailure(threadTeam.threadCount < threads ? "Cannot start the threads"
                                                          : "Cannot allocate memory");
        WriteAllocationFailure(file);
    }
    EndTeam();
    if (outcome != runCompleted) return outcome;

    section->ended = 1;
    FormatTimestamp();
    WriteThreadEnd(file, *section);
    DescribeSystem();
    WriteSystemLines(file);
    if (ResultsWriteFailed(file)) return WriteFailed();
    if (runSettings.batchMode) CloseRunningLog();
    return runCompleted;
}

}  // namespace

RunOutcome MeasureThreadSections(FILE *file, const int32_t *counts, int32_t countCount) {
    for (int32_t i = 0; i < countCount; ++i) {
        const RunOutcome outcome = ThreadSectionOf(file, counts[i]);
        if (outcome != runCompleted) return outcome;
    }
    return runCompleted;
}
