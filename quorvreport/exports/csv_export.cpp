// Tidy rows for a spreadsheet, pandas or R: one figure per line, with what a data person
// filters and groups by (run, machine, size, cache level, kernel). KB of 1000 bytes for
// sizes and of 1024 bytes for memory, as the column names say; MB of 10^6 bytes. A run's
// thread sections follow its own rows, with their thread count and, in a last column that
// only files with thread sections get, the row's spread of the threads' times; files whose
// runs name their machine end every line with its CPU name, host and OS; files with vector
// figures then with the kernel set of the line, "scalar" or the instruction set (the
// streaming add and copy as operations add_nt and copy_nt).
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "quorvreport/exports/compare_fields.h"
#include "quorvreport/exports/outputs.h"
#include "quorvreport/text/kernel_bytes.h"
#include "quorvreport/text/machine_fields.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

namespace {

// The columns that are the same for every row of a run's section, ending in a comma; of a
// group, how many sections its figures are taken from after its section numbers.
std::string RunFields(const ReportRun &run, const ResultsSection &section, int32_t repeats) {
    const MachineFields machine = ReadMachineFields(section);
    const int32_t threads = section.kind == threadSection          ? section.threads.threadCount
                            : section.kind == loadedLatencySection ? section.loaded.loadThreads
                                                                   : 1;
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.3f", section.testSeconds);
    return CsvQuoted(CleanName(run.file)) + "," + CsvField(SectionNumbers(run)) + "," +
           (run.spread ? std::to_string(repeats) + "," : "") + CsvField(section.startText) + "," +
           CsvField(SectionStatusName(section.status)) + "," + seconds + "," +
           std::to_string(threads) + "," + (machine.hasCpu ? CsvField(machine.vendor) : "") + "," +
           (machine.hasCpu ? machine.modelCode : "") + "," +
           (machine.hasCpu ? std::to_string(machine.cpuMHz) : "") + "," +
           (machine.hasMemory ? std::to_string(machine.ramKB1024) : "") + ",";
}

// What the survey found, and whether the heading line is out.
struct CsvState {
    int32_t threads;         // 1 when a run has thread sections: every line has a spread column
    int32_t latency;         // 1 when a run has latency figures: a column for them
    int32_t loaded;          // 1 when a run has a loaded-latency section: a delay_ns column
    int32_t machine;         // 1 when a run has a machine line: the cpu_name, host, os columns
    int32_t vector;          // 1 when a run has vector figures: a kernel_set column
    int32_t headingWritten;  // 1 once the heading line is out
    std::string end;         // what ends each line of the run: latency and machine columns
    ComparedLines compared;  // with --compare, the run's ratios to the base
};

CsvState csv;

// The machine line's columns at the end of every line, when a run of the survey has one.
std::string MachineColumns(const ReportRun &run) {
    if (!csv.machine) return "";
    const MachineLine *machine = MachineLineOf(run);
    if (!machine) return ",,,";
    return "," + CsvField(machine->cpuName) + "," + CsvField(machine->host) + "," +
           CsvField(machine->os);
}

// The lowest, highest and count columns of a group's cell, ending in a comma; of a figure
// that stands alone, itself. With --best, the statistic column after them.
void AppendSpreadFields(std::string &text, const CellSpread *spread, int32_t row, int32_t column,
                        double figure, const char *statistic) {
    AppendDerivedNumber(text, spread ? spread->low[row][column] : figure);
    text.push_back(',');
    AppendDerivedNumber(text, spread ? spread->high[row][column] : figure);
    text.push_back(',');
    if (spread)
        text.append(std::to_string(spread->count[row][column])).push_back(',');
    else
        text.append(std::isfinite(figure) ? "1," : "0,");
    text.append(statistic);
}

// The lines of a run or a thread section, built in one buffer and written at once: they are
// most of the bytes QuorvReport writes, several times those of the file they come from.
std::string csvLines;

void WriteLines(FILE *out) {
    std::fwrite(csvLines.data(), 1, csvLines.size(), out);
    csvLines.clear();
}

// "dot,double," and the others, by column: the operation and type columns of a line.
const std::string &KernelFields(int32_t op, int32_t type) {
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> all(resultColumns);
        for (int32_t o = 0; o < resultOperations; ++o)
            for (int32_t t = 0; t < resultTypes; ++t)
                all[static_cast<size_t>(ColumnOf(o, t))] =
                    std::string(operationNames[o]) + "," + typeNames[t] + ",";
        return all;
    }();
    return fields[static_cast<size_t>(ColumnOf(op, type))];
}

