// The lines of the Test Panel and the Tests Running Log, formatted from runSettings and the
// records exactly as the dialogs add them to their list boxes: the notes here, the results
// as each part of the run's parts table adds its block.
#include "shell/panels.h"

#include "core/extra_options.h"
#include "report/results_table.h"
#include "run/run_parts.h"

namespace {

// The Test Panel shows only this much of the command line, so that its line fits.
const int commandShown = 200;

void ClearList(PanelList *list) {
    list->count = 0;
    list->selected = -1;
}

void ClearPanel(PanelContents *panel) {
    ClearList(&panel->notes);
    ClearList(&panel->results);
    panel->wideResults = resultsTable.resultsAvailable ? 1 : 0;
    panel->finishedLines = 0;
}

// Every part's block in the table's order; the lines finished as the Running Log counts them.
int AddPartBlocks(PanelList *results, PanelDialog dialog, PendingCells pending) {
    int finished = 0;
    for (int32_t i = 0; i < runPartCount; ++i)
        if (runParts[i].addBlock)
            finished = runParts[i].addBlock(results, dialog, pending, finished);
    return finished;
}

}  // namespace

void BuildTestPanel(PanelContents *panel) {
    PanelList *notes = &panel->notes;
    PanelList *results = &panel->results;
    ClearPanel(panel);

    AddLine(notes, "Maximum RAM size to be tested %d KB at %10.3f seconds per test.",
            runSettings.maxTestedKB, runSettings.testSeconds);
    AddLine(notes, "RAM size from GlobalMemoryStatus %d KB", runSettings.ramKB);
    // The file --results names, where one does: the line is cut to the panel's width.
    AddLine(notes, "After running, results should be in file %s and above", ResultsFilePath());

    if (!resultsTable.resultsAvailable) {
        AddLine(results, "Batch Command %.*s", commandShown, runSettings.commandText);
        panel->finishedLines = results->count;
        return;
    }

    AddPartBlocks(results, inTestPanel, pendingAsZero);
    // The first ratio line when there is a ratio block.
    results->selected = RowsShown(resultsTable.rowsMeasured, resultRows) + 11;
    panel->finishedLines = results->count;
}

void BuildRunningLog(PanelContents *panel, PendingCells pending) {
    PanelList *notes = &panel->notes;
    PanelList *results = &panel->results;
    ClearPanel(panel);

    AddLine(notes, "Maximum RAM size to be tested %d KB", runSettings.maxTestedKB);
    AddLine(notes,
            "Flashing disk light suggest insufficient RAM and paging activity to/from RAM "
            "and disk.");
    AddLine(notes, "Press ESC to cancel and exit program. It might take some time.");

    if (!resultsTable.resultsAvailable) return;

    const int finished = AddPartBlocks(results, inRunningLog, pending);
    panel->finishedLines = finished < results->count ? finished : results->count;
}
