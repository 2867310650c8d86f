// Every run as JSON, keys in a fixed order, figures as the file prints them. Sizes in KB of
// 1000 bytes, memory in KB of 1024 bytes, as the names say; MB of 10^6 bytes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "quorvreport/exports/compare_fields.h"
#include "quorvreport/exports/outputs.h"
#include "quorvreport/text/kernel_bytes.h"
#include "quorvreport/text/machine_fields.h"
#include "quorvreport/text/text_clean.h"

namespace {

using Json = nlohmann::ordered_json;

// Whole figures (within a double's exact integers) are written as integers.
bool IsWholeFigure(double value) {
    return value == std::floor(value) && std::fabs(value) < 9007199254740992.0;
}

// Whole figures as integers, others as they are; inf and nan, which JSON lacks, as null.
Json Figure(double value) {
    if (!std::isfinite(value)) return nullptr;
    if (IsWholeFigure(value)) return static_cast<int64_t>(value);
    return value;
}

// The rows arrays are most of the document, so they are written as dump(2) writes them,
// straight into text: building and freeing a library object for every figure costs several
// times the reading of the file. The library still writes what is not a plain integer.

// A line end and the indent of `depth` levels of two spaces (a document is a few deep).
void NewLine(std::string &text, int depth) {
    static const std::string indents = "\n" + std::string(64, ' ');
    text.append(indents, 0, static_cast<size_t>(1 + 2 * depth));
}

// `"key": ` on its own line at `depth`; `first` when it opens its object.
void Key(std::string &text, int depth, const char *key, bool first) {
    if (!first) text.push_back(',');
    NewLine(text, depth);
    text.append("\"").append(key).append("\": ");
}

void Integer(std::string &text, int64_t value) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A figure as Figure() gives it, dumped.
void FigureText(std::string &text, double value) {
    if (!std::isfinite(value))
        text.append("null");
    else if (IsWholeFigure(value))
        Integer(text, static_cast<int64_t>(value));
    else {
        // The library's own shortest digits, as dump() writes a double.
        char digits[64];
        text.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits, value));
    }
}

// A string as dump() escapes it: printable ASCII other than the quote and the backslash
// stands as it is.
void StringText(std::string &text, const char *value) {
    for (const char *c = value; *c; ++c)
        if (*c < 0x20 || *c > 0x7e || *c == '"' || *c == '\\') {
            text.append(Json(value).dump());
            return;
        }
    text.append("\"").append(value).append("\"");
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

// A value the library builds, dumped as the value of a key at `depth`.
void ValueText(std::string &text, const Json &value, int depth) {
    text.append(Indented(value.dump(2), static_cast<size_t>(2 * depth)));
}

// The object of a group's cell at `depth`: its statistic (median or best) under that name,
// lowest, highest and count.
void MedianText(std::string &text, int depth, const char *statistic, double median, double low,
                double high, int64_t count) {
    text.push_back('{');
    Key(text, depth + 1, statistic, true);
    FigureText(text, median);
    Key(text, depth + 1, "min", false);
    FigureText(text, low);
    Key(text, depth + 1, "max", false);
    FigureText(text, high);
    Key(text, depth + 1, "count", false);
    Integer(text, count);
    NewLine(text, depth);
    text.push_back('}');
}

// The program's figure of a cell; of a group, the median (or best) with its spread.
void CellText(std::string &text, int depth, const ReportRun &run, int32_t row, int32_t column) {
    const double figure = run.section.table.speeds[row][column];
    if (!run.spread) return FigureText(text, figure);
    MedianText(text, depth, StatisticName(*run.spread), figure, run.spread->low[row][column],
               run.spread->high[row][column], run.spread->count[row][column]);
}

// A row's objects of one operation's types at `depth`, each figure written by `cell`.
template <typename CellWriter>
void TypesText(std::string &text, int depth, CellWriter cell) {
    text.push_back('{');
    for (int32_t type = 0; type < resultTypes; ++type) {
        Key(text, depth + 1, typeNames[type], type == 0);
        cell(type);
    }
    NewLine(text, depth);
    text.push_back('}');
}

// An array of `count` objects at `depth`, each written by `item` from its first key on.
template <typename ItemWriter>
void ArrayText(std::string &text, int depth, int32_t count, ItemWriter item) {
    if (count <= 0) {
        text.append("[]");
        return;
    }
    text.push_back('[');
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) text.push_back(',');
        NewLine(text, depth + 1);
        text.push_back('{');
        item(i);
        NewLine(text, depth + 1);
        text.push_back('}');
    }
    NewLine(text, depth);
    text.push_back(']');
}

