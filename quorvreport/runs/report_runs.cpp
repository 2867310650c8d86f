// The names of a run.
#include "quorvreport/runs/report_runs.h"

#include "quorvreport/text/text_clean.h"

// Turns a run into the texts that identify it and finds the parts it holds. RunName puts the
// cleaned file name before the result of SectionNumbers and names a statistic only from two
// members on. MachineName and CpuText both go through MachineLineOf, so a machine line counts only
// when its `present` is set. The pointers returned for machine lines and end sections lead to data
// the run holds, so they must not outlive it.
std::string SectionNumbers(const ReportRun &run) {
    if (run.members.empty()) return std::to_string(run.section.index);
    std::string numbers;
    for (size_t i = 0; i < run.members.size(); ++i) {
        const bool inRange = i > 0 && run.members[i] == run.members[i - 1] + 1;
        const bool rangeGoesOn =
            i + 1 < run.members.size() && run.members[i + 1] == run.members[i] + 1;
        // A member with neighbours on both sides is skipped, so a stretch shows only its ends:
        // 1,2,3,5 writes "1", skips 2, then adds "-3" and ",5". This relies on ascending members.
        if (inRange && rangeGoesOn) continue;
        numbers += (i == 0 ? "" : inRange ? "-" : ",") + std::to_string(run.members[i]);
    }
    return numbers;
}

std::string RunName(const ReportRun &run) {
    const std::string name = CleanName(run.file) + " #" + SectionNumbers(run);
    if (run.members.size() < 2) return name;
    const char *statistic = run.spread ? StatisticName(*run.spread) : "median";
    return name + " (" + statistic + " of " + std::to_string(run.members.size()) + ")";
}

const char *StatisticName(const CellSpread &spread) {
    return spread.best ? "best" : "median";
}

const MachineLine *MachineLineOf(const ReportRun &run) {
    return run.machineLine.present ? &run.machineLine : nullptr;
}

const ResultsSection *EndSectionOf(const ReportRun &run, int32_t kind) {
    for (const std::shared_ptr<const ResultsSection> &section : run.endSections)
        if (section->kind == kind) return section.get();
    return nullptr;
}

void TakeMachineLine(ReportRun *run, const MachineLine &line) {
    if (line.present && !run->machineLine.present) run->machineLine = line;
}

std::string MachineName(const ReportRun &run) {
    const MachineLine *machine = MachineLineOf(run);
    if (!machine) return "";
    const std::string cpu = machine->cpuName[0] ? machine->cpuName : "unnamed CPU";
    return machine->host[0] ? cpu + " on " + machine->host : cpu;
}

std::string CpuText(const ReportRun &run) {
    const MachineLine *machine = MachineLineOf(run);
    if (machine) return MachineName(run) + (machine->os[0] ? std::string(", ") + machine->os : "");
    if (!run.section.hasMachine) return "no CPU line (run not completed)";
    return Trimmed(run.section.machine.cpuLine);
}
