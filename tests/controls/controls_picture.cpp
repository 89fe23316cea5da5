// Draws a form with one of each standard control on the headless backend
// and writes what it shows as PNG files: at rest, and with the focus on the
// edit, the track bar and a button. Arguments: output folder, resources folder.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/updown.h"
#include "platform/forms/classlibrary.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"
#include "tools/gen/png.h"

namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Drain() {
    MSG msg;
    for (int guard = 0; guard < 10'000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) DispatchMessage(&msg);
}

bool Save(TForm& form, const std::string& path) {
    Drain();
    const PixelSurface* store = GetBackingStore(form.Handle());
    Gen::TRgbImage image;
    image.Width = store->width;
    image.Height = store->height;
    for (int y = 0; y < store->height; ++y)
        for (int x = 0; x < store->width; ++x) {
            const std::uint32_t p = store->Row(y)[x];
            image.Rgb.insert(image.Rgb.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
        }
    const auto png = Gen::Png(Gen::Enlarge(image, 2));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::printf("%s\n", path.c_str());
    return static_cast<bool>(out);
}

template <class T>
T* Make(TForm& form, TWinControl* parent, int left, int top, int width, int height) {
    auto* control = new T(&form);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> <resources folder>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1], resources = argv[2];
    TClassLibrary library(std::make_unique<HeadlessBackend>());
    {
        TForm form(nullptr);
        form.SetBounds(100, 100, 430, 300);
        TFont font = form.Font();
        font.Height = -11;
        form.SetFont(font);

        auto* group = Make<TGroupBox>(form, &form, 16, 16, 337, 177);
        group->SetTabOrder(0);
        auto* shots = Make<TLabel>(form, group, 33, 26, 100, 13);
        shots->SetCaption("Anzahl der Sch\xFCsse");
        auto* edit = Make<TEdit>(form, group, 33, 50, 97, 21);
        edit->SetText("10");
        edit->SetTabOrder(2);
        auto* upDown = Make<TUpDown>(form, group, 130, 50, 15, 21);
        upDown->SetMin(5);
        upDown->SetMax(35);
        upDown->SetPosition(10);
        upDown->SetAssociate(edit);
        auto* speed = Make<TLabel>(form, group, 33, 98, 78, 13);
        speed->SetCaption("Geschwindigkeit");
        auto* bar = Make<TTrackBar>(form, group, 25, 122, 150, 45);
        bar->SetTickMarks(tmBoth);
        bar->SetPosition(5);
        bar->SetTabOrder(1);
        auto* panel = Make<TPanel>(form, group, 217, 34, 97, 105);
        panel->SetBevelInner(bvLowered);
        panel->SetCaption("Panel1");
        auto* image = Make<TImage>(form, panel, 8, 8, 81, 89);
        image->Picture()->LoadFromBytes(ReadFile(resources + "/HamsterPortrait.bmp"));
        image->SetStretch(true);

        const char* captions[] = {"Beenden", "Start", "Info"};
        const char* glyphs[] = {"GlyphBeenden.bmp", "GlyphStart.bmp", "GlyphInfo.bmp"};
        TBitBtn* buttons[3];
        for (int i = 0; i < 3; ++i) {
            buttons[i] = Make<TBitBtn>(form, &form, 24 + 116 * i, 216, 85, 25);
            buttons[i]->SetCaption(captions[i]);
            TBitmap glyph;
            glyph.LoadFromBytes(ReadFile(resources + "/" + glyphs[i]));
            buttons[i]->SetGlyph(glyph);
            buttons[i]->SetNumGlyphs(2);
            buttons[i]->SetTabOrder(1 + i);
        }
        auto* ok = Make<TBitBtn>(form, &form, 24, 260, 75, 25);
        ok->SetKind(bkOK);
        auto* disabled = Make<TBitBtn>(form, &form, 140, 260, 85, 25);
        disabled->SetCaption("Start");
        TBitmap glyph;
        glyph.LoadFromBytes(ReadFile(resources + "/GlyphStart.bmp"));
        disabled->SetGlyph(glyph);
        disabled->SetNumGlyphs(2);
        disabled->SetEnabled(false);
        auto* pointed = Make<TTrackBar>(form, &form, 256, 250, 100, 45);
        pointed->SetTickMarks(tmBottomRight);
        pointed->SetPosition(3);
        pointed->SetSelStart(2);
        pointed->SetSelEnd(6);
        auto* vertical = Make<TTrackBar>(form, &form, 370, 16, 45, 177);
        vertical->SetOrientation(trVertical);
        vertical->SetTickMarks(tmTopLeft);
        vertical->SetFrequency(2);
        vertical->SetPosition(7);

        auto* titled = Make<TGroupBox>(form, &form, 362, 200, 60, 90);
        titled->SetCaption("Titel");
        auto* inside = Make<TLabel>(form, titled, 8, 24, 40, 13);
        inside->SetCaption("aus");
        inside->SetEnabled(false);

        form.Show();
        bool ok1 = Save(form, out + "/controls_rest.png");
        edit->SetFocus();
        edit->SelectAll();
        bool ok2 = Save(form, out + "/controls_focus_edit.png");
        bar->SetFocus();
        bool ok3 = Save(form, out + "/controls_focus_trackbar.png");
        buttons[1]->SetFocus();
        bool ok4 = Save(form, out + "/controls_focus_button.png");
        if (!(ok1 && ok2 && ok3 && ok4)) return 1;
    }
    {
        // A results dialog: nested bevels, wrapped and centred text in the larger face.
        TForm form(nullptr);
        form.SetBounds(100, 100, 348, 230);
        auto* outer = Make<TPanel>(form, &form, 16, 16, 313, 153);
        outer->SetBevelOuter(bvLowered);
        outer->SetBevelInner(bvRaised);
        TFont large = form.Font();
        large.Height = -13;
        auto* title = Make<TLabel>(form, outer, 24, 16, 168, 49);
        title->SetAutoSize(false);
        title->SetFont(large);
        title->SetAlignment(taCenter);
        title->SetWordWrap(true);
        title->SetCaption("Hier nun die Auswertung der Treffer des frustrierten Studenten.");
        auto* shots = Make<TLabel>(form, outer, 24, 80, 121, 13);
        shots->SetAutoSize(false);
        shots->SetFont(large);
        shots->SetCaption("Sch\xFCsse: 10");
        auto* hits = Make<TLabel>(form, outer, 32, 112, 129, 13);
        hits->SetAutoSize(false);
        hits->SetFont(large);
        hits->SetCaption("Treffer: 3");
        auto* frame = Make<TPanel>(form, outer, 208, 16, 81, 81);
        frame->SetBevelInner(bvLowered);
        auto* image = Make<TImage>(form, frame, 8, 8, 65, 65);
        image->Picture()->LoadFromBytes(ReadFile(resources + "/HamsterPortrait.bmp"));
        image->SetStretch(true);
        auto* ok = Make<TBitBtn>(form, &form, 136, 192, 75, 25);
        ok->SetKind(bkOK);
        form.Show();
        if (!Save(form, out + "/controls_results.png")) return 1;
    }
    return 0;
}
