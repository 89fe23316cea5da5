/*
 * Checks which pixels a window may change, in what order windows paint and what reaches the
 * screen, by running small windows against a test backend instead of a real desktop. A test
 * typically creates windows, drains the queue to get rid of the messages creation causes,
 * invalidates or draws something, then drains again and looks at the result. There are two
 * surfaces to keep apart: the top-level window's backing store, which drawing changes at once, and
 * the backend's picture of the screen, which changes on a present. Recorders stand in for window
 * procedures, and their handlers often refer to locals of the test.
 */
#include "tests/support/session.h"

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

// Failure messages show rectangles as numbers.
static void PrintTo(const RECT& r, std::ostream* out) {
    *out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

// Copies the rectangles in the order the region holds them, so comparing two results also compares
// order and the way the area is split. Expected values of several rectangles are therefore mostly
// built with Union too.
std::vector<RECT> Rects(const Region& region) {
    std::vector<RECT> out;
    for (const RECT& r : region.Rects()) out.push_back(r);
    return out;
}

// Each rectangle starts with a space, so the text can follow directly after a word in a failure
// message.
std::string Describe(const Region& region) {
    std::ostringstream out;
    for (const RECT& r : region.Rects()) out << " {" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
    return out.str();
}

// The colours differ from each other, so one pixel tells who wrote it last.
constexpr std::uint32_t kOld = 0x111111, kParent = 0x2222AA, kChild = 0x33CC33;

class PaintTest : public SessionTest {
protected:
    // A paint handler that fills its whole client area, as a form's OnPaint copying a picture does.
    static void FillOnPaint(Recorder& proc, std::uint32_t colour) {
        // The colour is captured by value because the handler runs long after this function has
        // returned. Installing it replaces the recorder's earlier handler, which tests use to
        // change a window's colour between two paints.
        proc.handler = [colour](HWND hwnd, UINT message, WPARAM, LPARAM) {
            if (message != WM_PAINT) return false;
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            // The fill asks for the whole client area on purpose: whatever stays unchanged was
            // held back by the clip of the paint's context, not by the handler.
            Fill(dc, client, colour);
            EndPaint(hwnd, &ps);
            return true;
        };
    }

    // Through the canvas, which notes what it writes for the next present.
    static void CanvasFill(HDC dc, const RECT& area, TColor colour) {
        TCanvas canvas(dc);
        canvas.Brush()->Color = colour;
        canvas.FillRect(area);
    }
    // The area is fixed at 40 by 30, the client size of the windows that use it. It returns true
    // so that a handler can pass the result on as its own answer.
    static bool CanvasFillOnPaint(HWND hwnd) {
        PAINTSTRUCT ps;
        CanvasFill(BeginPaint(hwnd, &ps), RECT{0, 0, 40, 30}, clBlue);
        EndPaint(hwnd, &ps);
        return true;
    }

    // Draws outside a paint, so no invalid rectangle limits it. Tests use it to lay down a known
    // colour before the step they check.
    void FillThroughGetDC(HWND hwnd, std::uint32_t colour) {
        const HDC dc = GetDC(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        Fill(dc, client, colour);
        ReleaseDC(hwnd, dc);
    }
};

// The handler goes in after the first drain and the old colour, so the new colour can only come
// from the one invalidation. Right and bottom edges are exclusive: (19, 14) must change, while
// (20, 14) and (19, 15) must not.
TEST_F(PaintTest, APaintThatFillsEverythingChangesOnlyTheInvalidRectangle) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 40, 30});
    Drain();
    FillThroughGetDC(w, kOld);
    FillOnPaint(proc, kParent);
    const RECT invalid{10, 5, 20, 15};
    InvalidateRect(w, &invalid, FALSE);
    Drain();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = PtInRect(invalid, POINT{x, y});
            // ASSERT stops at the first wrong pixel; EXPECT could report up to 1200 of them.
            ASSERT_EQ(PixelOf(w, x, y), inside ? kParent : kOld) << "at " << x << "," << y;
        }
}

