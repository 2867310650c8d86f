// The interactive program on a curses display. The main window is the whole terminal: title
// bar, menu bar, the newest dialog, the status line at the bottom. One key loop dispatches
// to the open menu, the modal box or the dialog on top.
#include "shell/terminal/screen.h"

#include <curses.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/frontend.h"
#include "core/settings.h"
#include "resources/program_text.h"
#include "resources/resource.h"
#include "shell/commands.h"
#include "shell/panels.h"
#include "shell/terminal/terminal_io.h"
#include "shell/terminal/text_layout.h"

namespace {

enum DialogKind { testPanelDialog, runningLogDialog };
enum PanelFocus { focusResults, focusNotes, focusRunTests, focusExit, focusCount };

struct ListView {
    int top;     // first line shown
    int offset;  // columns scrolled off to the left
};

struct Dialog {
    int inUse;
    DialogKind kind;
    long order;              // stacking order: the highest is on top
    int focus;               // PanelFocus, Test Panels only
    PanelContents contents;  // copied once, when the dialog is created
    ListView resultsView;
    ListView notesView;
};

// Panels left under newer ones are never seen again once this many dialogs exist; the
// oldest of them gives up its place.
const int maxDialogs = 16;

struct TerminalScreen {
    int active;                    // curses owns the terminal
    char title[256];               // the main window's title
    char statusText[256];          // drawn on the bottom line until the closing rectangle
    int stops[panelTabStopCount];  // the list tab stops in columns
    long nextOrder;
    Dialog dialogs[maxDialogs];
    int menuOpen;             // -1 closed, else the index of the open pop-up
    int menuItem;             // highlighted item of the open pop-up
    int aboutOpen;            // the About box is up
    const char *failureText;  // the error box's message while it is up
    int escapeSeen;           // ESC or Ctrl-C read during a run
};

TerminalScreen display;
int mainWindowMark;  // what shellState.mainWindow points at: the terminal itself

struct MenuItem {
    const char *text;  // '&' marks the mnemonic
    int32_t command;
};

struct Menu {
    const char *title;
    int column;  // where the title starts on the menu bar
    const MenuItem *items;
    int count;
};

const MenuItem optionsItems[] = {{"&Run Tests...", IDM_RUN_TESTS},
                                 {"&Display Results...", IDM_DISPLAY_RESULTS},
                                 {"&Exit...", IDM_EXIT}};
const MenuItem helpItems[] = {{"&About The Test...", IDM_ABOUT}};
const Menu menus[] = {{"  &Options", 0, optionsItems, 3}, {"  &Help", 9, helpItems, 1}};
const int menuCount = 2;

const int altFlag = 0x10000;  // added to a key that came right after an ESC
const int ctrlC = 3;

bool IsEnter(int key) {
    return key == '\n' || key == '\r' || key == KEY_ENTER;
}

char Mnemonic(const char *text) {
    const char *mark = std::strchr(text, '&');
    return mark && mark[1] ? static_cast<char>(std::toupper(static_cast<unsigned char>(mark[1])))
                           : '\0';
}

int MenuByMnemonic(int key) {
    for (int m = 0; m < menuCount; ++m) {
        if (key > 0 && key < 256 && Mnemonic(menus[m].title) == std::toupper(key)) return m;
    }
    return -1;
}

// ---- drawing -------------------------------------------------------------------------

// `text` at (y, x), at most `width` columns, clipped to the display.
void PutText(int y, int x, const char *text, int width, attr_t attr) {
    if (y < 0 || y >= LINES || x >= COLS || width <= 0) return;
    if (x < 0) {
        int skip = -x;
        int length = static_cast<int>(std::strlen(text));
        if (skip >= length) return;
        text += skip;
        width -= skip;
        x = 0;
    }
    if (width > COLS - x) width = COLS - x;
    attron(attr);
    mvaddnstr(y, x, text, width);
    attroff(attr);
}

// `text` with the character after '&' underlined and the '&' itself not shown.
void PutMnemonic(int y, int x, const char *text, attr_t attr) {
    for (const char *p = text; *p && x < COLS; ++p) {
        attr_t extra = 0;
        if (*p == '&' && p[1]) {
            ++p;
            extra = A_UNDERLINE;
        }
        if (y >= 0 && y < LINES && x >= 0)
            mvaddch(y, x, static_cast<unsigned char>(*p) | attr | extra);
        ++x;
    }
}

int MnemonicWidth(const char *text) {
    int width = static_cast<int>(std::strlen(text));
    return std::strchr(text, '&') ? width - 1 : width;
}

void Fill(int y, int x, int width, attr_t attr) {
    for (int i = 0; i < width; ++i) PutText(y, x + i, " ", 1, attr);
}

// A box with its caption in the top border; the inside is cleared.
void DrawFrame(int y, int x, int height, int width, const char *caption, attr_t captionAttr) {
    if (height < 2 || width < 2) return;
    for (int row = y; row < y + height; ++row) Fill(row, x, width, A_NORMAL);
    for (int i = 1; i < width - 1; ++i) {
        if (y >= 0 && y < LINES) mvaddch(y, x + i, ACS_HLINE);
        if (y + height - 1 < LINES) mvaddch(y + height - 1, x + i, ACS_HLINE);
    }
    for (int row = y + 1; row < y + height - 1 && row < LINES; ++row) {
        mvaddch(row, x, ACS_VLINE);
        if (x + width - 1 < COLS) mvaddch(row, x + width - 1, ACS_VLINE);
    }
    mvaddch(y, x, ACS_ULCORNER);
    if (x + width - 1 < COLS) mvaddch(y, x + width - 1, ACS_URCORNER);
    if (y + height - 1 < LINES) {
        mvaddch(y + height - 1, x, ACS_LLCORNER);
        if (x + width - 1 < COLS) mvaddch(y + height - 1, x + width - 1, ACS_LRCORNER);
    }
    if (caption) PutText(y, x + 2, caption, width - 4, captionAttr);
}

int WidestLine(const PanelList &list) {
    int widest = 0;
    char text[4 * panelLineSize];
    for (int i = 0; i < list.count; ++i) {
        int width = ExpandTabs(list.lines[i], display.stops, panelTabStopCount, text, sizeof text);
        if (width > widest) widest = width;
    }
    return widest;
}

// A list box: its lines expanded, the selected one highlighted and kept in view. Marks on
// the surrounding group box show that more lies above, below, left or right.
void DrawList(const PanelList &list, ListView *view, int y, int x, int rows, int width) {
    view->top = ScrollTop(view->top, list.selected, rows, list.count);
    const int widest = WidestLine(list);
    view->offset = ClampOffset(view->offset, widest, width);
    char text[4 * panelLineSize];
    for (int r = 0; r < rows && view->top + r < list.count; ++r) {
        const int index = view->top + r;
        const int length =
            ExpandTabs(list.lines[index], display.stops, panelTabStopCount, text, sizeof text);
        const attr_t attr = index == list.selected ? A_REVERSE : A_NORMAL;
        Fill(y + r, x, width, attr);
        if (view->offset < length) PutText(y + r, x, text + view->offset, width, attr);
    }
    if (view->top > 0) PutText(y, x + width, "^", 1, A_BOLD);
    if (view->top + rows < list.count) PutText(y + rows - 1, x + width, "v", 1, A_BOLD);
    if (view->offset > 0) PutText(y + rows, x, "<", 1, A_BOLD);
    if (view->offset + width < widest) PutText(y + rows, x + width - 1, ">", 1, A_BOLD);
}

// Where a dialog's parts go: it fills the screen between the menu bar and the status line.
struct DialogLayout {
    int top;  // row of the dialog's top border
    int height;
    int resultsRows;  // lines of the results list in view
    int notesTop;     // row of the first notes line
    int buttonsRow;   // Test Panel only
};

const int notesRows = 3;

DialogLayout LayoutDialog(DialogKind kind) {
    DialogLayout layout;
    layout.top = 2;
    const int fixedRows = kind == testPanelDialog ? 10 : 9;
    layout.resultsRows = LINES - 3 - fixedRows;
    if (layout.resultsRows < 1) layout.resultsRows = 1;
    layout.height = fixedRows + layout.resultsRows;
    layout.notesTop = layout.top + layout.resultsRows + 4;
    layout.buttonsRow = layout.notesTop + notesRows + 1;
    return layout;
}

const int runTestsWidth = 13;  // "[ Run Tests ]"
const int exitWidth = 8;       // "[ Exit ]"

int ExitButtonColumn() {
    return COLS - 6 - exitWidth;
}
int RunTestsButtonColumn() {
    return ExitButtonColumn() - 1 - runTestsWidth;
}

void DrawDialog(Dialog *dialog) {
    const DialogLayout layout = LayoutDialog(dialog->kind);
    const bool panel = dialog->kind == testPanelDialog;
    const int listWidth = COLS - 4;
    DrawFrame(layout.top, 0, layout.height, COLS, panel ? " Test Panel" : " Tests Running Log",
              A_BOLD);
    DrawFrame(layout.top + 1, 1, layout.resultsRows + 2, COLS - 2, " Results",
              panel && dialog->focus == focusResults ? A_REVERSE : A_NORMAL);
    DrawList(dialog->contents.results, &dialog->resultsView, layout.top + 2, 2, layout.resultsRows,
             listWidth);
    DrawFrame(layout.notesTop - 1, 1, notesRows + 2, COLS - 2, " Notes",
              panel && dialog->focus == focusNotes ? A_REVERSE : A_NORMAL);
    DrawList(dialog->contents.notes, &dialog->notesView, layout.notesTop, 2, notesRows, listWidth);
    if (!panel) return;
    PutText(layout.buttonsRow, RunTestsButtonColumn(), "[ Run Tests ]", runTestsWidth,
            dialog->focus == focusRunTests ? A_REVERSE : A_NORMAL);
    PutText(layout.buttonsRow, ExitButtonColumn(), "[ Exit ]", exitWidth,
            dialog->focus == focusExit ? A_REVERSE : A_NORMAL);
}

void DrawAboutBox() {
    const int width = 58;
    const int height = 17;
    const int y = (LINES - height) / 2 > 2 ? (LINES - height) / 2 : 2;
    const int x = (COLS - width) / 2;
    DrawFrame(y, x, height, width, " About The Program", A_BOLD);
    for (int i = 0; i < aboutLineCount; ++i) {
        const int length = static_cast<int>(std::strlen(aboutLines[i]));
        PutText(y + 1 + i, x + (width - length) / 2, aboutLines[i], width - 2, A_NORMAL);
    }
    PutText(y + 15, x + (width - 6) / 2, "[ OK ]", 6, A_REVERSE);
}

void DrawErrorBox() {
    const int textWidth = static_cast<int>(std::strlen(display.failureText));
    const int width = textWidth + 8 > 34 ? textWidth + 8 : 34;
    const int height = 7;
    const int y = (LINES - height) / 2;
    const int x = (COLS - width) / 2;
    DrawFrame(y, x, height, width, "ERROR WILL EXIT", A_BOLD);
    PutText(y + 2, x + 2, "!", 1, A_BOLD);
    PutText(y + 2, x + 4, display.failureText, width - 6, A_NORMAL);
    PutText(y + 4, x + (width - 6) / 2, "[ OK ]", 6, A_REVERSE);
}

void DrawMenuBar() {
    Fill(1, 0, COLS, A_NORMAL);
    for (int m = 0; m < menuCount; ++m) {
        PutMnemonic(1, menus[m].column, menus[m].title,
                    m == display.menuOpen ? A_REVERSE : A_NORMAL);
    }
    if (display.menuOpen < 0) return;
    const Menu &menu = menus[display.menuOpen];
    int width = 0;
    for (int i = 0; i < menu.count; ++i) {
        if (MnemonicWidth(menu.items[i].text) > width) width = MnemonicWidth(menu.items[i].text);
    }
    const int x = menu.column + 1;
    DrawFrame(2, x, menu.count + 2, width + 4, nullptr, A_NORMAL);
    for (int i = 0; i < menu.count; ++i) {
        const attr_t attr = i == display.menuItem ? A_REVERSE : A_NORMAL;
        Fill(3 + i, x + 1, width + 2, attr);
        PutMnemonic(3 + i, x + 2, menu.items[i].text, attr);
    }
}

Dialog *TopDialog() {
    Dialog *top = nullptr;
    for (Dialog &dialog : display.dialogs) {
        if (dialog.inUse && (!top || dialog.order > top->order)) top = &dialog;
    }
    return top;
}

void DrawScreen() {
    if (!display.active) return;
    erase();
    Fill(0, 0, COLS, A_REVERSE);
    PutText(0, 0, display.title, COLS, A_REVERSE);
    if (Dialog *top = TopDialog()) DrawDialog(top);
    if (display.aboutOpen) DrawAboutBox();
    if (display.failureText) DrawErrorBox();
    DrawMenuBar();
    PutText(LINES - 1, 0, display.statusText, COLS, A_NORMAL);
    refresh();
}

// ---- dialogs -------------------------------------------------------------------------

Dialog *NewDialog(DialogKind kind) {
    Dialog *slot = nullptr;
    for (Dialog &dialog : display.dialogs) {
        if (!dialog.inUse) {
            slot = &dialog;
            break;
        }
    }
    if (!slot) {
        for (Dialog &dialog : display.dialogs) {
            if (&dialog == shellState.testPanelWindow || &dialog == shellState.runningLogWindow)
                continue;
            if (!slot || dialog.order < slot->order) slot = &dialog;
        }
    }
    std::memset(slot, 0, sizeof *slot);
    slot->inUse = 1;
    slot->kind = kind;
    slot->order = ++display.nextOrder;
    slot->focus = focusResults;
    return slot;
}

void DestroyDialog(WindowHandle handle) {
    if (handle) static_cast<Dialog *>(handle)->inUse = 0;
}

// ---- keys ----------------------------------------------------------------------------

// Blocks for the next key; an ESC followed at once by another key reads as that key with
// altFlag (how terminals send Alt). ERR when a stop signal ended the wait or the terminal
// is gone.
int ReadKey() {
    for (;;) {
        errno = 0;
        int key = getch();
        if (key == ERR) {
            if (errno == EINTR && !stopSignal) continue;
            return ERR;
        }
        if (key == KEY_RESIZE) {
            DrawScreen();
            continue;
        }
        if (key != escapeKey) return key;
        timeout(40);
        int next = getch();
        timeout(-1);
        if (next == ERR || next == escapeKey || next == KEY_RESIZE) return escapeKey;
        return altFlag | next;
    }
}

void OpenMenu(int index) {
    display.menuOpen = index;
    display.menuItem = 0;
}

// A command carried out by shell/commands, and the screen drawn as it leaves things.
void Command(int32_t command) {
    DoCommand(command);
    DrawScreen();
}

void ChooseMenuItem(int32_t command) {
    display.menuOpen = -1;
    DrawScreen();
    Command(command);
}

void MenuKey(int key) {
    const Menu &menu = menus[display.menuOpen];
    switch (key) {
        case KEY_LEFT:
            OpenMenu((display.menuOpen + menuCount - 1) % menuCount);
            return;
        case KEY_RIGHT:
            OpenMenu((display.menuOpen + 1) % menuCount);
            return;
        case KEY_UP:
            display.menuItem = (display.menuItem + menu.count - 1) % menu.count;
            return;
        case KEY_DOWN:
            display.menuItem = (display.menuItem + 1) % menu.count;
            return;
        case escapeKey:
        case KEY_F(10):
            display.menuOpen = -1;
            return;
        default:
            break;
    }
    if (IsEnter(key)) {
        ChooseMenuItem(menu.items[display.menuItem].command);
        return;
    }
    if (key & altFlag) {
        int other = MenuByMnemonic(key & ~altFlag);
        if (other >= 0) OpenMenu(other);
        return;
    }
    for (int i = 0; i < menu.count; ++i) {
        if (key > 0 && key < 256 && Mnemonic(menu.items[i].text) == std::toupper(key)) {
            ChooseMenuItem(menu.items[i].command);
            return;
        }
    }
}

void ListKey(Dialog *dialog, int key) {
    const DialogLayout layout = LayoutDialog(dialog->kind);
    const bool results = dialog->focus == focusResults;
    PanelList *list = results ? &dialog->contents.results : &dialog->contents.notes;
    ListView *view = results ? &dialog->resultsView : &dialog->notesView;
    const int rows = results ? layout.resultsRows : notesRows;
    switch (key) {
        case KEY_UP:
            list->selected = MoveSelection(list->selected, -1, list->count);
            break;
        case KEY_DOWN:
            list->selected = MoveSelection(list->selected, 1, list->count);
            break;
        case KEY_PPAGE:
            list->selected = MoveSelection(list->selected, -rows, list->count);
            break;
        case KEY_NPAGE:
            list->selected = MoveSelection(list->selected, rows, list->count);
            break;
        case KEY_HOME:
            list->selected = MoveSelection(list->selected, -list->count, list->count);
            break;
        case KEY_END:
            list->selected = MoveSelection(list->selected, list->count, list->count);
            break;
        case KEY_LEFT:
            view->offset -= 4;
            break;
        case KEY_RIGHT:
            view->offset += 4;
            break;
        default:
            break;
    }
}

void PanelKey(Dialog *dialog, int key) {
    if (key == '\t') {
        dialog->focus = (dialog->focus + 1) % focusCount;
    } else if (key == KEY_BTAB) {
        dialog->focus = (dialog->focus + focusCount - 1) % focusCount;
    } else if (dialog->focus == focusRunTests || dialog->focus == focusExit) {
        if (IsEnter(key) || key == ' ')
            Command(dialog->focus == focusRunTests ? IDM_RUN_TESTS : IDM_EXIT);
    } else {
        ListKey(dialog, key);
    }
}

void HandleKey(int key) {
    if (key == ctrlC) {
        shellState.quitRequested = 1;
    } else if (display.menuOpen >= 0) {
        MenuKey(key);
    } else if (key == KEY_F(10)) {
        OpenMenu(0);
    } else if (key & altFlag) {
        int menu = MenuByMnemonic(key & ~altFlag);
        if (menu >= 0) OpenMenu(menu);
    } else if (Dialog *top = TopDialog()) {
        if (top->kind == testPanelDialog) PanelKey(top, key);
    }
}

}  // namespace

