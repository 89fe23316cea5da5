#pragma once
// A backend for tests: windows exist only as the window system's backing
// stores, time is virtual and input is scripted. When the program would
// block, the clock jumps to the next deadline (a timer or scripted input).
// A loop that would never end does not hang: past a bound on virtual time,
// on the number of waits, or on a real-time wait with nothing scheduled,
// the backend prints why to standard error and throws Failure, at that
// wait and at every one after it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/windows/backend.h"

class HeadlessBackend final : public Backend {
public:
    // What the native window was last told.
    struct NativeWindow {
        std::string title;                // UTF-8
        bool shown = false;
        int showCommand = 0;              // the last SW_ command
        RECT clientOnScreen;
        HCURSOR cursor = nullptr;
        bool hasIcon = false;
        int raised = 0;                   // Raise calls
        HWND owner = nullptr;
        bool modal = false;
        bool ownerToldWhileShown = false; // SetOwner came while the window was shown
        int presents = 0;                 // Present calls
        Region lastPresent;
        long long presentedPixels = 0;    // over all Present calls
        // What the desktop shows: the presented parts of the backing store,
        // and for everything else whatever was presented before.
        PixelSurface screen;
    };

    // Thrown where the program would wait past a bound. No std::exception,
    // so no handler of the program takes it for one of its own errors.
    struct Failure {
        std::string why;
    };

    struct Limits {
        std::uint64_t virtualMs = 3'600'000;   // one virtual hour
        std::uint64_t waits = 1'000'000;
        int realWaitMs = 10'000;               // blocking for a Wake with nothing scheduled
    };

    explicit HeadlessBackend(SIZE screen = {1024, 768});

    // Delivers the event when the virtual clock reaches atMs (at once if it has).
    // Events for the same time arrive in the order they were scheduled.
    void Schedule(std::uint64_t atMs, const BackendEvent& event);
    // Runs whenever the program is about to wait; it may schedule input.
    void SetWaitHook(std::function<void()> hook) { FWaitHook = std::move(hook); }
    void SetLimits(const Limits& limits) { FLimits = limits; }
    // The frame a desktop would put around every window (none by default).
    void SetFrame(const RECT& extents) { FFrame = extents; }

    std::uint64_t Waits() const { return FWaits; }
    // Why the program was stopped; empty while it runs within the bounds.
    const std::string& Failed() const { return FFailed; }
    // Stops the program as a bound does: here, and at every wait after.
    // For a bound the backend cannot see, kept by whoever watches the program.
    [[noreturn]] void Fail(const std::string& why);
    // Null for a window the backend never saw or has destroyed.
    const NativeWindow* Native(HWND window) const;
    // One pixel of a window's screen; kOffScreen where nothing was ever presented.
    std::uint32_t ScreenPixel(HWND window, int x, int y) const;
    static constexpr std::uint32_t kOffScreen = 0xFF000000;   // no 0x00RRGGBB pixel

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
    std::uint64_t NowMs() override { return FNow; }
    SIZE ScreenSize() override { return FScreen; }
    RECT FrameExtents(HWND) override { return FFrame; }

private:
    struct Scheduled {
        std::uint64_t atMs;
        BackendEvent event;
    };

    bool DeliverDue();
    bool TakeWake();

    SIZE FScreen;
    RECT FFrame;
    EventSink* FSink = nullptr;
    std::uint64_t FNow = 0;
    std::uint64_t FWaits = 0;
    Limits FLimits;
    std::string FFailed;
    std::deque<Scheduled> FScript;   // sorted by time, stable
    std::function<void()> FWaitHook;
    std::map<HWND, NativeWindow> FNatives;

    std::mutex FWakeMutex;
    std::condition_variable FWakeSignal;
    bool FWoken = false;
};
