// The lines of the Test Panel and the Tests Running Log as data: the list every part of a run
// adds its block to, and the lines of the results grid (column headings, a row of speeds) that
// the bandwidth, thread and vector blocks share. Both front ends show these lines unchanged;
// columns are separated by TAB characters.
#pragma once

#include <cstdint>

#include "core/results_grid.h"

const int panelLineSize = 256;  // every line fits a 256-byte buffer, terminator included
const int panelMaxLines = 256;
// The heading block that opens the results list of both dialogs once a run has begun.
const int panelHeadingLines = 6;

// The list-box tab stops in dialog units, as LB_SETTABSTOPS takes them: the size's, then one
// a speed. The terminal reads from them which field a TAB reaches (TabStopColumn) and puts
// each cell in that field of its own, so every speed stays under its heading.
const int panelTabStopCount = 1 + resultColumns;
extern const int (&panelTabStops)[panelTabStopCount];

// Character column of a list-box tab stop given in dialog units, at 3/10 of a character per
// dialog unit (truncated): the stops 1, 30, 60 ... 270 become 0, 9, 18 ... 81. Which of them
// a TAB reaches says which field of the list box a cell stands in.
int TabStopColumn(int dialogUnits);

struct PanelList {
    int count;  // lines in use
    // The index the dialog passes to LB_SETCURSEL, -1 when it sets no selection. It may lie
    // at or past `count`: LB_SETCURSEL then fails and the list box selects nothing, so a
    // front end shows no selected line either.
    int selected;
    char lines[panelMaxLines][panelLineSize];
};

// How the Running Log shows the speeds of the row under way that are not measured yet: as
// the 0 the cleared table holds (the Win32 dialog), or as blank fields of the same width.
enum PendingCells { pendingAsZero, pendingBlank };

// The dialog a block is added to: the Test Panel after a run, or the Running Log during one.
enum PanelDialog { inTestPanel, inRunningLog };

// Formats one more line; a line longer than its buffer is cut short, and a full list takes no
// more lines.
void AddLine(PanelList *list, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Rows that can be shown: the count, kept within `limit` so that no row is read outside a
// table.
int RowsShown(int32_t count, int32_t limit);

// The three heading lines of the grid: each operation's formula over its first type's field,
// each type's label, each field's unit.
void AddColumnHeadings(PanelList *list);

// A row: its size, then every speed in report column order. With `pendingBlank`, the speeds
// of the row under way not measured yet are left blank: the run clears every speed before it
// starts and a measured one is above 0, so a 0 there has not been measured.
void AddSpeeds(PanelList *list, int32_t usedBytes, const double *speeds, PendingCells pending);

// The rows of a grid block, the first `rows` of `usedBytes` and `speeds` (RowsShown within
// their table): those from `finished` on are under way (their unmeasured cells shown as
// `pending`), and each row becomes the selected line as it is added. Returns the lines of the
// list then finished: all before the rows, and the finished rows.
int AddGridRows(PanelList *list, int rows, int32_t finished, const int32_t *usedBytes,
                const double (*speeds)[resultColumns], PendingCells pending);
