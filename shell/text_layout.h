// How the terminal lays out list-box text: tab stops in character columns, cells in the
// console's fields, and the scrolling of a list window. Pure functions, no curses, so tests
// can link them.
#pragma once

// TabStopColumn: where a list-box tab stop falls in character columns.
#include "core/panel_lines.h"

// The columns of `count` stops given in dialog units, in the same order.
void TabStopColumns(const int *dialogUnits, int count, int *columns);

// The batch console's fields, eight columns each: the nine speeds of a row and its size take
// 79 columns. The screen's lists lay out their cells the same way.
const int consoleFieldWidth = 8;

// The columns of `count` console stops, one field apart from column 0.
void ConsoleStopColumns(int *columns, int count);

// Lays out a line of TAB-separated cells for a console `width` columns wide (0: any width),
// into `out` (at most outSize - 1 bytes, always terminated when outSize > 0). Each cell
// goes to the stop of `toColumns` whose index its TABs reach among `fromColumns` (so a
// heading that spans several fields of the list box spans as many here), or right after
// the cell before when that one reaches past the stop. A cell whose figure would cross
// `width` starts a new line instead, indented to the second stop, so that no figure is cut;
// a line without TAB is copied whole (the terminal wraps it). Lines are separated by '\n', with
// no blanks at their ends and no final '\n'; control bytes and bytes above 126 show as '?'.
// Returns the number of lines.
int LayoutCells(const char *line, const int *fromColumns, const int *toColumns, int count,
                int width, char *out, int outSize);

// The first line to show of a list of `count` lines seen `rows` at a time: `top` moved as
// little as possible so that `selected` (-1 for none) is in view, with no empty rows left
// below the last line when the list is longer than the window.
int ScrollTop(int top, int selected, int rows, int count);

// A horizontal offset kept between 0 and the width that brings the right end of the
// widest line (`widest` columns) into a window `columns` wide.
int ClampOffset(int offset, int widest, int columns);

// The selection after moving `delta` lines (negative up) in a list of `count` lines; with
// nothing selected any move selects the first line. -1 when the list is empty.
int MoveSelection(int selected, int delta, int count);
