// The drawing, failure and escape-key operations the run asks of the Win32 front end.
#include <cstdio>
#include <cstring>

#include "core/extra_options.h"
#include "core/frontend.h"
#include "core/settings.h"
#include "shell/win32/win32_shell.h"

void DrawStatusText(const char *text) {
    HWND main = static_cast<HWND>(shellState.mainWindow);
    HDC context = GetDC(main);
    TextOutA(context, 100, 100, text, static_cast<int>(std::strlen(text)));
    ReleaseDC(main, context);
}

void FlushDrawing() {
    GdiFlush();
}

// No owner window: the box stands on its own while the run is being abandoned. A batch run
// shows no box; it says the failure on the console it was started from, if any.
void ReportRunFailure(const char *message) {
    if (runSettings.batchMode) {
        ConsoleSay(message);
        if (shellState.failureDetail) {
            ConsoleSay(shellState.failureDetail);
        } else if (shellState.resultsFileError) {
            char line[maxResultsPath + 128];
            snprintf(line, sizeof line, "%s: %s", ResultsFilePath(),
                     strerror(shellState.resultsFileError));
            ConsoleSay(line);
        }
        return;
    }
    MessageBoxA(nullptr, message, "ERROR WILL EXIT", MB_ICONWARNING);
}

int16_t ReadEscapeState() {
    return static_cast<int16_t>(GetAsyncKeyState(VK_ESCAPE));
}

void PaintClosingRectangle() {
    HWND main = static_cast<HWND>(shellState.mainWindow);
    HDC context = GetDC(main);
    Rectangle(context, 0, 0, runSettings.screenWidth, runSettings.screenHeight);
    ReleaseDC(main, context);
}
