// Tidy rows for a spreadsheet, pandas or R: one figure per line, with what a data person
// filters and groups by (run, machine, size, cache level, kernel). KB of 1000 bytes for
// sizes and of 1024 bytes for memory, as the column names say; MB of 10^6 bytes. A run's
// thread sections follow its own rows, with their thread count and, in a last column that
// only files with thread sections get, the row's spread of the threads' times; files whose
// runs name their machine end every line with its CPU name, host and OS; files with vector
// figures then with the kernel set of the line, "scalar" or the instruction set (the
// streaming add and copy as operations add_nt and copy_nt). The parts of the part table
// (report_parts.h) write their own lines, the latency and vector parts here, a run-end kind's
// in a file of its own (csv_parts.h); their figure columns (ns_per_load, and a part's own such
// as delay_ns) only in files where the survey found lines of them.
#include <cmath>
#include <string>
#include <vector>

#include "quorvreport/exports/compare_fields.h"
#include "quorvreport/exports/csv_parts.h"
#include "quorvreport/exports/outputs.h"
#include "quorvreport/parts/report_parts.h"
#include "quorvreport/text/kernel_bytes.h"
#include "quorvreport/text/machine_fields.h"
#include "quorvreport/text/number_text.h"
#include "quorvreport/text/text_clean.h"

namespace {

// As CsvRunFields, with the start, status and seconds per test of a part of `section` (its
// latency or vector part), which has the section's machine.
std::string CsvPartFields(const ReportRun &run, const ResultsSection &section,
                          const char *startText, int32_t status, double testSeconds,
                          int32_t repeats, int32_t threads) {
    const MachineFields machine = ReadMachineFields(section);
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.3f", testSeconds);
    return CsvQuoted(CleanName(run.file)) + "," + CsvField(SectionNumbers(run)) + "," +
           (run.spread ? std::to_string(repeats) + "," : "") + CsvField(startText) + "," +
           CsvField(SectionStatusName(status)) + "," + seconds + "," + std::to_string(threads) +
           "," + (machine.hasCpu ? CsvField(machine.vendor) : "") + "," +
           (machine.hasCpu ? machine.modelCode : "") + "," +
           (machine.hasCpu ? std::to_string(machine.cpuMHz) : "") + "," +
           (machine.hasMemory ? std::to_string(machine.ramKB1024) : "") + ",";
}

}  // namespace

std::string CsvRunFields(const ReportRun &run, const ResultsSection &section, int32_t repeats,
                         int32_t threads) {
    return CsvPartFields(run, section, section.startText, section.status, section.testSeconds,
                         repeats, threads);
}

