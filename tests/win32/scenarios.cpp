// The GUI scenarios: QuorvRun.exe started, worked through its menu, buttons and the ESC key,
// and what its windows and results file show checked against the program's own records.
#include "scenarios.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/extra_options.h"
#include "core/settings.h"
#include "gui_harness.h"
#include "platform/platform.h"
#include "report/latency_table.h"
#include "report/results_reader.h"
#include "report/results_table.h"
#include "report/thread_results.h"
#include "resources/program_text.h"
#include "resources/resource.h"
#include "results_reader.h"
#include "shell/panels.h"

namespace {

// --- The expected contents, built by the same code as the program's own --------------------

// The records the program fills from `arguments`: its options taken out first, as it does.
void ExpectSettings(const char *arguments) {
    char command[1024];
    snprintf(command, sizeof command, "%s", arguments);
    ResetExtraOptions();
    TakeExtraOptions(command, platform.countUsableCpus());
    StoreCommandLine(command);
    PhysicalMemory memory = {};
    platform.readPhysicalMemory(&memory);
    InitRunSettings(memory.totalBytes, memory.availVirtualBytes);
}

const char testPanelCaption[] = " Test Panel";
const char runningLogCaption[] = " Tests Running Log";
const char aboutCaption[] = " About The Program";
const char panelTitle[] = " Quorvin Memory Test";
const char startTitle[] = " Test Memory";

// The Test Panel as the program should show it now, from the records set here.
bool CheckTestPanel(const char *what, HWND panel) {
    static PanelContents expected;
    BuildTestPanel(&expected);
    bool results = CheckList(what, panel, IDC_PANEL_RESULTS, expected.results);
    return CheckList(what, panel, IDC_PANEL_NOTES, expected.notes) && results;
}

HWND StartInteractive(const char *arguments) {
    ExpectSettings(arguments);
    StartProgram(arguments);
    HWND panel = WaitForWindow(testPanelCaption, windowWaitMs);
    if (!panel) Finish();
    Check(WindowText(MainWindow()) == panelTitle, "main window title %s",
          Quoted(WindowText(MainWindow())).c_str());
    return panel;
}

void ExpectExitStatus(int expected, DWORD limitMs) {
    int status = WaitForExit(limitMs);
    Check(status == expected, "exit status %d, expected %d", status, expected);
}

}  // namespace

// Start without arguments: the command line and the notes; the Exit button ends it with 0.
void ScenarioStart() {
    HWND panel = StartInteractive("");
    CheckTestPanel("first Test Panel", panel);
    ListView results;
    if (ReadList(panel, IDC_PANEL_RESULTS, &results) && !results.lines.empty()) {
        Check(results.lines[0] == "Batch Command None", "results line %s",
              Quoted(results.lines[0]).c_str());
    }
    HWND main = MainWindow();
    RECT frame = {};
    GetWindowRect(main, &frame);
    Check(frame.left == 0 && frame.top == 0 && frame.right == 640 && frame.bottom == 480,
          "main window at %ld, %ld to %ld, %ld", frame.left, frame.top, frame.right, frame.bottom);
    LONG style = GetWindowLongA(main, GWL_STYLE);
    Check((style & 0x00FF0000) == 0x00FF0000, "main window style %08lx", style);
    // The buttons must lie wholly inside the panel to be of use.
    RECT inside = {};
    GetClientRect(panel, &inside);
    MapWindowPoints(panel, nullptr, reinterpret_cast<POINT *>(&inside), 2);
    for (int id : {IDC_PANEL_RUN, IDC_PANEL_EXIT}) {
        RECT button = {};
        GetWindowRect(GetDlgItem(panel, id), &button);
        Check(button.left >= inside.left && button.right <= inside.right &&
                  button.top >= inside.top && button.bottom <= inside.bottom,
              "button %d at %ld, %ld to %ld, %ld is outside the panel's %ld, %ld to %ld, %ld", id,
              button.left, button.top, button.right, button.bottom, inside.left, inside.top,
              inside.right, inside.bottom);
    }
    CheckScreenshot("start-panel", GetDlgItem(panel, IDC_PANEL_RESULTS));

    // What must do nothing: the close box, a button notification other than a click, and
    // a command the main window does not know.
    PostMessageA(panel, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_PANEL_EXIT, BN_DOUBLECLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(panel, IDC_PANEL_EXIT)));
    PostMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_PANEL_RUN, BN_DOUBLECLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(panel, IDC_PANEL_RUN)));
    PostCommand(12);
    Sleep(1000);
    Check(ProgramRunning() && IsWindowVisible(panel) && FindWindows(testPanelCaption).size() == 1,
          "the close box, a notification or command 12 changed the program");
    Check(GetFileAttributesA("ZiraVEDO.txt") == INVALID_FILE_ATTRIBUTES,
          "a run started without Run Tests");

    Click(panel, IDC_PANEL_EXIT);
    ExpectExitStatus(0, windowWaitMs);
}

