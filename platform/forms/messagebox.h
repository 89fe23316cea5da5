#pragma once
// The class library's own message box: a modal dialog with an icon, the
// wrapped text and one OK button, centred on the screen.
#include "platform/system/ansistring.h"

inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONERROR = MB_ICONHAND;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONASTERISK = MB_ICONINFORMATION;
inline constexpr int IDOK = 1;

// Disables the program's other windows while it is open; returns IDOK.
int ShowMessageBox(const System::AnsiString& text, const System::AnsiString& caption, unsigned flags);