int StartScreen() {
    if (!newterm(nullptr, stdout, stdin)) return 0;
    display.active = 1;
    std::atexit(EndScreen);
    raw();
    noecho();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    curs_set(0);
    display.menuOpen = -1;
    TabStopColumns(panelTabStops, panelTabStopCount, display.stops);
    shellState.mainWindow = &mainWindowMark;
    std::snprintf(display.title, sizeof display.title, " Test Memory");
    DrawScreen();
    return 1;
}

void RunScreen() {
    while (!shellState.quitRequested) {
        DrawScreen();
        const int key = ReadKey();
        if (key == ERR) {
            shellState.quitRequested = 1;
        } else {
            HandleKey(key);
        }
    }
}

void EndScreen() {
    if (!display.active) return;
    endwin();
    display.active = 0;
}

void ScreenCloseTestPanel() {
    DestroyDialog(shellState.testPanelWindow);
    shellState.testPanelWindow = nullptr;
}

// Modal: only Enter or Space on its one button ends it; ESC does nothing.
void ScreenShowAboutBox() {
    display.aboutOpen = 1;
    for (;;) {
        DrawScreen();
        const int key = ReadKey();
        if (key == ERR || key == ctrlC) {
            shellState.quitRequested = 1;
            break;
        }
        if (IsEnter(key) || key == ' ') break;
    }
    display.aboutOpen = 0;
}

