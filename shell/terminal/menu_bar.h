// The menu bar on the screen's second line and its pop-ups: Options (Run Tests, Display
// Results, Exit) and Help (About), opened by F10, Alt with a title's letter or a click, and
// chosen by the arrows, Enter, an item's letter or a click. Choosing gives the command; the
// screen carries it out.
#pragma once

#include <cstdint>

struct MenuBar {
    int open;  // -1 closed, else the index of the open pop-up
    int item;  // highlighted item of the open pop-up
};

extern MenuBar menuBar;

// Opens pop-up `index` with its first item highlighted.
void OpenMenu(int index);
void CloseMenu();

// The menu whose title has `key` as its letter (any case), or -1.
int MenuByMnemonic(int key);

// The titles and, when open, the pop-up; `joinDialog` when a dialog's border lies under it,
// so that where the lines meet they join.
void DrawMenuBar(bool joinDialog);

// A key while a pop-up is open: moves, closes or opens another; returns the command of the
// item chosen, or 0.
int32_t MenuKey(int key);

// A click while a pop-up is open: on an item chooses it (its command returned), on another
// title opens that one, anywhere else closes the pop-up; 0 when nothing was chosen.
int32_t MenuClick(int y, int x);

// The menu whose title is at (y, x), or -1.
int MenuTitleAt(int y, int x);
