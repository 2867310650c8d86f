// The program entry: the main window, the start-up records, then either the Test Panel
// and the message loop, or one batch run.
#include <cstdio>

#include "core/extra_options.h"
#include "core/frontend.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "resources/program_text.h"
#include "run/sweep.h"
#include "shell/commands.h"
#include "shell/win32/win32_shell.h"

HINSTANCE programInstance;

namespace {

// StoreCommandLine upper-cases in place, so it gets a copy rather than the process's own
// command line; it keeps at most 1023 characters, and so does the copy.
char commandCopy[sizeof runSettings.commandText];

// Peeks before getting, so that a WM_QUIT ends the loop without being dispatched.
void RunMessageLoop(MSG *message) {
    while (shellState.quitRequested == 0) {
        if (PeekMessageA(message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (message->message == WM_QUIT) {
                shellState.quitRequested = 1;
                break;
            }
            if (GetMessageA(message, nullptr, 0, 0) == 0) break;
            TranslateMessage(message);
            DispatchMessageA(message);
        } else {
            WaitMessage();
        }
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    programInstance = instance;
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "GenericIcon");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = "GenericMenu";
    windowClass.lpszClassName = "Test";
    if (!RegisterClassA(&windowClass)) return 0;

    HWND main =
        CreateWindowExA(0, "Test", QR_STARTUP_TITLE, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL,
                        0, 0, 640, 480, nullptr, nullptr, instance, nullptr);
    if (!main) return 0;
    shellState.mainWindow = main;

    snprintf(commandCopy, sizeof commandCopy, "%s", CommandTail(GetCommandLineA()));
    const int32_t optionsTaken = TakeExtraOptions(commandCopy, platform.countUsableCpus());

    // For the rectangle painted over the main window at the end of a run.
    HDC context = GetDC(main);
    runSettings.screenWidth = GetDeviceCaps(context, HORZRES);
    runSettings.screenHeight = GetDeviceCaps(context, VERTRES);
    ReleaseDC(main, context);

    ReadStartupRecords(commandCopy);
    runSettings.escBaseline = static_cast<int16_t>(GetAsyncKeyState(VK_ESCAPE));
    // A malformed option ends the program before any run, told the way a run's failure is.
    if (!optionsTaken) {
        ReportRunFailure(extraOptions.refusal);
        return 2;
    }

    ShowWindow(main, showCommand);
    UpdateWindow(main);

    StartProgram();

    MSG message = {};
    RunMessageLoop(&message);
    // 0 when every run completed or none was made, 1 after a failure, 2 after a cancel.
    return runOutcome;
}
