// The harness of the GUI scenarios: the driven process, its windows and list boxes as shown,
// the checks and notes of a scenario, and requests to the helper script.
#include "gui_harness.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Starts the program under test, finds and reads its windows from outside, and posts input to it.
// StartProgram must come first, because the window searches and ProgramRunning work from the
// process kept here. Failed checks are counted here too and do not stop a scenario by themselves;
// Finish turns the count into the exit status. Screenshots and keys go through request and answer
// files in helperDir.
Driven driven;

void Note(const char *format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
    fflush(stdout);
}

// An ordinary function, so the message arguments are evaluated even when the condition holds. A
// literal false reports a failure outright, and messages are cut at 1023 characters.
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
    // The quotes keep a blank in the path from ending the program name early.
    std::string commandLine = "\"" + driven.exePath + "\"";
    if (arguments[0]) commandLine += std::string(" ") + arguments;
    // CreateProcessA takes a command line it may write to, so it gets a zero-terminated copy
    // rather than the string's own text.
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back(0);
    // Started as from the desktop: no console of ours to attach to and no standard handles,
    // so that the program shows what it shows without one.
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    driven.job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    // The limit acts when the last handle to the job closes. The handle stays open in driven.job,
    // and the child inherits none, so the system closes it when the driver ends, even after a
    // crash.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(driven.job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    // Created suspended so that the program is put in the job before it runs any code of its own.
    if (!CreateProcessA(driven.exePath.c_str(), writable.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED | DETACHED_PROCESS, nullptr, nullptr, &startup,
                        &driven.process)) {
        Check(false, "cannot start %s (error %lu)", commandLine.c_str(), GetLastError());
        // Leaves directly rather than through Finish, which would ask after a process that was
        // never created.
        exit(1);
    }
    AssignProcessToJobObject(driven.job, driven.process.hProcess);
    ResumeThread(driven.process.hThread);
    Note("started %s", commandLine.c_str());
}

bool ProgramRunning() {
    // A wait of 0 ms only polls: the process handle is signalled once the process has ended, and a
    // timeout means it still runs.
    return WaitForSingleObject(driven.process.hProcess, 0) == WAIT_TIMEOUT;
}

// The exit status, or -1 when the program did not end in time (it is then killed).
int WaitForExit(DWORD limitMs) {
    if (WaitForSingleObject(driven.process.hProcess, limitMs) != WAIT_OBJECT_0) {
        Check(false, "the program did not end within %lu ms", limitMs);
        TerminateProcess(driven.process.hProcess, 99);
        // TerminateProcess returns before the process is gone, so its end is waited for, up to
        // five seconds.
        WaitForSingleObject(driven.process.hProcess, 5000);
        return -1;
    }
    DWORD status = 0;
    // Asked only after the wait has succeeded; a process still running would give STILL_ACTIVE,
    // 259, which looks like a real status.
    GetExitCodeProcess(driven.process.hProcess, &status);
    return static_cast<int>(status);
}

[[noreturn]] void Finish() {
    if (ProgramRunning()) {
        // Counted before the total is printed below, so a program left running makes the scenario
        // fail.
        Check(false, "the program is still running at the end of the scenario");
        TerminateProcess(driven.process.hProcess, 99);
        WaitForSingleObject(driven.process.hProcess, 5000);
    }
    // The second text has no conversion, and printf ignores the surplus argument.
    Note(driven.failures ? "%d check(s) failed" : "all checks passed", driven.failures);
    exit(driven.failures ? 1 : 0);
}

// --- Windows as they are shown ------------------------------------------------------------

std::string WindowText(HWND window) {
    // Starts empty so that a window already destroyed gives "" rather than leftover bytes. Longer
    // captions are cut at 511 characters.
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassName(HWND window) {
    char name[128] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

namespace {

struct WindowSearch {
    const char *caption;    // nullptr: any
    const char *className;  // nullptr: any
    std::vector<HWND> found;
};

// EnumWindows passes every top-level window on the desktop, so the process id is compared first to
// leave out other programs with the same caption or class. Hidden windows are left out as well.
BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
    WindowSearch *search = reinterpret_cast<WindowSearch *>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == driven.process.dwProcessId && IsWindowVisible(window) &&
        (!search->caption || WindowText(window) == search->caption) &&
        (!search->className || ClassName(window) == search->className)) {
        search->found.push_back(window);
    }
    // TRUE keeps the enumeration going, so all matches are collected.
    return TRUE;
}

}  // namespace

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
    // Searched by class alone, so that the scenarios can check the title separately.
    WindowSearch search = {nullptr, "Test", {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found.empty() ? nullptr : search.found.front();
}

// `other` lets a caller wait for a new window while an old one with the same caption may still be
// up.
HWND WaitForWindow(const char *caption, DWORD limitMs, HWND other) {
    DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    while (GetTickCount() - start < limitMs) {
        for (HWND window : FindWindows(caption)) {
            if (window != other) return window;
        }
        // Once the program has ended no window can come, so the failure is reported without
        // waiting out the limit.
        if (!ProgramRunning()) break;
        Sleep(50);
    }
    Check(false, "no window \"%s\" within %lu ms", caption, limitMs);
    return nullptr;
}

// Gone means destroyed: a window that is only hidden still counts as there. Running out of time is
// not recorded as a failure here; the caller decides.
bool WaitUntilGone(HWND window, DWORD limitMs) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < limitMs) {
        if (!IsWindow(window)) return true;
        Sleep(20);
    }
    return false;
}