TEST_F(PaintTest, ParentsPaintBeforeChildrenAndNeverOverThem) {
    Recorder& parentProc = Proc();
    Recorder& childProc = Proc();
    const HWND parent = Make(parentProc, {0, 0, 40, 30});
    const HWND child = Make(childProc, {10, 10, 30, 20}, parent);
    Drain();
    FillThroughGetDC(parent, kOld);
    std::vector<HWND> order;
    std::uint32_t childAreaWhenParentPainted = 0;
    FillOnPaint(childProc, kChild);
    parentProc.handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) {
        if (message != WM_PAINT) return false;
        order.push_back(hwnd);
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        Fill(dc, RECT{0, 0, 40, 30}, kParent);
        EndPaint(hwnd, &ps);
        // This is the one moment between the parent's paint and the child's. Read after the drain,
        // the point would show the child's colour and hide an overwrite by the parent.
        childAreaWhenParentPainted = PixelOf(parent, 15, 15);
        return true;
    };
    // The wrapper needs its own copy of the first handler. If it called childProc.handler instead,
    // it would call itself without end, since that is where the wrapper is stored.
    const auto childHandler = childProc.handler;
    childProc.handler = [&, childHandler](HWND hwnd, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_PAINT) order.push_back(hwnd);
        return childHandler(hwnd, message, w, l);
    };
    const std::uint32_t childAreaBefore = PixelOf(parent, 15, 15);
    // Just the parent is invalidated, yet the order below expects the child to paint as well:
    // invalidating a parent also reaches the children inside the area.
    InvalidateRect(parent, nullptr, FALSE);
    Drain();
    EXPECT_EQ(order, (std::vector<HWND>{parent, child}));
    EXPECT_EQ(childAreaWhenParentPainted, childAreaBefore);   // clip-children
    EXPECT_EQ(PixelOf(parent, 15, 15), kChild);
    EXPECT_EQ(PixelOf(parent, 5, 5), kParent);
    EXPECT_EQ(PixelOf(parent, 35, 25), kParent);
}

// The child is 20 wide but starts at column 30 of a parent 40 wide, so columns 30 to 39 are all
// that can show. Its own (0, 0) is the parent's (30, 5). The points checked are the first and last
// visible pixels of the child and the neighbours just left of it and just below it.
TEST_F(PaintTest, ChildDrawsInItsOwnCoordinatesClippedToItsParent) {
    Recorder& parentProc = Proc();
    Recorder& childProc = Proc();
    const HWND parent = Make(parentProc, {0, 0, 40, 30});
    // Reaches past the parent's right edge.
    const HWND child = Make(childProc, {30, 5, 50, 15}, parent);
    Drain();
    FillThroughGetDC(parent, kOld);
    FillThroughGetDC(child, kChild);
    EXPECT_EQ(PixelOf(parent, 30, 5), kChild);
    EXPECT_EQ(PixelOf(parent, 39, 14), kChild);
    EXPECT_EQ(PixelOf(parent, 29, 5), kOld);
    EXPECT_EQ(PixelOf(parent, 30, 15), kOld);
    EXPECT_EQ(GetBackingStore(parent)->width, 40);
    // A child has no store of its own; its pixels live in that of the top-level window, which is
    // why the checks read them through the parent.
    EXPECT_EQ(GetBackingStore(child), nullptr);
}

