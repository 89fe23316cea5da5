// Compatibility: SDL 2 cannot take a window's icon away again, so a null
// icon leaves the one shown. A sizeable window that the user resizes keeps
// its backing store; only the part they share is presented.
#include "platform/backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/backends/sdl/display_server.h"
#include "platform/backends/sdl/keymap.h"
#include "platform/backends/sdl/presenter.h"
#include "platform/backends/sdl/scale.h"
#include "platform/backends/sdl/size_limits.h"
#include "platform/system/ansistring.h"
#include "platform/system/exception.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    throw System::EOSError(System::AnsiString(what) + ": " + System::AnsiString::FromUtf8(SDL_GetError()));
}

// Windows' AND/XOR pair in SDL's data/mask bits, rows padded to whole bytes:
// AND 0 is opaque (XOR picks white or black), AND 1 transparent or inverted.
SDL_Cursor* CreateSdlCursor(const CursorImage& image) {
    const auto count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (image.width <= 0 || image.height <= 0 || image.andMask.size() < count || image.xorMask.size() < count)
        return nullptr;
    const int stride = (image.width + 7) / 8;
    std::vector<Uint8> data(static_cast<std::size_t>(stride * image.height));
    std::vector<Uint8> mask(data.size());
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * image.width + x);
            const bool andBit = image.andMask[at] != 0;
            const bool xorBit = image.xorMask[at] != 0;
            const auto bit = static_cast<Uint8>(0x80u >> (x % 8));
            const std::size_t byte = static_cast<std::size_t>(y * stride + x / 8);
            if (andBit == xorBit) data[byte] |= bit;   // black, or inverted
            if (!andBit) mask[byte] |= bit;
        }
    return SDL_CreateCursor(data.data(), mask.data(), stride * 8, image.height, image.hotX, image.hotY);
}

int ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return 0;
    }
}

void SetModifiers(BackendEvent& event, Uint16 mod) {
    event.shift = (mod & KMOD_SHIFT) != 0;
    event.control = (mod & KMOD_CTRL) != 0;
    event.alt = (mod & KMOD_ALT) != 0;
}

struct NativeWindow {
    SDL_Window* window = nullptr;
    FrameStyle style = FrameStyle::Single;
    HCURSOR cursor = nullptr;
    POINT clientOrigin;   // where the client area belongs on the screen, in physical pixels
    std::optional<RECT> frame;   // as the window manager reported it, in physical pixels
    bool frameAsked = false;
    RECT placedWith;             // the frame it was last shown with, known or guessed
    enum class Placement { NotShown, Placing, Placed } placement = Placement::NotShown;
    bool presentFailed = false;   // said once
    HWND owner = nullptr;
    SIZE client{};                // in program pixels
    bool fullScreen = false;      // as the window manager has it; on Wayland also any size not its own
    SIZE target{};                // the size of the pixels last presented into
    Enlargement presentedAs;      // and where the picture lay in them
    unsigned offPicture = 0;      // buttons pressed on the black around a full-screen picture
    std::unique_ptr<Presenter> presenter;
};

class SdlBackend final : public Backend {
public:
    SdlBackend(const std::string& applicationName, SIZE largestWindow);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void Attach(EventSink* sink) override { FSink = sink; }
    void CreateNative(HWND window, const WindowParams& params) override;
    void DestroyNative(HWND window) override;
    void ShowNative(HWND window, int showCommand) override;
    void MoveNative(HWND window, const RECT& clientOnScreen) override;
    void SetTitle(HWND window, const std::string& utf8) override;
    void SetIcon(HWND window, const PixelSurface* icon) override;
    void SetCursor(HWND window, HCURSOR cursor) override;
    void Raise(HWND window) override;
    void SetOwner(HWND window, HWND owner, bool modal) override;
    void Present(HWND window, const PixelSurface& store, const Region& damage) override;
    void Pump(std::optional<std::uint64_t> waitUntilMs) override;
    void Wake() override;
    std::uint64_t NowMs() override { return SDL_GetTicks64(); }
    SIZE ScreenSize() override;
    RECT FrameExtents(HWND window) override;

private:
    void ProbeDisplay(SIZE largestWindow);
    void PresentScaled(SDL_Surface* target, const RECT& r, const PixelSurface& store, const Enlargement& enlargement);
    SDL_Window* Native(HWND window) const;
    Enlargement EnlargementOf(const NativeWindow& native) const;
    SDL_Cursor* CursorFor(HCURSOR cursor, int scale);
    void ApplyCursor(const NativeWindow& native);
    bool FullScreenKey(const SDL_KeyboardEvent& key, HWND window);
    void FollowSize(NativeWindow& native);
    void FollowFullScreen(HWND window, NativeWindow& native);
    SIZE OwnSize(const NativeWindow& native) const {
        return SIZE{native.client.cx * FScale, native.client.cy * FScale};
    }
    void WaitWithoutWindows(std::uint64_t untilMs);
    void Deliver(const SDL_Event& event);
    void DeliverWindowEvent(const SDL_WindowEvent& event, HWND window);
    RECT Frame(NativeWindow& native);
    void FrameReported(HWND window, NativeWindow& native);
    bool Place(HWND window, NativeWindow& native, int x, int y);
    void Send(BackendEvent::Kind kind, HWND window, BackendEvent event = {});

