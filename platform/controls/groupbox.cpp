#include "platform/controls/groupbox.h"

#include "platform/classes/classinfo.h"
#include "platform/controls/draw3d.h"
#include "platform/graphics/canvas.h"

TGroupBox::TGroupBox(Classes::TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 185, 105);
}

const Classes::TClassInfo& TGroupBox::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TGroupBox, TCustomControl>("TGroupBox").Build();
    return info;
}

void TGroupBox::Paint() {
    TCanvas& canvas = *Canvas();
    *canvas.Font() = Font();
    const RECT client = ClientRect();
    canvas.Brush()->Color = Color();
    canvas.Brush()->Style = bsSolid;
    canvas.FillRect(client);
    // The frame's top line runs through the middle of the caption's line.
    const int textHeight = canvas.TextHeight("0");
    DrawEtchedFrame(canvas, {client.left, client.top + textHeight / 2 - 1, client.right, client.bottom});
    if (Caption().IsEmpty()) return;
    const int width = canvas.TextWidth(Caption());
    const RECT label{8, 0, 8 + width + 2, textHeight};
    canvas.Brush()->Color = Color();
    canvas.FillRect(label);
    canvas.Brush()->Style = bsClear;
    if (Enabled())
        canvas.TextOut(label.left + 1, 0, Caption());
    else
        DrawDisabledText(canvas, label.left + 1, 0, Caption());
}
