#include "platform/accessibility/registrykey.h"

#include <array>
#include <cstring>

#include "platform/windows/messages.h"

namespace {

struct Named {
    int virtualKey, keysym, keycode;
    const char* name;
};

// evdev keycodes (X adds 8 to the kernel's): the places on a PC keyboard.
constexpr std::array kNamed{
    Named{VK_BACK, 0xff08, 22, "BackSpace"}, Named{VK_TAB, 0xff09, 23, "Tab"},
    Named{VK_RETURN, 0xff0d, 36, "Return"},  Named{VK_ESCAPE, 0xff1b, 9, "Escape"},
    Named{VK_SHIFT, 0xffe1, 50, "Shift_L"},  Named{VK_CONTROL, 0xffe3, 37, "Control_L"},
    Named{VK_MENU, 0xffe9, 64, "Alt_L"},     Named{VK_PRIOR, 0xff55, 112, "Prior"},
    Named{VK_NEXT, 0xff56, 117, "Next"},     Named{VK_END, 0xff57, 115, "End"},
    Named{VK_HOME, 0xff50, 110, "Home"},     Named{VK_LEFT, 0xff51, 113, "Left"},
    Named{VK_UP, 0xff52, 111, "Up"},         Named{VK_RIGHT, 0xff53, 114, "Right"},
    Named{VK_DOWN, 0xff54, 116, "Down"},     Named{0x2D, 0xff63, 118, "Insert"},
    Named{VK_DELETE, 0xffff, 119, "Delete"},
};

// Letters by their place, row by row from the top.
constexpr const char* kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr int kLetterRowStart[] = {24, 38, 52};

}  // namespace

std::optional<TRegistryKey> RegistryKey(int virtualKey, bool shift) {
    for (const Named& named : kNamed)
        if (named.virtualKey == virtualKey) return TRegistryKey{named.keysym, named.keycode, named.name, false};
    if (virtualKey == VK_SPACE) return TRegistryKey{0x20, 65, " ", true};
    if (virtualKey >= '0' && virtualKey <= '9')
        return TRegistryKey{virtualKey, virtualKey == '0' ? 19 : 10 + (virtualKey - '1'), std::string(1, static_cast<char>(virtualKey)), true};
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        const char letter = static_cast<char>(shift ? virtualKey : virtualKey - 'A' + 'a');
        const char lower = static_cast<char>(virtualKey - 'A' + 'a');
        for (int row = 0; row < 3; ++row)
            if (const char* at = std::strchr(kLetterRows[row], lower))
                return TRegistryKey{letter, kLetterRowStart[row] + static_cast<int>(at - kLetterRows[row]), std::string(1, letter), true};
    }
    if (virtualKey >= 0x70 && virtualKey <= 0x7B) {   // F1..F12
        const int n = virtualKey - 0x70;
        return TRegistryKey{0xffbe + n, n < 10 ? 67 + n : 95 + (n - 10), "F" + std::to_string(n + 1), false};
    }
    return std::nullopt;
}
