// The latency section of the results file: the same writer, stamp and machine lines as the
// bandwidth section, with its own title, headings and rows (latency_file.h): the three
// columns Random, Page and Huge.
#include "report/latency_file.h"

#include "report/latency_table.h"
#include "report/machine_line.h"
#include "report/results_file.h"

void WriteLatencyHeading(FILE *file) {
    WriteOpening(file, latencyLayout, 0);
}

void WriteLatencyColumns(FILE *file) {
    WriteColumnLines(file, latencyLayout);
}

void WriteLatencyRow(FILE *file, int row) {
    const double *ns = latencyTable.nanoseconds[row];
    WriteResults(file, latencyRowFormat, latencyTable.usedBytes[row] / 1000, ns[randomChainColumn],
                 ns[pageChainColumn]);
    if (latencyTable.hugeAvailable) {
        WriteResults(file, latencyHugeFigureFormat, ns[hugeChainColumn]);
    } else {
        WriteResults(file, "%s", latencyHugeAbsentMark);
    }
    WriteResults(file, "\n");
    FlushResults(file);
}

void WriteLatencyEnd(FILE *file) {
    WriteResults(file, "\n");
    WriteEndStamp(file);
    WriteResults(file, cachesLineFormat, latencyTable.cachesText);
    WriteResults(file, "\n");
    for (int i = 0; i < latencyHugeNoteCount; ++i) WriteTextLine(file, latencyHugeNoteLines[i]);
    if (!latencyTable.hugeAvailable) {
        WriteResults(file, hugeAbsentLineFormat, latencyTable.hugeAbsentText);
        WriteResults(file, "\n");
    }
    WriteMachineLine(file);
    WriteResults(file, "\n");
}
