#pragma once
// The game window: the backdrop, the jumping hamster, the shots, the
// background music, and RunGame, the message loop of one game.
#include <cstdint>
#include <memory>

#include "platform/controls/form.h"

class TBitmap;
class TTimer;
class TWavePlay;
struct TMessage;

class TGameWnd : public TForm {
public:  // published
    TTimer* Timer1 = nullptr;
    TWavePlay* WavePlay1 = nullptr;
    TWavePlay* WavePlay2 = nullptr;
    void FormPaint(System::TObject* Sender);
    void FormClose(System::TObject* Sender, TCloseAction& Action);
    void Timer1Timer(System::TObject* Sender);
    void FormMouseUp(System::TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

public:
    explicit TGameWnd(Classes::TComponent* Owner);
    ~TGameWnd() override;

    static const Classes::TClassInfo& ClassInfo();

    // Runs one game; returns the hits once no shots are left or the window was closed.
    std::int32_t RunGame(std::int32_t Shots, std::int32_t Speed);

    void Dispatch(void* Message) override;

private:
    void LoadBitmaps();
    void FreeBitmaps();
    void MCINotify(TMessage& Message);
    void MaskOut(TCanvas* Canvas, const RECT& Rect, TBitmap* Mask);
    void Composite(TCanvas* Canvas, const RECT& Rect, TBitmap* Mask, TBitmap* Sprite);
    RECT HamsterRect() const;

    std::unique_ptr<TBitmap> FBackground;
    std::unique_ptr<TBitmap> FHamster;
    std::unique_ptr<TBitmap> FHamsterInv;
    std::unique_ptr<TBitmap> FTod;
    std::unique_ptr<TBitmap> FTodInv;
    std::unique_ptr<TBitmap> FWork;
    std::int32_t FShotsLeft = 0;
    std::int32_t FHits = 0;
    std::int32_t FHamsterX = 0;
    std::int32_t FHamsterY = 0;

    friend struct TGameWndInspector;   // the end-to-end tests read the game's state
};

// The hamster's places: a linear congruential generator that is never
// seeded, so every run jumps the same way. 0 to 2,147,483,647.
std::int32_t NextRandom();
