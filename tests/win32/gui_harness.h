// The harness of the GUI scenarios: the driven process, its windows and list boxes as they
// are shown, the checks and notes of a scenario, and the requests to the helper script
// (scenario.sh) for screenshots and real keys. Every wait has its limit.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "shell/panels.h"

typedef std::vector<std::string> Lines;

// Every wait has its limit, so that a scenario ends whatever the program does.
const DWORD windowWaitMs = 30000;
const DWORD runWaitMs = 240000;
const DWORD messageWaitMs = 5000;

struct Driven {
    PROCESS_INFORMATION process;
    HANDLE job;             // kills the program with the driver, whatever ends the driver
    std::string exePath;    // QuorvRun.exe, as a Windows path
    std::string helperDir;  // where requests to the helper script go
    int failures;
};

extern Driven driven;

// A line on standard output, printf style.
void Note(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Counts and prints a failure unless `condition` holds; returns `condition`.
bool Check(bool condition, const char *format, ...) __attribute__((format(printf, 2, 3)));

// `text` in double quotes with TAB, CR and LF spelled out.
std::string Quoted(const std::string &text);

// Checks `shown` line by line against `expected`; true when they are the same.
bool CheckLines(const char *what, const Lines &shown, const Lines &expected);

Lines ListLines(const PanelList &list);

// Starts QuorvRun.exe with `arguments`, in a job that ends it with the driver.
void StartProgram(const char *arguments);

bool ProgramRunning();

// The exit status, or -1 when the program did not end in time (it is then killed).
int WaitForExit(DWORD limitMs);

// Ends the scenario: status 1 when a check failed (or the program still runs), else 0.
[[noreturn]] void Finish();

std::string WindowText(HWND window);
std::string ClassName(HWND window);

// The program's visible top-level windows with exactly this caption.
std::vector<HWND> FindWindows(const char *caption);
HWND FindWindowNamed(const char *caption);

// The main window, of the class "Test".
HWND MainWindow();

// A window with this caption other than `other`, waited for; nullptr (a failed check) when
// none comes within the limit or the program ends.
HWND WaitForWindow(const char *caption, DWORD limitMs, HWND other = nullptr);

bool WaitUntilGone(HWND window, DWORD limitMs);

// A list box's lines and selection. Across processes Wine hands list text over correctly
// only through the wide-character messages.
struct ListView {
    Lines lines;
    int selected;  // -1 for none
};

// False when the program did not answer.
bool ReadList(HWND dialog, int id, ListView *view);

// The list's lines and selection against the panel lines the program should show.
bool CheckList(const char *what, HWND dialog, int id, const PanelList &expected);

// Posts a menu command to the main window.
void PostCommand(int command);

// Posts a click on a dialog's button (a click may start a whole run inside the program).
void Click(HWND dialog, int id);

// Asks the helper script for `request` ("shot" or "key") named `name`, with `details` in the
// request file, and waits for it; returns the first line of its answer ("" for none).
std::string AskHelper(const char *request, const char *name, const std::string &details = "");

// The client area of `window` in screen coordinates, which are those of the screenshots;
// false when it has none (the window is gone).
bool ScreenArea(HWND window, RECT *area);

// A screenshot of the whole display, saved by the helper under the scenario's name; returns
// the number of colours the picture holds in `area` (0 when the helper did not say). A
// window with nothing drawn in it shows one colour there, its background.
int Screenshot(const char *name, const RECT &area);

// The screenshot, checked to show something drawn in `window`: more than one colour in its
// client area, as a list box with lines or a box with its text shows.
bool CheckScreenshot(const char *name, HWND window);
