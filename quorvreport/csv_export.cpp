// Tidy rows for a spreadsheet, pandas or R: one speed per line. When a run has thread
// sections, every line also says how many threads made its figure (1 for the run's own
// section) and the spread of a thread row; files without them give the columns of before.
#include "quorvreport/number_text.h"
#include "quorvreport/outputs.h"
#include "quorvreport/text_clean.h"
#include "quorvreport/thread_page.h"

namespace {

// The lines of one table-like record: its rows' speeds, after `front` and the size.
template <typename Rows>
void WriteRows(FILE *out, const std::string &front, const Rows &rows, int32_t count,
               const double *spreads, bool threads) {
    for (int32_t r = 0; r < count; ++r) {
        const std::string kb = std::to_string(rows.usedBytes[r] / 1000) + ",";
        const std::string spread =
            threads ? "," + (spreads ? SpreadText(spreads[r]) : std::string()) : std::string();
        for (int32_t op = 0; op < resultOperations; ++op) {
            for (int32_t type = 0; type < resultTypes; ++type) {
                const std::string line = front + kb + operationNames[op] + "," + typeNames[type] +
                                         "," + WholeNumber(rows.speeds[r][ColumnOf(op, type)]) +
                                         spread + "\n";
                std::fputs(line.c_str(), out);
            }
        }
    }
}

std::string Front(const ReportRun &run, const ResultsSection &section, bool threads) {
    return CsvField(run.file) + "," + std::to_string(section.index) + "," +
           CsvField(section.startText) + "," + CsvField(SectionStatusName(section.status)) + "," +
           (threads
                ? std::to_string(section.kind == threadSection ? section.threads.threadCount : 1) +
                      ","
                : std::string());
}

}  // namespace

void WriteCsv(FILE *out, const std::vector<ReportRun> &runs) {
    const bool threads = HasThreadSections(runs);
    std::fputs(threads ? "file,section,start,status,threads,kb,operation,type,mbps,spread\n"
                       : "file,section,start,status,kb,operation,type,mbps\n",
               out);
    for (const ReportRun &run : runs) {
        const ResultsSection &section = run.section;
        WriteRows(out, Front(run, section, threads), section.table, section.table.rowsMeasured,
                  nullptr, threads);
        for (const ResultsSection &team : run.threadSections)
            WriteRows(out, Front(run, team, true), team.threads, team.threads.rowsMeasured,
                      team.threads.rowSpread, true);
    }
}
