// The JSON of a run's loaded-latency section: its times and status, the chase and the load
// threads, and a row per load kernel and delay.
#include "quorvreport/exports/json_parts.h"
#include "quorvreport/text/text_clean.h"

// Everything comes from the section, so the run parameter stays unnamed. The opening brace lands
// where the caller left off, after the key it has written.
void LoadedText(std::string &text, int depth, const ReportRun &, const ResultsSection &section) {
    const LoadedLatency &loaded = section.loaded;
    const int d = depth + 1;  // its keys
    text.push_back('{');
    // A null end makes PartTimesText write null, so only a completed section shows an end time.
    PartTimesText(text, d, true, SectionStatusName(section.status), section.testSeconds,
                  section.startText,
                  section.status == sectionCompleted ? section.endText : nullptr);
    Key(text, d, "chaseCpu", false);
    Integer(text, loaded.chaseCpu);
    Key(text, d, "sizeKB1000", false);
    Integer(text, loaded.chaseKB);
    Key(text, d, "pages", false);
    // The joined string is a temporary that lives until StringText returns, so its c_str() must
    // not be kept beyond this call.
    StringText(text, loaded.hugePages ? "2 MB"
                                      : ("4 KB (huge pages: not available (" +
                                         CleanText(loaded.hugeAbsentText) + "))")
                                            .c_str());
    Key(text, d, "loadThreads", false);
    Integer(text, loaded.loadThreads);
    Key(text, d, "loadCpus", false);
    StringText(text, CleanText(loaded.loadCpus).c_str());
    Key(text, d, "rows", false);
    // Kernel and delay are worked out from the row index alone, so r must stay the index that
    // loadMBs and nanoseconds were filled by.
    ArrayText(text, d, loaded.rowsFinished, [&](int32_t r) {
        Key(text, d + 2, "kernel", true);
        StringText(text, LoadedKernelOfRow(r) == 0 ? "read" : "copy");
        Key(text, d + 2, "delayNs", false);
        Integer(text, LoadedDelayOfRow(r));
        Key(text, d + 2, "loadMBPerS", false);
        FigureText(text, loaded.loadMBs[r]);
        Key(text, d + 2, "nsPerLoad", false);
        FigureText(text, loaded.nanoseconds[r]);
    });
    Key(text, d, "machineLine", false);
    // Json(nullptr) gives both branches one type; it is dumped as null, so the key stays present.
    ValueText(text,
              section.machineLine.present ? MachineLineJson(section.machineLine) : Json(nullptr),
              d);
    NewLine(text, depth);
    text.push_back('}');
}
