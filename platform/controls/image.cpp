#include "platform/controls/image.h"

#include "platform/classes/classinfo.h"
#include "platform/controls/graphicsinfo.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture.h"

TImage::TImage(Classes::TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

const Classes::TClassInfo& TImage::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TImage, TGraphicControl>("TImage")
                                 .Nested("Picture", &TImage::Picture, PictureClassInfo())
                                 .Property("Stretch", &TImage::SetStretch)
                                 .Property("Center", &TImage::SetCenter)
                                 .Build();
    return info;
}

void TImage::SetPicture(const TPicture& value) {
    FPicture->Assign(value);
    Invalidate();
}

void TImage::SetStretch(bool value) {
    FStretch = value;
    Invalidate();
}

void TImage::SetCenter(bool value) {
    FCenter = value;
    Invalidate();
}

void TImage::Paint() {
    if (FPicture->Empty()) return;
    TCanvas& canvas = *Canvas();
    TBitmap& bitmap = *FPicture->Bitmap();
    canvas.SetCopyMode(cmSrcCopy);
    if (FStretch) {
        canvas.StretchDraw(ClientRect(), bitmap);
    } else if (FCenter) {
        canvas.Draw((Width() - bitmap.Width()) / 2, (Height() - bitmap.Height()) / 2, bitmap);
    } else {
        canvas.Draw(0, 0, bitmap);
    }
}
