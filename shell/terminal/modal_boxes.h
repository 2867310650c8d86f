// The screen's two modal boxes, centred over the main window: About, and the error box that
// ends the program. The screen runs their key loops; these draw them and say where their
// one button stands, for the click that closes them.
#pragma once

struct ButtonPlace {
    int row;
    int column;
    int width;
};

void DrawAboutBox();
ButtonPlace AboutOkButton();

// The error box is as wide as its message needs, so its button moves with the message.
void DrawErrorBox(const char *message);
ButtonPlace ErrorOkButton(const char *message);