    EventSink* FSink = nullptr;
    std::string FApplicationName;
    std::unordered_map<HWND, NativeWindow> FWindows;
    std::map<FrameStyle, RECT> FLastFrames;   // a frame not reported yet is guessed like the last of its style
    std::unordered_map<Uint32, HWND> FById;
    std::map<std::pair<HCURSOR, int>, SDL_Cursor*> FCursors;   // each cursor at each scale it was shown at
    std::vector<SDL_Window*> FRetired;    // destroyed ones kept hidden, for reuse
    std::vector<SDL_Rect> FPresentRects;   // kept between frames: no allocation per present
    std::vector<std::uint32_t> FEnlarged;  // the same, for a target of another pixel format
    int FScale = 1;
    bool FFullScreenChosen = false;   // the last ordinary frame's choice, for the next one
    std::unique_ptr<DisplayServer> FServer;
    Uint32 FWakeEvent = 0;
    std::chrono::steady_clock::time_point FPumpedAt;   // the last read of the event source
    // SDL waits for events only while it has a window; without one a wake-up
    // must come through here, or SDL would poll every millisecond.
    std::mutex FWakeLock;
    std::condition_variable FWakeSignal;
    bool FWoken = false;
};

SdlBackend::SdlBackend(const std::string& applicationName, SIZE largestWindow) : FApplicationName(applicationName) {
    SDL_SetHint(SDL_HINT_APP_NAME, applicationName.c_str());
    // Each window's close request goes to that window; quitting is the program's decision.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Ctrl+C ends the process as it ends any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The click that focuses a window counts, as on Windows.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // We drain with peeks; the sentinel only makes polls report "nothing" early.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    PrepareDisplayServers();
    SkipComposeTable();
    // Without a display SDL 2 falls back by itself to drivers that show
    // nothing, where the program would run unseen; SDL 3 fails instead.
    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!driverChosen) throw System::EOSError("No display to show the windows on");
        Fail("Cannot open the video system");
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && ShowsNothing(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw System::EOSError("No display to show the windows on");
    }
    FServer = ChooseDisplayServer(driver);
    try {
        ProbeDisplay(largestWindow);
    } catch (...) {
        FServer.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    FWakeEvent = SDL_RegisterEvents(1);
    if (FWakeEvent == static_cast<Uint32>(-1)) {
        FServer.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("Cannot register the wake-up event");
    }
}

// A hidden window tells whether windows can be drawn into at all, before
// the program shows anything, and carries what the desktop's scale is read from.
void SdlBackend::ProbeDisplay(SIZE largestWindow) {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!probe) Fail("Cannot create a window");
    if (!SDL_GetWindowSurface(probe)) {
        const System::AnsiString why = System::AnsiString::FromUtf8(SDL_GetError());
        SDL_DestroyWindow(probe);
        throw System::EOSError("Cannot draw into a window: " + why);
    }
    const std::optional<int> desktopScale = FServer->DesktopScale(probe);
    SDL_DestroyWindow(probe);
    if (!desktopScale) return;
    SDL_Rect screen{};
    if (SDL_GetDisplayUsableBounds(0, &screen) != 0) return;
    FScale = FittingScale(*desktopScale, largestWindow, SIZE{screen.w, screen.h});
}

