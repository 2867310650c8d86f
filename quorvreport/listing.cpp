// The short text listing: one line per run.
#include <string>

#include "quorvreport/outputs.h"
#include "quorvreport/text_clean.h"

namespace {

// Prints each run as one line of text: what identifies it and how it ended, then two sample speeds
// with their sizes, then the processor. A KB is 1000 bytes here, not 1024.
std::string KBText(const ResultsTable &table, int32_t row) {
    return std::to_string(table.usedBytes[row] / 1000) + " KB";
}

}  // namespace

void WriteListing(FILE *out, const std::vector<ReportRun> &runs) {
    for (const ReportRun &run : runs) {
        const ResultsSection &section = run.section;
        const ResultsTable &table = section.table;
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%.3f s", section.testSeconds);
        std::string line = CleanText(RunName(run)) + "  " + CleanText(section.startText) + "  " +
                           seconds + "  " + std::to_string(table.rowsMeasured) +
                           (table.rowsMeasured == 1 ? " row" : " rows") + "  " +
                           SectionStatusName(section.status);
        // Without a measured row, last would be -1 and index before the table, so the speeds are
        // left out. With one row, both figures come from that same size.
        if (table.rowsMeasured > 0) {
            const int32_t last = table.rowsMeasured - 1;
            line += "  Dble dot " + WholeNumber(table.speeds[0][doubleDotColumn]) + " MB/s at " +
                    KBText(table, 0) + "  Dble copy " +
                    WholeNumber(table.speeds[last][doubleCopyColumn]) + " MB/s at " +
                    KBText(table, last);
        }
        // The newline is added outside CleanText, which sees only the CPU text.
        line += "  " + CleanText(CpuText(run)) + "\n";
        std::fputs(line.c_str(), out);
    }
}
