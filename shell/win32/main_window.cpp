// The main window's procedure with its four menu commands, and the About box.
#include "run/sweep.h"
#include "resources/resource.h"
#include "core/frontend.h"
#include "core/settings.h"
#include "shell/win32/win32_shell.h"

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        shellState.quitRequested = 1;
    } else if (message == WM_COMMAND) {
        switch (LOWORD(wParam)) {
            case IDM_ABOUT:
                if (shellState.testPanelWindow) {
                    DestroyWindow(static_cast<HWND>(shellState.testPanelWindow));
                    shellState.testPanelWindow = nullptr;
                }
                DialogBoxParamA(programInstance, "AboutBox", window, AboutDlgProc, 0);
                ShowTestPanel(shellState.mainWindow);
                break;
            case IDM_EXIT:
                shellState.quitRequested = 1;
                break;
            case IDM_DISPLAY_RESULTS:
                ShowTestPanel(shellState.mainWindow);
                break;
            case IDM_RUN_TESTS:
                shellState.testsRunning = 1;
                ShowTestPanel(shellState.mainWindow);
                RunTests();
                break;
            default:
                break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Only "OK" (or Enter) ends the box; Esc and the close box are left unanswered.
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}
