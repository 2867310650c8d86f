// Every run as JSON, keys in a fixed order, figures as the file prints them. Sizes in KB of
// 1000 bytes, memory in KB of 1024 bytes, as the names say; MB of 10^6 bytes.
#include <cmath>
#include <nlohmann/json.hpp>

#include "quorvreport/exports/outputs.h"
#include "quorvreport/text/kernel_bytes.h"
#include "quorvreport/text/machine_fields.h"
#include "quorvreport/text/text_clean.h"

namespace {

using Json = nlohmann::ordered_json;

// Whole figures as integers, others as they are; inf and nan, which JSON lacks, as null.
Json Figure(double value) {
    if (!std::isfinite(value)) return nullptr;
    if (value == std::floor(value) && std::fabs(value) < 9007199254740992.0)
        return static_cast<int64_t>(value);
    return value;
}

// The program's figure of a cell; of a median group, the median with its spread.
Json Cell(const ReportRun &run, int32_t row, int32_t column) {
    const double figure = run.section.table.speeds[row][column];
    if (!run.spread) return Figure(figure);
    return Json{{"median", Figure(figure)},
                {"min", Figure(run.spread->low[row][column])},
                {"max", Figure(run.spread->high[row][column])},
                {"count", run.spread->count[row][column]}};
}

Json Rows(const ReportRun &run) {
    const ResultsTable &table = run.section.table;
    Json rows = Json::array();
    for (int32_t r = 0; r < table.rowsMeasured; ++r) {
        Json row;
        row["sizeKB1000"] = table.usedBytes[r] / 1000;
        row["level"] = LevelOfRow(run.levels, r);
        Json moved;
        for (int32_t op = 0; op < resultOperations; ++op) {
            Json speeds;
            Json movedSpeeds;
            for (int32_t type = 0; type < resultTypes; ++type) {
                const int32_t column = ColumnOf(op, type);
                speeds[typeNames[type]] = Cell(run, r, column);
                movedSpeeds[typeNames[type]] = Figure(MovedRate(table.speeds[r][column], op));
            }
            row[operationNames[op]] = speeds;
            moved[operationNames[op]] = movedSpeeds;
        }
        row["movedMBPerS"] = moved;
        rows.push_back(row);
    }
    return rows;
}

Json RatioLine(const ResultsTable &table, int32_t line) {
    const int32_t integer = RatioSlot(line, integerGroup);
    const int32_t floating = RatioSlot(line, floatingPointGroup);
    Json figures;
    figures["integer"] = {{"average", Figure(table.ratioAverage[integer])},
                          {"stdDev", Figure(table.ratioStdDev[integer])}};
    figures["floatingPoint"] = {{"average", Figure(table.ratioAverage[floating])},
                                {"stdDev", Figure(table.ratioStdDev[floating])}};
    return figures;
}

Json Summaries(const ResultsSection &section) {
    const ResultsTable &table = section.table;
    Json summaries;
    Json ratio = nullptr;
    if (section.ratioLines > 0) {
        ratio = Json::object();
        ratio["to2MB"] = RatioLine(table, 0);
        ratio["to16MB"] = section.ratioLines > 1 ? RatioLine(table, 1) : Json(nullptr);
    }
    summaries["memoryRatio"] = ratio;
    Json mips = Json::array();
    static const char *const mipsNames[mipsSlots] = {"dot", "add", "copy", "average", "ratio"};
    for (int32_t j = 0; j < table.summaryRows; ++j) {
        Json row;
        row["sizeKB1000"] = table.usedBytes[j] / 1000;
        for (int k = 0; k < mipsSlots; ++k) row[mipsNames[k]] = Figure(table.mips[j][k]);
        mips.push_back(row);
    }
    summaries["mips"] = mips;
    summaries["maxMflops"] = section.hasMflops ? Json{{"double", Figure(table.maxDoubleMflops)},
                                                      {"single", Figure(table.maxSingleMflops)}}
                                               : Json(nullptr);
    return summaries;
}

Json Machine(const ResultsSection &section) {
    if (!section.hasMachine) return nullptr;
    const SystemDescription &machine = section.machine;
    const MachineFields fields = ReadMachineFields(section);
    Json json{{"os", CleanText(machine.osLine)},
              {"cpu", CleanText(machine.cpuLine)},
              {"memory", CleanText(machine.startMemoryLine)}};
    json["cpuVendor"] = fields.hasCpu ? Json(CleanText(fields.vendor)) : Json(nullptr);
    json["featuresCode"] = fields.hasCpu ? Json(fields.features) : Json(nullptr);
    json["modelCode"] = fields.hasCpu ? Json(fields.modelCode) : Json(nullptr);
    json["cpuMHz"] = fields.hasCpu ? Json(fields.cpuMHz) : Json(nullptr);
    json["ramKB1024"] = fields.hasMemory ? Json(fields.ramKB1024) : Json(nullptr);
    json["freeKB1024AtStart"] = fields.hasMemory ? Json(fields.freeKB1024) : Json(nullptr);
    json["freeKB1024AtEnd"] = machine.availPhysBytes >> 10;
    return json;
}

// The machine line's fields, null where it says unknown.
Json MachineJson(const MachineLine &machine) {
    const auto text = [](const char *value) {
        return value[0] ? Json(CleanText(value)) : Json(nullptr);
    };
    return Json{{"cpuName", text(machine.cpuName)},
                {"host", text(machine.host)},
                {"os", text(machine.os)},
                {"transparentHugePages", text(machine.hugePages)},
                {"smt", text(machine.smt)},
                {"governor", text(machine.governor)},
                {"hypervisor", text(machine.hypervisor)}};
}

Json Latency(const ReportRun &run) {
    const LatencyResults &latency = run.section.latency;
    Json rows = Json::array();
    for (int32_t r = 0; r < latency.table.rowsMeasured; ++r)
        rows.push_back(Json{{"kb", latency.table.usedBytes[r] / 1000},
                            {"random", Figure(latency.table.nanoseconds[r][randomChainColumn])},
                            {"page", Figure(latency.table.nanoseconds[r][pageChainColumn])}});
    Json machine = nullptr;
    if (latency.hasMachine)
        machine = Json{{"os", CleanText(latency.machine.osLine)},
                       {"cpu", CleanText(latency.machine.cpuLine)},
                       {"memory", CleanText(latency.machine.startMemoryLine)},
                       {"freeKBAtEnd", latency.machine.availPhysBytes >> 10}};
    return Json{{"status", SectionStatusName(latency.status)},
                {"secondsPerTest", Figure(latency.testSeconds)},
                {"start", CleanText(latency.startText)},
                {"end", latency.status == sectionCompleted ? Json(CleanText(latency.endText))
                                                           : Json(nullptr)},
                {"cachesReported", CleanText(latency.table.cachesText)},
                {"unit", "ns per load"},
                {"rows", rows},
                {"machine", machine}};
}

Json Levels(const ReportRun &run) {
    Json levels = Json::array();
    const ResultsTable &table = run.section.table;
    for (int32_t i = 0; i < run.levels.regionCount; ++i)
        levels.push_back(Json{{"level", run.levels.label[i]},
                              {"fromKB1000", table.usedBytes[run.levels.firstRow[i]] / 1000},
                              {"toKB1000", table.usedBytes[run.levels.lastRow[i]] / 1000}});
    return levels;
}

// A thread cell: the figure; of a median run, the median with its spread over the repeats
// (a section alone is its own).
Json ThreadCell(const ReportRun &run, const CellSpread *spread, double figure, int32_t row,
                int32_t column) {
    if (!run.spread) return Figure(figure);
    if (!spread)
        return Json{{"median", Figure(figure)},
                    {"min", Figure(figure)},
                    {"max", Figure(figure)},
                    {"count", std::isfinite(figure) ? 1 : 0}};
    return Json{{"median", Figure(figure)},
                {"min", Figure(spread->low[row][column])},
                {"max", Figure(spread->high[row][column])},
                {"count", spread->count[row][column]}};
}

// A thread section: its count, times, status and largest spread, and per row the aggregate
// MB/s of every kernel with the row's largest spread. Of a median run, how many repeats.
Json ThreadItem(const ReportRun &run, const ResultsSection &section, const CellSpread *spread) {
    const ThreadSection &threads = section.threads;
    Json rows = Json::array();
    for (int32_t r = 0; r < threads.rowsMeasured && r < resultRows; ++r) {
        Json row;
        row["sizeKB1000"] = threads.usedBytes[r] / 1000;
        for (int32_t op = 0; op < resultOperations; ++op) {
            Json speeds;
            for (int32_t type = 0; type < resultTypes; ++type) {
                const int32_t column = ColumnOf(op, type);
                speeds[typeNames[type]] =
                    ThreadCell(run, spread, threads.speeds[r][column], r, column);
            }
            row[operationNames[op]] = speeds;
        }
        row["spread"] = Figure(threads.rowSpread[r]);
        rows.push_back(row);
    }
    Json item;
    item["threads"] = threads.threadCount;
    if (run.spread) item["repeats"] = spread ? spread->repeats : 1;
    item["status"] = SectionStatusName(section.status);
    item["secondsPerTest"] = Figure(section.testSeconds);
    item["start"] = CleanText(section.startText);
    item["end"] =
        section.status == sectionCompleted ? Json(CleanText(section.endText)) : Json(nullptr);
    item["rows"] = rows;
    item["largestSpread"] = threads.ended ? Figure(threads.worstSpread) : Json(nullptr);
    item["machine"] = Machine(section);
    return item;
}

// `text` with every line after its first indented by `depth` spaces more.
std::string Indented(const std::string &text, size_t depth) {
    std::string indented;
    indented.reserve(text.size() + text.size() / 8);
    size_t from = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
        indented.append(text, from, end + 1 - from).append(depth, ' ');
        from = end + 1;
    }
    indented.append(text, from, std::string::npos);
    return indented;
}

}  // namespace