TEST_F(PaintTest, AHiddenChildOrAChildOfAHiddenChildDrawsNothing) {
    Recorder& parentProc = Proc();
    Recorder& middleProc = Proc();
    Recorder& innerProc = Proc();
    const HWND parent = Make(parentProc, {0, 0, 40, 30});
    const HWND middle = Make(middleProc, {5, 5, 35, 25}, parent);
    const HWND inner = Make(innerProc, {5, 5, 15, 15}, middle);
    ShowWindow(middle, SW_HIDE);
    Drain();
    FillThroughGetDC(parent, kOld);
    // The inner window was not hidden itself, but its parent is, and that must count the same. In
    // the outer window's client area it lies at (10, 10)-(20, 20), so (12, 12) tests it and (6, 6)
    // tests the middle one alone.
    for (const HWND hidden : {middle, inner}) {
        const HDC dc = GetDC(hidden);
        EXPECT_TRUE(dc->clip.Empty()) << "a DC of a window that does not show may change " << dc->clip.Rects().size()
                                      << " rectangles";
        ReleaseDC(hidden, dc);
        FillThroughGetDC(hidden, kChild);
    }
    EXPECT_EQ(PixelOf(parent, 6, 6), kOld);
    EXPECT_EQ(PixelOf(parent, 12, 12), kOld);
}

TEST_F(PaintTest, HiddenWindowsGetNoPaintAndShowingInvalidatesThem) {
    Recorder& proc = Proc();
    // Created without a parent and not visible.
    const HWND w = Make(proc, {0, 0, 20, 20}, nullptr, false);
    InvalidateRect(w, nullptr, FALSE);
    Drain();
    EXPECT_TRUE(proc.Of(WM_PAINT).empty());
    ShowWindow(w, SW_SHOW);
    Drain();
    // The invalidation made while hidden and the one made by showing end in a single paint.
    EXPECT_EQ(proc.Of(WM_PAINT).size(), 1u);
    ASSERT_NE(backend->Native(w), nullptr);
    EXPECT_TRUE(backend->Native(w)->shown);
}

TEST_F(PaintTest, ShowingAShownChildOrHidingAHiddenOneRepaintsNothing) {
    for (const bool visible : {true, false}) {
        Recorder& parentProc = Proc();
        Recorder& childProc = Proc();
        const HWND parent = Make(parentProc, {0, 0, 40, 30});
        const HWND child = Make(childProc, {5, 5, 15, 15}, parent, visible);
        Drain();
        parentProc.log.clear();
        childProc.log.clear();
        // ShowWindow returns whether the window was visible before the call, not whether the call
        // succeeded, so FALSE is the right answer for the hidden child.
        EXPECT_EQ(ShowWindow(child, visible ? SW_SHOW : SW_HIDE), visible ? TRUE : FALSE);
        Drain();
        EXPECT_TRUE(parentProc.Of(WM_PAINT).empty()) << (visible ? "shown" : "hidden") << " child";
        EXPECT_TRUE(childProc.Of(WM_PAINT).empty()) << (visible ? "shown" : "hidden") << " child";
        EXPECT_TRUE(childProc.Of(WM_SHOWWINDOW).empty()) << (visible ? "shown" : "hidden") << " child";
    }
}

