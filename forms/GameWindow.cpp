#include "forms/GameWindow.h"

#include "components/sound.h"
#include "platform/classes/classinfo.h"
#include "platform/forms/screen.h"
#include "platform/controls/timer.h"
#include "platform/controls/tmessage.h"
#include "platform/forms/application.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/color.h"
#include "platform/mmsystem/mmsystem.h"
#include "platform/windows/cursor.h"
#include "platform/windows/resources.h"
#include "platform/windows/window.h"

namespace {
constexpr int kHamsterWidth = 100;
constexpr int kHamsterHeight = 77;
constexpr TCursor kSightCursor = 5;
constexpr RECT kPicture{0, 0, kHamsterWidth, kHamsterHeight};
}  // namespace

std::int32_t NextRandom() {
    thread_local std::uint64_t state = 1;
    constexpr std::uint64_t M = (std::uint64_t{346} << 32) + 20021;
    state = state * M + 1;
    return static_cast<std::int32_t>((state >> 32) & 0x7FFFFFFF);
}

TGameWnd::TGameWnd(Classes::TComponent* Owner) : TForm(Owner) { ReadForm(); }

TGameWnd::~TGameWnd() { FreeBitmaps(); }

const Classes::TClassInfo& TGameWnd::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TGameWnd, TForm>("TGameWnd")
        .Field("Timer1", &TGameWnd::Timer1)
        .Field("WavePlay1", &TGameWnd::WavePlay1)
        .Field("WavePlay2", &TGameWnd::WavePlay2)
        .Method("FormPaint", &TGameWnd::FormPaint)
        .Method("FormClose", &TGameWnd::FormClose)
        .Method("Timer1Timer", &TGameWnd::Timer1Timer)
        .Method("FormMouseUp", &TGameWnd::FormMouseUp)
        .Build();
    return info;
}

std::int32_t TGameWnd::RunGame(std::int32_t Shots, std::int32_t Speed) {
    const auto endGame = [this] {
        Timer1->SetEnabled(false);
        mciSendString("stop Background", nullptr, 0, Handle());
        mciSendString("close Background", nullptr, 0, Handle());
    };
    try {
        mciSendString("open Music.rmi alias Background", nullptr, 0, Handle());
        mciSendString("Play Background from 0 notify", nullptr, 0, Handle());
        WavePlay1->Open();
        WavePlay2->Open();
        Screen->Cursors[kSightCursor] = LoadCursor(HInstance, "Cross");
        SetCursor(kSightCursor);
        LoadBitmaps();
        Show();
        FShotsLeft = Shots;
        Timer1->SetInterval(static_cast<unsigned>((11 - Speed) * 100));
        Timer1->SetEnabled(true);
        while (FShotsLeft > 0) {
            Application->ProcessMessages();
            Application->HandleMessage();
        }
    } catch (...) {
        // A start that fails halfway must not leave the music repeating
        // for a game that never runs.
        endGame();
        throw;
    }
    endGame();
    return FHits;
}

void TGameWnd::LoadBitmaps() {
    const std::pair<std::unique_ptr<TBitmap>*, const char*> pictures[] = {
        {&FBackground, "Background"}, {&FHamster, "Hamster"}, {&FHamsterInv, "HamsterInv"},
        {&FTod, "Tod"}, {&FTodInv, "TodInv"}};
    for (const auto& [field, name] : pictures) {
        *field = std::make_unique<TBitmap>();
        (*field)->LoadFromResourceName(HInstance, name);
    }
    FWork = std::make_unique<TBitmap>();
    FWork->SetHeight(kHamsterHeight);
    FWork->SetWidth(kHamsterWidth);
}

void TGameWnd::FreeBitmaps() {
    for (auto* field : {&FBackground, &FHamster, &FHamsterInv, &FTod, &FTodInv, &FWork}) field->reset();
}

void TGameWnd::FormPaint(System::TObject*) {
    if (!FBackground || FBackground->Empty()) return;
    Canvas()->CopyRect(ClientRect(), *FBackground->Canvas(), ClientRect());
}

void TGameWnd::FormClose(System::TObject*, TCloseAction&) { FShotsLeft = 0; }

void TGameWnd::Dispatch(void* Message) {
    auto& message = *static_cast<TMessage*>(Message);
    if (message.Msg == MM_MCINOTIFY)
        MCINotify(message);
    else
        TForm::Dispatch(Message);
}

void TGameWnd::MCINotify(TMessage&) { mciSendString("play Background from 0 notify", nullptr, 0, Handle()); }

RECT TGameWnd::HamsterRect() const {
    return {FHamsterX, FHamsterY, FHamsterX + kHamsterWidth, FHamsterY + kHamsterHeight};
}

// Copies the canvas's rectangle into FWork and clears the mask's silhouette there.
void TGameWnd::MaskOut(TCanvas* Canvas, const RECT& Rect, TBitmap* Mask) {
    TCanvas* work = FWork->Canvas();
    work->SetCopyMode(cmSrcCopy);
    work->CopyRect(kPicture, *Canvas, Rect);
    work->SetCopyMode(cmSrcAnd);
    work->CopyRect(kPicture, *Mask->Canvas(), kPicture);
}

// The sprite shows inside its silhouette, the canvas's own pixels outside it.
void TGameWnd::Composite(TCanvas* Canvas, const RECT& Rect, TBitmap* Mask, TBitmap* Sprite) {
    MaskOut(Canvas, Rect, Mask);
    TCanvas* work = FWork->Canvas();
    work->SetCopyMode(cmSrcInvert);
    work->CopyRect(kPicture, *Sprite->Canvas(), kPicture);
    Canvas->CopyRect(Rect, *work, kPicture);
}

void TGameWnd::Timer1Timer(System::TObject*) {
    const RECT old = HamsterRect();
    InvalidateRect(Handle(), &old, FALSE);
    Application->ProcessMessages();
    FHamsterX = NextRandom() % 532 + 1;
    FHamsterY = NextRandom() % 376 + 1;
    Composite(Canvas(), HamsterRect(), FHamsterInv.get(), FHamster.get());
}

void TGameWnd::FormMouseUp(System::TObject*, TMouseButton, TShiftState, int X, int Y) {
    --FShotsLeft;
    // Both far edges included on purpose: a release there passes, then reads a miss outside the picture.
    if (X < FHamsterX || X > FHamsterX + kHamsterWidth || Y < FHamsterY || Y > FHamsterY + kHamsterHeight) {
        WavePlay2->Play();
        return;
    }
    MaskOut(Canvas(), HamsterRect(), FHamsterInv.get());
    if (FWork->Canvas()->Pixels(X - FHamsterX, Y - FHamsterY) != clBlack) {
        WavePlay2->Play();
        return;
    }
    ++FHits;
    Composite(FBackground->Canvas(), HamsterRect(), FTodInv.get(), FTod.get());
    Timer1Timer(this);
    WavePlay1->Play();
}