// What a group's lines say in the statistic column: "best," for --best, nothing for --median.
const char *StatisticField(const ReportRun &run) {
    return run.spread && run.spread->best ? "best," : "";
}

// The --compare columns of a line: of row `row` of the run's own section (`threads` 0), its
// ratio to the base; of a thread section's, none; nothing without --compare.
std::string CompareFields(const ReportRun &run, int32_t row, int32_t column, bool threads) {
    if (!comparison.on) return "";
    return threads ? compareCsvBlank : CompareCsvKernel(csv.compared, run, row, column);
}

// A row's nine lines, one per kernel, each starting with `front`: the figure (with its
// spread when `median`, a group's), the rate of bytes moved, then `spread` and `end` (and the
// --compare columns, none of a thread section's line when `threads`).
void AppendKernelLines(const std::string &front, const double (&speeds)[resultColumns],
                       const CellSpread *spread, const ReportRun &run, int32_t row,
                       const std::string &tail, const char *end, bool threads) {
    const bool median = run.spread != nullptr;
    const char *const statistic = StatisticField(run);
    for (int32_t op = 0; op < resultOperations; ++op) {
        for (int32_t type = 0; type < resultTypes; ++type) {
            const int32_t column = ColumnOf(op, type);
            const double figure = speeds[column];
            csvLines.append(front).append(KernelFields(op, type));
            AppendDerivedNumber(csvLines, figure);
            csvLines.push_back(',');
            if (median) AppendSpreadFields(csvLines, spread, row, column, figure, statistic);
            AppendDerivedNumber(csvLines, MovedRate(figure, op));
            csvLines.append(tail).append(end).append(CompareFields(run, row, column, threads));
            csvLines.push_back('\n');
        }
    }
}

// A vector row's six streaming lines, operations "add_nt" and "copy_nt", as AppendKernelLines
// writes a figure that stands alone.
void AppendStreamingLines(const std::string &front, const VectorSection &vector, int32_t row,
                          const ReportRun &run, const std::string &tail, const char *end) {
    if (!vector.streamed[row]) return;
    static const char *const operations[2] = {"add_nt,", "copy_nt,"};
    for (int32_t c = 0; c < streamingColumns; ++c) {
        const double figure = vector.streaming[row][c];
        csvLines.append(front)
            .append(operations[c / resultTypes])
            .append(typeNames[c % resultTypes]);
        csvLines.push_back(',');
        AppendDerivedNumber(csvLines, figure);
        csvLines.push_back(',');
        if (run.spread) AppendSpreadFields(csvLines, nullptr, row, 0, figure, StatisticField(run));
        AppendDerivedNumber(csvLines,
                            MovedRate(figure, c < resultTypes ? addOperation : copyOperation));
        csvLines.append(tail).append(end).append(CompareFields(run, row, 0, true));
        csvLines.push_back('\n');
    }
}

// A thread section's lines: aggregate figures (of a median run, with the spread of each over
// its repeats), no cache level, the row's spread; of a vector thread section, its streaming
// lines after each row's nine.
void WriteThreadRows(FILE *out, const ReportRun &run, const ResultsSection &section,
                     const CellSpread *spread, const char *end) {
    const ThreadSection &threads = section.threads;
    const std::string front = RunFields(run, section, spread ? spread->repeats : 1);
    for (int32_t r = 0; r < threads.rowsMeasured && r < resultRows; ++r) {
        const std::string rowFront = front + std::to_string(threads.usedBytes[r] / 1000) + ",,";
        const std::string rowSpread = "," + SpreadText(threads.rowSpread[r]);
        AppendKernelLines(rowFront, threads.speeds[r], spread, run, r, rowSpread, end, true);
        if (section.hasVector)
            AppendStreamingLines(rowFront, section.vector.table, r, run, rowSpread, end);
    }
    WriteLines(out);
}