// Whether the paint of what was invalidated, as each case invalidates it,
// comes with the erase message first, through the paint's own context. A
// procedure that leaves the message to DefWindowProc (no class brush here)
// has erased nothing: the paint is told so.
TEST_F(PaintTest, OnlyAnInvalidationThatAsksForErasingSendsTheEraseMessage) {
    struct Case {
        const char* name;
        std::vector<BOOL> invalidations;   // each with this erase flag
        bool validatedThenInvalidated;     // ValidateRect(nullptr), then once without erasing
        bool erased;
    };
    const Case cases[] = {
        {"without erasing", {FALSE}, false, false},
        {"with erasing", {TRUE}, false, true},
        {"with, then without erasing", {TRUE, FALSE}, false, true},
        {"without, then with erasing", {FALSE, TRUE}, false, true},
        {"with erasing, validated", {TRUE}, true, false},
    };
    for (const Case& c : cases) {
        Recorder& proc = Proc();
        const HWND w = Make(proc, {0, 0, 40, 30});
        Drain();
        HDC paintDC = nullptr, eraseDC = nullptr;
        BOOL fErase = FALSE;
        proc.handler = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
            // The erase message carries its context in wParam. The handler only notes it and still
            // returns false, which leaves the message unanswered, so fErase stays set in the paint
            // that follows.
            if (message == WM_ERASEBKGND) eraseDC = reinterpret_cast<HDC>(wParam);
            if (message != WM_PAINT) return false;
            PAINTSTRUCT ps;
            paintDC = BeginPaint(hwnd, &ps);
            fErase = ps.fErase;
            EndPaint(hwnd, &ps);
            return true;
        };
        proc.log.clear();
        const RECT area{5, 5, 15, 15};
        for (const BOOL erase : c.invalidations) InvalidateRect(w, &area, erase);
        // Validating drops the pending erase request along with the area. The new invalidation
        // does not ask for erasing, so the earlier TRUE must not come back.
        if (c.validatedThenInvalidated) {
            ValidateRect(w, nullptr);
            InvalidateRect(w, &area, FALSE);
        }
        Drain();
        EXPECT_EQ(proc.Of(WM_ERASEBKGND).size(), c.erased ? 1u : 0u) << c.name;
        EXPECT_EQ(proc.Of(WM_PAINT).size(), 1u) << c.name;
        if (c.erased) {
            EXPECT_EQ(eraseDC, paintDC) << c.name;
        }
        EXPECT_EQ(fErase != FALSE, c.erased) << c.name;
        // The handler holds references to paintDC, eraseDC and fErase, which end with this pass of
        // the loop, so the window has to go first.
        DestroyWindow(w);
    }
}

TEST_F(PaintTest, ExposeInvalidatesTheWholeClientArea) {
    Recorder& proc = Proc();
    RECT painted{};
    NotePaintedArea(proc, painted);
    // The window sits away from the desktop's origin, so an area given in desktop coordinates by
    // mistake would not pass for the client area {0, 0, 32, 24}.
    const HWND w = Make(proc, {100, 100, 132, 124});
    Drain();
    // Forgets the first paint, which covered the same area and would otherwise make the check pass
    // with no repaint at all.
    painted = {};
    BackendEvent expose;
    expose.kind = BackendEvent::Kind::Exposed;
    expose.window = w;
    Input(expose);
    Drain();
    EXPECT_EQ(painted, (RECT{0, 0, 32, 24}));
}

TEST_F(PaintTest, OnlyThePixelsDrawnArePresentedOnceWhenTheQueueRunsEmpty) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 40, 30});
    Drain();
    const int before = backend->Native(w)->presents;
    const HDC dc = GetDC(w);
    TCanvas canvas(dc);
    canvas.Brush()->Color = clRed;
    canvas.FillRect(RECT{4, 5, 6, 7});
    canvas.FillRect(RECT{30, 20, 32, 22});
    ReleaseDC(w, dc);
    EXPECT_EQ(backend->Native(w)->presents, before) << "presented before the queue ran empty";
    Drain();
    ASSERT_EQ(backend->Native(w)->presents, before + 1) << "one present for everything drawn meanwhile";
    // The present must keep the two small rectangles apart. Their bounding box {4, 5, 32, 22}
    // would send out many pixels nobody drew.
    Region expected(RECT{4, 5, 6, 7});
    expected.Union(RECT{30, 20, 32, 22});
    EXPECT_EQ(Rects(backend->Native(w)->lastPresent), Rects(expected));
    Drain();
    EXPECT_EQ(backend->Native(w)->presents, before + 1) << "presented again with nothing drawn";
}

