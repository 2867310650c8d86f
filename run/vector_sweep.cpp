// The vector part: the kernel set chosen for this CPU, timed by the calibration rule of every
// part at each size of the run, on one thread or on the thread section's team; and the
// vector sections' blocks of the panels.
#include "run/vector_sweep.h"

#include <cstdint>

#include "core/frontend.h"
#include "core/settings.h"
#include "engine/thread_team.h"
#include "engine/timed_run.h"
#include "engine/vector_kernels.h"
#include "platform/platform.h"
#include "report/results_table.h"
#include "report/vector_section.h"
#include "run/thread_sweep.h"
#include "sysinfo/cache_description.h"

static_assert(streamingColumns == streamingKernels, "a streaming column for each kernel");

namespace {

const size_t vectorAlignment = 64;

const VectorKernelSet *kernelSet;  // of the part under way
const VectorLayout *layout;
VectorSection *section;

// Two blocks of the bandwidth sweep's size, and within each the 64-byte aligned arrays.
struct AlignedBuffers {
    size_t bytes;  // of each block
    void *xBlock;  // allocated first
    void *yBlock;
    void *x;
    void *y;
};

AlignedBuffers buffers;

void *Aligned(void *block) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(block);
    return reinterpret_cast<void *>((at + vectorAlignment - 1) / vectorAlignment * vectorAlignment);
}

const char *Prepare(int32_t threads) {
    kernelSet = ChooseVectorKernels(CpuVectorFeatures());
    layout = VectorLayoutOf(kernelSet->instructionSet, threads);
    const CacheSizes caches = ReportedCaches();
    const char *level = caches.l3KB ? "L3" : caches.l2KB ? "L2" : "L1d";
    const uint32_t lastKB = caches.l3KB ? caches.l3KB : caches.l2KB ? caches.l2KB : caches.l1dKB;
    section =
        layout ? BeginVectorSection(kernelSet->instructionSet, threads, lastKB, level) : nullptr;
    return section ? nullptr : "Cannot start the vector kernels";
}

void WriteHeading(FILE *file, int32_t) {
    WriteVectorHeading(file, *layout, *section);
}

const char *Allocate(int32_t) {
    buffers.bytes =
        static_cast<size_t>(sizeTable.bufferBytes[runSettings.sizeCount]) + vectorAlignment;
    buffers.xBlock = platform.allocateZeroed(buffers.bytes);
    buffers.yBlock = buffers.xBlock ? platform.allocateZeroed(buffers.bytes) : nullptr;
    if (!buffers.yBlock) return "Cannot allocate memory";
    buffers.x = Aligned(buffers.xBlock);
    buffers.y = Aligned(buffers.yBlock);
    return nullptr;
}

void Release() {
    if (buffers.xBlock) platform.release(buffers.xBlock, buffers.bytes);
    if (buffers.yBlock) platform.release(buffers.yBlock, buffers.bytes);
    buffers = AlignedBuffers();
}

// One kernel's figure at double count n: on one thread, or on the team with its spread.
typedef double (*KernelTimer)(const TestKernel *kernel, int32_t n, double *spread);

double TimeOnOneThread(const TestKernel *kernel, int32_t n, double *spread) {
    *spread = 0.0;
    return TimedRun(kernel, buffers.x, buffers.y, n);
}

double TimeOnTheTeam(const TestKernel *kernel, int32_t n, double *spread) {
    return TeamTimedRun(kernel, n, spread);
}