// The run's vector rows, with the vector section's start and status: its nine figures a row
// and the streaming ones, the instruction set in the last column.
void WriteVectorRows(FILE *out, const ReportRun &run, bool threads, const char *end) {
    const VectorFigures &vector = run.section.vector;
    ResultsSection part = run.section;
    std::memcpy(part.startText, vector.startText, sizeof vector.startText);
    part.status = vector.status;
    part.testSeconds = vector.testSeconds;
    const std::string front = RunFields(run, part, static_cast<int32_t>(run.members.size()));
    const std::string tail = threads ? "," : "";
    for (int32_t r = 0; r < vector.table.rowsMeasured && r < resultRows; ++r) {
        const std::string rowFront = front + std::to_string(vector.table.usedBytes[r] / 1000) +
                                     "," + LevelOfRow(run.levels, r) + ",";
        AppendKernelLines(rowFront, vector.table.speeds[r], nullptr, run, r, tail, end, true);
        AppendStreamingLines(rowFront, vector.table, r, run, tail, end);
    }
    WriteLines(out);
}

// What ends a line of `set` ("scalar" or an instruction set) after the machine columns.
std::string KernelSetColumn(const char *set) {
    return csv.vector ? "," + CsvField(set) : std::string();
}

// What ends a line of `run` after its figures, before the --compare columns: the empty latency
// and delay columns, the machine columns and the kernel set `set`.
std::string LineEnd(const ReportRun &run, const char *set) {
    const bool median = run.spread != nullptr;
    return std::string(!median && (csv.latency || csv.loaded) ? "," : "") +
           (!median && csv.loaded ? "," : "") + MachineColumns(run) + KernelSetColumn(set);
}

// A run's latency rows, with the latency section's start and status: operation "latency",
// type the chain, no MB/s (nor spread), the time of one load in the last column.
void WriteLatencyRows(FILE *out, const ReportRun &run, bool threads) {
    const LatencyResults &latency = run.section.latency;
    static const char *const chains[latencyColumns] = {"random", "page", "huge"};
    ResultsSection part = run.section;
    std::memcpy(part.startText, latency.startText, sizeof latency.startText);
    part.status = latency.status;
    part.testSeconds = latency.testSeconds;
    const std::string front = RunFields(run, part, static_cast<int32_t>(run.members.size()));
    for (int32_t r = 0; r < latency.table.rowsMeasured; ++r)
        for (int32_t chain = randomChainColumn; chain < ChainsMeasured(latency.table); ++chain) {
            csvLines.append(front)
                .append(std::to_string(latency.table.usedBytes[r] / 1000))
                .append(",")
                .append(LevelOfRow(run.levels, r))
                .append(",latency,")
                .append(chains[chain])
                .append(threads ? ",,,," : ",,,")
                .append(Hundredths(latency.table.nanoseconds[r][chain]))
                .append(csv.loaded ? "," : "")
                .append(MachineColumns(run))
                .append(csv.vector ? "," : "")
                .append(comparison.on ? CompareCsvLatency(csv.compared, run, r, chain) : "")
                .append("\n");
        }
    WriteLines(out);
}

}  // namespace

void StartCsvSurvey() {
    csv.threads = 0;
    csv.latency = 0;
    csv.loaded = 0;
    csv.machine = 0;
    csv.vector = 0;
}

void SurveyCsvRun(const ReportRun &run) {
    if (run.threadSectionCount > 0) csv.threads = 1;
    if (run.section.hasLatency && run.section.latency.table.rowsMeasured > 0) csv.latency = 1;
    if (run.loaded) csv.loaded = 1;
    if (MachineLineOf(run)) csv.machine = 1;
    if (run.section.hasVector) csv.vector = 1;
}

void WriteCsvStart(FILE *) {
    csv.headingWritten = 0;
}

