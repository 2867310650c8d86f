// The Test Panel and the Tests Running Log: creating and destroying them, and their dialog
// procedures, which copy the lines of shell/panels into the list boxes once, at WM_INITDIALOG.
#include <cstdio>

#include "core/frontend.h"
#include "core/settings.h"
#include "resources/program_text.h"
#include "resources/resource.h"
#include "shell/panels.h"
#include "shell/win32/win32_shell.h"

namespace {

// Wide enough for the longest row line, so the horizontal scroll bar reaches its end: 70
// pixels a tab stop, 700 for the ten of the nine kernels.
const WPARAM resultsExtent = 70 * panelTabStopCount;

void SetTabStops(HWND dialog, int list) {
    SendDlgItemMessageA(dialog, list, LB_SETTABSTOPS, panelTabStopCount,
                        reinterpret_cast<LPARAM>(const_cast<int *>(panelTabStops)));
}

void AddLines(HWND dialog, int list, const PanelList &lines) {
    for (int i = 0; i < lines.count; ++i) {
        SendDlgItemMessageA(dialog, list, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(lines.lines[i]));
    }
}

// The order of a dialog's list messages: tab stops, notes, then (once a run has started)
// the extent, the results and the selection.
void FillPanel(HWND dialog, int resultsList, int notesList, const PanelContents &panel) {
    SetTabStops(dialog, resultsList);
    AddLines(dialog, notesList, panel.notes);
    if (panel.wideResults) {
        SendDlgItemMessageA(dialog, resultsList, LB_SETHORIZONTALEXTENT, resultsExtent, 0);
    }
    AddLines(dialog, resultsList, panel.results);
    if (panel.results.selected >= 0) {
        SendDlgItemMessageA(dialog, resultsList, LB_SETCURSEL,
                            static_cast<WPARAM>(panel.results.selected), 0);
    }
}

void DestroyIfOpen(WindowHandle *window) {
    if (*window) {
        DestroyWindow(static_cast<HWND>(*window));
        *window = nullptr;
    }
}

// Static, so that the dialog procedures' large records stay off the small stack.
PanelContents panelContents;

}  // namespace

void ShowTestPanel(WindowHandle parent) {
    char title[256];
    snprintf(title, sizeof title, QR_TEST_PANEL_TITLE);
    SetWindowTextA(static_cast<HWND>(shellState.mainWindow), title);
    if (shellState.testsRunning == 1) {
        DestroyIfOpen(&shellState.testPanelWindow);
        return;
    }
    DestroyIfOpen(&shellState.runningLogWindow);
    shellState.testPanelWindow =
        CreateDialogParamA(programInstance, "DIALOG_8", static_cast<HWND>(parent), TestPanel, 0);
}

void RefreshRunningLog() {
    ConsoleRefreshRunningLog();
    DestroyIfOpen(&shellState.runningLogWindow);
    HWND log = CreateDialogParamA(programInstance, "DIALOG_9",
                                  static_cast<HWND>(shellState.mainWindow), RunPanel, 0);
    shellState.runningLogWindow = log;
    // A run takes no messages, so no WM_PAINT would ever reach the new log: it is painted
    // here, lists included, or it would show an empty frame until the run ends. Under Wine
    // the picture reaches the display only when the program flushes its drawing or waits
    // for messages, and a run does neither: without the flush the log stays blank there.
    if (log) UpdateWindow(log);
    GdiFlush();
}

void CloseTestPanel() {
    DestroyIfOpen(&shellState.testPanelWindow);
}

void CloseRunningLog() {
    ConsoleCloseRunningLog();
    DestroyIfOpen(&shellState.runningLogWindow);
}

INT_PTR CALLBACK TestPanel(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        BuildTestPanel(&panelContents);
        FillPanel(dialog, IDC_PANEL_RESULTS, IDC_PANEL_NOTES, panelContents);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (HIWORD(wParam) != 0) return TRUE;
    // Posted, not sent: the panel's procedure returns before the main window acts.
    HWND main = static_cast<HWND>(shellState.mainWindow);
    if (LOWORD(wParam) == IDC_PANEL_EXIT) PostMessageA(main, WM_COMMAND, IDM_EXIT, 0);
    if (LOWORD(wParam) == IDC_PANEL_RUN) PostMessageA(main, WM_COMMAND, IDM_RUN_TESTS, 0);
    return TRUE;
}

INT_PTR CALLBACK RunPanel(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    BuildRunningLog(&panelContents);
    FillPanel(dialog, IDC_LOG_RESULTS, IDC_LOG_NOTES, panelContents);
    return TRUE;
}