// The rate of bytes moved of a row's kernels, as the value of a key at `depth`.
void MovedRatesText(std::string &text, int depth, const double (&speeds)[resultColumns]) {
    text.push_back('{');
    for (int32_t op = 0; op < resultOperations; ++op) {
        Key(text, depth + 1, operationNames[op], op == 0);
        TypesText(text, depth + 1, [&](int32_t type) {
            FigureText(text, MovedRate(speeds[ColumnOf(op, type)], op));
        });
    }
    NewLine(text, depth);
    text.push_back('}');
}

// The run's rows, as the value of a key at `depth`.
void RowsText(std::string &text, int depth, const ReportRun &run) {
    const ResultsTable &table = run.section.table;
    const int d = depth + 2;  // the keys of a row
    ArrayText(text, depth, table.rowsMeasured, [&](int32_t r) {
        Key(text, d, "sizeKB1000", true);
        Integer(text, table.usedBytes[r] / 1000);
        Key(text, d, "level", false);
        StringText(text, LevelOfRow(run.levels, r));
        for (int32_t op = 0; op < resultOperations; ++op) {
            Key(text, d, operationNames[op], false);
            TypesText(text, d,
                      [&](int32_t type) { CellText(text, d + 1, run, r, ColumnOf(op, type)); });
        }
        Key(text, d, "movedMBPerS", false);
        MovedRatesText(text, d, table.speeds[r]);
    });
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

// The section's summaries, as the value of a key at `depth`: the memory ratio lines, the
// MIPS rows and the largest MFLOPS.
void SummariesText(std::string &text, int depth, const ResultsSection &section) {
    const ResultsTable &table = section.table;
    Json ratio = nullptr;
    if (section.ratioLines > 0) {
        ratio = Json::object();
        ratio["to2MB"] = RatioLine(table, 0);
        ratio["to16MB"] = section.ratioLines > 1 ? RatioLine(table, 1) : Json(nullptr);
    }
    text.push_back('{');
    Key(text, depth + 1, "memoryRatio", true);
    ValueText(text, ratio, depth + 1);
    Key(text, depth + 1, "mips", false);
    static const char *const mipsNames[mipsSlots] = {"dot", "add", "copy", "average", "ratio"};
    ArrayText(text, depth + 1, table.summaryRows, [&](int32_t j) {
        Key(text, depth + 3, "sizeKB1000", true);
        Integer(text, table.usedBytes[j] / 1000);
        for (int k = 0; k < mipsSlots; ++k) {
            Key(text, depth + 3, mipsNames[k], false);
            FigureText(text, table.mips[j][k]);
        }
    });
    Key(text, depth + 1, "maxMflops", false);
    ValueText(text,
              section.hasMflops ? Json{{"double", Figure(table.maxDoubleMflops)},
                                       {"single", Figure(table.maxSingleMflops)}}
                                : Json(nullptr),
              depth + 1);
    NewLine(text, depth);
    text.push_back('}');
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

// The run's latency part, as the value of a key at `depth`.
void LatencyText(std::string &text, int depth, const ReportRun &run) {
    const LatencyResults &latency = run.section.latency;
    const int d = depth + 1;  // its keys
    const bool huge = latency.table.hugeColumn != 0;
    text.push_back('{');
    Key(text, d, "status", true);
    StringText(text, SectionStatusName(latency.status));
    Key(text, d, "secondsPerTest", false);
    FigureText(text, latency.testSeconds);
    Key(text, d, "start", false);
    StringText(text, CleanText(latency.startText).c_str());
    Key(text, d, "end", false);
    if (latency.status == sectionCompleted)
        StringText(text, CleanText(latency.endText).c_str());
    else
        text.append("null");
    Key(text, d, "cachesReported", false);
    StringText(text, CleanText(latency.table.cachesText).c_str());
    Key(text, d, "unit", false);
    text.append("\"ns per load\"");
    Key(text, d, "rows", false);
    ArrayText(text, d, latency.table.rowsMeasured, [&](int32_t r) {
        Key(text, d + 2, "sizeKB1000", true);
        Integer(text, latency.table.usedBytes[r] / 1000);
        Key(text, d + 2, "level", false);
        StringText(text, LevelOfRow(run.levels, r));
        Key(text, d + 2, "random", false);
        FigureText(text, latency.table.nanoseconds[r][randomChainColumn]);
        Key(text, d + 2, "page", false);
        FigureText(text, latency.table.nanoseconds[r][pageChainColumn]);
        // null where no huge page could be had; no key at all in files of earlier versions.
        if (huge) {
            Key(text, d + 2, "huge", false);
            if (latency.table.hugeAvailable)
                FigureText(text, latency.table.nanoseconds[r][hugeChainColumn]);
            else
                text.append("null");
        }
    });
    Json machine = nullptr;
    if (latency.hasMachine)
        machine = Json{{"os", CleanText(latency.machine.osLine)},
                       {"cpu", CleanText(latency.machine.cpuLine)},
                       {"memory", CleanText(latency.machine.startMemoryLine)},
                       {"freeKBAtEnd", latency.machine.availPhysBytes >> 10}};
    Key(text, d, "machine", false);
    ValueText(text, machine, d);
    if (huge) {
        Key(text, d, "hugePages", false);
        StringText(
            text,
            latency.table.hugeAvailable
                ? "2 MB"
                : ("not available (" + CleanText(latency.table.hugeAbsentText) + ")").c_str());
    }
    NewLine(text, depth);
    text.push_back('}');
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
void ThreadCellText(std::string &text, int depth, const ReportRun &run, const CellSpread *spread,
                    double figure, int32_t row, int32_t column) {
    if (!run.spread) return FigureText(text, figure);
    if (!spread)
        return MedianText(text, depth, StatisticName(*run.spread), figure, figure, figure,
                          std::isfinite(figure) ? 1 : 0);
    MedianText(text, depth, StatisticName(*run.spread), figure, spread->low[row][column],
               spread->high[row][column], spread->count[row][column]);
}

// A thread section's rows, as the value of a key at `depth`.
void ThreadRowsText(std::string &text, int depth, const ReportRun &run,
                    const ThreadSection &threads, const CellSpread *spread) {
    const int d = depth + 2;  // the keys of a row
    ArrayText(text, depth, std::min(threads.rowsMeasured, resultRows), [&](int32_t r) {
        Key(text, d, "sizeKB1000", true);
        Integer(text, threads.usedBytes[r] / 1000);
        for (int32_t op = 0; op < resultOperations; ++op) {
            Key(text, d, operationNames[op], false);
            TypesText(text, d, [&](int32_t type) {
                const int32_t column = ColumnOf(op, type);
                ThreadCellText(text, d + 1, run, spread, threads.speeds[r][column], r, column);
            });
        }
        Key(text, d, "movedMBPerS", false);
        MovedRatesText(text, d, threads.speeds[r]);
        Key(text, d, "spread", false);
        FigureText(text, threads.rowSpread[r]);
    });
}

// The keys of `head` as dump(2) writes an object at `depth` (levels of two spaces), without
// its close: the rows follow.
std::string OpenItem(const Json &head, int depth) {
    std::string text = head.dump(2);
    text.resize(text.size() - 2);
    return Indented(text, static_cast<size_t>(2 * depth));
}

// A thread section at `depth`: its count, times, status and largest spread, and per row the
// aggregate MB/s of every kernel with the row's largest spread. Of a median run, how many
// repeats.
std::string ThreadItem(const ReportRun &run, const ResultsSection &section,
                       const CellSpread *spread, int depth) {
    const ThreadSection &threads = section.threads;
    Json head;
    head["threads"] = threads.threadCount;
    if (run.spread) head["repeats"] = spread ? spread->repeats : 1;
    head["status"] = SectionStatusName(section.status);
    head["secondsPerTest"] = Figure(section.testSeconds);
    head["start"] = CleanText(section.startText);
    head["end"] =
        section.status == sectionCompleted ? Json(CleanText(section.endText)) : Json(nullptr);
    std::string text = OpenItem(head, depth);
    Key(text, depth + 1, "rows", false);
    ThreadRowsText(text, depth + 1, run, threads, spread);
    Key(text, depth + 1, "largestSpread", false);
    if (threads.ended)
        FigureText(text, threads.worstSpread);
    else
        text.append("null");
    Key(text, depth + 1, "machine", false);
    ValueText(text, Machine(section), depth + 1);
    NewLine(text, depth);
    text.push_back('}');
    return text;
}

}  // namespace

// The document is {"sections": [...]} as dump(2) prints it, written one section at a time:
// each item's small parts are dumped alone and indented to its depth, its rows written
// there. A run's item waits for its thread
// sections, which close it with their "threadSections" array when it has some.
namespace {

int64_t jsonRunsWritten;     // items of the array so far
std::string jsonRunPending;  // the item of the run under way, not written yet
int64_t jsonThreadsWritten;  // its thread sections written so far

// The bytes that end a run's item ("\n    }"): the thread sections' array goes in before them.
const size_t itemCloseLength = 6;
// The depth of a run's item: in the array of the document's one object.
const int itemDepth = 2;

}  // namespace

void WriteJsonStart(FILE *out) {
    jsonRunsWritten = 0;
    std::fputs("{\n  \"sections\": [", out);
}

void WriteJsonRun(FILE *, const ReportRun &run) {
    const ResultsSection &section = run.section;
    Json head;
    head["file"] = CleanName(run.file);
    head["section"] = section.index;
    if (run.spread) {
        head["sections"] = run.members;
        head["repeats"] = run.members.size();
    }
    // A --median item reads as it always has; the best figures say so.
    if (run.spread && run.spread->best) head["statistic"] = "best";
    head["status"] = SectionStatusName(section.status);
    head["version"] = CleanText(section.version);
    head["secondsPerTest"] = Figure(section.testSeconds);
    head["threads"] = 1;
    head["start"] = CleanText(section.startText);
    head["end"] =
        section.status == sectionCompleted ? Json(CleanText(section.endText)) : Json(nullptr);
    std::string &item = jsonRunPending;
    item.assign(jsonRunsWritten++ > 0 ? ",\n    " : "\n    ").append(OpenItem(head, itemDepth));
    Key(item, itemDepth + 1, "rows", false);
    RowsText(item, itemDepth + 1, run);

    const int d = itemDepth + 1;  // its keys
    Key(item, d, "summaries", false);
    SummariesText(item, d, section);
    Key(item, d, "machine", false);
    ValueText(item, Machine(section), d);
    Key(item, d, "cacheLevels", false);
    ValueText(item, Levels(run), d);
    // Only where there is one, so that other files give the same text as before.
    if (section.hasLatency) {
        Key(item, d, "latency", false);
        LatencyText(item, d, run);
    }
    // Only runs whose sections name their machine have the key, so that other files read as
    // before.
    if (const MachineLine *machine = MachineLineOf(run)) {
        Key(item, d, "machineLine", false);
        ValueText(item, MachineJson(*machine), d);
    }
    // Only with --compare, so that other outputs read as before.
    if (comparison.on) {
        Key(item, d, "comparison", false);
        ValueText(item, ComparisonJson(run), d);
    }
    // Only runs with thread sections have the key (written by WriteJsonThread), so that
    // other files read as before.
    NewLine(item, itemDepth);
    item.push_back('}');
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
    const std::string text = ThreadItem(run, section, spread, itemDepth + 2);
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
