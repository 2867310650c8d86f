// The loaded-latency part: one pinned thread chases a random cycle over a buffer far beyond the
// caches while the other threads load memory, the pause of the load stepped from none to long;
// and its block of the panels.
#include "run/loaded_latency_sweep.h"

#include "core/extra_options.h"
#include "core/frontend.h"
#include "core/settings.h"
#include "engine/chase.h"
#include "engine/loaded_step.h"
#include "engine/thread_team.h"
#include "platform/platform.h"
#include "report/loaded_latency.h"
#include "sysinfo/cache_description.h"

namespace {

// What the part holds from acquire to release.
struct LoadedBuffers {
    size_t bytes;     // of the chase buffer, and of each load thread's two blocks together
    void *lines;      // the chase buffer, in huge pages when `huge`
    int32_t huge;     // 1 when `lines` came from allocateHuge
    uint32_t *order;  // the chain builder's scratch
    size_t orderBytes;
    void *const *chain;    // where the chase goes on from
    double spinPerSecond;  // rounds of the delay spin per second
};

LoadedBuffers buffers;

// The section's rows are grouped by the engine's load kernels, in their order.
static_assert(loadKinds == loadedKernelCount, "a group of rows for each load kernel");

// Rounds timed to learn the spin's speed: a few milliseconds.
const uint32_t spinCalibrationRounds = 4000000;

void WriteHeading(FILE *file, int32_t) {
    WriteLoadedHeading(file);
}

// The usable CPUs; CPUs 0 to count - 1 when the system will not say which.
int32_t UsableCpus(int32_t *cpus) {
    const int32_t listed = platform.listUsableCpus(cpus, maxUsableCpus);
    if (listed > 0) return listed;
    const int32_t count = platform.countUsableCpus();
    for (int32_t i = 0; i < count && i < maxUsableCpus; ++i) cpus[i] = i;
    return count < maxUsableCpus ? count : maxUsableCpus;
}

// One CPU chases and at least one other loads, counted as the team is chosen.
const char *Prepare(int32_t) {
    ClearLoadedLatency();
    int32_t cpus[maxUsableCpus];
    return UsableCpus(cpus) >= 2 ? nullptr : "Cannot start the threads";
}

// The chase thread builds its chain, so that its 4 KB pages are first touched near its CPU.
void BuildChain(TeamThread &self) {
    if (self.index != 0) return;
    buffers.chain =
        BuildRandomChain(buffers.lines, static_cast<uint32_t>(buffers.bytes / chaseLineBytes),
                         buffers.order, chaseSeed);
    buffers.spinPerSecond = SpinRoundsPerSecond(spinCalibrationRounds);
}

const char *Acquire(int32_t) {
    static int32_t cpus[maxUsableCpus];
    const int32_t usable = UsableCpus(cpus);
    int32_t loadThreads = usable - 1;
    if (extraOptions.threadCountCount > 0 && extraOptions.threadCounts[0] < loadThreads)
        loadThreads = extraOptions.threadCounts[0];
    if (loadThreads + 1 > maxTeamThreads) loadThreads = maxTeamThreads - 1;
    PhysicalMemory memory;
    platform.readPhysicalMemory(&memory);
    const uint64_t available =
        memory.availBytes < memory.availVirtualBytes ? memory.availBytes : memory.availVirtualBytes;
    buffers.bytes = LoadedBufferBytes(ReportedCaches().l3KB, loadThreads, available);
    buffers.orderBytes = buffers.bytes / chaseLineBytes * sizeof(uint32_t);
    LoadedLatency &loaded = loadedLatency;
    buffers.lines =
        platform.allocateHuge(buffers.bytes, loaded.hugeAbsentText, sizeof loaded.hugeAbsentText);
    buffers.huge = buffers.lines != nullptr;
    if (!buffers.lines) {
        buffers.lines = platform.allocateZeroed(buffers.bytes);
        if (buffers.lines) platform.adviseSmallPages(buffers.lines, buffers.bytes);
    }
    buffers.order = buffers.lines
                        ? static_cast<uint32_t *>(platform.allocateZeroed(buffers.orderBytes))
                        : nullptr;
    if (!buffers.order) return "Cannot allocate memory";
    if (!StartTeam(loadThreads + 1, cpus, buffers.bytes / 2, 1))
        return threadTeam.threadCount < loadThreads + 1 ? "Cannot start the threads"
                                                        : "Cannot allocate memory";
    TeamRunTask(BuildChain);
    loaded.hugePages = buffers.huge;
    loaded.chaseCpu = threadTeam.threads[0].pinnedCpu >= 0 ? threadTeam.threads[0].pinnedCpu
                                                           : threadTeam.threads[0].cpu;
    loaded.chaseKB = static_cast<int32_t>(buffers.bytes / 1000);
    loaded.loadThreads = loadThreads;
    loaded.loadKB = loaded.chaseKB;
    FormatCpuList(cpus + 1, loadThreads, loaded.loadCpus, sizeof loaded.loadCpus);
    return nullptr;
}

void Release() {
    EndTeam();
    if (buffers.order) platform.release(buffers.order, buffers.orderBytes);
    if (buffers.lines && buffers.huge) platform.releaseHuge(buffers.lines, buffers.bytes);
    if (buffers.lines && !buffers.huge) platform.release(buffers.lines, buffers.bytes);
    buffers = LoadedBuffers();
}

RunOutcome MeasureRows(FILE *file) {
    WriteLoadedSetup(file);
    RunOutcome outcome = WriteOutcome(file);
    if (outcome != runCompleted) return outcome;
    loadedLatency.begun = 1;
    RefreshRunningLog();
    for (int32_t row = 0; row < loadedRows; ++row) {
        const uint32_t rounds = SpinRounds(LoadedDelayOfRow(row), buffers.spinPerSecond);
        const LoadedStepFigures figures =
            MeasureLoadedStep(LoadedKernelOfRow(row), rounds, buffers.chain);
        buffers.chain = chaseEnd;
        loadedLatency.nanoseconds[row] = figures.nanoseconds;
        loadedLatency.loadMBs[row] = figures.loadMBs;
        RefreshRunningLog();
        if (CancelRequested(file)) return runCancelled;
        loadedLatency.rowsFinished = row + 1;
        WriteLoadedRow(file, row);
        if ((outcome = WriteOutcome(file)) != runCompleted) return outcome;
    }
    return runCompleted;
}

const char tab = '\t';

// The loaded-latency rows of this run below what comes before; `rows` of them.
void AddLoadedLines(PanelList *list, int rows) {
    const LoadedLatency &loaded = loadedLatency;
    AddLine(list, " ");
    AddLine(list,
            " Memory Loaded Latency Test: chase on CPU %d, %d KB in %s pages, load threads: %d",
            static_cast<int>(loaded.chaseCpu), static_cast<int>(loaded.chaseKB),
            loaded.hugePages ? "2 MB" : "4 KB", static_cast<int>(loaded.loadThreads));
    AddLine(list, " ");
    AddLine(list, "Kernel%c  Delay%c   Load%cLatency", tab, tab, tab);
    AddLine(list, "      %c ns/64L%c   MB/S%cns/load", tab, tab, tab);
    AddLine(list, " ");
    for (int r = 0; r < rows; ++r)
        AddLine(list, "%6s %c%7d %c%7.0f %c%7.2f", LoadedKernelOfRow(r) == 0 ? "read" : "copy", tab,
                static_cast<int>(LoadedDelayOfRow(r)), tab, loaded.loadMBs[r], tab,
                loaded.nanoseconds[r]);
}

}  // namespace