namespace {

// What the survey found, and whether the heading line is out.
struct CsvState {
    int32_t threads;  // 1 when a run has thread sections: every line has a spread column
    // By the part table's rows, 1 when a run has lines of that part with figure columns.
    int32_t found[reportPartCount];
    int32_t nsPerLoad;                  // 1 when a part found gives a time per load: ns_per_load
    std::string figureBlanks;           // ns_per_load and the found parts' columns, all blank
    CsvBlanks blanks[reportPartCount];  // of each part's lines
    int32_t machine;         // 1 when a run has a machine line: the cpu_name, host, os columns
    int32_t vector;          // 1 when a run has vector figures: a kernel_set column
    int32_t headingWritten;  // 1 once the heading line is out
    std::string end;         // what ends each line of the run: figure and machine columns
    ComparedLines compared;  // with --compare, the run's ratios to the base
};

CsvState csv;

// "," for each column of a part's `columns`.
std::string BlankColumns(const char *columns) {
    std::string blanks;
    for (const char *c = columns; *c; ++c)
        if (*c == ',') blanks.push_back(',');
    return blanks;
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

// What ends a line of `run` after its figures, before the --compare columns: the empty figure
// columns, the machine columns and the kernel set `set`.
std::string LineEnd(const ReportRun &run, const char *set) {
    const bool median = run.spread != nullptr;
    return (median ? std::string() : csv.figureBlanks) + CsvMachineColumns(run) +
           CsvKernelSetColumn(set);
}

// A thread section's lines: aggregate figures (of a median run, with the spread of each over
// its repeats), no cache level, the row's spread; of a vector thread section, its streaming
// lines after each row's nine.
void WriteThreadRows(FILE *out, const ReportRun &run, const ResultsSection &section,
                     const CellSpread *spread, const char *end) {
    const ThreadSection &threads = section.threads;
    const std::string front =
        CsvRunFields(run, section, spread ? spread->repeats : 1, threads.threadCount);
    for (int32_t r = 0; r < threads.rowsMeasured && r < resultRows; ++r) {
        const std::string rowFront = front + std::to_string(threads.usedBytes[r] / 1000) + ",,";
        const std::string rowSpread = "," + SpreadText(threads.rowSpread[r]);
        AppendKernelLines(rowFront, threads.speeds[r], spread, run, r, rowSpread, end, true);
        if (section.hasVector)
            AppendStreamingLines(rowFront, section.vector.table, r, run, rowSpread, end);
    }
    WriteCsvLines(out);
}

// A part with figure columns writes no lines in a --median CSV, whose heading has none.
bool Written(const ReportRun &run, const CsvPart &part) {
    return !run.spread || !part.found;
}

}  // namespace

std::string csvLines;

void WriteCsvLines(FILE *out) {
    std::fwrite(csvLines.data(), 1, csvLines.size(), out);
    csvLines.clear();
}

int32_t CsvHasSpread() {
    return csv.threads;
}

std::string CsvMachineColumns(const ReportRun &run) {
    if (!csv.machine) return "";
    const MachineLine *machine = MachineLineOf(run);
    if (!machine) return ",,,";
    return "," + CsvField(machine->cpuName) + "," + CsvField(machine->host) + "," +
           CsvField(machine->os);
}

std::string CsvKernelSetColumn(const char *set) {
    return csv.vector ? "," + CsvField(set) : std::string();
}

bool HasVectorPart(const ResultsSection &section) {
    return section.hasVector != 0;
}

// The run's vector rows, with the vector section's start and status: its nine figures a row
// and the streaming ones, the instruction set in the last column.
void WriteVectorCsv(FILE *out, const ReportRun &run, const ResultsSection &section,
                    const CsvBlanks &) {
    const VectorFigures &vector = section.vector;
    const std::string end = LineEnd(run, vector.table.instructionSet);
    const std::string front =
        CsvPartFields(run, section, vector.startText, vector.status, vector.testSeconds,
                      static_cast<int32_t>(run.members.size()), 1);
    const std::string tail = csv.threads ? "," : "";
    for (int32_t r = 0; r < vector.table.rowsMeasured && r < resultRows; ++r) {
        const std::string rowFront = front + std::to_string(vector.table.usedBytes[r] / 1000) +
                                     "," + LevelOfRow(run.levels, r) + ",";
        AppendKernelLines(rowFront, vector.table.speeds[r], nullptr, run, r, tail, end.c_str(),
                          true);
        AppendStreamingLines(rowFront, vector.table, r, run, tail, end.c_str());
    }
    WriteCsvLines(out);
}

bool HasLatencyPart(const ResultsSection &section) {
    return section.hasLatency != 0;
}

int32_t LatencyCsvFound(const ReportRun &, const ResultsSection &section) {
    return section.latency.table.rowsMeasured > 0;
}

// A run's latency rows, with the latency section's start and status: operation "latency",
// type the chain, no MB/s (nor spread), the time of one load in ns_per_load.
void WriteLatencyCsv(FILE *out, const ReportRun &run, const ResultsSection &section,
                     const CsvBlanks &blanks) {
    const LatencyResults &latency = section.latency;
    const std::string front =
        CsvPartFields(run, section, latency.startText, latency.status, latency.testSeconds,
                      static_cast<int32_t>(run.members.size()), 1);
    for (int32_t r = 0; r < latency.table.rowsMeasured; ++r)
        for (int32_t chain = randomChainColumn; chain < ChainsMeasured(latency.table); ++chain) {
            csvLines.append(front)
                .append(std::to_string(latency.table.usedBytes[r] / 1000))
                .append(",")
                .append(LevelOfRow(run.levels, r))
                .append(",latency,")
                .append(latencyChainNames[chain])
                .append(csv.threads ? ",,,," : ",,,")
                .append(Hundredths(latency.table.nanoseconds[r][chain]))
                .append(blanks.before)
                .append(blanks.after)
                .append(CsvMachineColumns(run))
                .append(CsvKernelSetColumn(""))
                .append(comparison.on ? CompareCsvLatency(csv.compared, run, r, chain) : "")
                .append("\n");
        }
    WriteCsvLines(out);
}

void StartCsvSurvey() {
    csv.threads = 0;
    for (int32_t &found : csv.found) found = 0;
    csv.machine = 0;
    csv.vector = 0;
}

void SurveyCsvRun(const ReportRun &run) {
    if (run.threadSectionCount > 0) csv.threads = 1;
    const auto survey = [&](size_t row, const ResultsSection &section) {
        const CsvPart &part = reportParts[row].csv;
        if (part.place != partNowhere && part.found && part.found(run, section)) csv.found[row] = 1;
    };
    ForRunParts(run, survey);
    ForRunEndParts(run, survey);
    if (MachineLineOf(run)) csv.machine = 1;
    if (run.section.hasVector) csv.vector = 1;
}

// The survey is done: the figure columns of the file, and what each part leaves blank.
void WriteCsvStart(FILE *) {
    csv.headingWritten = 0;
    csv.nsPerLoad = 0;
    std::string columns[reportPartCount];
    csv.figureBlanks.clear();
    for (size_t i = 0; i < reportPartCount; ++i) {
        if (!csv.found[i]) continue;
        if (reportParts[i].csv.nsPerLoad) csv.nsPerLoad = 1;
        columns[i] = BlankColumns(reportParts[i].csv.columns);
        csv.figureBlanks += columns[i];
    }
    const char *const nsBlank = csv.nsPerLoad ? "," : "";
    for (size_t i = 0; i < reportPartCount; ++i) {
        CsvBlanks &blanks = csv.blanks[i];
        blanks.before = reportParts[i].csv.nsPerLoad ? "" : nsBlank;
        blanks.after.clear();
        for (size_t j = 0; j < reportPartCount; ++j)
            if (j != i) (j < i ? blanks.before : blanks.after) += columns[j];
    }
    csv.figureBlanks.insert(0, nsBlank);
}

// The heading names the median columns when the runs are median groups, as all then are.
void WriteCsvRun(FILE *out, const ReportRun &run) {
    const bool median = run.spread != nullptr;
    const bool threads = csv.threads != 0;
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
        // Figure columns only where a part has figures, so that other files give the same
        // text as before.
        if (!median) {
            std::fputs(csv.nsPerLoad ? ",ns_per_load" : "", out);
            for (size_t i = 0; i < reportPartCount; ++i)
                if (csv.found[i]) std::fputs(reportParts[i].csv.columns, out);
        }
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
    const std::string front =
        CsvRunFields(run, run.section, static_cast<int32_t>(run.members.size()), 1);
    for (int32_t r = 0; r < table.rowsMeasured; ++r) {
        const std::string rowFront = front + std::to_string(table.usedBytes[r] / 1000) + "," +
                                     LevelOfRow(run.levels, r) + ",";
        AppendKernelLines(rowFront, table.speeds[r], run.spread.get(), run, r, threads ? "," : "",
                          end, false);
    }
    WriteCsvLines(out);
    for (int32_t place : {partWithRunRows, partAfterRunRows})
        ForRunParts(run, [&](size_t row, const ResultsSection &section) {
            const CsvPart &part = reportParts[row].csv;
            if (part.place == place && Written(run, part))
                part.write(out, run, section, csv.blanks[row]);
        });
}

void WriteCsvRunEnd(FILE *out, const ReportRun &run) {
    ForRunEndParts(run, [&](size_t row, const ResultsSection &section) {
        const CsvPart &part = reportParts[row].csv;
        if (part.place == partAtRunEnd && Written(run, part))
            part.write(out, run, section, csv.blanks[row]);
    });
}

void WriteCsvThread(FILE *out, const ReportRun &run, const ResultsSection &section,
                    const CellSpread *spread) {
    if (!section.hasVector) return WriteThreadRows(out, run, section, spread, csv.end.c_str());
    const std::string end = LineEnd(run, section.vector.table.instructionSet);
    WriteThreadRows(out, run, section, spread, end.c_str());
}