// A handler that runs the queue empty while it draws (for the paint it asked
// for) has not finished its picture: what it draws goes out as one frame
// when the program next waits, also from a loop inside a handler.
TEST_F(PaintTest, AHandlerRunningTheQueueEmptyMidwayPresentsOnceWhenTheProgramWaits) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 40, 30});
    Drain();
    const int before = backend->Native(w)->presents;
    const RECT repainted{2, 2, 8, 8}, drawn{30, 20, 36, 26};
    // Minus one means not reached yet. The wait hook uses both values as its state: it ignores
    // waits before the handler has drained, records the first one after that, and ignores later
    // ones.
    int midway = -1, atWait = -1;
    Region shownAtWait;
    backend->SetWaitHook([&] {
        if (midway < 0 || atWait >= 0) return;
        atWait = backend->Native(w)->presents;
        shownAtWait = backend->Native(w)->lastPresent;
    });
    proc.handler = [&](HWND hwnd, UINT message, WPARAM id, LPARAM) {
        if (message == WM_PAINT) return CanvasFillOnPaint(hwnd);
        if (message != WM_TIMER || id != 1) return false;
        // Stopped first, so the nested drain below cannot deliver this timer again and enter the
        // same branch a second time.
        KillTimer(hwnd, 1);
        InvalidateRect(hwnd, &repainted, FALSE);
        // Runs the paint inside the handler and leaves the queue empty. The paint's pixels are now
        // in the backing store, but the present has to wait, because the handler goes on to draw.
        Drain();
        midway = backend->Native(w)->presents;
        const HDC dc = GetDC(hwnd);
        CanvasFill(dc, drawn, clRed);
        ReleaseDC(hwnd, dc);
        SetTimer(hwnd, 2, 20, nullptr);   // ends the wait
        WaitMessage();
        KillTimer(hwnd, 2);
        return true;
    };
    SetTimer(w, 1, 10, nullptr);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    ASSERT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    DispatchMessage(&msg);
    // The hook refers to locals of this test, so it is removed before they end.
    backend->SetWaitHook({});
    EXPECT_EQ(midway, before) << "presented while the handler was still drawing";
    ASSERT_EQ(atWait, before + 1) << "one frame when the program waits";
    Region expected(repainted);
    expected.Union(drawn);
    EXPECT_EQ(Rects(shownAtWait), Rects(expected));
}

