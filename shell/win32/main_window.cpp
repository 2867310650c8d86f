// The main window's procedure, which hands its menu commands to shell/commands, and the
// About box.
#include "core/frontend.h"
#include "core/settings.h"
#include "shell/commands.h"
#include "shell/win32/win32_shell.h"

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        shellState.quitRequested = 1;
    } else if (message == WM_COMMAND) {
        DoCommand(LOWORD(wParam));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void ShowAboutBox() {
    DialogBoxParamA(programInstance, "AboutBox", static_cast<HWND>(shellState.mainWindow),
                    AboutDlgProc, 0);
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
