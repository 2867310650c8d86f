// The program entry: the main window, the start-up records, then either the Test Panel
// and the message loop, or one batch run.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/extra_options.h"
#include "core/frontend.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "resources/program_text.h"
#include "run/sweep.h"
#include "shell/command_warnings.h"
#include "shell/commands.h"
#include "shell/win32/win32_shell.h"

HINSTANCE programInstance;

namespace {

// A refusal before any run: on the console the program was started from, else the way a
// run's failure is told (the box, which batch mode does without).
int Refuse() {
    if (HasStartingConsole()) {
        ConsoleError(extraOptions.refusal);
    } else {
        ReportRunFailure(extraOptions.refusal);
    }
    return 2;
}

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
    AttachStartingConsole();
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

    // StoreCommandLine upper-cases in place, so it gets a copy rather than the process's own
    // command line, whole: the options are taken from all of it before the keywords are cut.
    const char *tail = CommandTail(GetCommandLineA());
    std::vector<char> commandCopy(tail, tail + std::strlen(tail) + 1);
    const int32_t optionsTaken = TakeExtraOptions(commandCopy.data(), platform.countUsableCpus());
    if (extraOptions.answer != answerNone) {
        ConsoleAnswer(extraOptions.answer);
        return 0;
    }
    SayIfCut(commandCopy.data(), ConsoleSay);

    // For the rectangle painted over the main window at the end of a run.
    HDC context = GetDC(main);
    runSettings.screenWidth = GetDeviceCaps(context, HORZRES);
    runSettings.screenHeight = GetDeviceCaps(context, VERTRES);
    ReleaseDC(main, context);

    ReadStartupRecords(commandCopy.data());
    runSettings.escBaseline = static_cast<int16_t>(GetAsyncKeyState(VK_ESCAPE));
    if (!optionsTaken || !CheckThreadCountsFit()) return Refuse();
    SayKeywordWarnings(ConsoleSay);

    ShowWindow(main, showCommand);
    UpdateWindow(main);

    StartProgram();

    MSG message = {};
    RunMessageLoop(&message);
    // 0 when every run completed or none was made, 1 after a failure, 2 after a cancel.
    return runOutcome;
}
