// Warnings about ignored keyword values, the failure lines and the closing line of a run.
#include "shell/terminal/run_messages.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/extra_options.h"
#include "core/settings.h"
#include "report/latency_table.h"
#include "report/results_table.h"
#include "report/thread_results.h"
#include "run/sweep.h"
#include "shell/command_warnings.h"

namespace {

struct RunMessages {
    int runsCompleted;       // runs of this process that completed
    char failure[128];       // the last failure's message, "" when no run failed
    char failureLine[512];   // its second line, "" when it has none
    char resultsPath[4096];  // where the results file is
};

RunMessages messages;

// The results file as a path from the root; its plain name when the folder cannot be read.
const char *ResultsPath() {
    char folder[sizeof messages.resultsPath - 256];
    const char *file = ResultsFilePath();
    if (file[0] != '/' && getcwd(folder, sizeof folder)) {
        std::snprintf(messages.resultsPath, sizeof messages.resultsPath, "%s/%s",
                      std::strcmp(folder, "/") == 0 ? "" : folder, file);
    } else {
        std::snprintf(messages.resultsPath, sizeof messages.resultsPath, "%s", file);
    }
    return messages.resultsPath;
}

void PrintLine(const char *text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

void PrintFailure() {
    PrintLine(messages.failure);
    if (messages.failureLine[0]) PrintLine(messages.failureLine);
}

// What a cancelled run left in the file: the rows of each part it had begun (the bandwidth
// rows, then the latency rows, then each thread section), and in a batch series (--repeat),
// which run it was, since the runs before it are in the file as well.
void PrintCancel() {
    char line[sizeof messages.resultsPath + 512];
    int used = std::snprintf(line, sizeof line, "Cancelled");
    if (runSettings.batchMode && extraOptions.repeatCount > 1)
        used +=
            std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " in run %d of %d",
                          messages.runsCompleted + 1, extraOptions.repeatCount);
    used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), ": %d of %d rows",
                          resultsTable.rowsFinished, runSettings.sizeCount);
    if (latencyTable.begun)
        used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used),
                              ", %d of %d latency rows", latencyTable.rowsFinished,
                              runSettings.sizeCount);
    for (int s = 0; s < threadResults.sectionCount && s < maxThreadSections; ++s) {
        const ThreadSection &section = threadResults.sections[s];
        used +=
            std::snprintf(line + used, sizeof line - static_cast<size_t>(used),
                          ", %d rows with %d threads", section.rowsFinished, section.threadCount);
        if (used >= static_cast<int>(sizeof line)) break;
    }
    if (used < static_cast<int>(sizeof line))
        std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " are in %s",
                      ResultsPath());
    PrintLine(line);
}

}  // namespace

void WarnIgnoredKeywords() {
    SayKeywordWarnings(PrintLine);
}

void WarnIfCut(const char *commandLine) {
    SayIfCut(commandLine, PrintLine);
}

void NoteRunFailure(const char *message) {
    std::snprintf(messages.failure, sizeof messages.failure, "%s", message);
    messages.failureLine[0] = '\0';
    if (shellState.failureDetail) {
        std::snprintf(messages.failureLine, sizeof messages.failureLine, "%s",
                      shellState.failureDetail);
    } else if (shellState.resultsFileError) {
        std::snprintf(messages.failureLine, sizeof messages.failureLine, "%s: %s", ResultsPath(),
                      std::strerror(shellState.resultsFileError));
    }
    if (runSettings.batchMode) PrintFailure();
}

void NoteRunCompleted() {
    ++messages.runsCompleted;
}

void PrintHowTheRunEnded() {
    if (!resultsTable.resultsAvailable && runOutcome != runFailed) return;
    char line[sizeof messages.resultsPath + 64];
    switch (runOutcome) {
        case runCancelled:
            PrintCancel();
            break;
        case runFailed:
            if (!runSettings.batchMode && messages.failure[0]) PrintFailure();
            break;
        case runCompleted:
            if (runSettings.batchMode) break;
            std::snprintf(line, sizeof line, "The results are in %s", ResultsPath());
            PrintLine(line);
            break;
    }
}
