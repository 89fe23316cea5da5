#include "platform/controls/graphicsinfo.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/font.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/picture.h"

const Classes::TClassInfo& FontClassInfo() {
    static const auto info = [] {
        Classes::TClassInfoBuilder<TFont> builder("TFont");
        builder.Property("Name", &TFont::Name)
            .Property("Height", &TFont::Height)
            .Property("Size", &TFont::SetSize)
            .Set("Style", &TFont::Style,
                 {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}})
            .Property("Charset", &TFont::Charset,
                      {{"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"SYMBOL_CHARSET", 2},
                       {"OEM_CHARSET", 255}});
        ColorProperty(builder, "Color", &TFont::Color);
        return builder.Build();
    }();
    return info;
}

const Classes::TClassInfo& PictureClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TPicture>("TPicture").Binary("Data", &TPicture::LoadFromBytes).Build();
    return info;
}

const Classes::TClassInfo& BitmapClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TBitmap>("TBitmap").Binary("Data", &TBitmap::LoadFromBytes).Build();
    return info;
}

const Classes::TClassInfo& IconClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TIcon>("TIcon").Binary("Data", &TIcon::LoadFromBytes).Build();
    return info;
}
