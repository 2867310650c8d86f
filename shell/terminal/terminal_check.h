// Whether the terminal on standard output can carry the screen. Kept apart from the screen
// because the terminal database's header defines macros that clash with ordinary names.
#pragma once

// 1 for a terminal curses knows and that can move its cursor (without, every drawing would
// run into one line); 0 otherwise. Looks it up without sending anything to it.
int UsableTerminal();
