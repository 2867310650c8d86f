// The memory ratio summary: percentages of the reference speeds for the first rows,
// condensed per group into a harmonic average and a sample standard deviation.
#include "report/memory_ratio.h"

#include <cmath>

#include "report/reference_tables.h"
#include "report/results_file.h"
#include "report/results_layout.h"
#include "report/results_table.h"

namespace {

// Rows 0 to 9 reach 2048 KB, the "to 2MB" line.
const int rowsTo2MB = 10;
const int firstFloatColumn = 0;
const int firstIntegerColumn = 6;

struct GroupSums {
    double squares;      // Q
    double reciprocals;  // H
    double plain;        // S
};

GroupSums SumGroup(const double (*cells)[resultColumns], int rows, int firstColumn, int endColumn) {
    GroupSums sums = {0.0, 0.0, 0.0};
    for (int r = 0; r < rows; ++r) {
        for (int c = firstColumn; c < endColumn; ++c) {
            const double x = cells[r][c];
            sums.squares += std::pow(x, 2.0);
            sums.reciprocals += 1 / x;
            sums.plain += x;
        }
    }
    return sums;
}

// Equal percentages that are not exact in binary can leave the variance a hair below zero;
// the deviation is then 0, not the square root of a negative number.
double DeviationOf(double variance) {
    return variance > 0.0 ? std::sqrt(variance) : 0.0;
}

void StoreFigures(int index, double n, const GroupSums &sums, double variance) {
    resultsTable.ratioAverage[index] = n / sums.reciprocals;
    resultsTable.ratioStdDev[index] = DeviationOf(variance);
}

// The 2 MB figures: N and 1 / (N (N - 1)) are the constants of ten rows.
void Figures2MB(const double (*cells)[resultColumns], int index, int firstColumn, int endColumn,
                double n, double k) {
    const GroupSums sums = SumGroup(cells, rowsTo2MB, firstColumn, endColumn);
    StoreFigures(index, n, sums, (n * sums.squares - std::pow(sums.plain, 2.0)) * k);
}

void Figures16MB(const double (*cells)[resultColumns], int index, int firstColumn, int endColumn) {
    const int32_t rows = resultsTable.summaryRows;
    const double n = static_cast<double>((endColumn - firstColumn) * rows);
    const GroupSums sums = SumGroup(cells, rows, firstColumn, endColumn);
    StoreFigures(index, n, sums, (n * sums.squares - std::pow(sums.plain, 2.0)) / (n * (n - 1)));
}

}  // namespace

void ComputeMemoryRatio() {
    if (resultsTable.rowsMeasured <= 9) return;
    double ratioCells[referenceRows][resultColumns];
    for (int r = 0; r < resultsTable.summaryRows; ++r)
        for (int c = 0; c < resultColumns; ++c)
            ratioCells[r][c] = (resultsTable.speeds[r][c] * 100) / MemoryRatioReference[r][c];

    Figures2MB(ratioCells, 0, firstFloatColumn, firstIntegerColumn, 60, 1.0 / 3540);
    Figures2MB(ratioCells, 1, firstIntegerColumn, resultColumns, 30, 1.0 / 870);
    if (resultsTable.summaryRows == referenceRows) {
        Figures16MB(ratioCells, 2, firstFloatColumn, firstIntegerColumn);
        Figures16MB(ratioCells, 3, firstIntegerColumn, resultColumns);
    }
}

void WriteMemoryRatio(FILE *file) {
    if (resultsTable.rowsMeasured <= 9) return;
    const double *average = resultsTable.ratioAverage;
    const double *stdDev = resultsTable.ratioStdDev;
    WriteTextLine(file, ratioTitleLine);
    WriteTextLine(file, ratioNoteLine);
    WriteResults(file, "\n");
    WriteTextLine(file, ratioGroupsLine);
    WriteTextLine(file, ratioColumnsLine);
    WriteResults(file, "\n");
    WriteResults(file, ratio2MBLineFormat, average[1], stdDev[1], average[0], stdDev[0]);
    WriteResults(file, "\n");
    if (resultsTable.summaryRows == referenceRows) {
        WriteResults(file, ratio16MBLineFormat, average[3], stdDev[3], average[2], stdDev[2]);
        WriteResults(file, "\n");
    }
    WriteResults(file, "\n\n");
}