// Every row of the part: the nine kernels, then where the row streams the six streaming ones.
RunOutcome MeasureRowsWith(FILE *file, KernelTimer time) {
    WriteVectorColumns(file, *layout);
    RunOutcome outcome = WriteOutcome(file);
    if (outcome != runCompleted) return outcome;
    RefreshRunningLog();
    const int32_t threads = section->threadCount;
    int32_t row = 0;
    for (int32_t size = 0; size < runSettings.sizeCount; ++size) {
        const int32_t n = sizeTable.elementCount[size];
        if (threads > 0 && !RowFitsThreads(n, threads)) continue;
        section->usedBytes[row] = RowBytesOf(n);
        for (const TestKernel &kernel : kernelSet->kernels) {
            double spread = 0.0;
            const double speed = time(&kernel, n, &spread);
            StoreVectorSpeed(section, row, kernel.column, speed, spread);
            RefreshRunningLog();
            if (CancelRequested(file)) return runCancelled;
        }
        if (RowStreams(*section, section->usedBytes[row])) {
            for (int32_t column = 0; column < streamingKernels; ++column) {
                double spread = 0.0;
                const double speed = time(&kernelSet->streaming[column], n, &spread);
                StoreStreamingSpeed(section, row, column, speed, spread);
                RefreshRunningLog();
                if (CancelRequested(file)) return runCancelled;
            }
        }
        section->rowsFinished = row + 1;
        RefreshRunningLog();
        WriteVectorRow(file, *layout, *section, row);
        if ((outcome = WriteOutcome(file)) != runCompleted) return outcome;
        ++row;
    }
    return runCompleted;
}

RunOutcome MeasureRows(FILE *file) {
    return MeasureRowsWith(file, TimeOnOneThread);
}

RunOutcome MeasureTeamRows(FILE *file) {
    return MeasureRowsWith(file, TimeOnTheTeam);
}

void WriteTail(FILE *file) {
    section->ended = 1;
    WriteVectorEnd(file, *section);
}

// The team of a thread section, started and ended as that section's is.
const char *StartThreads(int32_t threads) {
    return threadPart.acquire(threads);
}

void EndThreads() {
    threadPart.release();
}

const char tab = '\t';

// A vector section's block: its heading with the set (and thread count), the rows of nine
// figures, then the streaming figures of the rows that have them. Returns the lines of the
// list that are finished, as a thread section's block does; the selection stays on the nine
// figures' rows, so that it only ever moves down during a run.
int AddVectorBlock(PanelList *list, const VectorSection &shown, PendingCells pending) {
    AddLine(list, " ");
    if (shown.threadCount > 0)
        AddLine(list, " Vector %s, %d Threads at once: MB/s of all threads together",
                shown.instructionSet, shown.threadCount);
    else
        AddLine(list, " Vector %s: the nine tests with vector instructions", shown.instructionSet);
    AddLine(list, " ");
    AddColumnHeadings(list);
    AddLine(list, " ");
    const int rows = RowsShown(shown.rowsMeasured, resultRows);
    const int finished =
        AddGridRows(list, rows, shown.rowsFinished, shown.usedBytes, shown.speeds, pending);
    int streamedRows = 0;
    for (int r = 0; r < rows; ++r) streamedRows += shown.streamed[r];
    if (streamedRows == 0) return finished;
    AddLine(list, " ");
    AddLine(list, " Non-temporal stores, beyond %s", shown.lastCacheText);
    AddLine(list, "KBytes%c  Add %c Dble%c Sngl%c  Int%cCopy %c Dble%c Sngl%c  Int", tab, tab, tab,
            tab, tab, tab, tab, tab);
    for (int r = 0; r < rows; ++r) {
        if (!shown.streamed[r]) continue;
        const double *s = shown.streaming[r];
        AddLine(list, "%6d %c%c%7.0f %c%7.0f %c%7.0f %c%c%7.0f %c%7.0f %c%7.0f",
                shown.usedBytes[r] / 1000, tab, tab, s[0], tab, s[1], tab, s[2], tab, tab, s[3],
                tab, s[4], tab, s[5]);
    }
    return shown.rowsFinished == rows ? list->count : finished;
}

}  // namespace

const RunPart vectorPart = {Prepare, WriteHeading, Allocate, Release, MeasureRows, WriteTail, 0};
const RunPart vectorThreadPart = {
    Prepare, WriteHeading, StartThreads, EndThreads, MeasureTeamRows, WriteTail, 0};

int AddVectorBlocks(PanelList *list, PanelDialog, PendingCells pending, int finished) {
    for (int v = 0; v < RowsShown(vectorResults.sectionCount, maxVectorSections); ++v)
        finished = AddVectorBlock(list, vectorResults.sections[v], pending);
    return finished;
}
