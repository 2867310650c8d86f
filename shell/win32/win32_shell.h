// What the files of the Win32 front end share: the module handle, the window and dialog
// procedures (the three dialog procedures are exported by name), and the command tail.
#pragma once

#include <windows.h>

#include <cstdint>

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

// The console the program was started from, or where its standard output and error were
// redirected. Call first: takes the standard handles, else attaches to the parent's console.
void AttachStartingConsole();
// 1 when there is a console or a redirected output or error to print on, else 0.
int32_t HasStartingConsole();
// "QuorvRun: " and `message` as one line on the console's standard error.
void ConsoleError(const char *message);
// `line` as it is, a line of its own on the console's standard error.
void ConsoleSay(const char *line);
// The answer to --help or --version (an ExtraAnswer) on the console's standard output, or in
// a message box when the program has none; returns when it has been read there.
void ConsoleAnswer(int32_t answer);
// In batch mode, the Running Log lines finished since the last call (on its close: all), laid
// out as the Linux batch console lays them out for a pipe.
void ConsoleRefreshRunningLog();
void ConsoleCloseRunningLog();
