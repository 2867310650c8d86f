/*
 * Loads the terminfo entry, tests one capability, frees it.
 */
#include "shell/terminal/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

int UsableTerminal() {
    int error = 0;
    // Given &error, setupterm returns on failure instead of exiting.
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return 0;
    const char *move = tigetstr("cup");
    const int usable = move && move != reinterpret_cast<char *>(-1);
    del_curterm(cur_term);
    return usable;
}
