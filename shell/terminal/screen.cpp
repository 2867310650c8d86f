// The interactive program on a curses display. The main window is the whole terminal: title
// bar, menu bar, the newest dialog, the status line at the bottom. One key loop dispatches
// to the open menu, the modal box or the dialog on top; mouse clicks and the wheel reach the
// same places where the terminal reports them. This file keeps the dialog stack, the key
// loops and the front-end operations; where a dialog's parts go is dialog_layout's, the
// About and error boxes are modal_boxes'; it draws and reads through the curses layer.
#include "shell/terminal/screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/frontend.h"
#include "core/settings.h"
#include "resources/program_text.h"
#include "resources/resource.h"
#include "shell/commands.h"
#include "shell/panels.h"
#include "shell/terminal/curses_layer.h"
#include "shell/terminal/dialog_layout.h"
#include "shell/terminal/key_scan.h"
#include "shell/terminal/list_view.h"
#include "shell/terminal/menu_bar.h"
#include "shell/terminal/modal_boxes.h"
#include "shell/terminal/terminal_check.h"

namespace {

enum DialogKind { testPanelDialog, runningLogDialog };
enum PanelFocus { focusResults, focusNotes, focusRunTests, focusExit, focusCount };

struct Dialog {
    int inUse;               // the slot holds a dialog
    DialogKind kind;         // Test Panel or Tests Running Log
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
    int active;            // curses owns the terminal
    char title[256];       // the main window's title
    char statusText[256];  // drawn on the bottom line during a run
    int runUnderWay;       // a run is being made; the bottom line shows the keys otherwise
    long nextOrder;        // the order the next dialog gets
    Dialog dialogs[maxDialogs];
    int aboutOpen;            // the About box is up
    const char *failureText;  // the error box's message while it is up
    int escapeSeen;           // a lone ESC or Ctrl-C read during a run
    KeyScan scan;             // where the keys read during the run leave an ESC sequence
};

TerminalScreen display;
int mainWindowMark;  // what shellState.mainWindow points at: the terminal itself

const char keyLine[] = "F10 menu   Tab next   Enter choose   Esc cancels a run";

bool IsEnter(int key) {
    return key == '\n' || key == '\r' || key == keyEnter;
}

bool Within(int at, int first, int count) {
    return at >= first && at < first + count;
}

// ---- drawing -------------------------------------------------------------------------

// One of a dialog's two lists, with where it stands.
struct DialogList {
    PanelList *list;
    ListView *view;
    ListPlace place;
};

DialogList ListOf(Dialog *dialog, bool results) {
    const DialogLayout layout =
        LayoutDialog(dialog->kind == testPanelDialog, dialog->contents.notes);
    const int listWidth = ScreenColumns();
    if (results)
        return DialogList{&dialog->contents.results, &dialog->resultsView,
                          ListPlace{layout.top + 2, 0, layout.resultsRows, listWidth}};
    return DialogList{&dialog->contents.notes, &dialog->notesView,
                      ListPlace{layout.notesTop, 0, layout.notesRows, listWidth}};
}

void DrawDialog(Dialog *dialog) {
    const bool panel = dialog->kind == testPanelDialog;
    const DialogLayout layout = LayoutDialog(panel, dialog->contents.notes);
    const int columns = ScreenColumns();
    DrawRule(layout.top, 0, columns, panel ? " Test Panel" : " Tests Running Log", boldText);
    DrawRule(layout.top + 1, 0, columns, " Results",
             panel && dialog->focus == focusResults ? reverseText : plainText);
    DrawRule(layout.notesTop - 1, 0, columns, " Notes",
             panel && dialog->focus == focusNotes ? reverseText : plainText);
    DrawRule(layout.top + layout.height - 1, 0, columns, nullptr, plainText);
    // After the rules, which carry the lists' marks of more to see.
    const DialogList results = ListOf(dialog, true);
    DrawList(*results.list, results.view, results.place);
    const DialogList notes = ListOf(dialog, false);
    DrawList(*notes.list, notes.view, notes.place);
    if (!panel) return;
    PutText(layout.buttonsRow, RunTestsButtonColumn(), "[ Run Tests ]", runTestsWidth,
            dialog->focus == focusRunTests ? reverseText : plainText);
    PutText(layout.buttonsRow, ExitButtonColumn(), "[ Exit ]", exitWidth,
            dialog->focus == focusExit ? reverseText : plainText);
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
    const int columns = ScreenColumns();
    ClearDrawing();
    Fill(0, 0, columns, reverseText);
    PutText(0, 0, display.title, columns, reverseText);
    if (Dialog *top = TopDialog()) DrawDialog(top);
    if (display.aboutOpen) DrawAboutBox();
    if (display.failureText) DrawErrorBox(display.failureText);
    DrawMenuBar(TopDialog() != nullptr);
    PutText(ScreenRows() - 1, 0, display.runUnderWay ? display.statusText : keyLine, columns,
            plainText);
    ShowDrawing();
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

// Once a run has begun the results open with the heading block; it stays above the rows.
void KeepHeadingInView(Dialog *dialog) {
    dialog->resultsView.fixedLines = dialog->contents.wideResults ? panelHeadingLines : 0;
}

void DestroyDialog(WindowHandle handle) {
    if (handle) static_cast<Dialog *>(handle)->inUse = 0;
}

// ---- keys ----------------------------------------------------------------------------

// Blocks for the next key, as the curses layer reads it; a resize redraws on the way.
int ReadKey() {
    for (;;) {
        const int key = ReadScreenKey();
        if (key != keyResize) return key;
        DrawScreen();
    }
}

// A command carried out by shell/commands, and the screen drawn as it leaves things. The
// bottom line shows the run's status texts while Run Tests is under way, the keys otherwise.
void Command(int32_t command) {
    display.runUnderWay = command == IDM_RUN_TESTS ? 1 : 0;
    DoCommand(command);
    display.runUnderWay = 0;
    DrawScreen();
}

// The menu item chosen (the menu already closed), if any, carried out.
void ChooseMenuItem(int32_t command) {
    if (command == 0) return;
    DrawScreen();
    Command(command);
}

void PanelKey(Dialog *dialog, int key) {
    if (key == '\t') {
        dialog->focus = (dialog->focus + 1) % focusCount;
    } else if (key == keyBackTab) {
        dialog->focus = (dialog->focus + focusCount - 1) % focusCount;
    } else if (dialog->focus == focusRunTests || dialog->focus == focusExit) {
        if (IsEnter(key) || key == ' ')
            Command(dialog->focus == focusRunTests ? IDM_RUN_TESTS : IDM_EXIT);
    } else {
        const DialogList focused = ListOf(dialog, dialog->focus == focusResults);
        ListKey(focused.list, focused.view, focused.place.rows, key);
    }
}

// ---- mouse ---------------------------------------------------------------------------

bool OnList(const DialogList &list, int y, int x) {
    return Within(y, list.place.y, list.place.rows) && Within(x, list.place.x, list.place.width);
}

// A click on a list line selects it (and gives a Test Panel's list the focus); the wheel
// scrolls the list under the pointer, the results list when the pointer is on neither.
void DialogMouse(Dialog *dialog, int y, int x, bool click, int wheel) {
    const bool panel = dialog->kind == testPanelDialog;
    const DialogLayout layout = LayoutDialog(panel, dialog->contents.notes);
    const bool onResults = OnList(ListOf(dialog, true), y, x);
    const bool onNotes = OnList(ListOf(dialog, false), y, x);
    if (wheel) {
        const DialogList scrolled = ListOf(dialog, onResults || !onNotes);
        ListWheel(*scrolled.list, scrolled.view, scrolled.place, wheel);
        return;
    }
    if (!click) return;
    if (onResults || onNotes) {
        const DialogList clicked = ListOf(dialog, onResults);
        if (panel) dialog->focus = onResults ? focusResults : focusNotes;
        ListClick(clicked.list, clicked.view, clicked.place, y - clicked.place.y);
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

// The button-1 press counts as the click; the wheel's steps come as its own.
void MouseKey() {
    MouseReport report;
    if (!ReadMouse(&report)) return;
    if (menuBar.open >= 0) {
        if (report.click) ChooseMenuItem(MenuClick(report.y, report.x));
        return;
    }
    const int title = report.click ? MenuTitleAt(report.y, report.x) : -1;
    if (title >= 0) {
        OpenMenu(title);
    } else if (Dialog *top = TopDialog()) {
        DialogMouse(top, report.y, report.x, report.click, report.wheel);
    }
}

// Takes the mouse event just read: whether it is a press of button 1 on the given span.
bool PressOn(ButtonPlace button) {
    MouseReport report;
    return ReadMouse(&report) && report.click && report.y == button.row &&
           Within(report.x, button.column, button.width);
}

void HandleKey(int key) {
    if (key == keyMouse) {
        MouseKey();
    } else if (key == ctrlCKey) {
        shellState.quitRequested = 1;
    } else if (menuBar.open >= 0) {
        ChooseMenuItem(MenuKey(key));
    } else if (key == keyF10) {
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
    if (!UsableTerminal() || !OpenCurses()) return 0;
    display.active = 1;
    std::atexit(EndScreen);
    CloseMenu();
    shellState.mainWindow = &mainWindowMark;
    std::snprintf(display.title, sizeof display.title, QR_STARTUP_TITLE);
    DrawScreen();
    return 1;
}

void RunScreen() {
    while (!shellState.quitRequested) {
        DrawScreen();
        const int key = ReadKey();
        if (key == noKey) {
            shellState.quitRequested = 1;
        } else {
            HandleKey(key);
        }
    }
}

void EndScreen() {
    if (!display.active) return;
    CloseCurses();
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
        if (key == noKey || key == ctrlCKey) {
            shellState.quitRequested = 1;
            break;
        }
        if (IsEnter(key) || key == ' ') break;
        if (key == keyMouse && PressOn(AboutOkButton())) break;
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
        KeepHeadingInView(panel);
        shellState.testPanelWindow = panel;
    }
    DrawScreen();
}

void ScreenRefreshRunningLog() {
    DestroyDialog(shellState.runningLogWindow);
    Dialog *log = NewDialog(runningLogDialog);
    BuildRunningLog(&log->contents, pendingBlank);
    KeepHeadingInView(log);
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
    if (display.active) ShowDrawing();
}

void ScreenReportFailure(const char *message) {
    display.failureText = message;
    DropTypedKeys();
    DrawScreen();
    // Any key ends it, of the mouse only a press on its button: the release of the click
    // that started the run may still be on its way.
    while (ReadKey() == keyMouse && !PressOn(ErrorOkButton(display.failureText))) {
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
        const int key = NextTypedKey(pending ? escapeDelayMs : 0);
        if (key == noKey) {
            if (pending && ScanPause(&display.scan)) display.escapeSeen = 1;
            break;
        }
        if (key == keyResize) {
            DrawScreen();
        } else if (key == keyMouse) {
            MouseReport dropped;
            ReadMouse(&dropped);
        } else if (ScanKey(&display.scan, key)) {
            display.escapeSeen = 1;
        }
    }
    return display.escapeSeen;
}