namespace {

// The line of a list box that the screen shows selected: the band in the highlight colour,
// counted in band heights from the top of the list's client area; -1 when none shows.
// A run answers no message, so its Running Log can only be read off the screen.
int ShownSelection(HWND list) {
    RECT client;
    if (!GetClientRect(list, &client) || client.bottom <= 0) return -1;
    POINT origin = {2, 0};
    ClientToScreen(list, &origin);
    const int height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP column = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, column);
    BitBlt(memory, 0, 0, 1, height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    DWORD wanted =
        (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight);
    const DWORD *pixels = static_cast<const DWORD *>(bits);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        if ((pixels[y] & 0xFFFFFF) == wanted) {
            if (top < 0) top = y;
            bottom = y;
        } else if (top >= 0) {
            break;
        }
    }
    SelectObject(memory, old);
    DeleteObject(column);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return top < 0 ? -1 : top / (bottom - top + 1);
}

// What the Running Logs of one run showed.
struct LogWatch {
    std::vector<HWND> logs;  // every Running Log seen, in order
    int pictures;            // pictures with a selected line
    int firstShown;          // the first selected line seen, -1 before
    int lastShown;           // the last one seen
    int moves;               // times the selection moved down
    int backwards;           // times it moved up
};

void WatchRunningLog(HWND log, LogWatch *watch) {
    if (watch->logs.empty() || watch->logs.back() != log) watch->logs.push_back(log);
    int shown = ShownSelection(GetDlgItem(log, IDC_LOG_RESULTS));
    // The log is replaced after every kernel; a picture that went away meanwhile is skipped.
    if (shown < 0 || !IsWindow(log)) return;
    ++watch->pictures;
    if (watch->firstShown < 0) watch->firstShown = shown;
    if (watch->pictures > 1 && shown > watch->lastShown) ++watch->moves;
    if (watch->pictures > 1 && shown < watch->lastShown) ++watch->backwards;
    watch->lastShown = shown;
}

// The log grew row by row: the selection, always on a row line (line 6 is row 0), moved
// down and never up.
void CheckLogGrowth(const LogWatch &watch) {
    Note("%d Running Logs seen; the selection moved down %d times, from line %d to %d",
         static_cast<int>(watch.logs.size()), watch.moves, watch.firstShown, watch.lastShown);
    Check(watch.logs.size() >= 3, "%d Running Logs seen during the run",
          static_cast<int>(watch.logs.size()));
    Check(watch.pictures > 0, "no Running Log showed a selected line");
    Check(watch.firstShown >= 6, "the first selected line shown is %d", watch.firstShown);
    Check(watch.moves >= 2, "the selection moved down %d times", watch.moves);
    Check(watch.backwards == 0, "the selection moved up %d times", watch.backwards);
    // A busy program answers no message, so its lines cannot be read during the run; with
    // --latency (or --vector) the selection must go on past the last bandwidth row, onto the
    // rows of the part after them.
    if (extraOptions.latency || extraOptions.vector)
        Check(watch.lastShown > panelHeadingLines + runSettings.sizeCount - 1,
              "the Running Log's selection stopped at line %d, on the bandwidth rows",
              watch.lastShown);
}