void ClearLoadedLatency() {
    loadedLatency = LoadedLatency();
}

int AddLoadedBlock(PanelList *list, PanelDialog, PendingCells, int finished) {
    if (!loadedLatency.begun) return finished;
    AddLoadedLines(list, RowsShown(loadedLatency.rowsFinished, loadedRows));
    list->selected = list->count - 1;
    return list->count;
}

size_t LoadedBufferBytes(uint32_t l3KB, int32_t loadThreads, uint64_t availableBytes) {
    size_t bytes =
        static_cast<size_t>(RowBytesOf(sizeTable.elementCount[runSettings.sizeCount - 1]));
    const uint64_t wanted = uint64_t(8) * l3KB * 1024;
    int32_t row = 0;
    while (row < maxSizeCount - 1 && uint64_t(RowBytesOf(ElementCountOfRow(row))) < wanted) ++row;
    const uint64_t raised = static_cast<uint64_t>(RowBytesOf(ElementCountOfRow(row)));
    if (raised > bytes && raised * static_cast<uint64_t>(loadThreads + 1) <= availableBytes / 2)
        bytes = static_cast<size_t>(raised);
    // Whole blocks of 64 lines in each of a load thread's two blocks, one at least.
    const size_t pair = 2 * loadBlockBytes;
    return bytes < pair ? pair : bytes / pair * pair;
}

const RunPart loadedLatencyPart = {Prepare,     WriteHeading,   Acquire, Release,
                                   MeasureRows, WriteLoadedEnd, 0};