SdlBackend::~SdlBackend() {
    FServer.reset();   // while SDL still runs: it takes back what it set up
    for (auto& [hwnd, native] : FWindows) {
        native.presenter.reset();
        SDL_DestroyWindow(native.window);
    }
    for (SDL_Window* window : FRetired) SDL_DestroyWindow(window);
    for (auto& [image, cursor] : FCursors) SDL_FreeCursor(cursor);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SDL_Window* SdlBackend::Native(HWND window) const {
    const auto found = FWindows.find(window);
    return found == FWindows.end() ? nullptr : found->second.window;
}

void SdlBackend::CreateNative(HWND window, const WindowParams& params) {
    const int width = std::max(1, static_cast<int>(params.rect.right - params.rect.left)) * FScale;
    const int height = std::max(1, static_cast<int>(params.rect.bottom - params.rect.top)) * FScale;
    const POINT origin{params.rect.left * FScale, params.rect.top * FScale};
    const Uint32 flags = SDL_WINDOW_HIDDEN | FServer->WindowFlags();
    const std::string title = System::AnsiString(params.title).ToUtf8();
    SDL_Window* native = nullptr;
    if (!FRetired.empty()) {
        native = FRetired.back();
        FRetired.pop_back();
        SDL_SetWindowTitle(native, title.c_str());
        FixSize(native, width, height);   // before the size: SDL clamps it to the old limits
        SDL_SetWindowSize(native, width, height);
        SDL_SetWindowPosition(native, origin.x, origin.y);
    } else {
        native = SDL_CreateWindow(title.c_str(), origin.x, origin.y, width, height, flags);
    }
    if (!native) Fail("Cannot create a window");
    FixSize(native, width, height);
    FServer->ApplyFrameHints(native, params.frame, params.buttons, FApplicationName);
    NativeWindow& made = FWindows[window];
    made.window = native;
    made.style = params.frame;
    made.clientOrigin = origin;
    made.client = SIZE{width / FScale, height / FScale};
    made.presenter = FServer->PresenterFor(native);
    FById[SDL_GetWindowID(native)] = window;
}

void SdlBackend::DestroyNative(HWND window) {
    const auto found = FWindows.find(window);
    if (found == FWindows.end()) return;
    FById.erase(SDL_GetWindowID(found->second.window));
    if (FServer->KeepsDestroyedWindows()) {
        FServer->EndFullScreen(found->second.window, found->second.fullScreen, OwnSize(found->second));
        FServer->BeforeHide(found->second.window);
        SDL_HideWindow(found->second.window);
        FServer->ShowOwner(found->second.window, nullptr);
        FRetired.push_back(found->second.window);
    } else {
        found->second.presenter.reset();
        SDL_DestroyWindow(found->second.window);
    }
    FWindows.erase(found);
}

void SdlBackend::ShowNative(HWND window, int showCommand) {
    const auto found = FWindows.find(window);
    if (found == FWindows.end()) return;
    SDL_Window* native = found->second.window;
    // Shown where it belongs at once: a move after the window manager has
    // shown it can leave a compositor showing the window black.
    if (showCommand != SW_HIDE && found->second.placement == NativeWindow::Placement::NotShown) {
        found->second.presenter->BeforeMap();
        found->second.placedWith = Frame(found->second);
        FServer->PlaceFrame(native, found->second.clientOrigin, found->second.placedWith);
        if (FFullScreenChosen && found->second.style == FrameStyle::Single)
            found->second.fullScreen = FServer->ShowFullScreen(native, found->second.fullScreen);
    }
    switch (showCommand) {
        case SW_HIDE: {
            FServer->BeforeHide(native);
            SDL_HideWindow(native);
            found->second.placement = NativeWindow::Placement::NotShown;
            // Shown again at its own size and place, or full screen by the choice.
            const bool fullScreen = std::exchange(found->second.fullScreen, false);
            FServer->EndFullScreen(native, fullScreen, OwnSize(found->second));
            if (fullScreen)
                FServer->RestoreWindow(native, OwnSize(found->second), found->second.clientOrigin, Frame(found->second));
            break;
        }
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            SDL_ShowWindow(native);
            SDL_MinimizeWindow(native);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            SDL_ShowWindow(native);
            SDL_RestoreWindow(native);
            break;
        default:
            SDL_ShowWindow(native);
            break;
    }
    if (showCommand == SW_HIDE) return;
    // A Wayland window has no owner while hidden: told again each time it is shown.
    FServer->ShowOwner(native, Native(found->second.owner));
    // Size limits the window lost while hidden (FixSize).
    if (!FServer->KeepsSizeLimitsWhileHidden() && !found->second.fullScreen) {
        int width = 0, height = 0;
        SDL_GetWindowSize(native, &width, &height);
        FixSize(native, width, height);
    }
    if (found->second.placement == NativeWindow::Placement::NotShown)
        found->second.placement = NativeWindow::Placement::Placing;
}

void SdlBackend::MoveNative(HWND window, const RECT& clientOnScreen) {
    const auto found = FWindows.find(window);
    if (found == FWindows.end()) return;
    SDL_Window* native = found->second.window;
    found->second.clientOrigin = POINT{clientOnScreen.left * FScale, clientOnScreen.top * FScale};
    SDL_SetWindowPosition(native, found->second.clientOrigin.x, found->second.clientOrigin.y);
    const int width = std::max(1, static_cast<int>(clientOnScreen.right - clientOnScreen.left)) * FScale;
    const int height = std::max(1, static_cast<int>(clientOnScreen.bottom - clientOnScreen.top)) * FScale;
    found->second.client = SIZE{width / FScale, height / FScale};
    FixSize(native, width, height);
    SDL_SetWindowSize(native, width, height);
}

void SdlBackend::SetTitle(HWND window, const std::string& utf8) {
    if (SDL_Window* native = Native(window)) SDL_SetWindowTitle(native, utf8.c_str());
}

void SdlBackend::SetIcon(HWND window, const PixelSurface* icon) {
    SDL_Window* native = Native(window);
    if (!native || !icon || icon->width <= 0 || icon->height <= 0) return;
    // SDL only reads the pixels; the surface does not outlive this call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon->pixels.data()), icon->width, icon->height, 32, icon->width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(native, surface);
    SDL_FreeSurface(surface);
}

SDL_Cursor* SdlBackend::CursorFor(HCURSOR cursor, int scale) {
    if (!cursor) return SDL_GetDefaultCursor();
    auto found = FCursors.find({cursor, scale});
    if (found == FCursors.end())
        found = FCursors.emplace(std::pair{cursor, scale}, CreateSdlCursor(scale == 1 ? *cursor : EnlargedCursor(*cursor, scale))).first;
    return found->second ? found->second : SDL_GetDefaultCursor();
}

void SdlBackend::ApplyCursor(const NativeWindow& native) {
    SDL_SetCursor(CursorFor(native.cursor, EnlargementOf(native).scale));
}

Enlargement SdlBackend::EnlargementOf(const NativeWindow& native) const {
    if (!native.fullScreen) return Enlargement{FScale, {}};
    int width = 0, height = 0;
    SDL_GetWindowSize(native.window, &width, &height);
    return FullScreenEnlargement(native.client, SIZE{width, height}, FScale);
}

void SdlBackend::SetCursor(HWND window, HCURSOR cursor) {
    const auto found = FWindows.find(window);
    if (found == FWindows.end()) return;
    found->second.cursor = cursor;
    // SDL has one cursor for the program; it follows the window under the pointer.
    if (SDL_GetMouseFocus() == found->second.window) ApplyCursor(found->second);
}

void SdlBackend::Raise(HWND window) {
    if (SDL_Window* native = Native(window)) SDL_RaiseWindow(native);
}

void SdlBackend::SetOwner(HWND window, HWND owner, bool modal) {
    const auto found = FWindows.find(window);
    if (found == FWindows.end()) return;
    SDL_Window* native = found->second.window;
    found->second.owner = owner;
    // Not through SDL: SDL 3 keeps a window it was told is owned hidden while
    // its owner is (the results stay unseen after the game window closed).
    FServer->ApplyOwner(native, Native(owner), modal);
}

namespace {

// SDL's X11 update sends one image per rectangle, then waits for the server
// once. A rectangle more costs a request, about what this many pixels more do:
// rectangles close together go as their bounding box.
constexpr long long kPixelsPerRequest = 1024;

bool AsBoundingBox(const Region& damage) {
    const std::size_t count = damage.Rects().size();
    if (count < 2) return false;
    const RECT box = damage.Bounds();
    const long long boxArea = static_cast<long long>(box.right - box.left) * (box.bottom - box.top);
    return boxArea - damage.Area() <= static_cast<long long>(count - 1) * kPixelsPerRequest;
}

}  // namespace

// Each pixel as a block; straight into the target where it has the store's format.
void SdlBackend::PresentScaled(SDL_Surface* target, const RECT& r, const PixelSurface& store,
                               const Enlargement& enlargement) {
    const int scale = enlargement.scale;
    const int left = enlargement.offset.x + r.left * scale;
    const int top = enlargement.offset.y + r.top * scale;
    const int width = (r.right - r.left) * scale;
    const int height = (r.bottom - r.top) * scale;
    Uint8* destination = static_cast<Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(top) * target->pitch +
                         left * target->format->BytesPerPixel;
    if (scale == 1) {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_XRGB8888, store.Row(r.top) + r.left, store.width * 4,
                          target->format->format, destination, target->pitch);
    } else if (target->format->format == SDL_PIXELFORMAT_XRGB8888 && target->pitch % 4 == 0) {
        EnlargeRect(store, r, scale, reinterpret_cast<std::uint32_t*>(destination), target->pitch / 4);
    } else {
        FEnlarged.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        EnlargeRect(store, r, scale, FEnlarged.data(), width);
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_XRGB8888, FEnlarged.data(), width * 4, target->format->format,
                          destination, target->pitch);
    }
    FPresentRects.push_back(SDL_Rect{left, top, width, height});
}

