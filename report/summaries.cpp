// The figures computed from a run's speeds: the stores after each kernel, the maxima of a
// row, the memory ratio (percentages of the reference speeds for the first rows, condensed
// per group into a harmonic average and a sample standard deviation), the integer MIPS and
// the maximum MFLOPS.
#include "report/summaries.h"

#include <cmath>

#include "report/reference_tables.h"

namespace {

// Rows 0 to 9 reach 2048 KB, the "to 2MB" line.
const int rowsTo2MB = 10;
// The floating-point columns come before the integer ones.
const int firstFloatColumn = RatedColumn(dotOperation, doubleType);
const int firstIntegerColumn = RatedColumn(dotOperation, integerType);

struct GroupSums {
    double squares;      // Q
    double reciprocals;  // H
    double plain;        // S
};

GroupSums SumGroup(const double (*cells)[ratedColumns], int rows, int firstColumn, int endColumn) {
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
void Figures2MB(const double (*cells)[ratedColumns], int index, int firstColumn, int endColumn,
                double n, double k) {
    const GroupSums sums = SumGroup(cells, rowsTo2MB, firstColumn, endColumn);
    StoreFigures(index, n, sums, (n * sums.squares - std::pow(sums.plain, 2.0)) * k);
}

void Figures16MB(const double (*cells)[ratedColumns], int index, int firstColumn, int endColumn) {
    const int32_t rows = resultsTable.summaryRows;
    const double n = static_cast<double>((endColumn - firstColumn) * rows);
    const GroupSums sums = SumGroup(cells, rows, firstColumn, endColumn);
    StoreFigures(index, n, sums, (n * sums.squares - std::pow(sums.plain, 2.0)) / (n * (n - 1)));
}

}  // namespace

void KeepRowMaxima(ResultsTable *table, int32_t column, double speed) {
    if (column == doubleDotColumn && speed > table->maxDoubleDot) table->maxDoubleDot = speed;
    if (column == singleDotColumn && speed > table->maxSingleDot) table->maxSingleDot = speed;
}

void StoreSpeed(int32_t row, int32_t column, double speed) {
    resultsTable.speeds[row][column] = speed;
    KeepRowMaxima(&resultsTable, column, speed);
    switch (column) {
        case doubleDotColumn:
            resultsTable.rowsMeasured = row + 1;
            break;
        case integerDotColumn:
            resultsTable.mips[row][mipsDot] = DotMips(speed);
            break;
        case integerAddColumn:
            resultsTable.mips[row][mipsAdd] = AddMips(speed);
            break;
        case integerCopyColumn:
            resultsTable.mips[row][mipsCopy] = CopyMips(speed);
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

// Instructions of one four-element step of each integer loop per byte it is credited with.
double DotMips(double speed) {
    return speed * 11 * 0.03125;
}
double AddMips(double speed) {
    return speed * 14 * 0.03125;
}
double CopyMips(double speed) {
    return speed * 12 * 0.0625;
}

void ComputeMemoryRatio() {
    if (resultsTable.rowsMeasured <= 9) return;
    // Each rated kernel's speed as a percentage of its reference.
    double ratioCells[referenceRows][ratedColumns];
    for (int r = 0; r < resultsTable.summaryRows; ++r)
        for (int32_t type = 0; type < ratedTypes; ++type)
            for (int32_t op = 0; op < ratedOperations; ++op) {
                const int32_t c = RatedColumn(op, type);
                ratioCells[r][c] =
                    (resultsTable.speeds[r][ColumnOf(op, type)] * 100) / MemoryRatioReference[r][c];
            }

    Figures2MB(ratioCells, RatioSlot(0, floatingPointGroup), firstFloatColumn, firstIntegerColumn,
               60, 1.0 / 3540);
    Figures2MB(ratioCells, RatioSlot(0, integerGroup), firstIntegerColumn, ratedColumns, 30,
               1.0 / 870);
    if (resultsTable.summaryRows == referenceRows) {
        Figures16MB(ratioCells, RatioSlot(1, floatingPointGroup), firstFloatColumn,
                    firstIntegerColumn);
        Figures16MB(ratioCells, RatioSlot(1, integerGroup), firstIntegerColumn, ratedColumns);
    }
}

void ComputeMips() {
    for (int j = 0; j < resultsTable.summaryRows; ++j) {
        double *mips = resultsTable.mips[j];
        mips[mipsAverage] = 3.0 / (1 / mips[mipsAdd] + 1 / mips[mipsDot] + 1 / mips[mipsCopy]);
        mips[mipsRatio] = (mips[mipsAverage] * 100) / MipsReference[j];
    }
    // A multiply and an add per 16 bytes (double) or per 8 bytes (single) of the dot product.
    resultsTable.maxDoubleMflops = resultsTable.maxDoubleDot * 8 * 0.015625;
    resultsTable.maxSingleMflops = resultsTable.maxSingleDot * 8 * 0.03125;
}
