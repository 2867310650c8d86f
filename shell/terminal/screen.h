// The interactive program on a curses screen: the main window with its title and menu
// bar, the Test Panels, the Tests Running Log, the About box and the error box.
#pragma once

// Takes over the terminal (standard input and output must be terminals) and draws the empty
// main window; returns 0 when the terminal cannot be used. Registers the restore with atexit.
int StartScreen();

// Waits for keys and carries out what they choose until quitRequested is set; sleeps in
// the read while no key comes. A SIGINT, SIGTERM or SIGHUP while waiting ends the loop too.
void RunScreen();

// Gives the terminal back as it was; safe to call more than once.
void EndScreen();

// The front-end operations on the screen (see core/frontend.h).
void ScreenShowTestPanel();
void ScreenCloseTestPanel();
void ScreenShowAboutBox();
void ScreenRefreshRunningLog();
void ScreenCloseRunningLog();
void ScreenDrawStatusText(const char *text);
void ScreenFlush();
void ScreenReportFailure(const char *message);
void ScreenPaintClosingRectangle();

// Reads the keys typed since the last poll without waiting: 1 from the first ESC or
// Ctrl-C on; other keys are dropped, a resize redraws.
int ScreenPollEscape();