// Each way of touching a window's pixels through a DC outside a paint, and what it presents.
TEST_F(PaintTest, WhatADrawingContextPresentsIsWhatWasWrittenThroughIt) {
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> use;
        std::vector<RECT> presented;   // empty: nothing
    };
    TBitmap picture;
    picture.SetSize(6, 4);
    picture.Canvas()->Brush()->Color = clWhite;
    picture.Canvas()->FillRect(RECT{0, 0, 6, 4});
    // Expected areas follow from the 40 by 30 window and the child at {10, 6, 12, 12}. The fill
    // past the edge, {-10, 25, 5, 50}, is cut to {0, 25, 5, 30}. The fill over the child loses
    // columns 10 and 11 and falls into two pieces. The smaller source has 6 by 4 pixels to give of
    // the 10 by 8 asked for, so the copy ends at {20, 1, 26, 5}. A line leaves out its end point:
    // from 2 to 6 it writes columns 2 to 5.
    const Case cases[] = {
        {"a fill", [](TCanvas& c) { c.FillRect(RECT{3, 3, 5, 5}); }, {{3, 3, 5, 5}}},
        {"a fill reaching past the window", [](TCanvas& c) { c.FillRect(RECT{-10, 25, 5, 50}); }, {{0, 25, 5, 30}}},
        {"a fill over the child", [](TCanvas& c) { c.FillRect(RECT{8, 8, 14, 10}); }, {{8, 8, 10, 10}, {12, 8, 14, 10}}},
        {"one pixel", [](TCanvas& c) { c.SetPixels(7, 2, clBlack); }, {{7, 2, 8, 3}}},
        {"a copy", [&](TCanvas& c) { c.CopyRect(RECT{20, 1, 26, 5}, *picture.Canvas(), RECT{0, 0, 6, 4}); }, {{20, 1, 26, 5}}},
        {"a copy from a source that is smaller",
         [&](TCanvas& c) { c.CopyRect(RECT{20, 1, 30, 9}, *picture.Canvas(), RECT{0, 0, 10, 8}); }, {{20, 1, 26, 5}}},
        {"a line", [](TCanvas& c) { c.MoveTo(2, 15), c.LineTo(6, 15); }, {{2, 15, 6, 16}}},
        {"the canvas's clip rectangle", [](TCanvas& c) { c.SetClipRect(RECT{0, 0, 2, 2}), c.FillRect(RECT{0, 0, 9, 9}); },
         {{0, 0, 2, 2}}},
        {"reading pixels", [](TCanvas& c) { (void)c.Pixels(3, 3); }, {}},
        {"copying the window away", [&](TCanvas& c) { picture.Canvas()->CopyRect(RECT{0, 0, 6, 4}, c, RECT{0, 0, 6, 4}); }, {}},
        {"nothing inside the window", [](TCanvas& c) { c.FillRect(RECT{50, 50, 60, 60}); }, {}},
    };
    Recorder& proc = Proc();
    Recorder& childProc = Proc();
    const HWND w = Make(proc, {0, 0, 40, 30});
    Make(childProc, {10, 6, 12, 12}, w);
    Drain();
    for (const Case& c : cases) {
        const int before = backend->Native(w)->presents;
        const HDC dc = GetDC(w);
        TCanvas canvas(dc);
        canvas.Brush()->Color = clRed;
        c.use(canvas);
        ReleaseDC(w, dc);
        Drain();
        // With nothing presented, lastPresent still holds the area of an earlier case, so the
        // count is the thing to compare and the check of the area is skipped.
        if (c.presented.empty()) {
            EXPECT_EQ(backend->Native(w)->presents, before) << c.name << " presented" << Describe(backend->Native(w)->lastPresent);
            continue;
        }
        ASSERT_EQ(backend->Native(w)->presents, before + 1) << c.name;
        EXPECT_EQ(Rects(backend->Native(w)->lastPresent), c.presented) << c.name;
    }
}

TEST_F(PaintTest, APaintPresentsWhatItDrewInsideTheInvalidRectangle) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 40, 30});
    // Installed before the first drain, so the window has already painted once in full. The last
    // present must still be just the invalid part, although the handler fills all 40 by 30 pixels
    // again.
    proc.handler = [](HWND hwnd, UINT message, WPARAM, LPARAM) {
        return message == WM_PAINT && CanvasFillOnPaint(hwnd);
    };
    Drain();
    const RECT invalid{10, 5, 20, 15};
    InvalidateRect(w, &invalid, FALSE);
    Drain();
    EXPECT_EQ(Rects(backend->Native(w)->lastPresent), std::vector<RECT>{invalid});
}

// The desktop's picture changes only by presenting: a write that no damage
// notes stays off it, and a new size keeps the part both sizes share.
TEST_F(PaintTest, TheScreenShowsWhatWasPresentedAndNothingElse) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 40, 30});
    Drain();
    const HDC dc = GetDC(w);
    TCanvas canvas(dc);
    canvas.Brush()->Color = clRed;
    canvas.FillRect(RECT{2, 2, 8, 6});
    // Written past the damage, as a drawing path that forgot to note it would.
    const_cast<PixelSurface*>(GetBackingStore(w))->Row(20)[30] = 0x123456;
    ReleaseDC(w, dc);
    const PixelSurface* screen = &backend->Native(w)->screen;
    // Surfaces hold red in the high byte, so clRed reads back as 0xFF0000.
    EXPECT_NE(screen->Row(3)[3], 0xFF0000u) << "shown before it was presented";
    Drain();
    EXPECT_EQ(screen->Row(3)[3], 0xFF0000u);
    EXPECT_NE(screen->Row(20)[30], 0x123456u) << "a write no damage noted reached the screen";

    // From 40 by 30 to 50 by 20 the sizes share 40 by 20 pixels. The red pixel at (3, 3) lies in
    // that part and must survive; column 45 exists only in the new size, and setting a pixel there
    // gives the next drain something to present.
    MoveWindow(w, RECT{0, 0, 50, 20});
    const HDC wider = GetDC(w);
    TCanvas(wider).SetPixels(45, 15, clLime);
    ReleaseDC(w, wider);
    Drain();
    // Taken again after the resize instead of relying on the pointer from before.
    screen = &backend->Native(w)->screen;
    ASSERT_EQ(screen->width, 50);
    ASSERT_EQ(screen->height, 20);
    EXPECT_EQ(screen->Row(15)[45], 0x00FF00u);
    EXPECT_EQ(screen->Row(3)[3], 0xFF0000u) << "the shared part keeps its pixels until presented again";
}

