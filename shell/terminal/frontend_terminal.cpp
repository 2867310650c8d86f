// The operations of core/frontend.h for the Linux program: the batch console in batch
// mode, the curses screen otherwise.
#include "core/frontend.h"
#include "core/settings.h"
#include "shell/terminal/batch_console.h"
#include "shell/terminal/run_messages.h"
#include "shell/terminal/screen.h"
#include "shell/terminal/terminal_io.h"

void ShowTestPanel(WindowHandle) {
    if (!runSettings.batchMode) ScreenShowTestPanel();
}

void CloseTestPanel() {
    if (!runSettings.batchMode) ScreenCloseTestPanel();
}

// Modal: only its one button ends it.
void ShowAboutBox() {
    if (!runSettings.batchMode) ScreenShowAboutBox();
}

void RefreshRunningLog() {
    if (runSettings.batchMode) {
        ConsoleRefreshRunningLog();
    } else {
        ScreenRefreshRunningLog();
    }
}

void CloseRunningLog() {
    if (runSettings.batchMode) {
        ConsoleCloseRunningLog();
    } else {
        ScreenCloseRunningLog();
    }
}

// Batch mode keeps standard output for the log alone, so its status texts go nowhere.
void DrawStatusText(const char *text) {
    if (!runSettings.batchMode) ScreenDrawStatusText(text);
}

void FlushDrawing() {
    if (!runSettings.batchMode) ScreenFlush();
}

void ReportRunFailure(const char *message) {
    NoteRunFailure(message);
    if (!runSettings.batchMode) ScreenReportFailure(message);
}

// No key is down at start-up in a terminal, so the baseline is 0 and a lone ESC, Ctrl-C or
// a stop signal since then reads as 1.
int16_t ReadEscapeState() {
    int pressed = runSettings.batchMode ? PollBatchEscape() : ScreenPollEscape();
    return static_cast<int16_t>(pressed || stopSignal ? 1 : 0);
}

// The last step of a completed run, in either mode.
void PaintClosingRectangle() {
    NoteRunCompleted();
    if (!runSettings.batchMode) ScreenPaintClosingRectangle();
}