void SdlBackend::Present(HWND window, const PixelSurface& store, const Region& damage) {
    const auto found = FWindows.find(window);
    if (found == FWindows.end()) return;
    SDL_Window* native = found->second.window;
    SDL_Surface* target = found->second.presenter->Target();
    if (!target || (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)) {
        if (!found->second.presentFailed)
            std::fprintf(stderr, "Cannot draw into the window \"%s\": %s\n", SDL_GetWindowTitle(native), SDL_GetError());
        found->second.presentFailed = true;
        found->second.presenter->Sent();
        return;
    }
    // We enlarge by the desktop's scale and place the picture on a full
    // screen. On Wayland at an output scale SDL 2.26 enlarges the window's
    // points to the output's pixels itself, later ones give the surface the
    // output's pixels: ours then fill them. New pixels, or the picture
    // elsewhere in them: everything drawn again, black around.
    NativeWindow& shownIn = found->second;
    int width = 0, height = 0;
    SDL_GetWindowSize(native, &width, &height);
    const Enlargement enlargement =
        InSurfacePixels(EnlargementOf(shownIn), PixelDensity(SIZE{width, height}, SIZE{target->w, target->h}));
    Region shown = damage;
    FPresentRects.clear();
    const bool anew =
        shownIn.target.cx != target->w || shownIn.target.cy != target->h || !(shownIn.presentedAs == enlargement);
    if (anew) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        FPresentRects.push_back(SDL_Rect{0, 0, target->w, target->h});
        shown = Region(RECT{0, 0, store.width, store.height});
        shownIn.target = SIZE{target->w, target->h};
        shownIn.presentedAs = enlargement;
    }
    // Only whole blocks inside the target: a window manager that ignores the
    // size hints may have made the window smaller or larger than the picture.
    const int scale = enlargement.scale;
    const auto firstWhole = [scale](int offset) { return offset >= 0 ? 0 : (scale - 1 - offset) / scale; };
    const RECT shared{firstWhole(enlargement.offset.x), firstWhole(enlargement.offset.y),
                      std::min(store.width, (target->w - enlargement.offset.x) / scale),
                      std::min(store.height, (target->h - enlargement.offset.y) / scale)};
    shown.Intersect(shared);
    const auto add = [&](const RECT& r) { PresentScaled(target, r, store, enlargement); };
    if (AsBoundingBox(shown))
        add(shown.Bounds());
    else
        for (const RECT& r : shown.Rects()) add(r);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (anew) FPresentRects.resize(1);   // the whole target, which holds every piece
    if (FPresentRects.empty()) return;
    shownIn.presenter->Send(FPresentRects);
    shownIn.presenter->Sent();
}