// The heading names the median columns when the runs are median groups, as all then are.
void WriteCsvRun(FILE *out, const ReportRun &run) {
    const bool median = run.spread != nullptr;
    const bool threads = csv.threads != 0;
    // A column for the latency figures only when there are some, so that other files give
    // the same text as before.
    const bool latency = !median && (csv.latency || csv.loaded);
    if (!csv.headingWritten) {
        std::fputs(median ? "file,section,repeats,start,status,seconds_per_test,threads,cpu_vendor,"
                            "model_code,cpu_mhz,ram_kb_1024,size_kb_1000,level,operation,type,"
                            "mb_per_s,mb_per_s_min,mb_per_s_max,count"
                          : "file,section,start,status,seconds_per_test,threads,cpu_vendor,"
                            "model_code,cpu_mhz,ram_kb_1024,size_kb_1000,level,operation,type,"
                            "mb_per_s,moved_mb_per_s",
                   out);
        // A --median CSV reads as it always has; the best figures say so in a column.
        if (median)
            std::fputs(run.spread->best ? ",statistic,moved_mb_per_s" : ",moved_mb_per_s", out);
        std::fputs(threads ? ",spread" : "", out);
        std::fputs(latency ? ",ns_per_load" : "", out);
        std::fputs(!median && csv.loaded ? ",delay_ns" : "", out);
        std::fputs(csv.machine ? ",cpu_name,host,os" : "", out);
        std::fputs(csv.vector ? ",kernel_set" : "", out);
        std::fputs(comparison.on ? compareCsvColumns : "", out);
        std::fputs("\n", out);
        csv.headingWritten = 1;
    }
    csv.end = LineEnd(run, "scalar");
    if (comparison.on) csv.compared = CompareLines(run);
    const char *const end = csv.end.c_str();
    const ResultsTable &table = run.section.table;
    const std::string front = RunFields(run, run.section, static_cast<int32_t>(run.members.size()));
    for (int32_t r = 0; r < table.rowsMeasured; ++r) {
        const std::string rowFront = front + std::to_string(table.usedBytes[r] / 1000) + "," +
                                     LevelOfRow(run.levels, r) + ",";
        AppendKernelLines(rowFront, table.speeds[r], run.spread.get(), run, r, threads ? "," : "",
                          end, false);
    }
    WriteLines(out);
    if (run.section.hasVector) {
        const std::string vectorEnd = LineEnd(run, run.section.vector.table.instructionSet);
        WriteVectorRows(out, run, threads, vectorEnd.c_str());
    }
    if (latency && run.section.hasLatency) WriteLatencyRows(out, run, threads);
}

// Per load kernel and delay: the chase's size, operation "loaded", the kernel as type, the load
// threads' aggregate MB/s (bytes moved, so both rate columns), the ns per load and the delay.
void WriteCsvRunEnd(FILE *out, const ReportRun &run) {
    // A --median heading has no column for them.
    if (!run.loaded || run.spread) return;
    const ResultsSection &section = *run.loaded;
    const LoadedLatency &loaded = section.loaded;
    const std::string front = RunFields(run, section, 1) + std::to_string(loaded.chaseKB) + ",,";
    for (int32_t r = 0; r < loaded.rowsFinished; ++r) {
        csvLines.append(front).append(r < loadedRows / 2 ? "loaded,read," : "loaded,copy,");
        AppendDerivedNumber(csvLines, loaded.loadMBs[r]);
        csvLines.push_back(',');
        AppendDerivedNumber(csvLines, loaded.loadMBs[r]);
        csvLines.append(csv.threads ? ",," : ",");
        csvLines.append(Hundredths(loaded.nanoseconds[r]));
        csvLines.append(",").append(std::to_string(LoadedDelayOfRow(r)));
        csvLines.append(MachineColumns(run)).append(KernelSetColumn("scalar"));
        csvLines.append(comparison.on ? compareCsvBlank : "");
        csvLines.push_back('\n');
    }
    WriteLines(out);
}

void WriteCsvThread(FILE *out, const ReportRun &run, const ResultsSection &section,
                    const CellSpread *spread) {
    if (!section.hasVector) return WriteThreadRows(out, run, section, spread, csv.end.c_str());
    const std::string end = LineEnd(run, section.vector.table.instructionSet);
    WriteThreadRows(out, run, section, spread, end.c_str());
}
