// What the core asks of whatever shows the program. Each front end (shell/win32,
// shell/terminal, the tests' recording one) defines every operation here exactly once; the
// build links one of them.
#pragma once

#include <cstdint>

#include "core/settings.h"

// Titles the main window and, unless a run is under way, opens a new Test Panel.
void ShowTestPanel(WindowHandle parent);

// Destroys the Test Panel opened last, if there is one, and forgets it (testPanelWindow).
void CloseTestPanel();

// Shows the About box and returns when the user has closed it (with its OK button only).
void ShowAboutBox();

// Replaces the Tests Running Log by one built from the current results.
void RefreshRunningLog();

// Destroys the Running Log if there is one (end of a batch run).
void CloseRunningLog();

// Draws a status text on the main window (at 100, 100 on Win32).
void DrawStatusText(const char *text);

// Makes what was drawn visible now (GdiFlush on Win32).
void FlushDrawing();

// A failure that stops the run ("Cannot open results file", "Cannot allocate memory").
// The front end shows it (message box unless batch mode; standard error in batch mode on
// Linux). Returns when the user has dismissed it.
void ReportRunFailure(const char *message);

// The escape key's 16-bit state, as GetAsyncKeyState(VK_ESCAPE) returns it; compared with
// runSettings.escBaseline. Never blocks.
int16_t ReadEscapeState();

// Paints the rectangle over the status text at the end of a completed run.
void PaintClosingRectangle();
