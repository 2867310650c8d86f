// Drives QuorvRun.exe in the Wine desktop as a person would (menu commands, button clicks,
// the ESC key through the helper script) and checks what its windows really show.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "report/results_table.h"
#include "resources/resource.h"
#include "shell/panels.h"
#include "shell/settings.h"

namespace {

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

Driven driven;

void Note(const char *format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
    fflush(stdout);
}

bool Check(bool condition, const char *format, ...) {
    if (condition) return true;
    ++driven.failures;
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    printf("FAIL: %s\n", text);
    fflush(stdout);
    return false;
}

std::string Quoted(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return "\"" + out + "\"";
}

bool CheckLines(const char *what, const Lines &shown, const Lines &expected) {
    bool same = Check(shown.size() == expected.size(), "%s: %d lines shown, %d expected", what,
                      static_cast<int>(shown.size()), static_cast<int>(expected.size()));
    size_t common = shown.size() < expected.size() ? shown.size() : expected.size();
    for (size_t i = 0; i < common; ++i) {
        if (shown[i] != expected[i]) {
            same = Check(false, "%s line %d: shown %s, expected %s", what, static_cast<int>(i),
                         Quoted(shown[i]).c_str(), Quoted(expected[i]).c_str());
        }
    }
    return same;
}

Lines ListLines(const PanelList &list) {
    Lines lines;
    for (int i = 0; i < list.count; ++i) lines.push_back(list.lines[i]);
    return lines;
}

// --- The driven program -------------------------------------------------------------------

void StartProgram(const char *arguments) {
    std::string commandLine = "\"" + driven.exePath + "\"";
    if (arguments[0]) commandLine += std::string(" ") + arguments;
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    driven.job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(driven.job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    if (!CreateProcessA(driven.exePath.c_str(), writable.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED, nullptr, nullptr, &startup, &driven.process)) {
        Check(false, "cannot start %s (error %lu)", commandLine.c_str(), GetLastError());
        exit(1);
    }
    AssignProcessToJobObject(driven.job, driven.process.hProcess);
    ResumeThread(driven.process.hThread);
    Note("started %s", commandLine.c_str());
}

bool ProgramRunning() {
    return WaitForSingleObject(driven.process.hProcess, 0) == WAIT_TIMEOUT;
}

// The exit status, or -1 when the program did not end in time (it is then killed).
int WaitForExit(DWORD limitMs) {
    if (WaitForSingleObject(driven.process.hProcess, limitMs) != WAIT_OBJECT_0) {
        Check(false, "the program did not end within %lu ms", limitMs);
        TerminateProcess(driven.process.hProcess, 99);
        WaitForSingleObject(driven.process.hProcess, 5000);
        return -1;
    }
    DWORD status = 0;
    GetExitCodeProcess(driven.process.hProcess, &status);
    return static_cast<int>(status);
}

[[noreturn]] void Finish() {
    if (ProgramRunning()) {
        Check(false, "the program is still running at the end of the scenario");
        TerminateProcess(driven.process.hProcess, 99);
        WaitForSingleObject(driven.process.hProcess, 5000);
    }
    Note(driven.failures ? "%d check(s) failed" : "all checks passed", driven.failures);
    exit(driven.failures ? 1 : 0);
}

// --- Windows as they are shown ------------------------------------------------------------

std::string WindowText(HWND window) {
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassName(HWND window) {
    char name[128] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct WindowSearch {
    const char *caption;    // nullptr: any
    const char *className;  // nullptr: any
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
    WindowSearch *search = reinterpret_cast<WindowSearch *>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == driven.process.dwProcessId && IsWindowVisible(window) &&
        (!search->caption || WindowText(window) == search->caption) &&
        (!search->className || ClassName(window) == search->className)) {
        search->found.push_back(window);
    }
    return TRUE;
}

// The program's visible top-level windows with exactly this caption.
std::vector<HWND> FindWindows(const char *caption) {
    WindowSearch search = {caption, nullptr, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindWindowNamed(const char *caption) {
    std::vector<HWND> found = FindWindows(caption);
    return found.empty() ? nullptr : found.front();
}

// The main window, of the class "Test".
HWND MainWindow() {
    WindowSearch search = {nullptr, "Test", {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found.empty() ? nullptr : search.found.front();
}

HWND WaitForWindow(const char *caption, DWORD limitMs, HWND other = nullptr) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < limitMs) {
        for (HWND window : FindWindows(caption)) {
            if (window != other) return window;
        }
        if (!ProgramRunning()) break;
        Sleep(50);
    }
    Check(false, "no window \"%s\" within %lu ms", caption, limitMs);
    return nullptr;
}

bool WaitUntilGone(HWND window, DWORD limitMs) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < limitMs) {
        if (!IsWindow(window)) return true;
        Sleep(20);
    }
    return false;
}

// A list box's lines and selection. Across processes Wine hands list text over correctly
// only through the wide-character messages. False when the program did not answer.
struct ListView {
    Lines lines;
    int selected;  // -1 for none
};

bool Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *answer) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, messageWaitMs,
                             &result)) {
        return false;
    }
    *answer = static_cast<LRESULT>(result);
    return true;
}

