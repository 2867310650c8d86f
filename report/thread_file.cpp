// A thread section of the results file: its title with the thread count, headings, rows, the
// spread and end lines, each from its texts in thread_file.h and grid_headings.h, through the
// one CR LF writer.
#include "report/thread_file.h"

#include "report/machine_line.h"
#include "report/results_file.h"

void WriteThreadHeading(FILE *file, int32_t threadCount) {
    WriteOpening(file, threadLayout, threadCount);
}

void WriteThreadColumnHeading(FILE *file) {
    WriteColumnLines(file, threadLayout);
}

void WriteThreadRowLine(FILE *file, const ThreadSection &section, int row) {
    WriteSpeedRow(file, threadLayout, section.usedBytes[row], section.speeds[row]);
    WriteResults(file, threadRowSpreadFormat, section.rowSpread[row]);
    WriteResults(file, "\n");
    FlushResults(file);
}

void WriteThreadEnd(FILE *file, const ThreadSection &section) {
    WriteResults(file, "\n");
    WriteResults(file, threadSpreadLineFormat, section.worstSpread);
    WriteResults(file, "\n");
    WriteResults(file, endLineFormat, timestampText);
    WriteMachineLine(file);
    WriteResults(file, "\n");
}