namespace {

// A plain SendMessage would hang the driver while the program is busy with a run. This gives up
// after messageWaitMs and leaves *answer untouched.
bool Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *answer) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, messageWaitMs,
                             &result)) {
        return false;
    }
    *answer = static_cast<LRESULT>(result);
    return true;
}

}  // namespace

// After a false return the view may hold only some of the lines, and its selection is not set.
bool ReadList(HWND dialog, int id, ListView *view) {
    HWND list = GetDlgItem(dialog, id);
    if (!list) return false;
    LRESULT count = 0;
    LRESULT selected = 0;
    if (!Ask(list, LB_GETCOUNT, 0, 0, &count) || count < 0) return false;
    view->lines.clear();
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = 0;
        const WPARAM index = static_cast<WPARAM>(i);
        if (!Ask(list, LB_GETTEXTLEN, index, 0, &length) || length < 0) return false;
        // LB_GETTEXTLEN does not count the terminating zero, which LB_GETTEXT writes too, hence
        // the one extra element.
        std::vector<wchar_t> wide(static_cast<size_t>(length) + 1, 0);
        LRESULT copied = 0;
        if (!Ask(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(wide.data()), &copied)) {
            return false;
        }
        char text[1024] = "";
        // The length of -1 converts up to and including the terminating zero. The ANSI code page
        // gives bytes that can be compared with the expected lines.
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
    // The selection is checked before `same` is looked at, so a wrong selection is reported even
    // when the lines differ too.
    return Check(view.selected == expected.selected, "%s: line %d selected, expected %d", what,
                 view.selected, expected.selected) &&
           same;
}

void PostCommand(int command) {
    // A zero high word and a zero lParam are what a menu choice sends. Posting returns at once, so
    // callers must wait for the effect.
    PostMessageA(MainWindow(), WM_COMMAND, static_cast<WPARAM>(command), 0);
    Note("posted command %d", command);
}

void Click(HWND dialog, int id) {
    // Posted, because the click may start a whole run inside the program.
    PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
    Note("clicked %d", id);
}

// --- The helper script: screenshots and real keys on the X display --------------------------

std::string AskHelper(const char *request, const char *name, const std::string &details) {
    // Request "shot" named "about" writes about.shot.req and waits for about.shot.done.
    std::string base = driven.helperDir + "\\" + name + "." + request;
    std::string done = base + ".done";
    // The answer to an earlier request of the same name must not pass for this one's.
    DeleteFileA(done.c_str());
    FILE *file = fopen((base + ".req").c_str(), "w");
    if (!file) {
        Check(false, "cannot write the request %s", base.c_str());
        return "";
    }
    fputs(details.c_str(), file);
    // Closed before the wait, so that the details are in the file and not still in the buffer.
    fclose(file);
    DWORD start = GetTickCount();
    while (GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // The helper has 20 seconds; after that the request fails and the scenario goes on with an
        // empty answer.
        if (GetTickCount() - start > 20000) {
            Check(false, "the helper did not answer %s", base.c_str());
            return "";
        }
        Sleep(50);
    }
    char answer[256] = "";
    if (FILE *reply = fopen(done.c_str(), "r")) {
        if (!fgets(answer, sizeof answer, reply)) answer[0] = 0;
        fclose(reply);
    }
    return answer;
}

bool ScreenArea(HWND window, RECT *area) {
    if (!window || !GetClientRect(window, area)) return false;
    // The rectangle is converted as two points, its top left and bottom right corners; a null
    // target window means the screen.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(area), 2);
    // An empty client area is refused, as there would be nothing in it to count colours in.
    return area->right > area->left && area->bottom > area->top;
}

int Screenshot(const char *name, const RECT &area) {
    char details[128];
    // The helper gets position and size, not two corners: 10, 20, 110, 70 is sent as "10 20 100
    // 50".
    snprintf(details, sizeof details, "%ld %ld %ld %ld\n", area.left, area.top,
             area.right - area.left, area.bottom - area.top);
    const std::string answer = AskHelper("shot", name, details);
    int colours = 0;
    // An empty answer or one that does not start with a number counts as 0 colours, which
    // CheckScreenshot reports as a failure just like 1.
    if (sscanf(answer.c_str(), "%d", &colours) != 1) colours = 0;
    return colours;
}

bool CheckScreenshot(const char *name, HWND window) {
    RECT area = {};
    if (!Check(ScreenArea(window, &area), "screenshot %s: the window to show is gone", name))
        return false;
    const int colours = Screenshot(name, area);
    return Check(colours > 1, "screenshot %s: the %s at %s holds %d colour(s), nothing drawn in it",
                 name, ClassName(window).c_str(), Quoted(WindowText(window)).c_str(), colours);
}
