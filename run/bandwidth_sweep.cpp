// The bandwidth sweep: two work buffers for the largest size, and for every size the nine
// kernels timed one after another, each speed stored and shown, the row written once whole;
// and its block of the panels.
#include "run/bandwidth_sweep.h"

#include <cstring>

#include "core/frontend.h"
#include "core/settings.h"
#include "engine/kernels.h"
#include "engine/timed_run.h"
#include "platform/platform.h"
#include "report/results_file.h"
#include "report/results_table.h"
#include "report/summaries.h"

namespace {

// Times the nine kernels at every size of the run and lays out their figures for the panels. The
// functions gathered in bandwidthPart share one pair of buffers: Allocate must succeed before
// MeasureRows, and Release gives the pair back. Speeds go into resultsTable, from which the file's
// lines and the panel blocks are made. MeasureRows refreshes the log after each kernel, so a panel
// may be built while a row is only partly measured.
struct WorkBuffers {
    size_t bytes;  // of each
    void *x;       // allocated first
    void *y;
};

WorkBuffers buffers;

const char *Allocate(int32_t) {
    buffers.bytes = static_cast<size_t>(sizeTable.bufferBytes[runSettings.sizeCount]);
    buffers.x = platform.allocateZeroed(buffers.bytes);
    // When only y fails, x stays held, so Release is still needed after the error text.
    buffers.y = buffers.x ? platform.allocateZeroed(buffers.bytes) : nullptr;
    return buffers.y ? nullptr : "Cannot allocate memory";
}

void Release() {
    if (buffers.x) platform.release(buffers.x, buffers.bytes);
    if (buffers.y) platform.release(buffers.y, buffers.bytes);
    // Cleared so that a second Release does nothing.
    buffers.x = buffers.y = nullptr;
}

void WriteHeading(FILE *file, int32_t) {
    WriteSectionHeading(file);
}

RunOutcome MeasureRows(FILE *file) {
    WriteColumnHeading(file);
    RunOutcome outcome = WriteOutcome(file);
    if (outcome != runCompleted) return outcome;
    // The counts go back to zero before the first refresh, so rows of an earlier run are not shown
    // as this one's.
    resultsTable.rowsMeasured = 0;
    resultsTable.rowsFinished = 0;
    resultsTable.resultsAvailable = 1;
    DrawStatusText("                           Running Tests                    ");
    FlushDrawing();
    RefreshRunningLog();
    WriteUnitsLine(file);
    if ((outcome = WriteOutcome(file)) != runCompleted) return outcome;
    resultsTable.maxDoubleDot = 0.0;
    resultsTable.maxSingleDot = 0.0;

    for (int32_t row = 0; row < runSettings.sizeCount; ++row) {
        const int32_t n = sizeTable.elementCount[row];
        resultsTable.usedBytes[row] = RowBytesOf(n);
        // The order of testKernels sets the order of timing, while kernel.column sets where the
        // speed is stored; the two need not agree.
        for (const TestKernel &kernel : testKernels) {
            StoreSpeed(row, kernel.column, TimedRun(&kernel, buffers.x, buffers.y, n));
            RefreshRunningLog();
            // Checked after each kernel, so a cancel takes effect without waiting for the rest of
            // the row. A cancel in the fourth row leaves rowsFinished at 3 and that row out of the
            // file, though its speeds so far stay in the table.
            if (CancelRequested(file)) return runCancelled;
        }
        // Finished from the refresh that shows it whole, the point it is written from.
        resultsTable.rowsFinished = row + 1;
        RefreshRunningLog();
        WriteRowLine(file, row);
        // A row whose write fails already counts as finished in the table.
        if ((outcome = WriteOutcome(file)) != runCompleted) return outcome;
    }
    return runCompleted;
}

void WriteTail(FILE *file) {
    // Has to come first, since the section's tail prints the memory ratio and the MIPS.
    ComputeSummaries();
    WriteSectionTail(file);
}

const char tab = '\t';

void AddHeading(PanelList *list) {
    AddLine(list, " Memory Speed Test %s by Orvek Stellamere%10.3f seconds minimum per test",
            versionText, runSettings.testSeconds);
    AddLine(list, " ");
    AddColumnHeadings(list);
    AddLine(list, " ");
}

void AddRatioBlock(PanelList *list) {
    const double *average = resultsTable.ratioAverage;
    const double *stdDev = resultsTable.ratioStdDev;
    const int32_t integer2MB = RatioSlot(0, integerGroup);
    const int32_t float2MB = RatioSlot(0, floatingPointGroup);
    const int32_t integer16MB = RatioSlot(1, integerGroup);
    const int32_t float16MB = RatioSlot(1, floatingPointGroup);
    AddLine(list, " Orvek's Memory Ratio for Corvane Tables");
    AddLine(list, " ");
    // Each tab moves to the next panel column; the two group headings stand two columns apart,
    // over an average and a deviation each.
    AddLine(list, "%c%cInteger %c%cFloating Point", tab, tab, tab, tab);
    AddLine(list, "%c%cAverage %cStdDev %cAverage %cStdDev", tab, tab, tab, tab, tab);
    AddLine(list, " Original 2MB  %c%7.0f %c%7.0f %c%7.0f %c%7.0f", tab, average[integer2MB], tab,
            stdDev[integer2MB], tab, average[float2MB], tab, stdDev[float2MB]);
    // The 16 MB entries hold figures of this run only when it reached every reference row.
    if (resultsTable.summaryRows == referenceRows) {
        AddLine(list, " New one 16MB %c%7.0f %c%7.0f %c%7.0f %c%7.0f", tab, average[integer16MB],
                tab, stdDev[integer16MB], tab, average[float16MB], tab, stdDev[float16MB]);
    }
    AddLine(list, " ");
}

void AddMipsBlock(PanelList *list) {
    AddLine(list, " Millions of Instructions Per Second Integer Tests");
    AddLine(list, " ");
    AddLine(list, "MemKB%cr+m*m %c m=m+m%c   m=m %cAverage %c  Ratio", tab, tab, tab, tab, tab);
    int rows = RowsShown(resultsTable.summaryRows, referenceRows);
    for (int j = 0; j < rows; ++j) {
        const double *mips = resultsTable.mips[j];
        // Bytes are divided by 1000 and the rest dropped: 4096 shows as 4, 1048576 as 1048. With
        // "%7.d" a zero prints as seven blanks.
        AddLine(list, "%7.d %c%7.0f %c%7.0f %c%7.0f %c%7.0f %c%7.0f",
                resultsTable.usedBytes[j] / 1000, tab, mips[mipsDot], tab, mips[mipsAdd], tab,
                mips[mipsCopy], tab, mips[mipsAverage], tab, mips[mipsRatio]);
    }
    AddLine(list, " ");
    AddLine(list, " Maximum MFLOPS %7.0f DP, %7.0f SP", resultsTable.maxDoubleMflops,
            resultsTable.maxSingleMflops);
}

}  // namespace