bool ReadList(HWND dialog, int id, ListView *view) {
    HWND list = GetDlgItem(dialog, id);
    if (!list) return false;
    LRESULT count = 0;
    LRESULT selected = 0;
    if (!Ask(list, LB_GETCOUNT, 0, 0, &count) || count < 0) return false;
    view->lines.clear();
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = 0;
        if (!Ask(list, LB_GETTEXTLEN, i, 0, &length) || length < 0) return false;
        std::vector<wchar_t> wide(length + 1, 0);
        LRESULT copied = 0;
        if (!Ask(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide.data()), &copied)) {
            return false;
        }
        char text[1024] = "";
        WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, text, sizeof text, nullptr, nullptr);
        view->lines.push_back(text);
    }
    if (!Ask(list, LB_GETCURSEL, 0, 0, &selected)) return false;
    view->selected = selected == LB_ERR ? -1 : static_cast<int>(selected);
    return true;
}

bool CheckList(const char *what, HWND dialog, int id, const PanelList &expected) {
    ListView view;
    if (!Check(ReadList(dialog, id, &view), "%s: list %d could not be read", what, id)) {
        return false;
    }
    bool same = CheckLines(what, view.lines, ListLines(expected));
    return Check(view.selected == expected.selected, "%s: line %d selected, expected %d", what,
                 view.selected, expected.selected) &&
           same;
}

void PostCommand(int command) {
    PostMessageA(MainWindow(), WM_COMMAND, command, 0);
    Note("posted command %d", command);
}

void Click(HWND dialog, int id) {
    // Posted, because the click may start a whole run inside the program.
    PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
    Note("clicked %d", id);
}

// --- The helper script: screenshots and real keys on the X display --------------------------

void AskHelper(const char *request, const char *name) {
    std::string base = driven.helperDir + "\\" + name + "." + request;
    std::string done = base + ".done";
    FILE *file = fopen((base + ".req").c_str(), "w");
    if (!file) {
        Check(false, "cannot write the request %s", base.c_str());
        return;
    }
    fclose(file);
    DWORD start = GetTickCount();
    while (GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - start > 20000) {
            Check(false, "the helper did not answer %s", base.c_str());
            return;
        }
        Sleep(50);
    }
}

void Screenshot(const char *name) {
    AskHelper("shot", name);
}

// --- The expected contents, built by the same code as the program's own --------------------

void ExpectSettings(const char *arguments) {
    char command[1024];
    snprintf(command, sizeof command, "%s", arguments);
    StoreCommandLine(command);
    PhysicalMemory memory = {};
    platform.readPhysicalMemory(&memory);
    InitRunSettings(memory.totalBytes, memory.availVirtualBytes);
}

std::string ReadResultsFile() {
    std::string bytes;
    FILE *file = fopen("ZiraVEDO.txt", "rb");
    if (!file) return bytes;
    char block[4096];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    fclose(file);
    return bytes;
}

// The file's lines, without their CR LF; false when a line feed comes without its CR.
bool SplitCrLf(const std::string &bytes, Lines *lines) {
    bool crlf = true;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        if (i == 0 || bytes[i - 1] != '\r') crlf = false;
        size_t end = (i > start && bytes[i - 1] == '\r') ? i - 1 : i;
        lines->push_back(bytes.substr(start, end - start));
        start = i + 1;
    }
    if (start < bytes.size()) lines->push_back(bytes.substr(start));
    return crlf;
}

bool StartsWith(const std::string &text, const char *prefix) {
    return text.compare(0, strlen(prefix), prefix) == 0;
}

