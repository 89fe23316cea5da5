#pragma once
// A key as the desktop's accessibility registry describes it: the X keysym,
// the keycode of its place on a standard keyboard, and the text a screen
// reader echoes. The program knows only virtual keys, so the keycode is
// that of the key's usual place.
#include <optional>
#include <string>

struct TRegistryKey {
    int keysym = 0;
    int keycode = 0;
    std::string text;   // the character, or the keysym's name
    bool printable = false;
};

std::optional<TRegistryKey> RegistryKey(int virtualKey, bool shift);
