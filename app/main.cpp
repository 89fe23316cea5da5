// The desktop program: real windows through SDL, then the classic entry.
#include <cstdio>
#include <memory>

#include "app/winmain.h"
#include "platform/accessibility/atspibridge.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/forms/application.h"
#include "platform/forms/classlibrary.h"
#include "platform/graphics/fontface.h"
#include "platform/windows/resources.h"

// The game window's client area (forms/GameWindow.dfm), the largest window
// the program shows: the desktop's scale is lowered until it fits the screen.
constexpr SIZE kLargestWindow{632, 453};

int main() {
    std::unique_ptr<TClassLibrary> library;
    try {
        SkipComposeTable();
        // Fontconfig's set-up runs beside the display's instead of after it.
        PrepareFonts();
        library = std::make_unique<TClassLibrary>(CreateSdlBackend("Der Flitzquast", kLargestWindow));
    } catch (...) {
        // Without a display there is nowhere to show an error box.
        std::fprintf(stderr, "Der Flitzquast: %s\n", ExceptionReason(std::current_exception()));
        return 1;
    }
    // Screen readers: only the desktop program has one; it goes before the windows.
    const std::unique_ptr<TAccessibilityBridge> accessibility = StartAccessibilityBridge(*Application);
    return WinMain(HInstance, nullptr, nullptr, 0);
}
