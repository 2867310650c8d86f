// The interactive program on a curses display. The main window is the whole terminal: title
// bar, menu bar, the newest dialog, the status line at the bottom. One key loop dispatches
// to the open menu, the modal box or the dialog on top; mouse clicks and the wheel reach the
// same places where the terminal reports them.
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
#include "shell/terminal/key_scan.h"
#include "shell/terminal/terminal_check.h"
#include "shell/terminal/terminal_io.h"
#include "shell/terminal/text_layout.h"

namespace {

enum DialogKind { testPanelDialog, runningLogDialog };
enum PanelFocus { focusResults, focusNotes, focusRunTests, focusExit, focusCount };

struct ListView {
    int top;         // first line shown
    int offset;      // columns scrolled off to the left
    int freeScroll;  // the wheel moved it: the selection may be out of view until it moves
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
    char statusText[256];          // drawn on the bottom line during a run
    int runUnderWay;               // a run is being made; the bottom line shows the keys otherwise
    int stops[panelTabStopCount];  // the list tab stops in columns
    long nextOrder;
    Dialog dialogs[maxDialogs];
    int menuOpen;             // -1 closed, else the index of the open pop-up
    int menuItem;             // highlighted item of the open pop-up
    int aboutOpen;            // the About box is up
    const char *failureText;  // the error box's message while it is up
    int escapeSeen;           // a lone ESC or Ctrl-C read during a run
    KeyScan scan;             // where the keys read during the run leave an ESC sequence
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

const char keyLine[] = "F10 menu   Tab next   Enter choose   Esc cancels a run";

const int altFlag = 0x10000;     // added to a key that came right after an ESC
const int ignoredKey = 0x20000;  // a sequence read whole that means nothing here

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

// A list box: its lines expanded, the selected one highlighted and kept in view unless the
// wheel has moved the view since the selection last moved. Marks on the surrounding group
// box show that more lies above, below, left or right.
void DrawList(const PanelList &list, ListView *view, int y, int x, int rows, int width) {
    view->top = ScrollTop(view->top, view->freeScroll ? -1 : list.selected, rows, list.count);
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

const int aboutWidth = 58;
const int aboutHeight = 17;
const int okWidth = 6;  // "[ OK ]"

int AboutTop() {
    return (LINES - aboutHeight) / 2 > 2 ? (LINES - aboutHeight) / 2 : 2;
}
int AboutLeft() {
    return (COLS - aboutWidth) / 2;
}
int AboutOkRow() {
    return AboutTop() + 15;
}
int AboutOkColumn() {
    return AboutLeft() + (aboutWidth - okWidth) / 2;
}

void DrawAboutBox() {
    const int y = AboutTop();
    const int x = AboutLeft();
    DrawFrame(y, x, aboutHeight, aboutWidth, " About The Program", A_BOLD);
    for (int i = 0; i < aboutLineCount; ++i) {
        const int length = static_cast<int>(std::strlen(aboutLines[i]));
        PutText(y + 1 + i, x + (aboutWidth - length) / 2, aboutLines[i], aboutWidth - 2, A_NORMAL);
    }
    PutText(AboutOkRow(), AboutOkColumn(), "[ OK ]", okWidth, A_REVERSE);
}

const int errorHeight = 7;

int ErrorWidth() {
    const int textWidth = static_cast<int>(std::strlen(display.failureText));
    return textWidth + 8 > 34 ? textWidth + 8 : 34;
}
int ErrorTop() {
    return (LINES - errorHeight) / 2;
}
int ErrorLeft() {
    return (COLS - ErrorWidth()) / 2;
}
int ErrorOkRow() {
    return ErrorTop() + 4;
}
int ErrorOkColumn() {
    return ErrorLeft() + (ErrorWidth() - okWidth) / 2;
}

void DrawErrorBox() {
    const int width = ErrorWidth();
    const int y = ErrorTop();
    const int x = ErrorLeft();
    DrawFrame(y, x, errorHeight, width, "ERROR WILL EXIT", A_BOLD);
    PutText(y + 2, x + 2, "!", 1, A_BOLD);
    PutText(y + 2, x + 4, display.failureText, width - 6, A_NORMAL);
    PutText(ErrorOkRow(), ErrorOkColumn(), "[ OK ]", okWidth, A_REVERSE);
}

Dialog *TopDialog() {
    Dialog *top = nullptr;
    for (Dialog &dialog : display.dialogs) {
        if (dialog.inUse && (!top || dialog.order > top->order)) top = &dialog;
    }
    return top;
}

// The open pop-up's box: it hangs from row 2, under its title; its items start on row 3.
struct MenuBox {
    int x;
    int width;  // the frame included
};

MenuBox MenuBoxOf(int index) {
    const Menu &menu = menus[index];
    int widest = 0;
    for (int i = 0; i < menu.count; ++i) {
        if (MnemonicWidth(menu.items[i].text) > widest) widest = MnemonicWidth(menu.items[i].text);
    }
    return MenuBox{menu.column, widest + 4};
}

// The pop-up's top edge lies on the dialog's top border and, at column 0, its left edge on
// the dialog's left border, so no border shows twice; where the lines meet they join.
void DrawMenuBar() {
    Fill(1, 0, COLS, A_NORMAL);
    for (int m = 0; m < menuCount; ++m) {
        PutMnemonic(1, menus[m].column, menus[m].title,
                    m == display.menuOpen ? A_REVERSE : A_NORMAL);
    }
    if (display.menuOpen < 0) return;
    const Menu &menu = menus[display.menuOpen];
    const MenuBox box = MenuBoxOf(display.menuOpen);
    const int bottom = 3 + menu.count;
    const int right = box.x + box.width - 1;
    DrawFrame(2, box.x, menu.count + 2, box.width, nullptr, A_NORMAL);
    for (int i = 0; i < menu.count; ++i) {
        const attr_t attr = i == display.menuItem ? A_REVERSE : A_NORMAL;
        Fill(3 + i, box.x + 1, box.width - 2, attr);
        PutMnemonic(3 + i, box.x + 2, menu.items[i].text, attr);
    }
    if (!TopDialog() || right >= COLS) return;
    if (box.x > 0) mvaddch(2, box.x, ACS_TTEE);
    mvaddch(2, right, ACS_TTEE);
    if (box.x == 0) mvaddch(bottom, 0, ACS_LTEE);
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
    PutText(LINES - 1, 0, display.runUnderWay ? display.statusText : keyLine, COLS, A_NORMAL);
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

// The rest of an ESC [ or ESC O sequence that curses did not know, read and dropped; when
// nothing follows the two bytes they were Alt with `second`.
int ReadUnknownSequence(int second) {
    KeyScan scan = {scanSequence};
    int key;
    int taken = 0;
    while (ScanPending(&scan) && (key = getch()) != ERR) {
        ScanKey(&scan, key);
        ++taken;
    }
    return taken ? ignoredKey : altFlag | second;
}

// Blocks for the next key; an ESC followed at once by another key reads as that key with
// altFlag (how terminals send Alt), a longer sequence as ignoredKey. ERR when a stop signal
// ended the wait or the terminal is gone.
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
        timeout(escapeDelayMs);
        int next = getch();
        if (next == '[' || next == 'O')
            next = ReadUnknownSequence(next);
        else if (next != ERR && next != escapeKey && next != KEY_RESIZE)
            next |= altFlag;
        timeout(-1);
        return next == ERR || next == escapeKey || next == KEY_RESIZE ? escapeKey : next;
    }
}

void OpenMenu(int index) {
    display.menuOpen = index;
    display.menuItem = 0;
}

// A command carried out by shell/commands, and the screen drawn as it leaves things. The
// bottom line shows the run's status texts while Run Tests is under way, the keys otherwise.
void Command(int32_t command) {
    display.runUnderWay = command == IDM_RUN_TESTS ? 1 : 0;
    DoCommand(command);
    display.runUnderWay = 0;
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
            view->freeScroll = 0;
            break;
        case KEY_DOWN:
            list->selected = MoveSelection(list->selected, 1, list->count);
            view->freeScroll = 0;
            break;
        case KEY_PPAGE:
            list->selected = MoveSelection(list->selected, -rows, list->count);
            view->freeScroll = 0;
            break;
        case KEY_NPAGE:
            list->selected = MoveSelection(list->selected, rows, list->count);
            view->freeScroll = 0;
            break;
        case KEY_HOME:
            list->selected = MoveSelection(list->selected, -list->count, list->count);
            view->freeScroll = 0;
            break;
        case KEY_END:
            list->selected = MoveSelection(list->selected, list->count, list->count);
            view->freeScroll = 0;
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

// ---- mouse ---------------------------------------------------------------------------

const int wheelLines = 3;

bool Within(int at, int first, int count) {
    return at >= first && at < first + count;
}

int MenuTitleAt(int y, int x) {
    if (y != 1) return -1;
    for (int m = 0; m < menuCount; ++m) {
        if (Within(x, menus[m].column, MnemonicWidth(menus[m].title))) return m;
    }
    return -1;
}

// A click on the open pop-up chooses the item under it; anywhere else it closes the pop-up,
// or opens another one when it lands on that one's title.
void MenuClick(int y, int x) {
    const Menu &menu = menus[display.menuOpen];
    const MenuBox box = MenuBoxOf(display.menuOpen);
    if (Within(y, 3, menu.count) && Within(x, box.x + 1, box.width - 2)) {
        display.menuItem = y - 3;
        ChooseMenuItem(menu.items[y - 3].command);
        return;
    }
    const int title = MenuTitleAt(y, x);
    if (title >= 0 && title != display.menuOpen) {
        OpenMenu(title);
    } else {
        display.menuOpen = -1;
    }
}

// A click on a list line selects it (and gives a Test Panel's list the focus); the wheel
// scrolls the list under the pointer, the results list when the pointer is on neither.
void DialogMouse(Dialog *dialog, int y, int x, bool click, int wheel) {
    const DialogLayout layout = LayoutDialog(dialog->kind);
    const bool panel = dialog->kind == testPanelDialog;
    const int listWidth = COLS - 4;
    const bool onResults = Within(y, layout.top + 2, layout.resultsRows) && Within(x, 2, listWidth);
    const bool onNotes = Within(y, layout.notesTop, notesRows) && Within(x, 2, listWidth);
    if (wheel) {
        const bool results = onResults || !onNotes;
        PanelList *list = results ? &dialog->contents.results : &dialog->contents.notes;
        ListView *view = results ? &dialog->resultsView : &dialog->notesView;
        view->top = ScrollTop(view->top + wheel * wheelLines, -1,
                              results ? layout.resultsRows : notesRows, list->count);
        view->freeScroll = 1;
        return;
    }
    if (!click) return;
    if (onResults || onNotes) {
        PanelList *list = onResults ? &dialog->contents.results : &dialog->contents.notes;
        ListView *view = onResults ? &dialog->resultsView : &dialog->notesView;
        const int top = onResults ? layout.top + 2 : layout.notesTop;
        if (panel) dialog->focus = onResults ? focusResults : focusNotes;
        if (view->top + y - top < list->count) {
            list->selected = view->top + y - top;
            view->freeScroll = 0;
        }
        return;
    }
    if (!panel || y != layout.buttonsRow) return;
    if (Within(x, RunTestsButtonColumn(), runTestsWidth)) {
        dialog->focus = focusRunTests;
        Command(IDM_RUN_TESTS);
    } else if (Within(x, ExitButtonColumn(), exitWidth)) {
        dialog->focus = focusExit;
        Command(IDM_EXIT);
    }
}

// The button-1 press counts as the click; wheel steps come as buttons 4 (up) and 5 (down).
void MouseKey() {
    MEVENT event;
    if (getmouse(&event) != OK) return;
    const bool click = event.bstate & BUTTON1_PRESSED;
    const int wheel = event.bstate & BUTTON4_PRESSED ? -1 : event.bstate & BUTTON5_PRESSED ? 1 : 0;
    if (display.menuOpen >= 0) {
        if (click) MenuClick(event.y, event.x);
        return;
    }
    const int title = click ? MenuTitleAt(event.y, event.x) : -1;
    if (title >= 0) {
        OpenMenu(title);
    } else if (Dialog *top = TopDialog()) {
        DialogMouse(top, event.y, event.x, click, wheel);
    }
}

// Takes the mouse event just read: whether it is a press of button 1 on the given span.
bool PressOn(int row, int column, int width) {
    MEVENT event;
    return getmouse(&event) == OK && (event.bstate & BUTTON1_PRESSED) && event.y == row &&
           Within(event.x, column, width);
}

void HandleKey(int key) {
    if (key == KEY_MOUSE) {
        MouseKey();
    } else if (key == ctrlCKey) {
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
    if (!UsableTerminal() || !newterm(nullptr, stdout, stdin)) return 0;
    display.active = 1;
    std::atexit(EndScreen);
    raw();
    noecho();
    keypad(stdscr, TRUE);
    set_escdelay(escapeDelayMs);
    // Presses and releases on their own, without waiting to tell a click from a double
    // click. Every kind the terminal reports is asked for: curses waits for the next input,
    // whatever the timeout, after a report left out of its mask.
    mouseinterval(0);
    mousemask(ALL_MOUSE_EVENTS, nullptr);
    curs_set(0);
    display.menuOpen = -1;
    TabStopColumns(panelTabStops, panelTabStopCount, display.stops);
    shellState.mainWindow = &mainWindowMark;
    std::snprintf(display.title, sizeof display.title, QR_STARTUP_TITLE);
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

// Modal: only Enter or Space on its one button, or a click on it, ends it; ESC does nothing.
void ScreenShowAboutBox() {
    display.aboutOpen = 1;
    for (;;) {
        DrawScreen();
        const int key = ReadKey();
        if (key == ERR || key == ctrlCKey) {
            shellState.quitRequested = 1;
            break;
        }
        if (IsEnter(key) || key == ' ') break;
        if (key == KEY_MOUSE && PressOn(AboutOkRow(), AboutOkColumn(), okWidth)) break;
    }
    display.aboutOpen = 0;
}

void ScreenShowTestPanel() {
    std::snprintf(display.title, sizeof display.title, QR_TEST_PANEL_TITLE);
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
    BuildRunningLog(&log->contents, pendingBlank);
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
    // Any key ends it, of the mouse only a press on its button: the release of the click
    // that started the run may still be on its way.
    while (ReadKey() == KEY_MOUSE && !PressOn(ErrorOkRow(), ErrorOkColumn(), okWidth)) {
    }
    display.failureText = nullptr;
    DrawScreen();
}

void ScreenPaintClosingRectangle() {
    display.statusText[0] = '\0';
    DrawScreen();
}

int ScreenPollEscape() {
    if (!display.active) return 0;
    for (;;) {
        // Within an ESC sequence the next byte may still be on its way.
        const int pending = ScanPending(&display.scan);
        timeout(pending ? escapeDelayMs : 0);
        const int key = getch();
        if (key == ERR) {
            if (pending && ScanPause(&display.scan)) display.escapeSeen = 1;
            break;
        }
        if (key == KEY_RESIZE) {
            DrawScreen();
        } else if (key == KEY_MOUSE) {
            MEVENT event;
            getmouse(&event);
        } else if (ScanKey(&display.scan, key)) {
            display.escapeSeen = 1;
        }
    }
    timeout(-1);
    return display.escapeSeen;
}
