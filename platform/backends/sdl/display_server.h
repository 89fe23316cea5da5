#pragma once
// What differs by the display server SDL's video runs on, chosen once when
// the backend starts. Each operation's own version is what SDL does alone;
// a display server overrides what it does otherwise. Sizes and places are
// in physical pixels.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backends/sdl/presenter.h"
#include "platform/windows/window.h"

struct SDL_SysWMmsg;
struct SDL_Window;

class DisplayServer {
public:
    virtual ~DisplayServer() = default;
    DisplayServer(const DisplayServer&) = delete;
    DisplayServer& operator=(const DisplayServer&) = delete;

    // SDL window flags every window is made with, besides hidden.
    virtual std::uint32_t WindowFlags() const { return 0; }
    // The desktop's whole-number scale, read while probe is up; none where
    // the display server enlarges windows itself.
    virtual std::optional<int> DesktopScale(SDL_Window* probe) const;
    virtual std::unique_ptr<Presenter> PresenterFor(SDL_Window* window) const;

    // Before the window is first shown. A dialog frame is typed a dialog;
    // iconName is what a taskbar shows.
    virtual void ApplyFrameHints(SDL_Window* window, FrameStyle frame, const FrameButtons& buttons,
                                 const std::string& iconName);
    // The frame around the window, on each side; empty while unknown.
    virtual std::optional<RECT> FrameExtents(SDL_Window* window);
    // While the window is hidden: its frame's top-left where the client
    // lands at clientOrigin.
    virtual void PlaceFrame(SDL_Window* window, POINT clientOrigin, const RECT& frame);
    // What SDL does not say of an owner (null for none): which one, and modality.
    virtual void ApplyOwner(SDL_Window* window, SDL_Window* owner, bool modal);
    // After every show: the owner (null for none) told where a hidden window
    // has none; a window kept for reuse is told it has none any more.
    virtual void ShowOwner(SDL_Window* window, SDL_Window* owner);
    // Whether a hidden window keeps its size limits.
    virtual bool KeepsSizeLimitsWhileHidden() const { return false; }

    // Whether the full-screen key works.
    virtual bool HasFullScreen() const { return false; }
    // Before a window is first shown, by the program's choice: whether it
    // shows full screen.
    virtual bool ShowFullScreen(SDL_Window* window, bool fullScreen);
    // The full-screen key: true when the window is in the other state at
    // once, false when the answer comes later as a state change.
    virtual bool SwitchFullScreen(SDL_Window* window, bool fullScreen, SIZE own);
    // Hidden or given up: out of a full screen SDL asked for, at its own size.
    virtual void EndFullScreen(SDL_Window* window, bool fullScreen, SIZE own);
    // After the window was given another size: whether it is full screen now;
    // empty where its size does not tell.
    virtual std::optional<bool> FullScreenAfterResize(SDL_Window* window, SIZE own) const;
    // Whether an event SDL passed on says the window's state changed; then
    // FullScreen tells whether it is full screen.
    virtual bool StateChanged(const SDL_SysWMmsg& message, SDL_Window* window) const;
    // Whether an event SDL passed on says the window manager told the window's frame.
    virtual bool FrameReported(const SDL_SysWMmsg& message, SDL_Window* window) const;
    virtual bool FullScreen(SDL_Window* window) const;
    // Full screen: the window may take any size.
    virtual void ReleaseSize(SDL_Window* window);
    // Out of full screen: fixed at its own size again, the client at clientOrigin.
    virtual void RestoreWindow(SDL_Window* window, SIZE own, POINT clientOrigin, const RECT& frame);

    // Before the program sleeps, for each window.
    virtual void BeforeSleep(SDL_Window* window);
    // Before SDL hides a shown window.
    virtual void BeforeHide(SDL_Window* window);
    // Whether a window the program destroys is kept hidden, for the next one.
    virtual bool KeepsDestroyedWindows() const { return false; }

    // For each key press SDL reports, in its order: the text it types where
    // the display server types it, not SDL (UTF-8, maybe nothing); SDL's own
    // text for that press is then not the program's.
    virtual std::optional<std::string> TextOfKeyPress() { return std::nullopt; }

protected:
    DisplayServer() = default;
};

// Before SDL opens its display.
void PrepareDisplayServers();
// Whether SDL's video driver shows nothing (offscreen, dummy).
bool ShowsNothing(const char* driver);
// For SDL's video driver of that name; after SDL's video is initialised.
std::unique_ptr<DisplayServer> ChooseDisplayServer(const char* driver);
