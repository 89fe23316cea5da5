#pragma once
// The published properties of the graphics objects that form descriptions
// set through a control: Font.Height, Picture.Data, Glyph.Data, Icon.Data.
#include "platform/classes/classinfo.h"
#include "platform/graphics/color.h"

const Classes::TClassInfo& FontClassInfo();
const Classes::TClassInfo& PictureClassInfo();
const Classes::TClassInfo& BitmapClassInfo();
const Classes::TClassInfo& IconClassInfo();

// A colour by number or by its identifier (clBtnFace).
template <class Builder, class Writer>
void ColorProperty(Builder& builder, const char* name, Writer writer) {
    builder.Property(name, writer,
                     {{"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
                      {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
                      {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
                      {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
                      {"clWindow", clWindow}, {"clWindowText", clWindowText}, {"clHighlight", clHighlight},
                      {"clHighlightText", clHighlightText}, {"clBtnFace", clBtnFace},
                      {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText}, {"clBtnText", clBtnText},
                      {"clBtnHighlight", clBtnHighlight}, {"cl3DDkShadow", cl3DDkShadow},
                      {"cl3DLight", cl3DLight}, {"clInfoBk", clInfoBk}});
}
