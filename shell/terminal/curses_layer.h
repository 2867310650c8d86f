// The curses layer: the one file of the screen that talks to curses. It draws text, frames
// and the joins of their lines, reads keys (telling Alt+key and stray ESC sequences apart)
// and mouse reports, and gives the rest of the screen the terminal's size and its own key
// codes, so that no other file of the screen needs curses.
#pragma once

#include <cstdint>

// How text is drawn.
enum TextStyle { plainText, reverseText, boldText };

// The keys the screen tells apart besides bytes (0 to 255), with their own codes. A key
// that came right after an ESC carries altFlag; a sequence read whole that means nothing
// here is ignoredKey.
enum ScreenKey {
    noKey = -1,  // the wait was ended by a stop signal, or the terminal is gone
    keyUp = 0x1000,
    keyDown,
    keyLeft,
    keyRight,
    keyPageUp,
    keyPageDown,
    keyHome,
    keyEnd,
    keyEnter,
    keyBackTab,
    keyF10,
    keyMouse,   // a mouse report, to be taken with ReadMouse
    keyResize,  // the terminal changed its size
    keyOther,   // any other key curses read whole
};
const int altFlag = 0x10000;
const int ignoredKey = 0x20000;

// Takes over the terminal on standard input and output (raw keys, no echo, keypad keys,
// mouse reports, no cursor); 0 when curses cannot.
int OpenCurses();
// Gives the terminal back.
void CloseCurses();

int ScreenRows();
int ScreenColumns();

// Clears what will be drawn; ShowDrawing puts what was drawn on the terminal.
void ClearDrawing();
void ShowDrawing();

// `text` at (y, x), at most `width` columns, clipped to the display.
void PutText(int y, int x, const char *text, int width, TextStyle style);
// `text` with the character after '&' underlined and the '&' itself not shown.
void PutMnemonic(int y, int x, const char *text, TextStyle style);
// Columns `text` takes as PutMnemonic draws it.
int MnemonicWidth(const char *text);
// `width` blanks from (y, x).
void Fill(int y, int x, int width, TextStyle style);
// A box with its caption (if any) in the top border; the inside is cleared.
void DrawFrame(int y, int x, int height, int width, const char *caption, TextStyle captionStyle);
// A horizontal line `width` columns long with its caption (if any) near its start.
void DrawRule(int y, int x, int width, const char *caption, TextStyle captionStyle);
// Where the side of a box meets a rule or a top border: a T pointing down.
void PutTeeDown(int y, int x);

// Blocks for the next key: an ESC followed at once by another key reads as that key with
// altFlag (how terminals send Alt), a longer sequence as ignoredKey, a lone ESC as escapeKey.
// A signal other than a stop signal does not end the wait. noKey when a stop signal ended the
// wait or the terminal is gone.
int ReadScreenKey();

// The next key typed as curses reads it, an ESC on its own, waiting at most `waitMs` (0: not
// at all); noKey when none came.
int NextTypedKey(int waitMs);

// Drops the keys typed and not yet read.
void DropTypedKeys();

// A mouse report: where it is and what it says.
struct MouseReport {
    int y;
    int x;
    bool click;  // button 1 pressed
    int wheel;   // -1 a step up, 1 a step down, 0 none
};

// Takes the report of the keyMouse just read; false when there is none.
bool ReadMouse(MouseReport *report);
