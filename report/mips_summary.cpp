// The integer MIPS table and the maximum MFLOPS of a complete run.
#include "report/mips_summary.h"

#include "report/reference_tables.h"
#include "report/results_file.h"
#include "report/results_layout.h"
#include "report/results_table.h"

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

void ComputeMips() {
    for (int j = 0; j < resultsTable.summaryRows; ++j) {
        double *mips = resultsTable.mips[j];
        mips[3] = 3.0 / (1 / mips[1] + 1 / mips[0] + 1 / mips[2]);
        mips[4] = (mips[3] * 100) / MipsReference[j];
    }
    // A multiply and an add per 16 bytes (double) or per 8 bytes (single) of the dot product.
    resultsTable.maxDoubleMflops = resultsTable.maxDoubleDot * 8 * 0.015625;
    resultsTable.maxSingleMflops = resultsTable.maxSingleDot * 8 * 0.03125;
}

void WriteMips(FILE *file) {
    WriteTextLine(file, mipsTitleLine);
    WriteResults(file, "\n");
    WriteTextLine(file, mipsHeadingLine);
    WriteResults(file, "\n");
    for (int j = 0; j < resultsTable.summaryRows; ++j) {
        const double *mips = resultsTable.mips[j];
        WriteResults(file, mipsRowFormat, resultsTable.usedBytes[j] / 1000, mips[0], mips[1],
                     mips[2], mips[3], mips[4]);
        WriteResults(file, "\n");
    }
    WriteResults(file, "\n\n");
    WriteResults(file, mflopsLineFormat, resultsTable.maxDoubleMflops,
                 resultsTable.maxSingleMflops);
    WriteResults(file, "\n\n");
}
