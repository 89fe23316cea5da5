#pragma once
// The screen object: the program's cursors by number, the screen's size
// and the form that has the activation.
#include "platform/controls/cursortable.h"

class TForm;

class TScreen {
public:
    TScreen() = default;
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    // Screen->Cursors[5] = LoadCursor(HInstance, "Cross");
    TCursorTable& Cursors = ScreenCursors();

    int Width() const;
    int Height() const;
    // Null when no form of the program is active.
    TForm* ActiveForm() const;
};

// Made with the class library (classlibrary.h); null before and after.
extern TScreen* Screen;