// What a section of the file says, read back into the results record; the figures are
// whole numbers, which print exactly as the program's own doubles do with "%7.0f".
struct Section {
    int rows;         // row lines
    bool ended;       // "End of test" reached
    bool ratioBlock;  // "Original to 2MB" line present
    int mipsLines;
    bool mflops;
    int systemLines;       // lines after the MFLOPS line that are not empty
    std::string tail;      // the line ends after the last line with text
    std::string lastLine;  // the last line with text
};

bool ReadSection(Section *section) {
    std::string bytes = ReadResultsFile();
    Lines lines;
    Check(SplitCrLf(bytes, &lines), "the results file has a line feed without CR");
    *section = Section{};
    memset(&resultsTable, 0, sizeof resultsTable);
    int state = 0;  // 0 heading, 1 rows, 2 end, 3 MIPS table, 4 after MFLOPS
    for (const std::string &line : lines) {
        int kb = 0;
        double v[9];
        if (state <= 1 && sscanf(line.c_str(), "%d %lf%lf%lf%lf%lf%lf%lf%lf%lf", &kb, &v[0], &v[1],
                                 &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]) == 10) {
            int r = section->rows++;
            if (r >= resultRows) return false;
            resultsTable.usedBytes[r] = kb * 1000;
            for (int i = 0; i < 9; ++i) resultsTable.speeds[r][reportColumnOrder[i]] = v[i];
            state = 1;
        } else if (StartsWith(line, "                End of test ")) {
            section->ended = true;
            state = 2;
        } else if (StartsWith(line, " Original to 2MB ")) {
            section->ratioBlock = true;
            sscanf(line.c_str() + 17, "%lf %lf %lf %lf", &resultsTable.ratioAverage[1],
                   &resultsTable.ratioStdDev[1], &resultsTable.ratioAverage[0],
                   &resultsTable.ratioStdDev[0]);
        } else if (StartsWith(line, " New one to 16MB ")) {
            sscanf(line.c_str() + 17, "%lf %lf %lf %lf", &resultsTable.ratioAverage[3],
                   &resultsTable.ratioStdDev[3], &resultsTable.ratioAverage[2],
                   &resultsTable.ratioStdDev[2]);
        } else if (StartsWith(line, "  MemKB ")) {
            state = 3;
        } else if (state == 3 && sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf", &kb, &v[0], &v[1],
                                        &v[2], &v[3], &v[4]) == 6) {
            int j = section->mipsLines++;
            if (j >= resultRows) return false;
            for (int i = 0; i < 5; ++i) resultsTable.mips[j][i] = v[i];
        } else if (sscanf(line.c_str(), " Maximum MFLOPS %lf DP, %lf SP", &v[0], &v[1]) == 2) {
            section->mflops = true;
            // The panel prints an eighth of the double and a quarter of the single maximum.
            resultsTable.maxDoubleDot = v[0] * 8;
            resultsTable.maxSingleDot = v[1] * 4;
            state = 4;
        } else if (state == 4 && !line.empty()) {
            ++section->systemLines;
        }
    }
    resultsTable.rowsMeasured = section->rows;
    resultsTable.resultsAvailable = 1;
    resultsTable.summaryRows = section->mipsLines;
    size_t lastText = bytes.find_last_not_of("\r\n");
    section->tail = lastText == std::string::npos ? bytes : bytes.substr(lastText + 1);
    section->lastLine = lines.empty() ? std::string() : lines.back();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!line->empty()) {
            section->lastLine = *line;
            break;
        }
    }
    return true;
}

}  // namespace

namespace {

const char testPanelCaption[] = " Test Panel";
const char runningLogCaption[] = " Tests Running Log";
const char aboutCaption[] = " About The Program";
const char panelTitle[] = " Quorvin Memory Test";
const char startTitle[] = " Test Memory";

// The About box's lines, the third of our own choosing.
const char *const aboutLines[13] = {
    "Windows Quorvin Memory Test",
    "Version 3.12",
    "Nine transfer tests over a doubling series of sizes",
    "The program writes and reads memory, testing",
    "at 4KB, 8KB, 16KB.. up to 25% of RAM size and",
    "measuring performance in MBytes Per Second.",
    "Batch parameters can be used for different",
    "maximum RAM tested and test running time, default is",
    "0.1 seconds or about 1 second for 9 tests + overheads. ",
    "Command is QuorvRun Auto, KB nn, msecs mm where",
    "nn is maximum KBytes, mm milliseconds test time and",
    "Auto runs the program and exits automatically.",
    "Results are saved in file ZiraVEDO.txt.",
};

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
    Screenshot("start-panel");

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
    Check(section.systemLines == 3, "%d machine description lines", section.systemLines);
    Check(section.tail == "\r\n\r\n\r\n", "the section ends with %s", Quoted(section.tail).c_str());
}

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
    CheckTestPanel("Test Panel after the run", panel);
    Screenshot("panel-after-run");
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
    Screenshot("about");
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

