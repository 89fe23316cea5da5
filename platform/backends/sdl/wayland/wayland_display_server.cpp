#include "platform/backends/sdl/wayland/wayland_display_server.h"

#include <SDL.h>

#include "platform/backends/sdl/size_limits.h"
#include "platform/backends/sdl/wayland/wayland_support.h"

namespace {

// Whether SDL has asked for full screen (the compositor may give it unasked).
bool AskedFullScreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

// SDL 2.32 and SDL 3 make a window anew, as a new toplevel, the first time
// its surface is asked for (to draw it through GL): asked while it is still
// hidden, the toplevel the compositor sees is the one its owner is told to.
class WaylandPresenter final : public Presenter {
public:
    using Presenter::Presenter;
    void BeforeMap() override { SDL_GetWindowSurface(FWindow); }
};

class WaylandDisplayServer final : public DisplayServer {
public:
    // A Wayland compositor enlarges a window of scale 1, smoothly: ours come
    // in the output's pixels.
    std::uint32_t WindowFlags() const override { return SDL_WINDOW_ALLOW_HIGHDPI; }
    std::unique_ptr<Presenter> PresenterFor(SDL_Window* window) const override {
        return std::make_unique<WaylandPresenter>(window);
    }

    void ApplyOwner(SDL_Window* window, SDL_Window* owner, bool) override {
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) SetWaylandParent(window, owner);
    }
    void ShowOwner(SDL_Window* window, SDL_Window* owner) override { SetWaylandParent(window, owner); }

    bool HasFullScreen() const override { return true; }
    bool ShowFullScreen(SDL_Window* window, bool fullScreen) override {
        SetFullScreen(window, fullScreen, true, {});
        return true;
    }
    bool SwitchFullScreen(SDL_Window* window, bool fullScreen, SIZE own) override {
        SetFullScreen(window, fullScreen, !fullScreen, own);
        return true;
    }
    void EndFullScreen(SDL_Window* window, bool fullScreen, SIZE own) override {
        SetFullScreen(window, fullScreen, false, own);
    }
    // Of a full screen the compositor makes on its own SDL 2.26 passes on only
    // the size: a window at another size than its own shows its picture as
    // full screen does.
    std::optional<bool> FullScreenAfterResize(SDL_Window* window, SIZE own) const override {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        return AskedFullScreen(window) || width != own.cx || height != own.cy;
    }

    // What libdecor drew since the last wait shows with the next commit.
    void BeforeSleep(SDL_Window* window) override {
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) CommitWaylandWindow(window);
    }
    // libdecor's GTK frame forgets the pointer only when told it left a
    // surface that still exists: SDL destroys the frame's surfaces with the
    // window's role, the pointer on them (Return on a dialog under the
    // pointer), and the next click elsewhere crashes in the frame. Unmapped
    // first, the compositor tells it while they still exist.
    void BeforeHide(SDL_Window* window) override {
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) UnmapWaylandWindow(window);
    }
    // SDL 2.26 leaves a Wayland window's decoration (libdecor) alive with
    // the destroyed window as its data, and the compositor's next word
    // to it crashes the program: kept hidden, for the next window.
    bool KeepsDestroyedWindows() const override { return true; }

private:
    static void SetFullScreen(SDL_Window* window, bool was, bool on, SIZE own) {
        const bool asked = AskedFullScreen(window);
        if (on == was && on == asked) return;
        // SDL takes back only a full screen it asked for itself.
        if (!on && !asked) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!on) FixSize(window, own.cx, own.cy);
    }
};

}  // namespace

void PrepareWayland() {
    // SDL 3 (and so sdl2-compat) makes a window's size its pixels on an output
    // with a scale, the window then as small as at scale 1: in points, as SDL
    // 2 has them, the picture comes in whole blocks and the window at its size.
    SDL_SetHintWithPriority("SDL_VIDEO_WAYLAND_SCALE_TO_DISPLAY", "0", SDL_HINT_OVERRIDE);
    // Told so of a window's frame, SDL 2.32 makes the window anew with
    // libdecor from inside its own show, and that show then waits forever:
    // libdecor from the start draws the frame itself. Not everywhere: SDL
    // 2.26 with libdecor leaves a window shown again without its picture.
    if (WaylandFramesOnlyByClients()) SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_PREFER_LIBDECOR, "1");
}

std::unique_ptr<DisplayServer> MakeWaylandDisplayServer() { return std::make_unique<WaylandDisplayServer>(); }
