// The JSON of a run's vector part and of the streaming figures of its vector thread sections:
// the instruction set as `kernelSet`, rows as the run's own, the streaming add and copy where
// they were timed (null where the arrays fit in the last cache level).
#include <algorithm>

#include "quorvreport/exports/json_parts.h"
#include "quorvreport/text/text_clean.h"

namespace {

const char *const streamedOperations[2] = {"add", "copy"};

// A row's streaming figures, as the value of a key at `depth`: null where none was timed.
void StreamingText(std::string &text, int depth, const VectorSection &vector, int32_t r) {
    if (!vector.streamed[r]) {
        text.append("null");
        return;
    }
    text.push_back('{');
    for (int32_t op = 0; op < 2; ++op) {
        Key(text, depth + 1, streamedOperations[op], op == 0);
        TypesText(text, depth + 1, [&](int32_t type) {
            FigureText(text, vector.streaming[r][op * resultTypes + type]);
        });
    }
    NewLine(text, depth);
    text.push_back('}');
}

}  // namespace

void VectorText(std::string &text, int depth, const ReportRun &run, const ResultsSection &section) {
    const VectorFigures &vector = section.vector;
    const VectorSection &table = vector.table;
    const int d = depth + 1;  // its keys
    text.push_back('{');
    Key(text, d, "kernelSet", true);
    StringText(text, CleanText(table.instructionSet).c_str());
    PartTimesText(text, d, false, SectionStatusName(vector.status), vector.testSeconds,
                  vector.startText, vector.status == sectionCompleted ? vector.endText : nullptr);
    Key(text, d, "lastCacheLevel", false);
    StringText(text, CleanText(table.lastCacheText).c_str());
    Key(text, d, "rows", false);
    const int r0 = d + 2;  // the keys of a row
    ArrayText(text, d, std::min(table.rowsMeasured, resultRows), [&](int32_t r) {
        Key(text, r0, "sizeKB1000", true);
        Integer(text, table.usedBytes[r] / 1000);
        Key(text, r0, "level", false);
        StringText(text, LevelOfRow(run.levels, r));
        Key(text, r0, "kernelSet", false);
        StringText(text, CleanText(table.instructionSet).c_str());
        for (int32_t op = 0; op < resultOperations; ++op) {
            Key(text, r0, operationNames[op], false);
            TypesText(text, r0,
                      [&](int32_t type) { FigureText(text, table.speeds[r][ColumnOf(op, type)]); });
        }
        Key(text, r0, "movedMBPerS", false);
        MovedRatesText(text, r0, table.speeds[r]);
        Key(text, r0, "streaming", false);
        StreamingText(text, r0, table, r);
    });
    Key(text, d, "machine", false);
    ValueText(text, PartMachineJson(vector.hasMachine, vector.machine), d);
    NewLine(text, depth);
    text.push_back('}');
}

void StreamingRowsText(std::string &text, int depth, const VectorSection &vector) {
    ArrayText(text, depth, std::min(vector.rowsMeasured, resultRows), [&](int32_t r) {
        Key(text, depth + 2, "sizeKB1000", true);
        Integer(text, vector.usedBytes[r] / 1000);
        Key(text, depth + 2, "streaming", false);
        StreamingText(text, depth + 2, vector, r);
    });
}
