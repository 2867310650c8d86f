// The names of a run.
#include "quorvreport/report_runs.h"

#include "quorvreport/text_clean.h"

// Builds a run's display texts on demand from its stored section, leaving the run unchanged.
std::string RunName(const ReportRun &run) {
    return run.file + " #" + std::to_string(run.section.index);
}

// Reads cpuLine only when hasMachine is set.
std::string CpuText(const ReportRun &run) {
    if (!run.section.hasMachine) return "no CPU line (run not completed)";
    return Trimmed(run.section.machine.cpuLine);
}
