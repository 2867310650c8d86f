// A list box of the screen: a panel list drawn in a window of rows and columns, scrolled by
// keys and the wheel, its selection kept in view until the wheel moves it out.
#pragma once

#include "shell/panels.h"

struct ListView {
    int top;         // first line shown
    int offset;      // columns scrolled off to the left
    int freeScroll;  // the wheel moved it: the selection may be out of view until it moves
};

// Where the list stands on the screen.
struct ListPlace {
    int y;
    int x;
    int rows;
    int width;
};

// Takes the list tab stops in dialog units, for every list drawn after it.
void SetListTabStops(const int *dialogUnits, int count);

// The list's lines expanded, the selected one highlighted and kept in view unless the wheel
// has moved the view since the selection last moved. Marks beside it show that more lies
// above, below, left or right.
void DrawList(const PanelList &list, ListView *view, const ListPlace &place);

// The cursor keys on the list: up, down, a page (`rows` lines), home and end move the
// selection; left and right scroll four columns. Other keys do nothing.
void ListKey(PanelList *list, ListView *view, int rows, int key);

// `steps` of the wheel (negative: up), three lines each; the selection stays where it is.
void ListWheel(const PanelList &list, ListView *view, int rows, int steps);

// A click on line `line` of the view (0 for its top): selects the list line there, if any.
void ListClick(PanelList *list, ListView *view, int line);