void SdlBackend::WaitWithoutWindows(std::uint64_t untilMs) {
    std::unique_lock lock(FWakeLock);
    const auto woken = [this] { return FWoken; };
    if (untilMs == kWaitForever) {
        FWakeSignal.wait(lock, woken);
    } else {
        const std::uint64_t now = NowMs();
        const auto wait = std::chrono::milliseconds(untilMs > now ? untilMs - now : 0);
        FWakeSignal.wait_for(lock, wait, woken);
    }
    FWoken = false;
}

// Each pump reads the X connection, mostly for nothing: a wait reads it
// once (SDL's wait pumps first), a peek only a millisecond after the last
// read, so that a handler that ends sooner reads nothing.
void SdlBackend::Pump(std::optional<std::uint64_t> waitUntilMs) {
    if (!waitUntilMs) {
        if (const auto now = std::chrono::steady_clock::now(); now - FPumpedAt >= std::chrono::milliseconds(1)) {
            SDL_PumpEvents();
            FPumpedAt = now;
        }
    } else if (FWindows.empty()) {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) WaitWithoutWindows(*waitUntilMs);
    } else {
        // What a display server leaves to the last moment: once before
        // sleeping, not on every peek.
        for (const auto& [hwnd, native] : FWindows) FServer->BeforeSleep(native.window);
        const std::uint64_t now = NowMs();
        const std::uint64_t wait = *waitUntilMs > now ? *waitUntilMs - now : 0;
        const int timeout = *waitUntilMs == kWaitForever ? -1 : static_cast<int>(std::min<std::uint64_t>(wait, INT_MAX));
        // After an interrupted wait SDL 2.26 can report an empty queue on the
        // first poll; pumping and peeking sees what really arrived. A wait
        // that ran to its deadline was interrupted by nothing.
        if (SDL_WaitEventTimeout(nullptr, timeout) != 0 || NowMs() < *waitUntilMs) SDL_PumpEvents();
        FPumpedAt = std::chrono::steady_clock::now();
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Deliver(event);
}

