// Every run as JSON, keys in a fixed order, figures as the file prints them: the document
// and each run's item, assembled from the parts of json_parts.h.
#include <cstdio>
#include <string>

#include "quorvreport/exports/json_parts.h"
#include "quorvreport/exports/outputs.h"
#include "quorvreport/text/text_clean.h"

// The document is {"sections": [...]} as dump(2) prints it, written one section at a time:
// each item's small parts are dumped alone and indented to its depth, its rows written
// there. A run's item waits for its thread sections, which close it with their
// "threadSections" array when it has some.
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
    // Only in runs with vector figures, so that other files read as before.
    if (section.hasVector) head["kernelSet"] = "scalar";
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
    ValueText(item, SectionMachineJson(section), d);
    Key(item, d, "cacheLevels", false);
    ValueText(item, LevelsJson(run), d);
    // Only the parts the run has, so that other files give the same text as before.
    for (int32_t place : {partWithRunRows, partAfterRunRows})
        ForRunParts(run, [&](size_t row, const ResultsSection &part) {
            const JsonPart &json = reportParts[row].json;
            if (json.place != place) return;
            Key(item, d, json.key, false);
            json.write(item, d, run, part);
        });
    // Only runs whose sections name their machine have the key, so that other files read as
    // before.
    if (const MachineLine *machine = MachineLineOf(run)) {
        Key(item, d, "machineLine", false);
        ValueText(item, MachineLineJson(*machine), d);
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

// The run-end sections go in as its last keys, after its thread sections, only where there
// are some, so that other files give the same text as before.
void WriteJsonRunEnd(FILE *out, const ReportRun &run) {
    std::string parts;
    ForRunEndParts(run, [&](size_t row, const ResultsSection &section) {
        const JsonPart &json = reportParts[row].json;
        if (json.place != partAtRunEnd) return;
        Key(parts, itemDepth + 1, json.key, false);
        json.write(parts, itemDepth + 1, run, section);
    });
    const std::string &item = jsonRunPending;
    if (jsonThreadsWritten == 0 && parts.empty())
        std::fwrite(item.data(), 1, item.size(), out);
    else if (jsonThreadsWritten == 0)
        std::fwrite(item.data(), 1, item.size() - itemCloseLength, out);
    else
        std::fputs("\n      ]", out);
    std::fwrite(parts.data(), 1, parts.size(), out);
    if (jsonThreadsWritten > 0 || !parts.empty()) std::fputs("\n    }", out);
    jsonRunPending.clear();
}

void WriteJsonEnd(FILE *out) {
    std::fputs(jsonRunsWritten > 0 ? "\n  ]\n}\n" : "]\n}\n", out);
}
