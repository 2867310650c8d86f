// A run's loaded-latency section in the listing and the CSV, at the run's end.
#include <algorithm>
#include <string>

#include "quorvreport/exports/compare_fields.h"
#include "quorvreport/exports/csv_parts.h"
#include "quorvreport/parts/report_parts.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

// Under the run: start, rows, status, the chase's CPU, size and pages, the load threads, and
// for each load kernel its heaviest and lightest load with the ns per load there.
void WriteLoadedListing(FILE *out, const ReportRun &run, const ResultsSection &section) {
    const LoadedLatency &loaded = section.loaded;
    std::string line = "  " + RunName(run) + " loaded latency  " + CleanText(section.startText) +
                       "  " + std::to_string(loaded.rowsFinished) +
                       (loaded.rowsFinished == 1 ? " row" : " rows") + "  " +
                       SectionStatusName(section.status);
    if (loaded.loadThreads > 0)
        line += "  chase CPU " + std::to_string(loaded.chaseCpu) + ", " +
                std::to_string(loaded.chaseKB) + " KB in " + (loaded.hugePages ? "2 MB" : "4 KB") +
                " pages; load threads: " + std::to_string(loaded.loadThreads);
    for (int32_t kernel = 0; kernel < 2; ++kernel) {
        const int32_t first = kernel * loadedRows / 2;
        const int32_t last = std::min(loaded.rowsFinished, first + loadedRows / 2) - 1;
        if (last < first) continue;
        line += std::string(kernel ? "; copy " : "; read ") +
                Hundredths(loaded.nanoseconds[first]) + " ns at " +
                WholeNumber(loaded.loadMBs[first]) + " MB/s, " +
                Hundredths(loaded.nanoseconds[last]) + " ns at " +
                WholeNumber(loaded.loadMBs[last]) + " MB/s";
    }
    std::fputs((line + "\n").c_str(), out);
}

// A section without rows still has its delay column in the heading, as every file with one.
int32_t LoadedCsvFound(const ReportRun &, const ResultsSection &) {
    return 1;
}

// Per load kernel and delay: the chase's size, operation "loaded", the kernel as type, the load
// threads' aggregate MB/s (bytes moved, so both rate columns), the ns per load and the delay.
void WriteLoadedCsv(FILE *out, const ReportRun &run, const ResultsSection &section,
                    const CsvBlanks &blanks) {
    const LoadedLatency &loaded = section.loaded;
    const std::string front =
        CsvRunFields(run, section, 1, loaded.loadThreads) + std::to_string(loaded.chaseKB) + ",,";
    for (int32_t r = 0; r < loaded.rowsFinished; ++r) {
        csvLines.append(front).append(r < loadedRows / 2 ? "loaded,read," : "loaded,copy,");
        AppendDerivedNumber(csvLines, loaded.loadMBs[r]);
        csvLines.push_back(',');
        AppendDerivedNumber(csvLines, loaded.loadMBs[r]);
        csvLines.append(CsvHasSpread() ? ",," : ",");
        csvLines.append(Hundredths(loaded.nanoseconds[r])).append(blanks.before);
        csvLines.append(",").append(std::to_string(LoadedDelayOfRow(r))).append(blanks.after);
        csvLines.append(CsvMachineColumns(run)).append(CsvKernelSetColumn("scalar"));
        csvLines.append(comparison.on ? compareCsvBlank : "");
        csvLines.push_back('\n');
    }
    WriteCsvLines(out);
}
