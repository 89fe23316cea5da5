// Shots at one of the hamster's first places: where a release counts as a hit.
#include <optional>

#include "driver.h"
#include "silhouette.h"
#include "forms/MainWindow.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/label.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/windows/resources.h"
#include "platform/windows/window.h"

namespace {

const std::vector<POINT> kPlaces = {{347, 31}, {129, 309}, {39, 263}, {57, 101}};
const POINT kFirst = kPlaces[0];
const POINT kSecond = kPlaces[1];

TBitmap& Picture(const char* name) {
    static std::map<std::string, std::unique_ptr<TBitmap>> cache;
    auto& slot = cache[name];
    if (!slot) {
        slot = std::make_unique<TBitmap>();
        slot->LoadFromResourceName(HInstance, name);
    }
    return *slot;
}

bool MaskBlack(int x, int y) { return Picture("HamsterInv").Canvas()->Pixels(x, y) == clBlack; }

// Off the silhouette, where the backdrop under the place is (or is not) pure black.
std::optional<POINT> OffSilhouette(bool black, POINT place) {
    TCanvas* background = Picture("Background").Canvas();
    for (int y = 1; y < 77; ++y)
        for (int x = 1; x < 100; ++x)
            if (!MaskBlack(x, y) && (background->Pixels(place.x + x, place.y + y) == clBlack) == black)
                return POINT{x, y};
    return std::nullopt;
}

// Where the silhouette meets a lit backdrop in a row, relative to the
// hamster's corner: its last pixel before the backdrop (right), or the
// backdrop's last pixel before the silhouette (left). A hit test that reads
// beside the release point scores both wrongly.
std::optional<POINT> SilhouetteEdge(bool right, POINT place) {
    TCanvas* background = Picture("Background").Canvas();
    const auto lit = [&](int x, int y) { return background->Pixels(place.x + x, place.y + y) != clBlack; };
    for (int y = 38; y < 77; ++y)
        for (int x = 1; x < 98; ++x) {
            if (right && MaskBlack(x, y) && !MaskBlack(x + 1, y) && lit(x + 1, y)) return POINT{x, y};
            if (!right && !MaskBlack(x, y) && MaskBlack(x + 1, y) && lit(x, y)) return POINT{x, y};
        }
    return std::nullopt;
}

struct Shot {
    const char* name;
    std::function<std::optional<POINT>()> where;   // relative to the hamster's corner
    int button;
    bool shift;
    bool hit;
    std::size_t place = 0;                          // shot after this many further jumps
};

void PrintTo(const Shot& shot, std::ostream* out) { *out << shot.name; }

class ShotTest : public GameTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(ShotTest, ReleaseIsScoredByTheSilhouetteAndTheWindowsBlackPixels) {
    const Shot& shot = GetParam();
    const std::optional<POINT> offset = shot.where();
    ASSERT_TRUE(offset) << "the backdrop has no such point under that place";
    const POINT place = kPlaces[shot.place];
    std::vector<std::uint32_t> before;
    std::uint64_t shotAt = 0;
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then([&] { return jumps.size() == shot.place + 1; }, [&] {
        ASSERT_EQ(jumps.back(), place);
        before = backend->Native(Game()->Handle())->screen.pixels;
        shotAt = backend->NowMs();
        ClickAt(Game()->Handle(), place.x + offset->x, place.y + offset->y, shot.button, shot.shift);
    });
    Then([&] { return !sounds.empty(); }, [&] {
        const TGameWnd& game = *Game();
        EXPECT_EQ(TGameWndInspector::ShotsLeft(game), 9);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(TGameWndInspector::Hits(game), shot.hit ? 1 : 0);
        EXPECT_LT(backend->NowMs(), shotAt + 600) << "before the next tick";
        if (shot.hit) {
            EXPECT_EQ(sounds.back().name, "TreffSchuss");
            EXPECT_EQ(sounds.back().hamster, kPlaces[shot.place + 1]) << "the hamster jumps at once, then the sound plays";
            // The grave is part of the backdrop now, at the old place.
            TCanvas* background = TGameWndInspector::Background(game)->Canvas();
            TBitmap& grave = Picture("Tod");
            TBitmap& graveMask = Picture("TodInv");
            int checked = 0;
            for (int y = 0; y < 70; y += 3)
                for (int x = 0; x < 100; x += 3)
                    if (graveMask.Canvas()->Pixels(x, y) == clBlack) {
                        EXPECT_EQ(background->Pixels(place.x + x, place.y + y), grave.Canvas()->Pixels(x, y));
                        ++checked;
                    }
            EXPECT_GT(checked, 50);
            EXPECT_EQ(NotShown(Game()->Handle(), place, "Tod", "TodInv"), 0) << "the grave is on the screen";
        } else {
            EXPECT_EQ(sounds.back().name, "Schuss");
            EXPECT_EQ(Hamster(), place);
            EXPECT_EQ(backend->Native(Game()->Handle())->screen.pixels, before) << "a miss shows nothing new";
        }
        CloseRequest(Game()->Handle());
    });
    Then([&] { return ResultsShown(); }, [&] {
        EXPECT_EQ(Results()->Label3->Caption(), System::AnsiString(shot.hit ? "Treffer: 1" : "Treffer: 0"));
        Key(Results()->Handle(), VK_RETURN);
    });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
}

INSTANTIATE_TEST_SUITE_P(
    Releases, ShotTest,
    ::testing::Values(
        Shot{"OnTheSilhouette", [] { return OnSilhouette(); }, 1, false, true},
        Shot{"RightButton", [] { return OnSilhouette(); }, 2, false, true},
        Shot{"MiddleButtonWithShift", [] { return OnSilhouette(); }, 3, true, true},
        Shot{"OffTheSilhouette", [] { return OffSilhouette(false, kPlaces[0]); }, 1, false, false},
        Shot{"OnTheSilhouettesRightEdge", [] { return SilhouetteEdge(true, kPlaces[0]); }, 1, false, true},
        Shot{"JustLeftOfTheSilhouette", [] { return SilhouetteEdge(false, kPlaces[0]); }, 1, false, false},
        Shot{"OnABlackBackdropPixel", [] { return OffSilhouette(true, kPlaces[2]); }, 1, false, true, 2},
        Shot{"OneLeftOfTheRectangle", [] { return std::optional(POINT{-1, OnSilhouette().value().y}); }, 1, false, false},
        Shot{"OneAboveTheRectangle", [] { return std::optional(POINT{OnSilhouette().value().x, -1}); }, 1, false, false},
        Shot{"OnTheRightEdge", [] { return std::optional(POINT{100, 38}); }, 1, false, false},
        Shot{"OnTheBottomEdge", [] { return std::optional(POINT{50, 77}); }, 1, false, false}),
    [](const ::testing::TestParamInfo<Shot>& param) { return std::string(param.param.name); });

// Before the first jump the hamster rectangle is at (0, 0), where none is drawn.
TEST_F(GameTest, AReleaseBeforeTheFirstJumpIsTestedAtTheOrigin) {
    const POINT at = OnSilhouette().value();
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then([&] { return Game() && Game()->Visible() && jumps.empty(); }, [&] { ClickAt(Game()->Handle(), at.x, at.y); });
    Then([&] { return !sounds.empty(); }, [&] {
        EXPECT_EQ(sounds.back().name, "TreffSchuss");
        EXPECT_EQ(Hamster(), kFirst) << "the hit's jump takes the first place";
        CloseRequest(Game()->Handle());
    });
    Then([&] { return ResultsShown(); }, [&] { Key(Results()->Handle(), VK_RETURN); });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
}

// A second game gets a fresh window: no graves, and the places go on where the first game stopped.
TEST_F(GameTest, ASecondGameStartsCleanAndContinuesTheSequence) {
    const POINT at = OnSilhouette().value();
    std::size_t firstGameJumps = 0;
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then([&] { return jumps.size() == 1; }, [&] {
        ClickAt(Game()->Handle(), kFirst.x + at.x, kFirst.y + at.y);
        ClickAt(Game()->Handle(), 0, 0, 1, false, 5);
        ClickAt(Game()->Handle(), 0, 0, 1, false, 10);
    });
    Then([&] { return sounds.size() >= 3; }, [&] { CloseRequest(Game()->Handle()); });
    Then([&] { return ResultsShown(); }, [&] {
        EXPECT_EQ(Results()->Label2->Caption(), System::AnsiString("Sch\xFCsse: 10")) << "the chosen count, not the fired";
        EXPECT_EQ(Results()->Label3->Caption(), System::AnsiString("Treffer: 1"));
        firstGameJumps = jumps.size();
        Key(Results()->Handle(), VK_RETURN);
    });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn2); });
    Then([&] { return jumps.size() == firstGameJumps + 1; }, [&] {
        TCanvas* fresh = TGameWndInspector::Background(*Game())->Canvas();
        TCanvas* original = Picture("Background").Canvas();
        for (int y = 0; y < 77; y += 2)
            for (int x = 0; x < 100; x += 2)
                ASSERT_EQ(fresh->Pixels(kFirst.x + x, kFirst.y + y), original->Pixels(kFirst.x + x, kFirst.y + y));
        CloseRequest(Game()->Handle());
    });
    Then([&] { return ResultsShown(); }, [&] { Key(Results()->Handle(), VK_RETURN); });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
    // First game: (347, 31), the hit's jump to (129, 309), then no tick; the second continues.
    ASSERT_EQ(firstGameJumps, 2u);
    EXPECT_EQ(jumps[1], kSecond);
    EXPECT_EQ(jumps[2], (POINT{39, 263}));
}

}  // namespace
