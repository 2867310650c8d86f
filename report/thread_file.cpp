// A thread section of the results file: its title with the thread count, headings, rows, the
// spread and end lines, each from results_layout.h, through the one CR LF writer.
#include "report/thread_file.h"

#include "core/settings.h"
#include "report/machine_line.h"
#include "report/results_file.h"
#include "report/results_layout.h"

void WriteThreadHeading(FILE *file, int32_t threadCount) {
    WriteResults(file, "\n");
    WriteResults(file, threadTitleLineFormat, versionText, threadCount);
    WriteResults(file, "\n\n");
    WriteResults(file, startLineFormat, runSettings.testSeconds, timestampText);
    WriteResults(file, "\n");
    WriteTextLine(file, threadKernelHeadingLine);
    std::fflush(file);
}

void WriteThreadColumnHeading(FILE *file) {
    WriteTextLine(file, threadColumnHeadingLine);
    WriteTextLine(file, threadUnitsLine);
    WriteResults(file, "\n");
    std::fflush(file);
}

void WriteThreadRowLine(FILE *file, const ThreadSection &section, int row) {
    const double *speed = section.speeds[row];
    const int32_t *order = reportColumnOrder;
    WriteResults(file, threadRowSizeFormat, section.usedBytes[row] / 1000);
    for (int group = 0; group < 3; ++group)
        WriteResults(file, threadRowGroupFormat, speed[order[3 * group]],
                     speed[order[3 * group + 1]], speed[order[3 * group + 2]]);
    WriteResults(file, threadRowSpreadFormat, section.rowSpread[row]);
    WriteResults(file, "\n");
    std::fflush(file);
}

void WriteThreadEnd(FILE *file, const ThreadSection &section) {
    WriteResults(file, "\n");
    WriteResults(file, threadSpreadLineFormat, section.worstSpread);
    WriteResults(file, "\n");
    WriteResults(file, endLineFormat, timestampText);
    WriteMachineLine(file);
    WriteResults(file, "\n");
}