// Watches the Running Logs of a run until `stop` holds or the run ends.
void WatchRun(LogWatch *watch, bool (*stop)(const LogWatch &)) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < runWaitMs && ProgramRunning()) {
        if (FindWindowNamed(testPanelCaption)) return;
        HWND log = FindWindowNamed(runningLogCaption);
        if (log) WatchRunningLog(log, watch);
        if (stop && stop(*watch)) return;
        Sleep(10);
    }
}

void CheckCompleteSection(const Section &section) {
    Check(section.rows == runSettings.sizeCount, "%d rows in the file, expected %d", section.rows,
          runSettings.sizeCount);
    Check(section.ended, "no end line in the file");
    Check(section.ratioBlock == (section.rows > 9), "memory ratio block %s with %d rows",
          section.ratioBlock ? "present" : "missing", section.rows);
    int summaryRows = section.rows < referenceRows ? section.rows : referenceRows;
    Check(section.mipsLines == summaryRows, "%d MIPS lines, expected %d", section.mipsLines,
          summaryRows);
    Check(section.mflops, "no maximum MFLOPS line");
    Check(section.machineLines, "no machine description lines");
    Check(section.tail == "\r\n\r\n\r\n", "the section ends with %s", Quoted(section.tail).c_str());
}

// The Running Log on view. A run replaces it after every test, each new one where the last
// one stood, so its place is taken from whichever is up, and the picture shows the one up
// when it is taken.
void CheckRunningLogScreenshot(const char *name) {
    RECT area = {};
    bool placed = false;
    for (int tries = 0; tries < 100 && !placed; ++tries) {
        HWND log = FindWindowNamed(runningLogCaption);
        placed = log && ScreenArea(GetDlgItem(log, IDC_LOG_RESULTS), &area);
    }
    if (!Check(placed, "screenshot %s: no Running Log on view", name)) return;
    const int colours = Screenshot(name, area);
    Check(colours > 1, "screenshot %s: the Running Log's results hold %d colour(s), nothing drawn",
          name, colours);
}

}  // namespace

// Run Tests clicked: the panel goes at once, the log grows row by row, and a new panel
// shows every figure the results file holds.
void ScenarioRun(const char *arguments) {
    HWND first = StartInteractive(arguments);
    CheckTestPanel("first Test Panel", first);
    Click(first, IDC_PANEL_RUN);
    Check(WaitUntilGone(first, windowWaitMs), "the Test Panel stays after Run Tests");
    LogWatch watch = {{}, 0, -1, -1, 0, 0};
    WatchRun(&watch, nullptr);
    HWND panel = WaitForWindow(testPanelCaption, runWaitMs, first);
    if (!panel) Finish();
    CheckLogGrowth(watch);
    Check(FindWindowNamed(runningLogCaption) == nullptr, "the Running Log stays after the run");
    Check(WindowText(MainWindow()) == panelTitle, "main window title after the run %s",
          Quoted(WindowText(MainWindow())).c_str());
    Section section;
    Check(ReadSection(&section), "the results file cannot be read back");
    CheckCompleteSection(section);
    if (extraOptions.latency)
        Check(latencyTable.rowsFinished == runSettings.sizeCount, "%d latency rows in the file",
              latencyTable.rowsFinished);
    CheckTestPanel("Test Panel after the run", panel);
    CheckScreenshot("panel-after-run", GetDlgItem(panel, IDC_PANEL_RESULTS));
    Click(panel, IDC_PANEL_EXIT);
    ExpectExitStatus(0, windowWaitMs);
}

