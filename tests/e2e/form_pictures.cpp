// Plays one short game on the headless backend and writes what the player
// sees as PNG files into the working directory: StartDialog.png at rest,
// GameWindow.png after three jumps and one hit (with the sight where the
// shot went), Results.png for that game. Each picture gets the window frame
// of the classic desktop drawn around it, since the window manager's frame
// is not part of a backing store. `cmake --build <dir> --target
// docs_pictures` refreshes the copies in docs/.
#include <cstdio>
#include <fstream>
#include <string>

#include "driver.h"
#include "silhouette.h"
#include "forms/MainWindow.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/draw3d.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/icon.h"
#include "platform/windows/cursor.h"
#include "platform/windows/messages.h"
#include "platform/windows/resources.h"
#include "platform/windows/window.h"
#include "tools/gen/png.h"

namespace {

// Metrics of a fixed frame with a caption at 96 pixels per inch.
constexpr int kBorder = 3;
constexpr int kCaption = 18;
constexpr int kClientTop = kBorder + kCaption + 1;   // a grey line under the caption
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;

// Caption button glyphs, '#' drawn.
constexpr const char* kCloseGlyph[] = {
    "##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
constexpr const char* kMinimizeGlyph[] = {"######", "######"};
constexpr const char* kMaximizeGlyph[] = {
    "#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
    "#########"};

struct Glyph {
    const char* const* rows;
    int height;
    POINT offset;   // inside the button
};

template <std::size_t N>
constexpr Glyph MakeGlyph(const char* const (&rows)[N], POINT offset) {
    return {rows, static_cast<int>(N), offset};
}

void DrawGlyph(TCanvas& canvas, const Glyph& glyph, int x, int y, TColor color) {
    for (int row = 0; row < glyph.height; ++row)
        for (int column = 0; glyph.rows[row][column]; ++column)
            if (glyph.rows[row][column] == '#') canvas.SetPixels(x + column, y + row, color);
}

void DrawCaptionButton(TCanvas& canvas, int left, int top, const Glyph& glyph, bool enabled) {
    const RECT face = DrawButtonFace(canvas, {left, top, left + kButtonWidth, top + kButtonHeight}, false, false);
    const int x = face.left - 2 + glyph.offset.x, y = face.top - 2 + glyph.offset.y;
    if (!enabled) DrawGlyph(canvas, glyph, x + 1, y + 1, clBtnHighlight);
    DrawGlyph(canvas, glyph, x, y, enabled ? clBlack : clBtnShadow);
}

// The form's icon at half size, where its mask lets it show.
void DrawSmallIcon(PixelSurface& target, const TIcon& icon, int left, int top) {
    const PixelSurface& image = icon.Image();
    for (int y = 0; y < 16 && 2 * y < image.height; ++y)
        for (int x = 0; x < 16 && 2 * x < image.width; ++x) {
            const std::uint32_t pixel = image.Row(2 * y)[2 * x];
            if (pixel >> 24) target.Row(top + y)[left + x] = pixel & 0xFFFFFF;
        }
}

void DrawCursor(PixelSurface& target, HCURSOR cursor, POINT at) {
    for (int y = 0; y < cursor->height; ++y)
        for (int x = 0; x < cursor->width; ++x) {
            const int tx = at.x - cursor->hotX + x, ty = at.y - cursor->hotY + y;
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
            const std::size_t i = static_cast<std::size_t>(y * cursor->width + x);
            std::uint32_t& pixel = target.Row(ty)[tx];
            if (!cursor->andMask[i])
                pixel = cursor->xorMask[i] ? 0xFFFFFF : 0x000000;
            else if (cursor->xorMask[i])
                pixel ^= 0xFFFFFF;
        }
}

// The window as the classic desktop frames it: a raised grey border, a
// dark blue caption with the form's icon and text, and the boxes its
// border style and icons allow.
void DrawFramed(TBitmap& picture, TForm& form, const PixelSurface& client) {
    const int width = client.width + 2 * kBorder, height = client.height + kClientTop + kBorder;
    picture.SetSize(width, height);
    TCanvas& canvas = *picture.Canvas();
    RECT rect{0, 0, width, height};
    Frame3D(canvas, rect, cl3DLight, cl3DDkShadow, 1);
    Frame3D(canvas, rect, clBtnHighlight, clBtnShadow, 1);
    canvas.Brush()->Color = clBtnFace;
    canvas.FillRect(rect);

    const RECT caption{kBorder, kBorder, width - kBorder, kBorder + kCaption};
    const int span = caption.right - caption.left - 1;
    for (int x = caption.left; x < caption.right; ++x) {
        // Navy fading to a lighter blue, as from Windows 98 on.
        const int t = x - caption.left;
        const int r = 0x10 * t / span, g = 0x84 * t / span, b = 0x80 + (0xD0 - 0x80) * t / span;
        canvas.Brush()->Color = static_cast<TColor>(r | (g << 8) | (b << 16));
        canvas.FillRect({x, caption.top, x + 1, caption.bottom});
    }

    const bool dialog = form.BorderStyle() == bsDialog;
    const bool systemMenu = form.BorderIcons().Contains(biSystemMenu);
    int textLeft = caption.left + 2;
    if (systemMenu && !dialog && !form.Icon()->Empty()) {
        DrawSmallIcon(picture.Surface(), *form.Icon(), caption.left + 1, caption.top + 1);
        textLeft += 18;
    }
    canvas.Font()->Name = "MS Sans Serif";
    canvas.Font()->Height = -11;
    canvas.Font()->Style = fsBold;
    canvas.Font()->Color = clWhite;
    canvas.Brush()->Style = bsClear;
    const int textTop = caption.top + (kCaption - canvas.TextHeight(form.Caption())) / 2;
    canvas.TextOut(textLeft, textTop, form.Caption());
    canvas.Brush()->Style = bsSolid;

    if (systemMenu) {
        const int top = caption.top + 2;
        int left = caption.right - 2 - kButtonWidth;
        DrawCaptionButton(canvas, left, top, MakeGlyph(kCloseGlyph, {4, 3}), true);
        // A dialog frame has no minimise or maximise box; a window that offers
        // one of them shows the other disabled.
        const bool minimize = form.BorderIcons().Contains(biMinimize);
        const bool maximize = form.BorderIcons().Contains(biMaximize);
        if (!dialog && (minimize || maximize)) {
            left -= 2 + kButtonWidth;
            DrawCaptionButton(canvas, left, top, MakeGlyph(kMaximizeGlyph, {3, 2}), maximize);
            left -= kButtonWidth;
            DrawCaptionButton(canvas, left, top, MakeGlyph(kMinimizeGlyph, {4, 9}), minimize);
        }
    }

    PixelSurface& target = picture.Surface();
    for (int y = 0; y < client.height; ++y)
        std::copy(client.Row(y), client.Row(y) + client.width, target.Row(kClientTop + y) + kBorder);
}

void WritePng(const TBitmap& picture, const std::string& path) {
    const PixelSurface& surface = picture.Surface();
    Gen::TRgbImage image;
    image.Width = surface.width;
    image.Height = surface.height;
    image.Rgb.reserve(surface.pixels.size() * 3);
    for (const std::uint32_t p : surface.pixels)
        image.Rgb.insert(image.Rgb.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    const auto png = Gen::Png(image);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    ASSERT_TRUE(out) << "cannot write " << path;
    std::printf("%s\n", path.c_str());
}

void Save(TForm& form, const std::string& path, HCURSOR cursor = nullptr, POINT at = {}) {
    const PixelSurface* store = GetBackingStore(form.Handle());
    ASSERT_NE(store, nullptr) << path;
    PixelSurface client = *store;
    if (cursor) DrawCursor(client, cursor, at);
    TBitmap picture;
    DrawFramed(picture, form, client);
    WritePng(picture, path);
}

TEST_F(GameTest, FormPictures) {
    POINT shot{};
    Then([&] { return StartDialogShown(); }, [&] {
        Save(*MainWnd, "StartDialog.png");
        Click(MainWnd->BitBtn2);
    });
    Then([&] { return jumps.size() == 3; }, [&] {
        const std::optional<POINT> silhouette = OnSilhouette();
        ASSERT_TRUE(silhouette) << "the hamster mask has no silhouette";
        const POINT offset = *silhouette;
        shot = {Hamster().x + offset.x, Hamster().y + offset.y};
        ClickAt(Game()->Handle(), shot.x, shot.y);
    });
    Then([&] { return Game() && TGameWndInspector::Hits(*Game()) == 1; }, [&] {
        const HeadlessBackend::NativeWindow* native = backend->Native(Game()->Handle());
        ASSERT_NE(native, nullptr);
        ASSERT_NE(native->cursor, nullptr) << "the game window shows the sight";
        Save(*Game(), "GameWindow.png", native->cursor, shot);
        CloseRequest(Game()->Handle());
    });
    Then([&] { return ResultsShown(); }, [&] {
        Save(*Results(), "Results.png");
        Key(Results()->Handle(), VK_RETURN);
    });
    Then([&] { return StartDialogShown(); }, [&] { Click(MainWnd->BitBtn1); });
    RunProgram();
}

}  // namespace