void SdlBackend::Wake() {
    {
        std::lock_guard lock(FWakeLock);
        FWoken = true;
    }
    FWakeSignal.notify_one();
    SDL_Event event{};
    event.type = FWakeEvent;
    SDL_PushEvent(&event);
}

RECT SdlBackend::Frame(NativeWindow& native) {
    const bool shownSinceAsked = native.placement != NativeWindow::Placement::NotShown;
    if (!native.frame && (!native.frameAsked || shownSinceAsked)) {
        native.frameAsked = true;
        native.frame = FServer->FrameExtents(native.window);
        if (native.frame) FLastFrames[native.style] = *native.frame;
    }
    if (native.frame) return *native.frame;
    const auto guess = FLastFrames.find(native.style);
    return guess == FLastFrames.end() ? RECT{} : guess->second;
}

// What the window manager tells of a shown window's frame is followed
// whenever it changes, not only while it takes the window up: KWin 6 first
// writes no frame and the real one moments later, after the window may
// count as placed; its answer for a window not yet shown may differ (mutter
// 48 answers with no frame). A window going full screen loses its frame,
// and icewm writes that before its state, so the state is read as it is
// now, not as last followed. A window placed with another frame is placed anew.
void SdlBackend::FrameReported(HWND window, NativeWindow& native) {
    if (native.placement == NativeWindow::Placement::NotShown || native.fullScreen ||
        FServer->FullScreen(native.window))
        return;
    const std::optional<RECT> reported = FServer->FrameExtents(native.window);
    if (!reported) return;
    if (native.frame && *native.frame == *reported) return;
    native.frame = reported;
    FLastFrames[native.style] = *reported;
    if (native.placedWith == *reported) return;
    native.placedWith = *reported;   // the program places it with this one now
    Send(BackendEvent::Kind::FrameChanged, window);
}

RECT SdlBackend::FrameExtents(HWND window) {
    const auto found = FWindows.find(window);
    if (found == FWindows.end()) return {};
    const RECT frame = Frame(found->second);
    // Whole program pixels that cover the frame.
    const auto cover = [this](LONG physical) { return static_cast<LONG>((physical + FScale - 1) / FScale); };
    return RECT{cover(frame.left), cover(frame.top), cover(frame.right), cover(frame.bottom)};
}

SIZE SdlBackend::ScreenSize() {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return {};
    return {bounds.w / FScale, bounds.h / FScale};
}

void SdlBackend::Send(BackendEvent::Kind kind, HWND window, BackendEvent event) {
    if (!FSink || !window) return;
    event.kind = kind;
    event.window = window;
    FSink->OnBackendEvent(event);
}

