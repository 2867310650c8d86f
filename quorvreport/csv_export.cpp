// Tidy rows for a spreadsheet, pandas or R: one speed per line.
#include "quorvreport/number_text.h"
#include "quorvreport/outputs.h"
#include "quorvreport/text_clean.h"

namespace {

// A run's latency rows: operation "latency", type the chain, the time in the ns column.
void WriteLatencyRows(FILE *out, const ReportRun &run) {
    const LatencyResults &latency = run.section.latency;
    // Indexed directly by the chain column below, so randomChainColumn and pageChainColumn must
    // stay 0 and 1, in this order.
    static const char *const chains[2] = {"random", "page"};
    // Start and status come from the latency table's own record, not the section's, so they can
    // differ from those on the same run's speed rows.
    const std::string front = CsvField(run.file) + "," + std::to_string(run.section.index) + "," +
                              CsvField(latency.startText) + "," +
                              CsvField(SectionStatusName(latency.status)) + ",";
    for (int32_t r = 0; r < latency.table.rowsMeasured; ++r)
        for (int32_t chain = randomChainColumn; chain <= pageChainColumn; ++chain) {
            // The kb column counts units of 1000 bytes, not 1024, as in the speed rows, so the two
            // kinds can be matched by size. The empty field after the chain is mbps, which puts
            // the time ninth: "latency,random,,<ns>".
            const std::string line = front + std::to_string(latency.table.usedBytes[r] / 1000) +
                                     ",latency," + chains[chain] + ",," +
                                     Hundredths(latency.table.nanoseconds[r][chain]) + "\n";
            std::fputs(line.c_str(), out);
        }
}

}  // namespace

void WriteCsv(FILE *out, const std::vector<ReportRun> &runs) {
    // An ns column only when there are latency figures, so that other files read as before.
    const bool latency = HasLatency(runs);
    // With the ns column present, a speed row ends in a comma, an empty ninth field that keeps it
    // as wide as the header.
    const char *const end = latency ? ",\n" : "\n";
    std::fputs(latency ? "file,section,start,status,kb,operation,type,mbps,ns\n"
                       : "file,section,start,status,kb,operation,type,mbps\n",
               out);
    for (const ReportRun &run : runs) {
        const ResultsSection &section = run.section;
        const std::string front = CsvField(run.file) + "," + std::to_string(section.index) + "," +
                                  CsvField(section.startText) + "," +
                                  CsvField(SectionStatusName(section.status)) + ",";
        for (int32_t r = 0; r < section.table.rowsMeasured; ++r) {
            const std::string kb = std::to_string(section.table.usedBytes[r] / 1000) + ",";
            for (int32_t op = 0; op < resultOperations; ++op) {
                for (int32_t type = 0; type < resultTypes; ++type) {
                    // ColumnOf finds the table column, so the row order follows these loops, not
                    // the table's layout.
                    const std::string line =
                        front + kb + operationNames[op] + "," + typeNames[type] + "," +
                        WholeNumber(section.table.speeds[r][ColumnOf(op, type)]) + end;
                    std::fputs(line.c_str(), out);
                }
            }
        }
        // These rows have nine fields, so HasLatency must be true whenever one run sets this flag.
        if (section.hasLatency) WriteLatencyRows(out, run);
    }
}