// Display Results adds a panel each time and keeps the older ones; About closes only the
// newest; a WM_QUIT ends the program.
void ScenarioDisplay() {
    StartInteractive("");
    PostCommand(IDM_DISPLAY_RESULTS);
    WaitForPanels(2);
    PostCommand(IDM_DISPLAY_RESULTS);
    WaitForPanels(3);
    for (HWND panel : FindWindows(testPanelCaption)) CheckTestPanel("Test Panel", panel);
    Screenshot("three-panels");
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
        if (FindWindowNamed(runningLogCaption) && ++logsSeen == 1) Screenshot("running-log");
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

// The results file cannot be opened (a folder holds its name): in batch mode no box and
// status 1; interactively the warning box without an owner, then status 1 once it is
// dismissed.
void ScenarioFailure(const char *arguments) {
    Check(CreateDirectoryA("ZiraVEDO.txt", nullptr) != 0, "cannot make the folder ZiraVEDO.txt");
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
    Lines texts;
    int icons = 0;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) != "Static") continue;
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            ++icons;
        } else {
            texts.push_back(WindowText(child));
        }
    }
    CheckLines("message box", texts, Lines{"Cannot open results file"});
    Check(icons == 1, "%d icons in the message box", icons);
    Screenshot("message-box");
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    ExpectExitStatus(1, windowWaitMs);
}

// The results file refuses every write (scenario.sh made it a link to /dev/full): the run
// fails as one that cannot open it, with its own text.
void ScenarioRefused(const char *arguments) {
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
    Lines texts;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const bool icon = (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        if (ClassName(child) == "Static" && !icon) texts.push_back(WindowText(child));
    }
    CheckLines("message box", texts, Lines{"Cannot write results file"});
    Screenshot("message-box");
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    ExpectExitStatus(1, windowWaitMs);
}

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
    Screenshot("first-run-goes-on");
    TerminateProcess(driven.process.hProcess, 0);
    WaitForSingleObject(driven.process.hProcess, 5000);
}

bool TwoRowsWritten(const LogWatch &) {
    Section section;
    return ReadSection(&section) && section.rows >= 2;
}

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
    Screenshot("running-log");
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

// --- The resources as linked into the program ----------------------------------------------

struct ControlTemplate {
    std::string className;  // upper case; the predefined classes by name
    std::string text;
    int id;
    int x, y, cx, cy;
    DWORD style;
};

struct DialogTemplate {
    DWORD style;
    int x, y, cx, cy;
    std::string menu, className, caption;
    std::vector<ControlTemplate> controls;
};

std::string ReadWideText(const WORD **cursor) {
    std::string text;
    while (**cursor) text += static_cast<char>(*(*cursor)++);
    ++*cursor;
    return text;
}

