#include "platform/backends/sdl/x11/x11_display_server.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <deque>
#include <utility>

#include "platform/backends/sdl/scale.h"
#include "platform/backends/sdl/x11/x11_dead_keys.h"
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
        // The window manager's word on full screen comes as a change of the
        // window's state; key presses come with their keysyms.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        SDL_SetEventFilter([](void* server, SDL_Event* event) { return static_cast<X11DisplayServer*>(server)->Queue(*event); },
                           this);
    }
    ~X11DisplayServer() override { SDL_SetEventFilter(nullptr, nullptr); }

    std::optional<std::string> TextOfKeyPress() override {
        if (FTyped.empty()) return std::nullopt;
        std::optional<std::string> typed = std::move(FTyped.front());
        FTyped.pop_front();
        return typed;
    }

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
        return X11PropertyChanged(message, window, "_NET_WM_STATE");
    }
    bool FrameReported(const SDL_SysWMmsg& message, SDL_Window* window) const override {
        return X11PropertyChanged(message, window, "_NET_FRAME_EXTENTS");
    }
    bool FullScreen(SDL_Window* window) const override { return X11FullScreen(window); }
    void ReleaseSize(SDL_Window* window) override { ReleaseX11Size(window); }
    void RestoreWindow(SDL_Window* window, SIZE own, POINT clientOrigin, const RECT& frame) override {
        RestoreX11Window(window, own, clientOrigin, frame);
    }

private:
    // As SDL queues each event (1 keeps it): an X key press comes just before
    // SDL's press for it, and that before SDL's text for it.
    int Queue(const SDL_Event& event) {
        switch (event.type) {
            case SDL_SYSWMEVENT: {
                const SDL_SysWMmsg& message = *event.syswm.msg;
                if (X11Picture::IsTakenNote(message)) return 0;
                if (const std::optional<unsigned long> keysym = FDeadKeysOurs ? X11KeyPress(message) : std::nullopt) {
                    FNextPress = FDeadKeys.Press(*keysym);
                    FDropsText = false;
                }
                return 1;
            }
            case SDL_KEYDOWN:
                if (!FDeadKeysOurs) return 1;
                FDropsText = FNextPress.has_value();
                FTyped.push_back(std::exchange(FNextPress, std::nullopt));
                return 1;
            case SDL_TEXTINPUT: return FDropsText ? 0 : 1;
            default: return 1;
        }
    }

    // Xlib composes with any table but the empty one SkipComposeTable gives
    // it, and dead keys never reach SDL then; an input method composes itself.
    static bool NothingComposes() {
        const char* table = SDL_getenv("XCOMPOSEFILE");
        return table && SDL_strcmp(table, "/dev/null") == 0 && !SDL_getenv("XMODIFIERS");
    }

    const bool FDeadKeysOurs = NothingComposes();
    X11DeadKeys FDeadKeys;
    std::optional<std::string> FNextPress;   // for SDL's press to come
    std::deque<std::optional<std::string>> FTyped;   // for SDL's presses queued, in order
    bool FDropsText = false;   // SDL's text for the press queued last
};

}  // namespace

std::unique_ptr<DisplayServer> MakeX11DisplayServer() { return std::make_unique<X11DisplayServer>(); }