void ClearSpeeds() {
    // Only the speeds are cleared; the row counts start over in MeasureRows.
    std::memset(resultsTable.speeds, 0, sizeof resultsTable.speeds);
}

int AddBandwidthBlock(PanelList *list, PanelDialog dialog, PendingCells pending, int) {
    const int rows = RowsShown(resultsTable.rowsMeasured, resultRows);
    AddHeading(list);
    // Both counts are passed because the last row measured may still lack some kernels. The
    // finished count returned comes from AddGridRows; the one passed in is ignored.
    const int finished = AddGridRows(list, rows, resultsTable.rowsFinished, resultsTable.usedBytes,
                                     resultsTable.speeds, pending);
    if (dialog == inTestPanel) {
        AddLine(list, " ");
        // With sizes doubling from 4 KB, the tenth row is 4 KB times 512, or 2 MB, the size of the
        // ratio block's first entries. The MIPS block is added for shorter runs too.
        if (rows > 9) AddRatioBlock(list);
        AddMipsBlock(list);
    }
    return finished;
}

// The entries go by position; the first, nullptr, stands where the latency sweep has its Prepare.
// A const object is local to its file by default, so the extern declaration in the header is what
// lets other files use it.
const RunPart bandwidthPart = {nullptr, WriteHeading, Allocate, Release, MeasureRows, WriteTail, 1};