// A text or, after 0xFFFF, an ordinal; ordinals of the predefined classes become their names.
std::string ReadNameOrOrdinal(const WORD **cursor) {
    if (**cursor != 0xFFFF) return ReadWideText(cursor);
    WORD ordinal = (*cursor)[1];
    *cursor += 2;
    static const char *const classes[] = {"BUTTON",  "EDIT",      "STATIC",
                                          "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    if (ordinal >= 0x80 && ordinal <= 0x85) return classes[ordinal - 0x80];
    return "#" + std::to_string(ordinal);
}

bool ReadDialogTemplate(HMODULE module, const char *name, DialogTemplate *dialog) {
    HRSRC found = FindResourceA(module, name, reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!found) return false;
    const WORD *cursor = static_cast<const WORD *>(LockResource(LoadResource(module, found)));
    const DLGTEMPLATE *head = reinterpret_cast<const DLGTEMPLATE *>(cursor);
    dialog->style = head->style;
    dialog->x = head->x;
    dialog->y = head->y;
    dialog->cx = head->cx;
    dialog->cy = head->cy;
    cursor = reinterpret_cast<const WORD *>(head + 1);
    dialog->menu = ReadNameOrOrdinal(&cursor);
    dialog->className = ReadNameOrOrdinal(&cursor);
    dialog->caption = ReadWideText(&cursor);
    if (dialog->style & DS_SETFONT) return false;
    for (int i = 0; i < head->cdit; ++i) {
        cursor = reinterpret_cast<const WORD *>((reinterpret_cast<UINT_PTR>(cursor) + 3) & ~3u);
        const DLGITEMTEMPLATE *item = reinterpret_cast<const DLGITEMTEMPLATE *>(cursor);
        ControlTemplate control;
        control.style = item->style;
        control.x = item->x;
        control.y = item->y;
        control.cx = item->cx;
        control.cy = item->cy;
        control.id = static_cast<short>(item->id);
        cursor = reinterpret_cast<const WORD *>(item + 1);
        control.className = ReadNameOrOrdinal(&cursor);
        control.text = ReadNameOrOrdinal(&cursor);
        cursor += 1 + (*cursor + 1) / 2;
        dialog->controls.push_back(control);
    }
    return true;
}

void CheckDialogTemplate(HMODULE module, const char *name, const DialogTemplate &expected) {
    DialogTemplate shown;
    if (!Check(ReadDialogTemplate(module, name, &shown), "no dialog template %s without a font",
               name)) {
        return;
    }
    Check(shown.style == expected.style, "%s: style %08lx, expected %08lx", name, shown.style,
          expected.style);
    Check(shown.x == expected.x && shown.y == expected.y && shown.cx == expected.cx &&
              shown.cy == expected.cy,
          "%s: at %d, %d size %d x %d", name, shown.x, shown.y, shown.cx, shown.cy);
    Check(shown.menu.empty() && shown.className.empty(), "%s: a menu or class of its own", name);
    Check(shown.caption == expected.caption, "%s: caption %s", name, Quoted(shown.caption).c_str());
    if (!Check(shown.controls.size() == expected.controls.size(), "%s: %d controls, expected %d",
               name, static_cast<int>(shown.controls.size()),
               static_cast<int>(expected.controls.size()))) {
        return;
    }
    for (size_t i = 0; i < shown.controls.size(); ++i) {
        const ControlTemplate &a = shown.controls[i];
        const ControlTemplate &b = expected.controls[i];
        Check(a.className == b.className && a.text == b.text && a.id == b.id && a.x == b.x &&
                  a.y == b.y && a.cx == b.cx && a.cy == b.cy && a.style == b.style,
              "%s control %d: %s %s id %d at %d, %d size %d x %d style %08lx; expected %s %s "
              "id %d at %d, %d size %d x %d style %08lx",
              name, static_cast<int>(i), a.className.c_str(), Quoted(a.text).c_str(), a.id, a.x,
              a.y, a.cx, a.cy, a.style, b.className.c_str(), Quoted(b.text).c_str(), b.id, b.x, b.y,
              b.cx, b.cy, b.style);
    }
}

DialogTemplate PanelTemplate(const char *caption, int height, int resultsId, int notesId) {
    const DWORD group = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
    const DWORD list = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP |
                       LBS_USETABSTOPS | LBS_NOTIFY;
    return {0x10C80484,
            1,
            1,
            320,
            height,
            "",
            "",
            caption,
            {{"BUTTON", " Results", IDC_GROUP_BOX, 5, 5, 310, 130, group},
             {"LISTBOX", "", resultsId, 10, 15, 300, 115, list},
             {"BUTTON", " Notes", IDC_GROUP_BOX, 5, 140, 310, 40, group},
             {"LISTBOX", "", notesId, 10, 150, 300, 25, list}}};
}

// The three dialog templates, the menu and the icon, read from the program file itself.
void ScenarioTemplates() {
    HMODULE module = LoadLibraryExA(driven.exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!Check(module != nullptr, "cannot load %s as data", driven.exePath.c_str())) Finish();

    DialogTemplate about = {0x10C80084, 22, 17, 200, 150, "", "", " About The Program", {}};
    for (int i = 0; i < 13; ++i) {
        about.controls.push_back({"STATIC", aboutLines[i], -1, 0, (i < 3 ? 5 : 7) + 9 * i, 200, 9,
                                  WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER});
    }
    about.controls.push_back({"BUTTON", "OK", IDOK, 81, 130, 32, 14,
                              WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON});
    about.controls.push_back(
        {"STATIC", "GenericIcon", -1, 5, 5, 10, 10, WS_CHILD | WS_VISIBLE | SS_ICON});
    CheckDialogTemplate(module, "AboutBox", about);

    DialogTemplate panel = PanelTemplate(" Test Panel", 210, IDC_PANEL_RESULTS, IDC_PANEL_NOTES);
    const DWORD push = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    panel.controls.push_back({"BUTTON", "Run Tests", IDC_PANEL_RUN, 213, 183, 41, 15, push});
    panel.controls.push_back({"BUTTON", "Exit", IDC_PANEL_EXIT, 254, 183, 41, 15, push});
    CheckDialogTemplate(module, "DIALOG_8", panel);
    CheckDialogTemplate(module, "DIALOG_9",
                        PanelTemplate(" Tests Running Log", 195, IDC_LOG_RESULTS, IDC_LOG_NOTES));

    struct Item {
        int popup;
        const char *text;
        UINT id;
    };
    static const Item items[] = {{0, "&Run Tests...", IDM_RUN_TESTS},
                                 {0, "&Display Results...", IDM_DISPLAY_RESULTS},
                                 {0, "&Exit...", IDM_EXIT},
                                 {1, "&About The Test...", IDM_ABOUT}};
    static const char *const popups[] = {"  &Options", "  &Help"};
    HMENU menu = LoadMenuA(module, "GenericMenu");
    if (Check(menu && GetMenuItemCount(menu) == 2, "no menu GenericMenu with two pop-ups")) {
        for (int p = 0; p < 2; ++p) {
            char text[128] = "";
            GetMenuStringA(menu, p, text, sizeof text, MF_BYPOSITION);
            Check(strcmp(text, popups[p]) == 0, "pop-up %d is %s", p, Quoted(text).c_str());
        }
        int position[2] = {0, 0};
        for (const Item &item : items) {
            HMENU popup = GetSubMenu(menu, item.popup);
            int at = position[item.popup]++;
            char text[128] = "";
            GetMenuStringA(popup, at, text, sizeof text, MF_BYPOSITION);
            UINT state = GetMenuState(popup, at, MF_BYPOSITION);
            Check(strcmp(text, item.text) == 0 && GetMenuItemID(popup, at) == item.id &&
                      (state & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) == 0,
                  "menu item %s (id %u, state %x), expected %s (id %u)", Quoted(text).c_str(),
                  GetMenuItemID(popup, at), state, item.text, item.id);
        }
        for (int p = 0; p < 2; ++p) {
            Check(GetMenuItemCount(GetSubMenu(menu, p)) == position[p], "pop-up %d has %d items", p,
                  GetMenuItemCount(GetSubMenu(menu, p)));
        }
    }

    HRSRC group = FindResourceA(module, "GenericIcon", reinterpret_cast<LPCSTR>(RT_GROUP_ICON));
    if (Check(group != nullptr, "no icon GenericIcon")) {
        const BYTE *dir = static_cast<const BYTE *>(LockResource(LoadResource(module, group)));
        // GRPICONDIR: reserved, type, count; then per image width, height, colours, ...
        WORD count = *reinterpret_cast<const WORD *>(dir + 4);
        Check(count == 1 && dir[6] == 32 && dir[7] == 32 && dir[8] == 16,
              "GenericIcon: %u images, the first %u x %u in %u colours", count, dir[6], dir[7],
              dir[8]);
    }
    FreeLibrary(module);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 4) {
        printf("usage: gui_driver SCENARIO QuorvRun.exe HELPER-DIR [ARGUMENTS]\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IONBF, 0);
    std::string scenario = argv[1];
    driven.exePath = argv[2];
    driven.helperDir = argv[3];
    const char *arguments = argc > 4 ? argv[4] : "";
    if (scenario == "start") {
        ScenarioStart();
    } else if (scenario == "run") {
        ScenarioRun(arguments);
    } else if (scenario == "about") {
        ScenarioAbout();
    } else if (scenario == "display") {
        ScenarioDisplay();
    } else if (scenario == "batch") {
        ScenarioBatch(arguments);
    } else if (scenario == "escape") {
        ScenarioEscape(arguments);
    } else if (scenario == "failure") {
        ScenarioFailure(arguments);
    } else if (scenario == "refused") {
        ScenarioRefused(arguments);
    } else if (scenario == "two_runs") {
        ScenarioTwoRuns(arguments);
    } else if (scenario == "templates") {
        ScenarioTemplates();
    } else {
        printf("unknown scenario %s\n", scenario.c_str());
        return 2;
    }
    Finish();
}
