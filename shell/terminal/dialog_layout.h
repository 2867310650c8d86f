// Where a dialog's parts go: it fills the screen between the menu bar and the status line,
// from one side to the other, so that its lists have every column of the terminal (a row of
// nine figures takes 79). Rules with captions stand for its borders and group boxes.
#pragma once

#include "shell/panels.h"

struct DialogLayout {
    int top;          // row of the rule with the dialog's caption
    int height;       // rows from that rule to the closing one
    int resultsRows;  // lines of the results list in view
    int notesTop;     // row of the first notes line
    int notesRows;    // lines of the notes list in view
    int buttonsRow;   // Test Panel only
};

// A Test Panel has a row of buttons below its notes; a Tests Running Log has none.
DialogLayout LayoutDialog(bool testPanel, const PanelList &notes);

// The Test Panel's buttons, at the right of their row.
const int runTestsWidth = 13;  // "[ Run Tests ]"
const int exitWidth = 8;       // "[ Exit ]"
int ExitButtonColumn();
int RunTestsButtonColumn();