// The About box: its lines and button; Esc and the close box leave it, OK brings a panel;
// the main window's close box ends the program.
void ScenarioAbout() {
    HWND first = StartInteractive("");
    PostCommand(IDM_ABOUT);
    HWND about = WaitForWindow(aboutCaption, windowWaitMs);
    if (!about) Finish();
    Check(WaitUntilGone(first, messageWaitMs), "the Test Panel stays while About is open");
    Lines texts;
    int icons = 0;
    HWND ok = nullptr;
    for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if (ClassName(child) == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
            ++icons;
        } else if (ClassName(child) == "Static") {
            texts.push_back(WindowText(child));
        } else if (ClassName(child) == "Button") {
            ok = child;
        }
    }
    CheckLines("About box", texts, Lines(std::begin(aboutLines), std::end(aboutLines)));
    Check(icons == 1, "%d icons in the About box", icons);
    Check(ok && WindowText(ok) == "OK" && GetDlgCtrlID(ok) == IDOK, "no \"OK\" button with id 1");
    CheckScreenshot("about", about);
    AskHelper("key", "escape");
    PostMessageA(about, WM_SYSCOMMAND, SC_CLOSE, 0);
    Sleep(1000);
    Check(IsWindow(about) && IsWindowVisible(about), "Esc or the close box ended the About box");
    Check(FindWindowNamed(testPanelCaption) == nullptr, "a Test Panel while About is open");
    if (ok) PostMessageA(ok, BM_CLICK, 0, 0);
    Check(WaitUntilGone(about, windowWaitMs), "OK did not end the About box");
    HWND panel = WaitForWindow(testPanelCaption, windowWaitMs);
    if (panel) CheckTestPanel("Test Panel after About", panel);
    // The main window's close box destroys it, which ends the program.
    PostMessageA(MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ExpectExitStatus(0, windowWaitMs);
}

namespace {

// Waits until this many Test Panels are open; false if they are not within the limit.
bool WaitForPanels(size_t count) {
    DWORD start = GetTickCount();
    while (FindWindows(testPanelCaption).size() != count) {
        if (GetTickCount() - start > windowWaitMs) {
            return Check(false, "%d Test Panels open, expected %d",
                         static_cast<int>(FindWindows(testPanelCaption).size()),
                         static_cast<int>(count));
        }
        Sleep(50);
    }
    return true;
}

}  // namespace

// Display Results adds a panel each time and keeps the older ones; About closes only the
// newest; a WM_QUIT ends the program.
void ScenarioDisplay() {
    StartInteractive("");
    PostCommand(IDM_DISPLAY_RESULTS);
    WaitForPanels(2);
    PostCommand(IDM_DISPLAY_RESULTS);
    WaitForPanels(3);
    const std::vector<HWND> panels = FindWindows(testPanelCaption);
    for (HWND panel : panels) CheckTestPanel("Test Panel", panel);
    if (!panels.empty())
        CheckScreenshot("three-panels", GetDlgItem(panels.front(), IDC_PANEL_RESULTS));
    PostCommand(IDM_ABOUT);
    HWND about = WaitForWindow(aboutCaption, windowWaitMs);
    WaitForPanels(2);
    if (about) PostMessageA(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
    WaitForPanels(3);
    PostThreadMessageA(driven.process.dwThreadId, WM_QUIT, 0, 0);
    ExpectExitStatus(0, windowWaitMs);
}

// Batch mode: the run with its Running Log, no Test Panel, the start title throughout,
// a complete section, and the program ends by itself.
void ScenarioBatch(const char *arguments) {
    ExpectSettings(arguments);
    Note("%d sizes expected, buffers of %d bytes", runSettings.sizeCount,
         sizeTable.bufferBytes[runSettings.sizeCount]);
    StartProgram(arguments);
    int logsSeen = 0;
    int panelsSeen = 0;
    int titleChanges = 0;
    DWORD start = GetTickCount();
    while (ProgramRunning() && GetTickCount() - start < runWaitMs) {
        if (FindWindowNamed(runningLogCaption) && ++logsSeen == 1)
            CheckRunningLogScreenshot("running-log");
        if (FindWindowNamed(testPanelCaption)) ++panelsSeen;
        HWND main = MainWindow();
        if (main && WindowText(main) != startTitle && IsWindow(main)) ++titleChanges;
        Sleep(10);
    }
    ExpectExitStatus(0, windowWaitMs);
    Check(logsSeen > 0, "no Running Log was seen");
    Check(panelsSeen == 0, "a Test Panel was seen in batch mode");
    Check(titleChanges == 0, "the main window changed its title in batch mode");
    Section section;
    Check(ReadSection(&section), "the results file cannot be read back");
    CheckCompleteSection(section);
}

namespace {

// The static texts of a message box, and how many icons it holds.
Lines BoxTexts(HWND box, int *icons) {
    Lines texts;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) != "Static") continue;
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            ++*icons;
        } else {
            texts.push_back(WindowText(child));
        }
    }
    return texts;
}

