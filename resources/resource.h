// Identifiers shared by the resource script and the Win32 front end: menu commands and
// the controls of the Test Panel and the Tests Running Log.
#pragma once

// Menu commands (low 16 bits of WM_COMMAND's wParam).
#define IDM_ABOUT 1
#define IDM_EXIT 9
#define IDM_DISPLAY_RESULTS 10
#define IDM_RUN_TESTS 11

// Both group boxes of a panel share this identifier.
#define IDC_GROUP_BOX 100

// Test Panel (DIALOG_8).
#define IDC_PANEL_RESULTS 949
#define IDC_PANEL_NOTES 950
#define IDC_PANEL_RUN 937
#define IDC_PANEL_EXIT 934

// Tests Running Log (DIALOG_9).
#define IDC_LOG_RESULTS 849
#define IDC_LOG_NOTES 850
