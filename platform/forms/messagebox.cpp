/*
 * Shows a text with an optional icon and an OK button, and waits until the box is closed.
 * ShowMessageBox picks the icon from the flags and runs a TMessageForm. The form's constructor
 * measures the text and derives the whole layout from it, leaving room at the left where
 * PaintWindow draws the icon.
 */
#include "platform/forms/messagebox.h"

#include <algorithm>

#include "platform/controls/bitbtn.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/graphics/canvas.h"
#include "platform/windows/rect.h"

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kMaxTextWidth = 360;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

enum class TBoxIcon { None, Information, Stop };

void DrawBoxIcon(TCanvas& canvas, int x, int y, TBoxIcon icon) {
    if (icon == TBoxIcon::None) return;
    const bool stop = icon == TBoxIcon::Stop;
    canvas.Pen()->Color = clBlack;
    canvas.Pen()->Width = 1;
    canvas.Brush()->Style = bsSolid;
    canvas.Brush()->Color = stop ? clRed : clBlue;
    // The symbol's offsets below are fixed for a circle 32 pixels wide, so they have to change
    // along with kIconSize.
    canvas.Ellipse(x, y, x + kIconSize, y + kIconSize);
    canvas.Pen()->Color = clWhite;
    canvas.Brush()->Color = clWhite;
    if (stop) {
        // A white X, three pixels thick.
        canvas.Pen()->Width = 3;
        canvas.MoveTo(x + 10, y + 10);
        canvas.LineTo(x + 22, y + 22);
        canvas.MoveTo(x + 22, y + 10);
        canvas.LineTo(x + 10, y + 22);
    } else {
        // A white "i": the dot and the stem.
        canvas.FillRect(RECT{x + 14, y + 6, x + 18, y + 10});
        canvas.FillRect(RECT{x + 14, y + 13, x + 18, y + 26});
        canvas.FillRect(RECT{x + 12, y + 13, x + 14, y + 15});
        canvas.FillRect(RECT{x + 12, y + 24, x + 20, y + 26});
    }
    canvas.Pen()->Width = 1;
}

class TMessageForm : public TForm {
public:
    TMessageForm(const System::AnsiString& text, const System::AnsiString& caption, TBoxIcon icon)
        : TForm(nullptr), FIcon(icon) {
        SetBorderStyle(bsDialog);
        SetBorderIcons({biSystemMenu});
        SetPosition(poScreenCenter);
        SetCaption(caption);

        // Measures in the form's own font, before the form has its size.
        TCanvas measure;
        *measure.Font() = Font();
        // Only the width limits the text; tfCalcRect replaces the rectangle with the space the
        // wrapped text needs and draws nothing.
        RECT textRect{0, 0, kMaxTextWidth, 0};
        measure.TextRect(textRect, text, tfWordBreak | tfCalcRect);
        // The text starts at 12 without an icon and at 12 + 32 + 12 = 56 with one.
        const int textLeft = kMargin + (icon == TBoxIcon::None ? 0 : kIconSize + kMargin);
        const int textHeight = textRect.bottom - textRect.top;
        // A short text stands level with the middle of the icon.
        const int textTop = kMargin + (icon != TBoxIcon::None && textHeight < kIconSize ? (kIconSize - textHeight) / 2 : 0);
        OffsetRect(&textRect, textLeft, textTop);
        // The button goes below whichever reaches lower, the text or the icon, which ends at 44.
        const int contentBottom = std::max(textRect.bottom, icon == TBoxIcon::None ? 0 : kMargin + kIconSize);
        // At least 75 + 2 * 12 = 99 wide, so the button keeps its margins under a very short text.
        const int width = std::max(textRect.right + kMargin, kButtonWidth + 2 * kMargin);
        const int height = contentBottom + kMargin + kButtonHeight + kMargin;
        SetBounds(0, 0, width, height);

        // The form owns the label and the button, so nothing here deletes them.
        auto* label = new TLabel(this);
        label->SetParent(this);
        label->SetAutoSize(false);
        label->SetWordWrap(true);
        label->SetBounds(textRect.left, textRect.top, textRect.right - textRect.left, textHeight);
        label->SetCaption(text);

        auto* ok = new TBitBtn(this);
        ok->SetParent(this);
        ok->SetBounds((width - kButtonWidth) / 2, contentBottom + kMargin, kButtonWidth, kButtonHeight);
        ok->SetCaption("OK");
        // As both default and cancel button, OK answers Enter as well as Escape.
        ok->SetDefault(true);
        ok->SetCancel(true);
        ok->SetModalResult(mrOk);
        ok->SetTabStop(true);
        SetActiveControl(ok);
    }

    // A box with an icon alerts; the text is read when it opens.
    TAccessibleRole AccessibleRole() const override {
        return FIcon == TBoxIcon::None ? TForm::AccessibleRole() : TAccessibleRole::Alert;
    }

protected:
    bool IsProgramForm() const override { return false; }
    void PaintWindow(HDC dc) override {
        // The form's own painting comes first, or it could cover the icon.
        TForm::PaintWindow(dc);
        TCanvas canvas(dc);
        DrawBoxIcon(canvas, kMargin, kMargin, FIcon);
    }

private:
    TBoxIcon FIcon;
};

}  // namespace

int ShowMessageBox(const System::AnsiString& text, const System::AnsiString& caption, unsigned flags) {
    // Keeps only the icon bits, so button flags have no effect. An icon other than stop or
    // information gives a box without one.
    const unsigned iconBits = flags & 0xF0;
    const TBoxIcon icon = iconBits == MB_ICONSTOP          ? TBoxIcon::Stop
                          : iconBits == MB_ICONINFORMATION ? TBoxIcon::Information
                                                           : TBoxIcon::None;
    TMessageForm box(text, caption, icon);
    box.ShowModal();
    // The same answer however the box was closed, as OK is its only choice.
    return IDOK;
}