bool ResultsFileExists() {
    return GetFileAttributesA("ZiraVEDO.txt") != INVALID_FILE_ATTRIBUTES;
}

// A run whose results file fails: in batch mode no box and status 1; interactively the
// warning box without an owner, holding the icon and the failure's text, then status 1
// once it is dismissed.
void ExpectFailurePath(const char *arguments, const char *failureText) {
    std::string batch = std::string("Auto ") + arguments;
    StartProgram(batch.c_str());
    int boxes = 0;
    DWORD start = GetTickCount();
    while (ProgramRunning() && GetTickCount() - start < windowWaitMs) {
        if (FindWindowNamed("ERROR WILL EXIT")) ++boxes;
        Sleep(20);
    }
    ExpectExitStatus(1, windowWaitMs);
    Check(boxes == 0, "a message box in batch mode");

    HWND panel = StartInteractive(arguments);
    Click(panel, IDC_PANEL_RUN);
    HWND box = WaitForWindow("ERROR WILL EXIT", windowWaitMs);
    if (!box) Finish();
    Check(GetWindow(box, GW_OWNER) == nullptr, "the message box has an owner");
    int icons = 0;
    CheckLines("message box", BoxTexts(box, &icons), Lines{failureText});
    Check(icons == 1, "%d icons in the message box", icons);
    CheckScreenshot("message-box", box);
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    ExpectExitStatus(1, windowWaitMs);
}

}  // namespace

// The results file cannot be opened: a folder holds its name.
void ScenarioFailure(const char *arguments) {
    Check(CreateDirectoryA("ZiraVEDO.txt", nullptr) != 0, "cannot make the folder ZiraVEDO.txt");
    ExpectFailurePath(arguments, "Cannot open results file");
}

// The results file refuses every write (scenario.sh made it a link to /dev/full): the run
// fails as one that cannot open it, with its own text.
void ScenarioRefused(const char *arguments) {
    ExpectFailurePath(arguments, "Cannot write results file");
}

// A malformed option value: refused before any run with status 2; in batch mode without a
// box, interactively with the warning box holding the refusal, and no Test Panel either way.
void ScenarioBadOption(const char *arguments) {
    char copy[1024];
    snprintf(copy, sizeof copy, "%s", arguments);
    Check(TakeExtraOptions(copy, platform.countUsableCpus()) == 0, "%s is not refused", arguments);
    const std::string refusal = extraOptions.refusal;

    std::string batch = std::string("Auto ") + arguments;
    StartProgram(batch.c_str());
    int boxes = 0;
    DWORD start = GetTickCount();
    while (ProgramRunning() && GetTickCount() - start < windowWaitMs) {
        if (FindWindowNamed("ERROR WILL EXIT")) ++boxes;
        Sleep(20);
    }
    ExpectExitStatus(2, windowWaitMs);
    Check(boxes == 0, "a message box in batch mode");
    Check(!ResultsFileExists(), "batch mode: a results file was written");

    StartProgram(arguments);
    HWND box = WaitForWindow("ERROR WILL EXIT", windowWaitMs);
    if (!box) Finish();
    Check(GetWindow(box, GW_OWNER) == nullptr, "the message box has an owner");
    int icons = 0;
    CheckLines("message box", BoxTexts(box, &icons), Lines{refusal});
    Check(icons == 1, "%d icons in the message box", icons);
    Check(FindWindowNamed(testPanelCaption) == nullptr, "a Test Panel beside the refusal");
    CheckScreenshot("refusal", box);
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    ExpectExitStatus(2, windowWaitMs);
    Check(!ResultsFileExists(), "interactive: a results file was written");
}