// A minimised window presents nothing; restored, its whole picture goes out
// once, drawn while it was down or not, whichever way it went down and up.
TEST_F(PaintTest, AMinimisedWindowPresentsNothingAndItsWholePictureOnRestore) {
    struct Case {
        const char* name;
        bool byDesktop;        // the desktop minimises and restores it, or the program does
        bool paintsOnRestore;  // its paint handler fills the client area, or paints nothing
    };
    const Case cases[] = {
        {"by the desktop, painting", true, true},
        {"by the desktop, not painting", true, false},
        {"by the program, painting", false, true},
        {"by the program, not painting", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder& proc = Proc();
        const HWND w = Make(proc, {0, 0, 40, 30});
        Drain();
        // One call for both ways: the desktop's way sends the event kind and ignores the command,
        // the program's way does the opposite.
        const auto change = [&](BackendEvent::Kind kind, int command) {
            if (!c.byDesktop) return (void)ShowWindow(w, command);
            BackendEvent e;
            e.kind = kind;
            e.window = w;
            Input(e);
        };
        change(BackendEvent::Kind::Minimized, SW_MINIMIZE);
        Drain();
        ASSERT_TRUE(IsIconic(w));
        const int before = backend->Native(w)->presents;
        const HDC dc = GetDC(w);
        CanvasFill(dc, RECT{0, 0, 40, 30}, clBlue);
        ReleaseDC(w, dc);
        InvalidateRect(w, nullptr, FALSE);
        Drain();
        EXPECT_EQ(backend->Native(w)->presents, before) << "presented while minimised";

        // Set only now, so the paint handler plays no part while the window is down. Without it,
        // the blue drawn while minimised is what has to appear after the restore.
        if (c.paintsOnRestore) FillOnPaint(proc, kParent);
        change(BackendEvent::Kind::Restored, SW_RESTORE);
        Drain();
        EXPECT_FALSE(IsIconic(w));
        ASSERT_EQ(backend->Native(w)->presents, before + 1);
        EXPECT_EQ(Rects(backend->Native(w)->lastPresent), (std::vector<RECT>{RECT{0, 0, 40, 30}}));
        // Compares every pixel, so a present that names the whole area but copies old content
        // fails too.
        EXPECT_EQ(backend->Native(w)->screen.pixels, GetBackingStore(w)->pixels);
        // Destroyed in reverse order of creation, and the list emptied so the next case starts
        // with no windows.
        for (auto it = made.rbegin(); it != made.rend(); ++it) DestroyWindow(*it);
        made.clear();
    }
}

// Windows that overlap as siblings, all children of one top-level window:
// A (bottom) and B (above it) overlap; C is a child of A reaching under B.
TEST_F(PaintTest, OverlappingSiblingsClipEachOther) {
    constexpr std::uint32_t kTop = 0x101010, kA = 0xAA0000, kB = 0x00BB00, kC = 0x0000CC, kRepainted = 0xEEEEEE;
    struct Case {
        const char* name;
        char invalidated;       // the window that is invalidated whole, repainted in kRepainted
        POINT at;               // a point of the top-level client
        std::uint32_t expected;
        bool bPainted;          // whether B is painted again
    };
    // In the top-level client A is (5, 5)-(25, 20), B is (15, 10)-(35, 25) and C is (10, 10)-(25,
    // 15). So (22, 15) lies in A and B, (22, 12) in C and B, (12, 12) in C without B, (8, 8) in A
    // without C, and (2, 2) in none of them. Invalidating the top-level window repaints its
    // children as well, so B's colour is back on top at (22, 15).
    const Case cases[] = {
        {"A under B keeps B's pixels", 'A', {22, 15}, kB, false},
        {"A's own part", 'A', {8, 8}, kRepainted, false},
        {"C, under its parent's sibling B, keeps B's pixels", 'C', {22, 12}, kB, false},
        {"C's own part", 'C', {12, 12}, kRepainted, false},
        {"B over A", 'B', {22, 15}, kRepainted, true},
        {"the top-level window under both", 'T', {22, 15}, kB, true},
        {"the top-level window's own part", 'T', {2, 2}, kRepainted, true},
    };
    for (const Case& c : cases) {
        Recorder& topProc = Proc();
        Recorder& aProc = Proc();
        Recorder& bProc = Proc();
        Recorder& cProc = Proc();
        const HWND top = Make(topProc, {0, 0, 40, 30});
        const HWND a = Make(aProc, {5, 5, 25, 20}, top);
        const HWND b = Make(bProc, {15, 10, 35, 25}, top);
        const HWND child = Make(cProc, {5, 5, 20, 10}, a);   // (10, 10)-(25, 15) in the top-level client
        const std::pair<Recorder*, std::uint32_t> colours[] = {{&topProc, kTop}, {&aProc, kA}, {&bProc, kB}, {&cProc, kC}};
        for (auto [proc, colour] : colours) FillOnPaint(*proc, colour);
        Drain();
        const HWND target = c.invalidated == 'A' ? a : c.invalidated == 'B' ? b : c.invalidated == 'C' ? child : top;
        Recorder& targetProc = c.invalidated == 'A' ? aProc : c.invalidated == 'B' ? bProc : c.invalidated == 'C' ? cProc : topProc;
        // Changed after the first full picture, so any pixel in this colour comes from the repaint
        // under test.
        FillOnPaint(targetProc, kRepainted);
        bProc.log.clear();
        InvalidateRect(target, nullptr, FALSE);
        Drain();
        EXPECT_EQ(PixelOf(top, c.at.x, c.at.y), c.expected) << c.name;
        EXPECT_EQ(!bProc.Of(WM_PAINT).empty(), c.bPainted) << c.name;
        for (auto it = made.rbegin(); it != made.rend(); ++it) DestroyWindow(*it);
        made.clear();
    }
}

TEST_F(PaintTest, HidingTheUpperSiblingRepaintsTheOneBelow) {
    constexpr std::uint32_t kA = 0xAA0000, kB = 0x00BB00;
    Recorder& topProc = Proc();
    Recorder& aProc = Proc();
    Recorder& bProc = Proc();
    const HWND top = Make(topProc, {0, 0, 40, 30});
    Make(aProc, {5, 5, 25, 20}, top);
    const HWND b = Make(bProc, {15, 10, 35, 25}, top);
    FillOnPaint(topProc, kOld);
    FillOnPaint(aProc, kA);
    FillOnPaint(bProc, kB);
    Drain();
    // Makes sure B covered the overlap first; otherwise finding A's colour there later would prove
    // nothing.
    ASSERT_EQ(PixelOf(top, 20, 15), kB);
    ShowWindow(b, SW_HIDE);
    Drain();
    // The point (20, 15) lies in both siblings, so A has to paint it again. The other point, (30,
    // 22), was covered by B alone and falls back to the top-level window.
    EXPECT_EQ(PixelOf(top, 20, 15), kA);
    EXPECT_EQ(PixelOf(top, 30, 22), kOld);
}

}  // namespace
