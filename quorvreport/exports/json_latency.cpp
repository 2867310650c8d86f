// The JSON of a run's latency part: its times, rows of nanoseconds per load by chain and its
// machine lines.
#include "quorvreport/exports/json_parts.h"
#include "quorvreport/text/text_clean.h"

void LatencyText(std::string &text, int depth, const ReportRun &run,
                 const ResultsSection &section) {
    const LatencyResults &latency = section.latency;
    const int d = depth + 1;  // its keys
    const bool huge = latency.table.hugeColumn != 0;
    text.push_back('{');
    PartTimesText(text, d, true, SectionStatusName(latency.status), latency.testSeconds,
                  latency.startText,
                  latency.status == sectionCompleted ? latency.endText : nullptr);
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
    Key(text, d, "machine", false);
    ValueText(text, PartMachineJson(latency.hasMachine, latency.machine), d);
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
