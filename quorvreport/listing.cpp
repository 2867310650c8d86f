// The short text listing: one line per run.
#include <string>

#include "quorvreport/headline.h"
#include "quorvreport/outputs.h"
#include "quorvreport/text_clean.h"

void WriteListing(FILE *out, const std::vector<ReportRun> &runs) {
    const int32_t sharedLastRow = SharedLastRow(runs);
    for (const ReportRun &run : runs) {
        const ResultsSection &section = run.section;
        const ResultsTable &table = section.table;
        char seconds[64];
        std::snprintf(seconds, sizeof seconds, "%.3f s", section.testSeconds);
        std::string line = CleanText(RunName(run)) + "  " + CleanText(section.startText) + "  " +
                           seconds + "  " + std::to_string(table.rowsMeasured) +
                           (table.rowsMeasured == 1 ? " row" : " rows") + "  " +
                           SectionStatusName(section.status);
        if (table.rowsMeasured > 0) line += "  " + HeadlineFigures(run, sharedLastRow);
        line += "  " + CleanText(CpuText(run)) + "\n";
        std::fputs(line.c_str(), out);
    }
}
