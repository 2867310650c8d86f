// The console the program was started from (AttachConsole of the parent), or the files its
// output was redirected to: a batch run prints its Running Log there as the Linux batch
// console prints it to a pipe, and the command line's answers and refusals go there too.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/extra_options.h"
#include "core/settings.h"
#include "shell/panels.h"
#include "shell/text_layout.h"
#include "shell/usage_text.h"
#include "shell/win32/win32_shell.h"

namespace {

struct StartingConsole {
    HANDLE output;                     // standard output there; nullptr when the program has none
    HANDLE error;                      // standard error there; nullptr likewise
    int linesPrinted;                  // Running Log lines printed so far in this run
    int listStops[panelTabStopCount];  // the list box's tab stops in columns
    int consoleStops[panelTabStopCount];  // where the same stops are on the console
    PanelContents panel;                  // the log as built at the last refresh
};

StartingConsole console;

bool Usable(HANDLE handle) {
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Every line feed goes out as CR LF, as a Windows console program writes its lines.
void Write(HANDLE handle, const char *text) {
    if (!handle) return;
    for (const char *at = text; *at;) {
        const char *end = std::strchr(at, '\n');
        const size_t length = end ? size_t(end - at) : std::strlen(at);
        DWORD written = 0;
        if (length) WriteFile(handle, at, static_cast<DWORD>(length), &written, nullptr);
        if (!end) break;
        WriteFile(handle, "\r\n", 2, &written, nullptr);
        at = end + 1;
    }
}

void PrintLogLine(const char *line) {
    char text[8 * panelLineSize];
    LayoutCells(line, console.listStops, console.consoleStops, panelTabStopCount, 0, text,
                static_cast<int>(sizeof text));
    Write(console.output, text);
    Write(console.output, "\n");
}

void PrintFinished(int upTo) {
    const PanelList &results = console.panel.results;
    if (upTo > results.count) upTo = results.count;
    while (console.linesPrinted < upTo) PrintLogLine(results.lines[console.linesPrinted++]);
}

}  // namespace

void AttachStartingConsole() {
    console.output = GetStdHandle(STD_OUTPUT_HANDLE);
    console.error = GetStdHandle(STD_ERROR_HANDLE);
    if (!Usable(console.output)) console.output = nullptr;
    if (!Usable(console.error)) console.error = nullptr;
    if ((!console.output || !console.error) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        HANDLE screen =
            CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        if (Usable(screen)) {
            if (!console.output) console.output = screen;
            if (!console.error) console.error = screen;
        }
    }
    TabStopColumns(panelTabStops, panelTabStopCount, console.listStops);
    ConsoleStopColumns(console.consoleStops, panelTabStopCount);
}

int32_t HasStartingConsole() {
    return console.output || console.error ? 1 : 0;
}

void ConsoleError(const char *message) {
    Write(console.error, "QuorvRun: ");
    Write(console.error, message);
    Write(console.error, "\n");
}

void ConsoleSay(const char *line) {
    Write(console.error, line);
    Write(console.error, "\n");
}

void ConsoleAnswer(int32_t answer) {
    char version[128];
    std::snprintf(version, sizeof version, "QuorvRun (Windows Quorvin Memory Test) %s\n",
                  versionText);
    if (!console.output) {
        const std::string usage = std::string(usageCommandLineText) + usageExitStatusText;
        MessageBoxA(nullptr, answer == answerHelp ? usage.c_str() : version, "QuorvRun",
                    MB_ICONINFORMATION);
        return;
    }
    if (answer == answerHelp) {
        Write(console.output, usageCommandLineText);
        Write(console.output, usageExitStatusText);
    } else {
        Write(console.output, version);
    }
}

void ConsoleRefreshRunningLog() {
    if (!console.output || !runSettings.batchMode) return;
    BuildRunningLog(&console.panel, pendingBlank);
    // A run's log only grows, so a shorter one is the next run of a series (--repeat).
    if (console.panel.results.count < console.linesPrinted) {
        Write(console.output, "\n");
        console.linesPrinted = 0;
    }
    PrintFinished(console.panel.finishedLines);
}

void ConsoleCloseRunningLog() {
    if (!console.output || !runSettings.batchMode) return;
    BuildRunningLog(&console.panel, pendingBlank);
    PrintFinished(console.panel.results.count);
}