void SdlBackend::Deliver(const SDL_Event& sdl) {
    const auto windowFor = [this](Uint32 id) {
        const auto found = FById.find(id);
        return found == FById.end() ? nullptr : found->second;
    };
    BackendEvent event;
    switch (sdl.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool motion = sdl.type == SDL_MOUSEMOTION;
            const HWND window = windowFor(motion ? sdl.motion.windowID : sdl.button.windowID);
            const auto found = FWindows.find(window);
            if (found == FWindows.end()) break;
            const POINT physical = motion ? POINT{sdl.motion.x, sdl.motion.y} : POINT{sdl.button.x, sdl.button.y};
            const Enlargement enlargement = EnlargementOf(found->second);
            const POINT at = ToProgramPixels(physical, enlargement);
            event.x = at.x;
            event.y = at.y;
            SetModifiers(event, static_cast<Uint16>(SDL_GetModState()));
            if (motion) {
                Send(BackendEvent::Kind::MouseMove, window, event);
                break;
            }
            event.button = ButtonFromSdl(sdl.button.button);
            if (event.button == 0) break;
            // A press on the black around a full-screen picture reaches no
            // window, and neither does its release.
            const unsigned bit = 1u << event.button;
            unsigned& offPicture = found->second.offPicture;
            if (sdl.type == SDL_MOUSEBUTTONDOWN && !OnPicture(physical, enlargement, found->second.client)) {
                offPicture |= bit;
                break;
            }
            if (sdl.type == SDL_MOUSEBUTTONUP && (offPicture & bit)) {
                offPicture &= ~bit;
                break;
            }
            Send(sdl.type == SDL_MOUSEBUTTONDOWN ? BackendEvent::Kind::MouseDown : BackendEvent::Kind::MouseUp, window,
                 event);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Asked at every press, so that each answer goes with its own press.
            const std::optional<std::string> typed =
                sdl.type == SDL_KEYDOWN ? FServer->TextOfKeyPress() : std::nullopt;
            const HWND window = windowFor(sdl.key.windowID);
            if (FullScreenKey(sdl.key, window)) break;
            event.virtualKey = VirtualKeyFromSdl(sdl.key.keysym.sym);
            event.pressed = sdl.type == SDL_KEYDOWN;
            event.repeat = sdl.key.repeat != 0;
            SetModifiers(event, sdl.key.keysym.mod);
            if (event.virtualKey != 0) Send(BackendEvent::Kind::Key, window, event);
            // After the press, as Windows sends its characters; a key the
            // program has no virtual key for (a dead key's) still types.
            if (!typed || typed->empty()) break;
            BackendEvent text;
            text.text = System::AnsiString::FromUtf8(*typed).str();
            Send(BackendEvent::Kind::Text, window, text);
            break;
        }
        case SDL_TEXTINPUT:
            event.text = System::AnsiString::FromUtf8(sdl.text.text).str();
            if (!event.text.empty()) Send(BackendEvent::Kind::Text, windowFor(sdl.text.windowID), event);
            break;
        case SDL_WINDOWEVENT:
            DeliverWindowEvent(sdl.window, windowFor(sdl.window.windowID));
            break;
        case SDL_SYSWMEVENT:
            for (auto& [window, native] : FWindows) {
                if (FServer->StateChanged(*sdl.syswm.msg, native.window)) {
                    FollowFullScreen(window, native);
                    break;
                }
                if (FServer->FrameReported(*sdl.syswm.msg, native.window)) {
                    FrameReported(window, native);
                    break;
                }
            }
            break;
        default:
            break;   // our wake-ups, and what the program has no message for
    }
}

// Whether the window is where the window manager put it. The first report
// after showing that is not our own move to the frame's place comes with the
// frame known: a window the window manager placed by itself, or framed
// otherwise than guessed, is moved to its place, and the program is told of
// the frame. Reports of a hidden window (the window manager letting it go)
// say nothing of where it belongs.
bool SdlBackend::Place(HWND window, NativeWindow& native, int x, int y) {
    using Placement = NativeWindow::Placement;
    if (native.placement == Placement::NotShown) return false;
    const POINT origin = native.clientOrigin;
    // Shown full screen: the window manager's place is the monitor's.
    if (native.placement == Placement::Placing && native.fullScreen) native.placement = Placement::Placed;
    // Full screen, or on its way there or back: not the window's own place.
    int width = 0, height = 0;
    SDL_GetWindowSize(native.window, &width, &height);
    const SIZE own = OwnSize(native);
    if (native.fullScreen || width != own.cx || height != own.cy) return false;
    if (native.placement == Placement::Placing) {
        const RECT guessed = native.placedWith;
        if ((guessed.left || guessed.top) && x == origin.x - guessed.left && y == origin.y - guessed.top) return false;
        // SDL 3 reports the place it asked for as the window is mapped, before
        // the window manager has framed and placed it.
        if (x == origin.x && y == origin.y && !native.frame) return false;
        native.placement = Placement::Placed;
        const bool misplaced = x != origin.x || y != origin.y;
        if (misplaced) SDL_SetWindowPosition(native.window, origin.x, origin.y);
        if (const RECT frame = Frame(native); !(frame == guessed)) {
            native.placedWith = frame;
            Send(BackendEvent::Kind::FrameChanged, window);
        }
        if (misplaced) return false;
    }
    native.clientOrigin = POINT{x, y};
    return true;
}

