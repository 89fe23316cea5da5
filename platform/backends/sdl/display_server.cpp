#include "platform/backends/sdl/display_server.h"

#include <SDL.h>

#ifdef FLITZ_HAVE_X11
#include "platform/backends/sdl/x11/x11_display_server.h"
#include "platform/backends/sdl/x11/x11_support.h"
#endif
#ifdef FLITZ_HAVE_WAYLAND
#include "platform/backends/sdl/wayland/wayland_display_server.h"
#endif

std::optional<int> DisplayServer::DesktopScale(SDL_Window*) const { return std::nullopt; }
std::unique_ptr<Presenter> DisplayServer::PresenterFor(SDL_Window* window) const {
    return std::make_unique<Presenter>(window);
}
void DisplayServer::ApplyFrameHints(SDL_Window*, FrameStyle, const FrameButtons&, const std::string&) {}
std::optional<RECT> DisplayServer::FrameExtents(SDL_Window*) { return std::nullopt; }
void DisplayServer::PlaceFrame(SDL_Window*, POINT, const RECT&) {}
void DisplayServer::ApplyOwner(SDL_Window*, SDL_Window*, bool) {}
void DisplayServer::ShowOwner(SDL_Window*, SDL_Window*) {}
bool DisplayServer::ShowFullScreen(SDL_Window*, bool) { return false; }
bool DisplayServer::SwitchFullScreen(SDL_Window*, bool, SIZE) { return false; }
void DisplayServer::EndFullScreen(SDL_Window*, bool, SIZE) {}
std::optional<bool> DisplayServer::FullScreenAfterResize(SDL_Window*, SIZE) const { return std::nullopt; }
bool DisplayServer::StateChanged(const SDL_SysWMmsg&, SDL_Window*) const { return false; }
bool DisplayServer::FrameReported(const SDL_SysWMmsg&, SDL_Window*) const { return false; }
bool DisplayServer::FullScreen(SDL_Window*) const { return false; }
void DisplayServer::ReleaseSize(SDL_Window*) {}
void DisplayServer::RestoreWindow(SDL_Window*, SIZE, POINT, const RECT&) {}
void DisplayServer::BeforeSleep(SDL_Window*) {}
void DisplayServer::BeforeHide(SDL_Window*) {}

namespace {

// Any other driver, or one whose library the backend was built without.
class PlainDisplayServer final : public DisplayServer {};

bool Named(const char* driver, const char* name) { return driver && SDL_strcmp(driver, name) == 0; }

}  // namespace

void PrepareDisplayServers() {
#ifdef FLITZ_HAVE_X11
    InstallX11ErrorFilter();
#endif
#ifdef FLITZ_HAVE_WAYLAND
    PrepareWayland();
#endif
}

bool ShowsNothing(const char* driver) { return Named(driver, "offscreen") || Named(driver, "dummy"); }

std::unique_ptr<DisplayServer> ChooseDisplayServer([[maybe_unused]] const char* driver) {
#ifdef FLITZ_HAVE_X11
    if (Named(driver, "x11")) return MakeX11DisplayServer();
#endif
#ifdef FLITZ_HAVE_WAYLAND
    if (Named(driver, "wayland")) return MakeWaylandDisplayServer();
#endif
    return std::make_unique<PlainDisplayServer>();
}