// The document is {"sections": [...]} as dump(2) prints it, written one section at a time:
// each item is dumped alone and indented to its depth. A run's item waits for its thread
// sections, which close it with their "threadSections" array when it has some.
namespace {

int64_t jsonRunsWritten;     // items of the array so far
std::string jsonRunPending;  // the item of the run under way, not written yet
int64_t jsonThreadsWritten;  // its thread sections written so far

// The bytes that end a run's item ("\n    }"): the thread sections' array goes in before them.
const size_t itemCloseLength = 6;

}  // namespace

void WriteJsonStart(FILE *out) {
    jsonRunsWritten = 0;
    std::fputs("{\n  \"sections\": [", out);
}

void WriteJsonRun(FILE *, const ReportRun &run) {
    const ResultsSection &section = run.section;
    Json item;
    item["file"] = CleanName(run.file);
    item["section"] = section.index;
    if (run.spread) item["sections"] = run.members;
    item["status"] = SectionStatusName(section.status);
    item["version"] = CleanText(section.version);
    item["secondsPerTest"] = Figure(section.testSeconds);
    item["threads"] = 1;
    item["start"] = CleanText(section.startText);
    item["end"] =
        section.status == sectionCompleted ? Json(CleanText(section.endText)) : Json(nullptr);
    item["rows"] = Rows(run);
    item["summaries"] = Summaries(section);
    item["machine"] = Machine(section);
    item["cacheLevels"] = Levels(run);
    // Only where there is one, so that other files give the same text as before.
    if (section.hasLatency) item["latency"] = Latency(run);
    // Only runs whose sections name their machine have the key, so that other files read as
    // before.
    if (const MachineLine *machine = MachineLineOf(run))
        item["machineLine"] = MachineJson(*machine);
    // Only runs with thread sections have the key (written by WriteJsonThread), so that
    // other files read as before.
    jsonRunPending = (jsonRunsWritten++ > 0 ? ",\n    " : "\n    ") + Indented(item.dump(2), 4);
    jsonThreadsWritten = 0;
}

void WriteJsonThread(FILE *out, const ReportRun &run, const ResultsSection &section,
                     const CellSpread *spread) {
    if (jsonThreadsWritten++ == 0) {
        const std::string &item = jsonRunPending;
        std::fwrite(item.data(), 1, item.size() - itemCloseLength, out);
        std::fputs(",\n      \"threadSections\": [\n        ", out);
    } else {
        std::fputs(",\n        ", out);
    }
    const std::string text = Indented(ThreadItem(run, section, spread).dump(2), 8);
    std::fwrite(text.data(), 1, text.size(), out);
}

void WriteJsonRunEnd(FILE *out, const ReportRun &) {
    if (jsonThreadsWritten == 0)
        std::fwrite(jsonRunPending.data(), 1, jsonRunPending.size(), out);
    else
        std::fputs("\n      ]\n    }", out);
    jsonRunPending.clear();
}

void WriteJsonEnd(FILE *out) {
    std::fputs(jsonRunsWritten > 0 ? "\n  ]\n}\n" : "]\n}\n", out);
}