void SdlBackend::DeliverWindowEvent(const SDL_WindowEvent& sdl, HWND window) {
    if (!window) return;
    switch (sdl.event) {
        case SDL_WINDOWEVENT_CLOSE: Send(BackendEvent::Kind::Close, window); break;
        case SDL_WINDOWEVENT_EXPOSED: Send(BackendEvent::Kind::Exposed, window); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // New pixels, none drawn yet: for another output scale on Wayland, full screen or back.
            Send(BackendEvent::Kind::Exposed, window);
            const auto found = FWindows.find(window);
            if (found != FWindows.end()) FollowSize(found->second);
            if (found != FWindows.end() && SDL_GetMouseFocus() == found->second.window) ApplyCursor(found->second);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED: Send(BackendEvent::Kind::FocusGained, window); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Send(BackendEvent::Kind::FocusLost, window); break;
        case SDL_WINDOWEVENT_MINIMIZED: Send(BackendEvent::Kind::Minimized, window); break;
        case SDL_WINDOWEVENT_RESTORED: Send(BackendEvent::Kind::Restored, window); break;
        case SDL_WINDOWEVENT_MOVED: {
            const bool placed = Place(window, FWindows.find(window)->second, sdl.data1, sdl.data2);
            // A compositor may show a window moved just after it was mapped
            // black until it is drawn again: its whole picture goes out again.
            Send(BackendEvent::Kind::Exposed, window);
            if (!placed) break;
            BackendEvent event;
            event.x = ToProgramPixels(sdl.data1, FScale);
            event.y = ToProgramPixels(sdl.data2, FScale);
            Send(BackendEvent::Kind::Moved, window, event);
            break;
        }
        case SDL_WINDOWEVENT_ENTER:
            if (const auto found = FWindows.find(window); found != FWindows.end()) ApplyCursor(found->second);
            break;
        default:
            break;
    }
}

// F11 and Alt+Enter switch an ordinary frame (a dialog's stays as it is) to
// full screen and back, as most games do; the program never sees them.
bool SdlBackend::FullScreenKey(const SDL_KeyboardEvent& key, HWND window) {
    const SDL_Keycode code = key.keysym.sym;
    const bool altEnter = (code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0;
    if (code != SDLK_F11 && !altEnter) return false;
    const auto found = FWindows.find(window);
    if (!FServer->HasFullScreen() || found == FWindows.end() || found->second.style != FrameStyle::Single)
        return false;
    if (key.type != SDL_KEYDOWN || key.repeat) return true;
    // An answer that comes later is followed as the window manager's own (FollowFullScreen).
    NativeWindow& native = found->second;
    if (FServer->SwitchFullScreen(native.window, native.fullScreen, OwnSize(native))) {
        native.fullScreen = !native.fullScreen;
        FFullScreenChosen = native.fullScreen;
    }
    return true;
}

// Full screen, or not, by its size alone; the program's choice for the next
// window stays its own.
void SdlBackend::FollowSize(NativeWindow& native) {
    if (native.placement == NativeWindow::Placement::NotShown) return;
    if (const auto now = FServer->FullScreenAfterResize(native.window, OwnSize(native))) native.fullScreen = *now;
}

// Whoever asked for it, the key or the window manager's own action, the
// window follows what the window manager did, and an ordinary frame's
// choice holds for the next one.
void SdlBackend::FollowFullScreen(HWND window, NativeWindow& native) {
    // A hidden window's state is what it will be shown with, not the window manager's.
    if (native.placement == NativeWindow::Placement::NotShown) return;
    const bool now = FServer->FullScreen(native.window);
    if (now == native.fullScreen) return;
    native.fullScreen = now;
    if (native.style == FrameStyle::Single) FFullScreenChosen = now;
    if (now)
        FServer->ReleaseSize(native.window);
    else
        FServer->RestoreWindow(native.window, OwnSize(native), native.clientOrigin, Frame(native));
    Send(BackendEvent::Kind::Exposed, window);
    if (SDL_GetMouseFocus() == native.window) ApplyCursor(native);
}

}  // namespace

void SkipComposeTable() {
    if (!SDL_getenv("XCOMPOSEFILE") && !SDL_getenv("XMODIFIERS")) setenv("XCOMPOSEFILE", "/dev/null", 1);
}

std::unique_ptr<Backend> CreateSdlBackend(const std::string& applicationName, SIZE largestWindow) {
    return std::make_unique<SdlBackend>(applicationName, largestWindow);
}
