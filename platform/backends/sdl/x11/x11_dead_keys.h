#pragma once
// Dead keys as Windows types them, from the keysyms of X key presses, for
// where nothing else composes (SkipComposeTable): a dead key types nothing
// yet; the next key that has a character types the letter both make where
// Windows-1252 has it (é, â, ñ, ü), else the accent and then its own
// character (^5); Space types the accent alone; another dead key types both
// accents. Keys without a character (Shift, the arrows) leave the accent
// waiting.
#include <optional>
#include <string>

struct SDL_SysWMmsg;

// The keysym of an X key press SDL passed on, with its modifiers and
// layout applied but nothing composed; empty for any other event.
std::optional<unsigned long> X11KeyPress(const SDL_SysWMmsg& message);

class X11DeadKeys {
public:
    // What a press of that keysym types, UTF-8, where a dead key decides it
    // (nothing, for a dead key itself); empty where the key types what it
    // always does.
    std::optional<std::string> Press(unsigned long keysym);

private:
    unsigned long FWaiting = 0;   // the dead key pressed last, 0 for none
};
