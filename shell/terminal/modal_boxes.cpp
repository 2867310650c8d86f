// The About and error boxes, drawn through the curses layer.
#include "shell/terminal/modal_boxes.h"

#include <cstring>

#include "resources/program_text.h"
#include "shell/terminal/curses_layer.h"

namespace {

const int aboutWidth = 58;
const int aboutHeight = 17;
const int okWidth = 6;  // "[ OK ]"

// Centred, but no higher than row 2, below the title and menu bars: 40 rows give 11, 20 give 2
// instead of 1.
int AboutTop() {
    return (ScreenRows() - aboutHeight) / 2 > 2 ? (ScreenRows() - aboutHeight) / 2 : 2;
}
int AboutLeft() {
    return (ScreenColumns() - aboutWidth) / 2;
}

const int errorHeight = 7;

// The message starts 4 columns into the box and may take width - 6, so the 8 extra columns keep it
// whole; up to 26 characters the minimum of 34 holds.
int ErrorWidth(const char *message) {
    const int textWidth = static_cast<int>(std::strlen(message));
    return textWidth + 8 > 34 ? textWidth + 8 : 34;
}
int ErrorTop() {
    return (ScreenRows() - errorHeight) / 2;
}
int ErrorLeft(const char *message) {
    return (ScreenColumns() - ErrorWidth(message)) / 2;
}

}  // namespace

// Worked out from the current screen size at each call, so after a resize the click test follows
// the redrawn button.
ButtonPlace AboutOkButton() {
    return ButtonPlace{AboutTop() + 15, AboutLeft() + (aboutWidth - okWidth) / 2, okWidth};
}

void DrawAboutBox() {
    const int y = AboutTop();
    const int x = AboutLeft();
    DrawFrame(y, x, aboutHeight, aboutWidth, " About The Program", boldText);
    // Lines fill the rows from y + 1; more than 14 would reach the button at y + 15.
    for (int i = 0; i < aboutLineCount; ++i) {
        const int length = static_cast<int>(std::strlen(aboutLines[i]));
        PutText(y + 1 + i, x + (aboutWidth - length) / 2, aboutLines[i], aboutWidth - 2, plainText);
    }
    const ButtonPlace ok = AboutOkButton();
    PutText(ok.row, ok.column, "[ OK ]", ok.width, reverseText);
}

// Needs the same message as DrawErrorBox, or the columns differ.
ButtonPlace ErrorOkButton(const char *message) {
    return ButtonPlace{ErrorTop() + 4, ErrorLeft(message) + (ErrorWidth(message) - okWidth) / 2,
                       okWidth};
}

void DrawErrorBox(const char *message) {
    const int width = ErrorWidth(message);
    const int y = ErrorTop();
    const int x = ErrorLeft(message);
    DrawFrame(y, x, errorHeight, width, "ERROR WILL EXIT", boldText);
    PutText(y + 2, x + 2, "!", 1, boldText);
    PutText(y + 2, x + 4, message, width - 6, plainText);
    const ButtonPlace ok = ErrorOkButton(message);
    PutText(ok.row, ok.column, "[ OK ]", ok.width, reverseText);
}
