// The exact lines the Test Panel and the Tests Running Log show, built from the records.
// Both front ends show these lines unchanged; columns are separated by TAB characters.
#pragma once

#include "core/results_grid.h"
#include "core/settings.h"

const int panelLineSize = 256;  // every line fits a 256-byte buffer, terminator included
const int panelMaxLines = 256;
// The heading block that opens the results list of both dialogs once a run has begun.
const int panelHeadingLines = 6;
// The block that opens the latency rows, after the bandwidth results: an empty line, the
// title, an empty line and two heading lines, then an empty line.
const int panelLatencyHeadingLines = 6;

// The list-box tab stops in dialog units, as LB_SETTABSTOPS takes them: the size's, then one
// a speed. The terminal reads from them which field a TAB reaches (TabStopColumn in
// shell/text_layout.h) and puts each cell in that field of its own, so every speed stays
// under its heading.
const int panelTabStopCount = 1 + resultColumns;
extern const int (&panelTabStops)[panelTabStopCount];

struct PanelList {
    int count;  // lines in use
    // The index the dialog passes to LB_SETCURSEL, -1 when it sets no selection. It may lie
    // at or past `count`: LB_SETCURSEL then fails and the list box selects nothing, so a
    // front end shows no selected line either.
    int selected;
    char lines[panelMaxLines][panelLineSize];
};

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

// How the Running Log shows the speeds of the row under way that are not measured yet: as
// the 0 the cleared table holds (the Win32 dialog), or as blank fields of the same width.
enum PendingCells { pendingAsZero, pendingBlank };

// The Tests Running Log (DIALOG_9) as it would be created now: overwrites *panel from
// runSettings and resultsTable, which it only reads, with the rows measured so far.
void BuildRunningLog(PanelContents *panel, PendingCells pending = pendingAsZero);
