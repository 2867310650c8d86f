// The JSON of a run's own section: its rows, summaries, machine lines and cache levels. Sizes
// in KB of 1000 bytes, memory in KB of 1024 bytes, as the names say; MB of 10^6 bytes.
#include "quorvreport/exports/json_parts.h"
#include "quorvreport/text/kernel_bytes.h"
#include "quorvreport/text/machine_fields.h"
#include "quorvreport/text/text_clean.h"

namespace {

// The program's figure of a cell; of a group, the median (or best) with its spread.
void CellText(std::string &text, int depth, const ReportRun &run, int32_t row, int32_t column) {
    // A cell is a plain number in a single run but an object in a group, so readers must expect
    // both shapes. The depth is that of the cell's own key; MedianText puts its keys one level
    // deeper.
    const double figure = run.section.table.speeds[row][column];
    if (!run.spread) return FigureText(text, figure);
    MedianText(text, depth, StatisticName(*run.spread), figure, run.spread->low[row][column],
               run.spread->high[row][column], run.spread->count[row][column]);
}

// Takes one ratio line from the table's flat arrays, where RatioSlot finds the place of each line
// and group. Figure turns an average or deviation that is not finite into null.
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

}  // namespace

// Nests types within operations and converts each speed with its operation's MovedRate. The array
// reference keeps the column count in the type, so a row of another length does not compile. In a
// group these rates come from the cell's main figure alone and carry no spread.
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

void RowsText(std::string &text, int depth, const ReportRun &run) {
    const ResultsTable &table = run.section.table;
    // ArrayText puts a row's braces at depth + 1, so its keys belong one deeper. With depth 3 the
    // braces are indented by 8 spaces and the keys by 10.
    const int d = depth + 2;  // the keys of a row
    ArrayText(text, depth, table.rowsMeasured, [&](int32_t r) {
        Key(text, d, "sizeKB1000", true);
        // Integer division drops the remainder: 24576 bytes give 24.
        Integer(text, table.usedBytes[r] / 1000);
        Key(text, d, "level", false);
        StringText(text, LevelOfRow(run.levels, r));
        for (int32_t op = 0; op < resultOperations; ++op) {
            Key(text, d, operationNames[op], false);
            // TypesText writes the type keys at d + 1, and CellText needs the depth of that key to
            // indent a group's object.
            TypesText(text, d,
                      [&](int32_t type) { CellText(text, d + 1, run, r, ColumnOf(op, type)); });
        }
        Key(text, d, "movedMBPerS", false);
        MovedRatesText(text, d, table.speeds[r]);
    });
}

void SummariesText(std::string &text, int depth, const ResultsSection &section) {
    const ResultsTable &table = section.table;
    // Stays null when the section has no ratio lines. With one line it becomes an object whose
    // to16MB is null, so both keys are there whenever the object is.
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
    // The order must match the slots of table.mips, as name and figure are paired by k alone. A
    // missing name would leave a null pointer for Key to append.
    static const char *const mipsNames[mipsSlots] = {"dot", "add", "copy", "average", "ratio"};
    // The array is the value of a key at depth + 1, so its braces are at depth + 2 and its keys at
    // depth + 3.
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

// The free memory is shifted from bytes to KB of 1024: 8589934592 >> 10 is 8388608.
Json PartMachineJson(int32_t hasMachine, const SystemDescription &machine) {
    if (!hasMachine) return nullptr;
    return Json{{"os", CleanText(machine.osLine)},
                {"cpu", CleanText(machine.cpuLine)},
                {"memory", CleanText(machine.startMemoryLine)},
                {"freeKBAtEnd", machine.availPhysBytes >> 10}};
}

// Starts with the same lines as PartMachineJson, then adds the fields ReadMachineFields gets from
// the section. The CPU and memory fields have separate flags, so one group can be null while the
// other has values. Json is the ordered kind, so the order of assignment here is the order of keys
// in the document.
Json SectionMachineJson(const ResultsSection &section) {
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
    // Taken from the machine description and not from the parsed fields, so it does not depend on
    // hasMemory.
    json["freeKB1024AtEnd"] = machine.availPhysBytes >> 10;
    return json;
}

Json MachineLineJson(const MachineLine &machine) {
    // An empty text becomes null, which keeps the key and tells unknown apart from a value.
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

// A level holds row indexes, not sizes, so each bound is looked up in usedBytes of the run's own
// table. Without regions the result is an empty array.
Json LevelsJson(const ReportRun &run) {
    Json levels = Json::array();
    const ResultsTable &table = run.section.table;
    for (int32_t i = 0; i < run.levels.regionCount; ++i)
        levels.push_back(Json{{"level", run.levels.label[i]},
                              {"fromKB1000", table.usedBytes[run.levels.firstRow[i]] / 1000},
                              {"toKB1000", table.usedBytes[run.levels.lastRow[i]] / 1000}});
    return levels;
}
