// A list box of the screen: a panel list drawn in a window of rows and columns, its fixed
// lines at the top and the rest scrolled by keys and the wheel, its selection kept in view
// until the wheel moves it out.
#pragma once

#include "shell/panels.h"

struct ListView {
    int top;         // first scrolling screen line shown, counted among the scrolling ones
    int offset;      // columns scrolled off to the left
    int freeScroll;  // the wheel moved it: the selection may be out of view until it moves
    int fixedLines;  // list lines at the top that stay in view (the heading block)
};

// Where the list stands on the screen. The lines above and below it are rules: the marks
// that more lies above, below, left or right go on them.
struct ListPlace {
    int y;
    int x;
    int rows;
    int width;
};

// The list's lines as shell/terminal/list_layout lays them out, the selected one highlighted
// and kept in view unless the wheel has moved the view since the selection last moved.
void DrawList(const PanelList &list, ListView *view, const ListPlace &place);

// The screen lines `list` takes in a window `width` columns wide.
int ShownLineCount(const PanelList &list, int width);

// The cursor keys on the list: up, down, a page (`rows` lines), home and end move the
// selection; left and right scroll four columns. Other keys do nothing.
void ListKey(PanelList *list, ListView *view, int rows, int key);

// `steps` of the wheel (negative: up), three lines each; the selection stays where it is.
void ListWheel(const PanelList &list, ListView *view, const ListPlace &place, int steps);

// A click on row `row` of the window (0 for its top): selects the list line there, if any.
void ListClick(PanelList *list, ListView *view, const ListPlace &place, int row);
