// The curses layer: drawing primitives, key and mouse reading, and the terminal's modes.
#include "shell/terminal/curses_layer.h"

#include <curses.h>

#include <cerrno>
#include <cstring>

#include "shell/terminal/key_scan.h"
#include "shell/terminal/terminal_io.h"

namespace {

// Wraps curses for the text screens: it opens and closes the terminal, draws into curses' own
// screen image and turns what getch returns into the program's key codes. OpenCurses must succeed
// before anything else here is called, and ShowDrawing sends the finished image out. Every key
// read goes through OurKey, while ReadScreenKey also puts ESC sequences together. Reads share one
// curses timeout, which is set for a short wait and put back to blocking afterwards.
attr_t AttrOf(TextStyle style) {
    switch (style) {
        case reverseText:
            return A_REVERSE;
        case boldText:
            return A_BOLD;
        default:
            return A_NORMAL;
    }
}

struct KeyName {
    int curses;
    int ours;
};

const KeyName keyNames[] = {
    {KEY_UP, keyUp},         {KEY_DOWN, keyDown},      {KEY_LEFT, keyLeft}, {KEY_RIGHT, keyRight},
    {KEY_PPAGE, keyPageUp},  {KEY_NPAGE, keyPageDown}, {KEY_HOME, keyHome}, {KEY_END, keyEnd},
    {KEY_ENTER, keyEnter},   {KEY_BTAB, keyBackTab},   {KEY_F(10), keyF10}, {KEY_MOUSE, keyMouse},
    {KEY_RESIZE, keyResize},
};

// A key as getch gives it, in our codes: bytes as they are.
int OurKey(int key) {
    // ERR is negative and has to be caught before the byte range; a curses key that the table does
    // not list ends as keyOther.
    if (key == ERR) return noKey;
    if (key >= 0 && key < 256) return key;
    for (const KeyName &name : keyNames)
        if (name.curses == key) return name.ours;
    return keyOther;
}

// The rest of an ESC [ or ESC O sequence that curses did not know, read and dropped; when
// nothing follows the two bytes they were Alt with `second`.
int ReadUnknownSequence(int second) {
    KeyScan scan = {scanSequence};
    int key;
    int taken = 0;
    // Relies on the short timeout ReadScreenKey has set: with a blocking getch, Alt+[ would hang
    // here until another key came.
    while (ScanPending(&scan) && (key = getch()) != ERR) {
        ScanKey(&scan, key);
        ++taken;
    }
    return taken ? ignoredKey : altFlag | second;
}

}  // namespace

int OpenCurses() {
    // newterm returns null when the terminal cannot be set up, where initscr would end the
    // program.
    if (!newterm(nullptr, stdout, stdin)) return 0;
    // Raw mode delivers Ctrl+C and Ctrl+Z as bytes instead of signals.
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
    return 1;
}

void CloseCurses() {
    endwin();
}

int ScreenRows() {
    return LINES;
}

int ScreenColumns() {
    return COLS;
}

void ClearDrawing() {
    // Unlike clear(), erase() does not force a full repaint, so the next refresh sends only the
    // cells that changed.
    erase();
}

void ShowDrawing() {
    refresh();
}

void PutText(int y, int x, const char *text, int width, TextStyle style) {
    if (y < 0 || y >= LINES || x >= COLS || width <= 0) return;
    if (x < 0) {
        int skip = -x;
        int length = static_cast<int>(std::strlen(text));
        if (skip >= length) return;
        text += skip;
        width -= skip;
        x = 0;
    }
    // Curses would wrap a longer text onto the next row: at column 70 of 80, a width of 20 becomes
    // 10.
    if (width > COLS - x) width = COLS - x;
    const attr_t attr = AttrOf(style);
    attron(attr);
    mvaddnstr(y, x, text, width);
    attroff(attr);
}

// The character after an '&' is underlined and the '&' takes no column: "&Run" fills three. Each
// cell is clipped by itself, so x also advances over cells left of the screen.
void PutMnemonic(int y, int x, const char *text, TextStyle style) {
    const attr_t attr = AttrOf(style);
    for (const char *p = text; *p && x < COLS; ++p) {
        attr_t extra = 0;
        if (*p == '&' && p[1]) {
            ++p;
            extra = A_UNDERLINE;
        }
        // Without the cast a char above 127 could be negative and overwrite the attribute bits.
        if (y >= 0 && y < LINES && x >= 0)
            mvaddch(y, x, static_cast<unsigned char>(*p) | attr | extra);
        ++x;
    }
}

int MnemonicWidth(const char *text) {
    int width = static_cast<int>(std::strlen(text));
    return std::strchr(text, '&') ? width - 1 : width;
}

void Fill(int y, int x, int width, TextStyle style) {
    for (int i = 0; i < width; ++i) PutText(y, x + i, " ", 1, style);
}

void DrawFrame(int y, int x, int height, int width, const char *caption, TextStyle captionStyle) {
    if (height < 2 || width < 2) return;
    for (int row = y; row < y + height; ++row) Fill(row, x, width, plainText);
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
    // Drawn last, over the top edge. At width 20 it gets at most 16 columns, so a piece of the
    // edge stays at both ends.
    if (caption) PutText(y, x + 2, caption, width - 4, captionStyle);
}

void DrawRule(int y, int x, int width, const char *caption, TextStyle captionStyle) {
    if (y < 0 || y >= LINES) return;
    for (int i = 0; i < width && x + i < COLS; ++i) mvaddch(y, x + i, ACS_HLINE);
    if (caption) PutText(y, x + 2, caption, width - 4, captionStyle);
}

void PutTeeDown(int y, int x) {
    mvaddch(y, x, ACS_TTEE);
}

int ReadScreenKey() {
    for (;;) {
        // ERR stands for an interrupted read as well as a failed one; clearing errno keeps an old
        // EINTR from being taken for this call's.
        errno = 0;
        int key = getch();
        if (key == ERR) {
            if (errno == EINTR && !stopSignal) continue;
            return noKey;
        }
        if (key != escapeKey) return OurKey(key);
        // A lone ESC and the start of an Alt key look alike, so only a byte arriving within this
        // delay is joined to it: ESC then x gives altFlag | 'x'.
        timeout(escapeDelayMs);
        int next = getch();
        if (next == '[' || next == 'O')
            next = ReadUnknownSequence(next);
        else if (next != ERR && next != escapeKey && next != KEY_RESIZE)
            next = OurKey(next) | altFlag;
        timeout(-1);
        return next == ERR || next == escapeKey || next == KEY_RESIZE ? escapeKey : next;
    }
}

// Does not join ESC with what follows, and gives noKey when the wait runs out.
int NextTypedKey(int waitMs) {
    timeout(waitMs);
    const int key = getch();
    timeout(-1);
    return OurKey(key);
}

void DropTypedKeys() {
    flushinp();
}

bool ReadMouse(MouseReport *report) {
    MEVENT event;
    if (getmouse(&event) != OK) return false;
    report->y = event.y;
    report->x = event.x;
    report->click = event.bstate & BUTTON1_PRESSED;
    // The wheel arrives as presses of buttons 4 (-1) and 5 (1).
    report->wheel = event.bstate & BUTTON4_PRESSED ? -1 : event.bstate & BUTTON5_PRESSED ? 1 : 0;
    return true;
}
