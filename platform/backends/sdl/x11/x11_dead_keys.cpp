#include "platform/backends/sdl/x11/x11_dead_keys.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/system/ansistring.h"

namespace {

struct Accent {
    unsigned long deadKey;
    char32_t alone;       // 0 where Windows-1252 has no accent of its own for it
    const char32_t* bases;   // each with the letter of the same place in made
    const char32_t* made;
};

// Only letters Windows-1252 has: anything else would reach the edit fields as '?'.
constexpr Accent kAccents[] = {
    {XK_dead_grave, U'`', U"AEIOUaeiou", U"ÀÈÌÒÙàèìòù"},
    {XK_dead_acute, U'´', U"AEIOUYaeiouy", U"ÁÉÍÓÚÝáéíóúý"},
    {XK_dead_circumflex, U'^', U"AEIOUaeiou", U"ÂÊÎÔÛâêîôû"},
    {XK_dead_tilde, U'~', U"ANOano", U"ÃÑÕãñõ"},
    {XK_dead_diaeresis, U'¨', U"AEIOUYaeiouy", U"ÄËÏÖÜŸäëïöüÿ"},
    {XK_dead_abovering, U'°', U"Aa", U"Åå"},
    {XK_dead_cedilla, U'¸', U"Cc", U"Çç"},
    {XK_dead_macron, U'¯', U"", U""},
    {XK_dead_caron, 0, U"SZsz", U"ŠŽšž"},
};

const Accent* AccentOf(unsigned long keysym) {
    for (const Accent& accent : kAccents)
        if (accent.deadKey == keysym) return &accent;
    return nullptr;
}

// The printable character a keysym types; 0 for none (modifiers, control
// and function keys) and for the legacy keysyms of other scripts.
char32_t CharacterOf(unsigned long keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return static_cast<char32_t>(keysym);
    if (keysym >= 0x1000100 && keysym <= 0x110FFFF) return static_cast<char32_t>(keysym - 0x1000000);
    if (keysym >= 0x20A0 && keysym <= 0x20AC) return static_cast<char32_t>(keysym);   // currency signs, as in Unicode
    if (keysym == XK_KP_Space) return U' ';
    if ((keysym >= XK_KP_Multiply && keysym <= XK_KP_9) || keysym == XK_KP_Equal)
        return static_cast<char32_t>(keysym - XK_KP_Space);   // the keypad's follow ASCII
    return 0;
}

// Nothing for no character.
void Append(std::string& to, char32_t c) {
    if (c != 0) System::AppendUtf8(to, c);
}

}  // namespace

std::optional<unsigned long> X11KeyPress(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != KeyPress) return std::nullopt;
    XKeyEvent key = message.msg.x11.event.xkey;
    KeySym keysym = NoSymbol;
    char text[8];
    XLookupString(&key, text, sizeof text, &keysym, nullptr);
    return keysym;
}

std::optional<std::string> X11DeadKeys::Press(unsigned long keysym) {
    const Accent* waiting = AccentOf(FWaiting);
    if (const Accent* dead = AccentOf(keysym)) {
        FWaiting = waiting ? 0 : keysym;
        std::string typed;
        if (waiting) {
            Append(typed, waiting->alone);
            Append(typed, dead->alone);
        }
        return typed;
    }
    const char32_t c = CharacterOf(keysym);
    if (!waiting || c == 0) return std::nullopt;
    FWaiting = 0;
    std::string typed;
    for (std::size_t i = 0; waiting->bases[i]; ++i)
        if (waiting->bases[i] == c) {
            Append(typed, waiting->made[i]);
            return typed;
        }
    Append(typed, waiting->alone);
    if (c != U' ') Append(typed, c);
    return typed;
}
