// The interactive program on a curses screen: the main window with its title and menu
// bar, the Test Panels, the Tests Running Log, the About box and the error box.
#pragma once

// Takes over the terminal (standard input and output must be terminals), asks it for mouse
// reports and draws the empty main window; returns 0 when the terminal cannot be used
// (curses does not know it, or it cannot move the cursor). Registers the restore with atexit.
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

// Reads the keys typed since the last poll: 1 from the first cancel key on, a lone ESC
// (nothing after it within escapeDelayMs) or Ctrl-C. Alt+key, function and cursor keys are
// read whole and dropped, so are mouse events; a resize redraws. Waits only while an ESC
// sequence is unfinished.
int ScreenPollEscape();
