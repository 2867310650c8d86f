// Every run as JSON, keys in a fixed order, figures as the file prints them.
#include <cmath>
#include <nlohmann/json.hpp>

#include "quorvreport/outputs.h"
#include "quorvreport/text_clean.h"

namespace {

using Json = nlohmann::ordered_json;

// Whole figures as integers, others as they are; inf and nan, which JSON lacks, as null.
Json Figure(double value) {
    // A value that is not finite keeps its key in the output and gets null there, so callers pass
    // table values in without checking them first.
    if (!std::isfinite(value)) return nullptr;
    // The limit is 2 to the power 53. Below it a whole double is exact and fits int64_t, so the
    // cast loses nothing: 1500.0 is written as 1500, while 12.5 fails the floor test and stays a
    // double. Larger whole values also stay doubles, which keeps the cast within range.
    if (value == std::floor(value) && std::fabs(value) < 9007199254740992.0)
        return static_cast<int64_t>(value);
    return value;
}

// Nests the flat table as size row, then operation, then type, with ColumnOf turning the last two
// into a column number. The Json type keeps keys in insertion order, so the loop order here is the
// key order in the file.
Json Rows(const ResultsTable &table) {
    Json rows = Json::array();
    for (int32_t r = 0; r < table.rowsMeasured; ++r) {
        Json row;
        row["kb"] = table.usedBytes[r] / 1000;
        for (int32_t op = 0; op < resultOperations; ++op) {
            Json speeds;
            for (int32_t type = 0; type < resultTypes; ++type)
                speeds[typeNames[type]] = Figure(table.speeds[r][ColumnOf(op, type)]);
            row[operationNames[op]] = speeds;
        }
        rows.push_back(row);
    }
    return rows;
}

// Takes both number groups of one ratio line. The slot from RatioSlot indexes the averages and the
// deviations alike, so the two arrays have to stay in the same layout.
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
    // Null means the section has no ratio lines at all. With one line the object has to2MB filled
    // and to16MB null; with two, both are filled. Both keys are therefore present whenever the
    // object is.
    Json ratio = nullptr;
    if (section.ratioLines > 0) {
        ratio = Json::object();
        ratio["to2MB"] = RatioLine(table, 0);
        ratio["to16MB"] = section.ratioLines > 1 ? RatioLine(table, 1) : Json(nullptr);
    }
    summaries["memoryRatio"] = ratio;
    Json mips = Json::array();
    // Names by slot: the order has to match the second index of table.mips, or figures end up
    // under the wrong key.
    static const char *const mipsNames[mipsSlots] = {"dot", "add", "copy", "average", "ratio"};
    // Summary row j belongs to size row j, which is why usedBytes is read with the same index. No
    // summary rows gives an empty array, not null.
    for (int32_t j = 0; j < table.summaryRows; ++j) {
        Json row;
        row["kb"] = table.usedBytes[j] / 1000;
        for (int k = 0; k < mipsSlots; ++k) row[mipsNames[k]] = Figure(table.mips[j][k]);
        mips.push_back(row);
    }
    summaries["mips"] = mips;
    // The braces hold pairs that start with a string, which the library turns into an object. The
    // other branch is wrapped in Json so that both sides of the conditional have one type.
    summaries["maxMflops"] = section.hasMflops ? Json{{"double", Figure(table.maxDoubleMflops)},
                                                      {"single", Figure(table.maxSingleMflops)}}
                                               : Json(nullptr);
    return summaries;
}

Json Machine(const ResultsSection &section) {
    if (!section.hasMachine) return nullptr;
    const SystemDescription &machine = section.machine;
    // The shift by 10 counts KB of 1024 bytes, whereas the kb keys of the rows divide by 1000.
    return Json{{"os", CleanText(machine.osLine)},
                {"cpu", CleanText(machine.cpuLine)},
                {"memory", CleanText(machine.startMemoryLine)},
                {"freeKBAtEnd", machine.availPhysBytes >> 10}};
}

// Reads the latency part without testing hasLatency, so the caller checks that first. Its machine
// description is separate from the section's own and is null when the latency part has none.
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

// Turns the row numbers of the regions into sizes. Both ends are inclusive, and the sizes come
// from the section's main table. A run without regions gives an empty array.
Json Levels(const ReportRun &run) {
    Json levels = Json::array();
    const ResultsTable &table = run.section.table;
    for (int32_t i = 0; i < run.levels.regionCount; ++i)
        levels.push_back(Json{{"level", run.levels.label[i]},
                              {"fromKB", table.usedBytes[run.levels.firstRow[i]] / 1000},
                              {"toKB", table.usedBytes[run.levels.lastRow[i]] / 1000}});
    return levels;
}

}  // namespace

void WriteJson(FILE *out, const std::vector<ReportRun> &runs) {
    Json sections = Json::array();
    for (const ReportRun &run : runs) {
        const ResultsSection &section = run.section;
        Json item;
        item["file"] = CleanText(run.file);
        item["section"] = section.index;
        item["status"] = SectionStatusName(section.status);
        item["version"] = CleanText(section.version);
        item["secondsPerTest"] = Figure(section.testSeconds);
        item["start"] = CleanText(section.startText);
        // An end time is written just for completed sections; for other states the key stays, with
        // null.
        item["end"] =
            section.status == sectionCompleted ? Json(CleanText(section.endText)) : Json(nullptr);
        item["rows"] = Rows(section.table);
        item["summaries"] = Summaries(section);
        item["machine"] = Machine(section);
        item["cacheLevels"] = Levels(run);
        // Only where there is one, so that other files give the same text as before.
        if (section.hasLatency) item["latency"] = Latency(run);
        sections.push_back(item);
    }
    // The whole text is built before anything is written. With its default settings dump throws on
    // a string that is not valid UTF-8, and in that case nothing has reached the output yet.
    const std::string text = Json{{"sections", sections}}.dump(2) + "\n";
    // The file stays open and belongs to the caller.
    std::fwrite(text.data(), 1, text.size(), out);
}
