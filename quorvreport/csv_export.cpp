// Tidy rows for a spreadsheet, pandas or R: one speed per line.
#include "quorvreport/number_text.h"
#include "quorvreport/outputs.h"
#include "quorvreport/text_clean.h"

void WriteCsv(FILE *out, const std::vector<ReportRun> &runs) {
    std::fputs("file,section,start,status,kb,operation,type,mbps\n", out);
    for (const ReportRun &run : runs) {
        const ResultsSection &section = run.section;
        const std::string front = CsvField(run.file) + "," + std::to_string(section.index) + "," +
                                  CsvField(section.startText) + "," +
                                  CsvField(SectionStatusName(section.status)) + ",";
        for (int32_t r = 0; r < section.table.rowsMeasured; ++r) {
            const std::string kb = std::to_string(section.table.usedBytes[r] / 1000) + ",";
            for (int32_t op = 0; op < resultOperations; ++op) {
                for (int32_t type = 0; type < resultTypes; ++type) {
                    const std::string line =
                        front + kb + operationNames[op] + "," + typeNames[type] + "," +
                        WholeNumber(section.table.speeds[r][ColumnOf(op, type)]) + "\n";
                    std::fputs(line.c_str(), out);
                }
            }
        }
    }
}
