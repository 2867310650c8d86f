// How the screen shows a list box's lines: a line with TABs in the batch console's cells, a
// plain line wider than the list wrapped at its blanks, and which screen lines a window of
// the list shows, its fixed lines (the heading block) first. Pure functions, no curses.
#pragma once

#include "shell/panels.h"

const int shownTextSize = 2 * panelLineSize;  // a laid-out line, terminator included
const int maxShownLines = 4 * panelMaxLines;  // screen lines kept of one list; the rest go

struct ShownLine {
    int line;     // the list line it shows
    int scrolls;  // a line of cells: it moves with the sideways scrolling, wrapped text does not
    int width;    // columns it takes
    char text[shownTextSize];
};

struct ShownList {
    int count;       // screen lines in use
    int fixedCount;  // screen lines of the fixed list lines, at the start
    int widest;      // the widest line that scrolls sideways
    ShownLine lines[maxShownLines];
};

// Lays out every line of `list` for a window `width` columns wide (at least 1), its first
// `fixedLines` lines counted in fixedCount. Cells go eight columns to a field, as the batch
// console prints them, and lines of cells are never broken: a window narrower than one
// scrolls sideways. A line without TAB wider than the window goes on to more screen lines,
// broken after a blank where there is one, indented as its first.
void LayOutList(const PanelList &list, int fixedLines, int width, ShownList *shown);

// A window of a shown list: the fixed screen lines at its top, then from `top` on the lines
// that scroll. With no room for a scrolling line below them the fixed lines scroll too.
struct ListWindow {
    int fixed;        // fixed screen lines at the top of the window
    int top;          // the first scrolling line in view, counted among the scrolling ones
    int scrollRows;   // rows left for the scrolling lines
    int scrollCount;  // the scrolling lines there are
};

// The window of `rows` rows with `top` moved as little as possible to bring all of list
// line `selected` into view (as much as fits, its start first), unless it is -1 or fixed;
// and never empty rows below the last line of a list longer than the window.
ListWindow PlaceWindow(const ShownList &shown, int top, int selected, int rows);

// The screen line of `shown` on row `row` of the window, -1 when the row is empty.
int ShownLineAt(const ShownList &shown, const ListWindow &window, int row);
