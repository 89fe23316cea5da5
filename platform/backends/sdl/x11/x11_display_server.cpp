#include "platform/backends/sdl/x11/x11_display_server.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/backends/sdl/scale.h"
#include "platform/backends/sdl/x11/x11_picture.h"
#include "platform/backends/sdl/x11/x11_presenter.h"
#include "platform/backends/sdl/x11/x11_support.h"

namespace {

class X11DisplayServer final : public DisplayServer {
public:
    X11DisplayServer() {
        // Plain X11 images: the OpenGL path costs about 85 MB for the same pixels.
        // Elsewhere (Wayland) there are no plain images, only SDL's textures.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The window manager's word on full screen comes as a change of the window's state.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        SDL_SetEventFilter(
            [](void*, SDL_Event* event) {
                return event->type == SDL_SYSWMEVENT && X11Picture::IsTakenNote(*event->syswm.msg) ? 0 : 1;
            },
            nullptr);
    }
    ~X11DisplayServer() override { SDL_SetEventFilter(nullptr, nullptr); }

    // X11 programs scale themselves.
    std::optional<int> DesktopScale(SDL_Window* probe) const override {
        const std::string dpi = X11Resource(probe, "Xft.dpi", "Xft.Dpi");
        return ::DesktopScale(SDL_getenv("GDK_SCALE"), dpi.c_str());
    }
    std::unique_ptr<Presenter> PresenterFor(SDL_Window* window) const override {
        return std::make_unique<X11Presenter>(window);
    }

    void ApplyFrameHints(SDL_Window* window, FrameStyle frame, const FrameButtons& buttons,
                         const std::string& iconName) override {
        ApplyX11FrameHints(window, frame, buttons, iconName);
    }
    std::optional<RECT> FrameExtents(SDL_Window* window) override { return X11FrameExtents(window); }
    void PlaceFrame(SDL_Window* window, POINT clientOrigin, const RECT& frame) override {
        PlaceX11Frame(window, clientOrigin, frame);
    }
    void ApplyOwner(SDL_Window* window, SDL_Window* owner, bool modal) override { ApplyX11Owner(window, owner, modal); }
    // SDL would move the window again after the window manager placed it.
    bool KeepsSizeLimitsWhileHidden() const override { return true; }

    bool HasFullScreen() const override { return true; }
    bool ShowFullScreen(SDL_Window* window, bool) override { return RequestX11FullScreen(window, true); }
    bool SwitchFullScreen(SDL_Window* window, bool fullScreen, SIZE) override {
        RequestX11FullScreen(window, !fullScreen);
        return false;
    }
    bool StateChanged(const SDL_SysWMmsg& message, SDL_Window* window) const override {
        return X11StateChanged(message, window);
    }
    bool FullScreen(SDL_Window* window) const override { return X11FullScreen(window); }
    void ReleaseSize(SDL_Window* window) override { ReleaseX11Size(window); }
    void RestoreWindow(SDL_Window* window, SIZE own, POINT clientOrigin, const RECT& frame) override {
        RestoreX11Window(window, own, clientOrigin, frame);
    }
};

}  // namespace

std::unique_ptr<DisplayServer> MakeX11DisplayServer() { return std::make_unique<X11DisplayServer>(); }
