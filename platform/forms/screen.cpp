#include "platform/forms/screen.h"

#include "platform/controls/form.h"
#include "platform/windows/window.h"

TScreen* Screen = nullptr;

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TForm* TScreen::ActiveForm() const { return dynamic_cast<TForm*>(FindControl(GetActiveWindow())); }