void ScreenShowTestPanel() {
    std::snprintf(display.title, sizeof display.title, " Quorvin Memory Test");
    if (shellState.testsRunning) {
        DestroyDialog(shellState.testPanelWindow);
        shellState.testPanelWindow = nullptr;
    } else {
        DestroyDialog(shellState.runningLogWindow);
        shellState.runningLogWindow = nullptr;
        Dialog *panel = NewDialog(testPanelDialog);
        BuildTestPanel(&panel->contents);
        shellState.testPanelWindow = panel;
    }
    DrawScreen();
}

void ScreenRefreshRunningLog() {
    DestroyDialog(shellState.runningLogWindow);
    Dialog *log = NewDialog(runningLogDialog);
    BuildRunningLog(&log->contents);
    shellState.runningLogWindow = log;
    DrawScreen();
}

void ScreenCloseRunningLog() {
    DestroyDialog(shellState.runningLogWindow);
    shellState.runningLogWindow = nullptr;
    DrawScreen();
}

void ScreenDrawStatusText(const char *text) {
    std::snprintf(display.statusText, sizeof display.statusText, "%s", text);
    DrawScreen();
}

void ScreenFlush() {
    if (display.active) refresh();
}

void ScreenReportFailure(const char *message) {
    display.failureText = message;
    flushinp();
    DrawScreen();
    ReadKey();
    display.failureText = nullptr;
    DrawScreen();
}

void ScreenPaintClosingRectangle() {
    display.statusText[0] = '\0';
    DrawScreen();
}

int ScreenPollEscape() {
    if (!display.active) return 0;
    timeout(0);
    int key;
    while ((key = getch()) != ERR) {
        if (key == escapeKey || key == ctrlC) display.escapeSeen = 1;
        if (key == KEY_RESIZE) DrawScreen();
    }
    timeout(-1);
    return display.escapeSeen;
}
