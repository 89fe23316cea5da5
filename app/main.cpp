// The desktop program: real windows through SDL, then the classic entry.
#include <cstdio>

#include "app/winmain.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/system/exception.h"
#include "platform/windows/backend.h"
#include "platform/windows/resources.h"

int main() {
    try {
        SetBackend(CreateSdlBackend("Der Flitzquast"));
    } catch (const System::Exception& exception) {
        // Without a display there is nowhere to show an error box.
        std::fprintf(stderr, "Der Flitzquast: %s\n", exception.Message().c_str());
        return 1;
    }
    return WinMain(HInstance, nullptr, nullptr, 0);
}