namespace {

int CountHeadings(const std::string &bytes) {
    int count = 0;
    const std::string title = "Memory Reading Speed Test";
    for (size_t at = bytes.find(title); at != std::string::npos; at = bytes.find(title, at + 1))
        ++count;
    return count;
}

// A second program of its own, in batch mode; its exit status, or -1 if it did not end.
int RunSecondProgram(const char *arguments, int *boxes) {
    std::string commandLine = "\"" + driven.exePath + "\" " + arguments;
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION second = {};
    if (!CreateProcessA(driven.exePath.c_str(), writable.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &second)) {
        Check(false, "cannot start %s (error %lu)", commandLine.c_str(), GetLastError());
        return -1;
    }
    DWORD start = GetTickCount();
    while (WaitForSingleObject(second.hProcess, 20) == WAIT_TIMEOUT &&
           GetTickCount() - start < windowWaitMs) {
        if (FindWindowNamed("ERROR WILL EXIT")) ++*boxes;
    }
    DWORD status = 0;
    if (WaitForSingleObject(second.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(second.hProcess, 99);
        WaitForSingleObject(second.hProcess, 5000);
        status = static_cast<DWORD>(-1);
    } else {
        GetExitCodeProcess(second.hProcess, &status);
    }
    CloseHandle(second.hThread);
    CloseHandle(second.hProcess);
    return static_cast<int>(status);
}

bool HeadingWritten() {
    return ReadResultsFile().find("MB/S") != std::string::npos;
}

}  // namespace

// Two runs in one folder: while the first one runs, a second one fails at once, without a
// box in batch mode, and writes nothing; the first one is not disturbed.
void ScenarioTwoRuns(const char *arguments) {
    std::string batch = std::string("Auto ") + arguments;
    StartProgram(batch.c_str());
    DWORD start = GetTickCount();
    while (ProgramRunning() && !HeadingWritten() && GetTickCount() - start < windowWaitMs)
        Sleep(20);
    Check(ProgramRunning(), "the first run ended before the second one started");
    const std::string before = ReadResultsFile();
    int boxes = 0;
    const int status = RunSecondProgram("Auto KB 8 msecs 1", &boxes);
    Check(status == 1, "second run: exit status %d, expected 1", status);
    Check(boxes == 0, "second run: a message box in batch mode");
    const std::string after = ReadResultsFile();
    Check(CountHeadings(after) == 1, "%d headings in the file", CountHeadings(after));
    Check(after.compare(0, before.size(), before) == 0, "the first run's lines changed");
    Check(ProgramRunning(), "the first run ended with the second one");
    CheckRunningLogScreenshot("first-run-goes-on");
    TerminateProcess(driven.process.hProcess, 0);
    WaitForSingleObject(driven.process.hProcess, 5000);
}

namespace {

bool TwoRowsWritten(const LogWatch &) {
    Section section;
    return ReadSection(&section) && section.rows >= 2;
}

}  // namespace

// ESC held during a run: the run stops after the kernel being timed, the section ends with
// the cancel mark, and the program ends with status 2.
void ScenarioEscape(const char *arguments) {
    HWND first = StartInteractive(arguments);
    Click(first, IDC_PANEL_RUN);
    Check(WaitUntilGone(first, windowWaitMs), "the Test Panel stays after Run Tests");
    LogWatch watch = {{}, 0, -1, -1, 0, 0};
    WatchRun(&watch, TwoRowsWritten);
    Check(ProgramRunning() && !FindWindowNamed(testPanelCaption),
          "the run ended before ESC could be pressed");
    // Each timed attempt is long here, so the picture shows a log painted in full.
    CheckRunningLogScreenshot("running-log");
    Section before;
    ReadSection(&before);
    AskHelper("key", "escape");
    ExpectExitStatus(2, 60000);
    Section section;
    Check(ReadSection(&section), "the results file cannot be read back");
    // A row takes nine long timed runs; the key is seen after the kernel being timed, so
    // at most the row under way when it went down can have been finished since.
    Check(section.rows >= before.rows && section.rows <= before.rows + 1 &&
              section.rows < runSettings.sizeCount,
          "%d rows in the cancelled section, %d before ESC", section.rows, before.rows);
    Check(!section.ended, "the cancelled section has an end line");
    int kb = 0;
    Check(sscanf(section.lastLine.c_str(), "%d", &kb) == 1 && kb == 4 << (section.rows - 1),
          "the cancelled section's last line %s", Quoted(section.lastLine).c_str());
    Check(section.tail == "\r\n\r\n\r\n\r\n", "the cancelled section ends with %s",
          Quoted(section.tail).c_str());
}

namespace {

void KeepSection(const ResultsSection &section, void *context) {
    static_cast<std::vector<ResultsSection> *>(context)->push_back(section);
}

}  // namespace

// --threads in the interactive program: Run Tests writes the run's own section and one
// thread section for each count, and the Test Panel after the run shows them all, as the
// records read back from the file give them.
void ScenarioThreads(const char *arguments) {
    HWND first = StartInteractive(arguments);
    const int32_t threads = extraOptions.threadCounts[0];
    Click(first, IDC_PANEL_RUN);
    Check(WaitUntilGone(first, windowWaitMs), "the Test Panel stays after Run Tests");
    LogWatch watch = {{}, 0, -1, -1, 0, 0};
    WatchRun(&watch, nullptr);
    HWND panel = WaitForWindow(testPanelCaption, runWaitMs, first);
    if (!panel) Finish();
    CheckLogGrowth(watch);

    std::vector<ResultsSection> sections;
    FILE *file = fopen("ZiraVEDO.txt", "rb");
    Check(file && ReadResultsFile(file, KeepSection, &sections) == 0, "the file cannot be read");
    if (file) fclose(file);
    Check(sections.size() == 2, "%d sections in the file, expected 2",
          static_cast<int>(sections.size()));
    if (sections.size() != 2) Finish();
    const ResultsSection &own = sections[0];
    const ResultsSection &team = sections[1];
    Check(own.kind == singleThreadSection && own.status == sectionCompleted,
          "the run's own section is not whole");
    Check(own.table.rowsFinished == runSettings.sizeCount, "%d rows in the run's own section",
          own.table.rowsFinished);
    int expectedRows = 0;
    for (int32_t r = 0; r < runSettings.sizeCount; ++r)
        expectedRows += RowFitsThreads(ElementCountOfRow(r), threads);
    Check(team.kind == threadSection && team.threads.threadCount == threads,
          "the second section is not one of %d threads", threads);
    Check(team.status == sectionCompleted && team.threads.ended && team.hasMachine,
          "the thread section is not whole: %s", SectionStatusName(team.status));
    Check(team.threads.rowsFinished == expectedRows, "%d thread rows, expected %d",
          team.threads.rowsFinished, expectedRows);
    Check(team.threads.worstSpread >= 1.0, "largest spread %.2f", team.threads.worstSpread);
    Note("%d threads: double copy %.0f MB/s at %d KB, largest spread %.2f", threads,
         team.threads.speeds[expectedRows - 1][doubleCopyColumn],
         team.threads.usedBytes[expectedRows - 1] / 1000, team.threads.worstSpread);

    resultsTable = own.table;
    ClearThreadResults();
    *BeginThreadSection(threads) = team.threads;
    CheckTestPanel("Test Panel after the thread run", panel);
    // Scrolled as a user would, so that the picture shows the thread section it checks.
    static PanelContents shown;
    BuildTestPanel(&shown);
    int threadBlock = 0;
    while (threadBlock < shown.results.count &&
           !strstr(shown.results.lines[threadBlock], "Threads at once"))
        ++threadBlock;
    HWND results = GetDlgItem(panel, IDC_PANEL_RESULTS);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(results, LB_SETTOPINDEX, static_cast<WPARAM>(threadBlock), 0, SMTO_NORMAL,
                        messageWaitMs, &ignored);
    CheckScreenshot("panel-after-threads", results);
    Click(panel, IDC_PANEL_EXIT);
    ExpectExitStatus(0, windowWaitMs);
}
