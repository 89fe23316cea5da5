#pragma once
// Runs the real program on the headless backend and drives it from its
// waits: every time the program is about to block, the next step whose
// condition holds acts, usually by scheduling input at the current time.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "forms/GameWindow.h"
#include "forms/Sieger.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/mmsystem/observer.h"
#include "tests/support/session.h"

class TControl;
class TLabel;
class TSiegerWnd;
class TBitmap;

struct TGameWndInspector {
    static std::int32_t HamsterX(const TGameWnd& w) { return w.FHamsterX; }
    static std::int32_t HamsterY(const TGameWnd& w) { return w.FHamsterY; }
    static std::int32_t ShotsLeft(const TGameWnd& w) { return w.FShotsLeft; }
    static std::int32_t Hits(const TGameWnd& w) { return w.FHits; }
    static TBitmap* Background(const TGameWnd& w) { return w.FBackground.get(); }
};

struct SoundCall {
    std::string name;   // the wave resource whose bytes were handed over, "" for none
    UINT flags;
    std::uint64_t atMs;
    POINT hamster;      // where the hamster stood at that moment
    BOOL result;
};

class GameTest : public SessionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a step: once ready() holds at a wait, act() runs once.
    void Then(std::function<bool()> ready, std::function<void()> act);
    // Runs the program's entry with the steps; fails unless all of them ran
    // and the entry returned exitCode.
    void RunProgram(int exitCode = 0);

    // Input at the current virtual time (plus delayMs).
    void Click(TControl* control, int button = 1, std::uint64_t delayMs = 0);
    void ClickAt(HWND topLevel, int x, int y, int button = 1, bool shift = false, std::uint64_t delayMs = 0);
    void Key(HWND topLevel, int virtualKey);
    void CloseRequest(HWND topLevel);

    // The game window of the running game, or null.
    TGameWnd* Game() const;
    TSiegerWnd* Results() const;
    POINT Hamster() const;
    bool StartDialogShown() const;
    bool ResultsShown() const { return Results() && Results()->Visible(); }
    // Pixels of the picture's silhouette (where mask is black) that the
    // screen of topLevel does not show at place.
    int NotShown(HWND topLevel, POINT place, const char* picture, const char* mask) const;
    // Pixels of the label's box on the screen that differ from text drawn
    // there in the label's font and colours.
    int DiffersFromText(TLabel* label, const System::AnsiString& text) const;

    // The window that has the activation: a modal dialog or message box while one is open.
    const HeadlessBackend::NativeWindow* Active() const;

    std::vector<std::string> commands;          // MCI command strings, with their results
    std::vector<MCIERROR> results;
    std::vector<SoundCall> sounds;
    std::vector<POINT> jumps;                   // every place the hamster took, in order
    std::vector<std::uint64_t> jumpTimes;

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void OnWait();
    std::string SoundName(const char* image) const;

    std::deque<Step> FSteps;
    POINT FLastSeen{0, 0};
    const TGameWnd* FLastGame = nullptr;
};
