// The exact lines the Test Panel and the Tests Running Log show, built from the records: the
// notes, then the block of each part of the run in the order of the run's parts table.
// Both front ends show these lines unchanged; columns are separated by TAB characters.
#pragma once

#include "core/panel_lines.h"
#include "core/settings.h"

struct PanelContents {
    PanelList results;  // list 949 of the Test Panel, 849 of the Running Log
    PanelList notes;    // list 950, 850
    // 1 once a run has begun: the results list then scrolls sideways (LB_SETHORIZONTALEXTENT).
    int wideResults;
    // Results lines that stay as they are for the rest of the run: the heading block and the
    // finished rows of a Running Log (the row under way is not); every line of a Test Panel.
    int finishedLines;
};

// The Test Panel (DIALOG_8) as it would be created now: overwrites *panel from runSettings
// and resultsTable, which it only reads (the summaries are those ComputeSummaries left). A
// line too long for its buffer is cut short.
void BuildTestPanel(PanelContents *panel);

// The Tests Running Log (DIALOG_9) as it would be created now: overwrites *panel from
// runSettings and every part's record, which it only reads, with the rows measured so far.
void BuildRunningLog(PanelContents *panel, PendingCells pending = pendingAsZero);
