// What the files of the Win32 front end share: the module handle, the window and dialog
// procedures (the three dialog procedures are exported by name), and the command tail.
#pragma once

#include <windows.h>

// The program's own module, where every resource is loaded from.
extern HINSTANCE programInstance;

#define QR_EXPORT extern "C" __declspec(dllexport)

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
QR_EXPORT INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
QR_EXPORT INT_PTR CALLBACK TestPanel(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
QR_EXPORT INT_PTR CALLBACK RunPanel(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The part of a process command line that follows the program name: a name starting with
// a double quote runs to the next double quote, any other to the first white space; the
// white space after the name is skipped. Points into `commandLine`.
const char *CommandTail(const char *commandLine);
