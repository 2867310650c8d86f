// The one record between measuring and reporting, the stores after each kernel and the
// summaries of a complete run.
#include "report/results_table.h"

#include "report/memory_ratio.h"
#include "report/mips_summary.h"

ResultsTable resultsTable;

void StoreSpeed(int32_t row, int32_t column, double speed) {
    resultsTable.speeds[row][column] = speed;
    switch (column) {
        case doubleDotColumn:
            resultsTable.rowsMeasured = row + 1;
            if (speed > resultsTable.maxDoubleDot) resultsTable.maxDoubleDot = speed;
            break;
        case singleDotColumn:
            if (speed > resultsTable.maxSingleDot) resultsTable.maxSingleDot = speed;
            break;
        case integerDotColumn:
            resultsTable.mips[row][0] = DotMips(speed);
            break;
        case integerAddColumn:
            resultsTable.mips[row][1] = AddMips(speed);
            break;
        case integerCopyColumn:
            resultsTable.mips[row][2] = CopyMips(speed);
            break;
        default:
            break;
    }
}

void ComputeSummaries() {
    resultsTable.summaryRows =
        resultsTable.rowsMeasured < referenceRows ? resultsTable.rowsMeasured : referenceRows;
    ComputeMemoryRatio();
    ComputeMips();
}
