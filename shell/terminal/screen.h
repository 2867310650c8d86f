// The interactive program on a curses screen: the main window with its title and menu
// bar, the Test Panels, the Tests Running Log, the About box and the error box.
#pragma once

#include <cstdint>

#include "core/settings.h"

// Takes over the terminal (standard input and output must be terminals) and opens the first
// Test Panel; returns 0 when the terminal cannot be used. Registers the restore with atexit.
int StartScreen();

// Waits for keys and carries out what they choose until quitRequested is set; sleeps in
// the read while no key comes. A SIGINT, SIGTERM or SIGHUP while waiting ends the loop too.
void RunScreen();

// Gives the terminal back as it was; safe to call more than once.
void EndScreen();

// The main window's commands, wherever they come from: 1 About, 9 Exit, 10 Display Results,
// 11 Run Tests; any other number does nothing. Returns when the command has been carried
// out (for Run Tests, when the run has ended).
void DoCommand(int32_t command);

// The front-end operations on the screen (see core/frontend.h).
void ScreenShowTestPanel();
void ScreenRefreshRunningLog();
void ScreenCloseRunningLog();
void ScreenDrawStatusText(const char *text);
void ScreenFlush();
void ScreenReportFailure(const char *message);
void ScreenPaintClosingRectangle();

// Reads the keys typed since the last poll without waiting: 1 from the first ESC or
// Ctrl-C on; other keys are dropped, a resize redraws.
int ScreenPollEscape();
