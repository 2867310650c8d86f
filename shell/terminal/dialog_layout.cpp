// The rows and columns of a dialog on the terminal as it is now.
#include "shell/terminal/dialog_layout.h"

#include "shell/terminal/curses_layer.h"
#include "shell/terminal/list_view.h"

namespace {

// The notes box grows to show every note wrapped to the width, up to this many lines.
const int mostNotesRows = 6;

}  // namespace

DialogLayout LayoutDialog(bool testPanel, const PanelList &notes) {
    DialogLayout layout;
    layout.top = 2;
    layout.notesRows = ShownLineCount(notes, ScreenColumns());
    if (layout.notesRows > mostNotesRows) layout.notesRows = mostNotesRows;
    if (layout.notesRows < 1) layout.notesRows = 1;
    // The caption's rule, the results' and the notes' rules, the closing rule, and the
    // buttons' row of a Test Panel.
    const int fixedRows = testPanel ? 5 : 4;
    layout.resultsRows = ScreenRows() - 3 - fixedRows - layout.notesRows;
    if (layout.resultsRows < 1) layout.resultsRows = 1;
    layout.height = fixedRows + layout.resultsRows + layout.notesRows;
    layout.notesTop = layout.top + layout.resultsRows + 3;
    layout.buttonsRow = layout.notesTop + layout.notesRows;
    return layout;
}

int ExitButtonColumn() {
    return ScreenColumns() - 6 - exitWidth;
}
int RunTestsButtonColumn() {
    return ExitButtonColumn() - 1 - runTestsWidth;
}
